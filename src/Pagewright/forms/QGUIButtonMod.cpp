/*
 * Edits a button's two animation names with their key lists, its notify type and its draggable.
 * Names, lists and notify type are held in the widgets until commitEdits. The draggable link goes
 * through its slots instead, which pass the button's setter to the FormPattern helpers straight
 * away. A common link leads to the settings shared with other controls.
 */
#include "QGUIButtonMod.h"

#include "FormPattern.h"
#include "GUIFormSupport.h"
#include "Objects/GUI/pfGUIButtonMod.h"
#include "QCreatableLink.h"
#include "QKeyList.h"
#include "StringConvert.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// Handed to setKeyLink when a draggable is set.
enum : short { kGUIDraggableMod = 165 };

} // namespace

QGUIButtonMod::QGUIButtonMod(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pfGUIButtonMod::kClassIndex, parent)
{
    pfGUIButtonMod* button = pfGUIButtonMod::Convert(fCreatable, true);

    fControlModLink = GUIFormSupport::commonLink(this);

    auto* tabs = new QTabWidget(this);
    // Builds one tab and stores its editor and list through the two reference parameters, so both
    // tabs share a layout while their widgets land in separate members. The page is returned to be
    // added to the tabs.
    auto makePage = [&](const plString& name, const std::vector<plKey>& keys, QLineEdit*& edit,
                        QKeyList*& list) {
        auto* page = new QWidget(tabs);
        auto* grid = new QGridLayout(page);
        edit = new QLineEdit(toQString(name), page);
        list = FormPattern::keyList(button->getKey(), keys, page);
        grid->addWidget(new QLabel(tr("Anim Name:"), page), 0, 0);
        grid->addWidget(edit, 0, 1);
        grid->addWidget(list, 1, 0, 1, 2);
        return page;
    };
    // makePage sets fAnimName and fAnimationKeys as it runs, so neither may be used before this
    // call.
    tabs->addTab(makePage(button->fAnimName, button->fAnimationKeys, fAnimName, fAnimationKeys),
        tr("Animation"));
    tabs->addTab(makePage(button->fMouseOverAnimName, button->fMouseOverKeys, fMouseOverAnimName,
                     fMouseOverKeys),
        tr("MouseOver Animation"));

    fNotifyType = new QComboBox(this);
    fNotifyType->addItems({ tr("Up Only"), tr("Down Only"), tr("Both") });
    // The stored number is used directly as the row, so the order of the entries is part of the
    // data: 0 shows "Up Only" and 2 shows "Both". Sorting or inserting entries would change what
    // is saved.
    fNotifyType->setCurrentIndex(button->fNotifyType);
    fDraggable = FormPattern::keyLink(this, button->getDraggable(), QString(), tr("(None)"));

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fControlModLink, 0, 0, 1, 2);
    layout->addWidget(tabs, 1, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Notify Type:"), this), 2, 0);
    layout->addWidget(fNotifyType, 2, 1);
    layout->addWidget(new QLabel(tr("Draggable:"), this), 3, 0);
    layout->addWidget(fDraggable, 3, 1);
    // Both lists were filled inside makePage; their columns are fitted once the whole form is laid
    // out.
    fAnimationKeys->adjustColumns();
    fMouseOverKeys->adjustColumns();

    connect(fDraggable, &QCreatableLink::addObject, this, &QGUIButtonMod::setDraggable);
    connect(fDraggable, &QCreatableLink::delObject, this, &QGUIButtonMod::unsetDraggable);
}

void QGUIButtonMod::commitEdits()
{
    pfGUIButtonMod* button = pfGUIButtonMod::Convert(fCreatable, true);
    FormPattern::writeText(button->fAnimName, fAnimName->text());
    FormPattern::writeText(button->fMouseOverAnimName, fMouseOverAnimName->text());
    // The two lists have their own clear and add methods on the button, and each pair must stay
    // together: mixing them would empty one list and fill the other.
    FormPattern::commitKeyList(
        fAnimationKeys, [button] { button->clearAnimationKeys(); },
        [button](plKey key) { button->addAnimationKey(key); });
    FormPattern::commitKeyList(
        fMouseOverKeys, [button] { button->clearMouseOverKeys(); },
        [button](plKey key) { button->addMouseOverKey(key); });
    // A stored type without an entry shows none and is kept.
    if (fNotifyType->currentIndex() >= 0)
        button->fNotifyType = fNotifyType->currentIndex();
}

void QGUIButtonMod::setDraggable()
{
    pfGUIButtonMod* button = pfGUIButtonMod::Convert(fCreatable, true);
    // The button's own key goes along with the present draggable, and the getter lets the helper
    // read the result back after setting it.
    FormPattern::setKeyLink(
        this, fDraggable, button->getDraggable(), button->getKey(), kGUIDraggableMod,
        [button](plKey key) { button->setDraggable(key); },
        [button] { return button->getDraggable(); }, tr("(None)"));
}

void QGUIButtonMod::unsetDraggable()
{
    pfGUIButtonMod* button = pfGUIButtonMod::Convert(fCreatable, true);
    // The replacement text matches the one the constructor uses for a button without a draggable.
    FormPattern::unsetKeyLink(
        fDraggable, [button](plKey key) { button->setDraggable(key); }, tr("(None)"));
}
