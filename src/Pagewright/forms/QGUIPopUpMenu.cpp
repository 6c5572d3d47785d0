/*
 * Builds the editor of a pop-up menu and moves its values to the object along two routes. Flags,
 * alignment and margin stay in their widgets until commitEdits. The three keys and the menu items
 * go through slots instead and do not wait for it. Adding and editing an item meet in
 * runItemDialog, and a row of fMenuItems stands for the item with the same index in the object.
 */
#include "QGUIPopUpMenu.h"

#include "FormPattern.h"
#include "GUIFormSupport.h"
#include "Objects/GUI/pfGUIPopUpMenu.h"
#include "Prompts.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"
#include "QIntEdit.h"
#include "QPopUpMenuItemDialog.h"
#include "QPopupMenuItemList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

namespace {

enum : short { kSceneObject = 1, kGUIDialogMod = 152, kGUISkin = 198 };

} // namespace

QGUIPopUpMenu::QGUIPopUpMenu(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pfGUIPopUpMenu::kClassIndex, parent)
{
    pfGUIPopUpMenu* menu = pfGUIPopUpMenu::Convert(fCreatable, true);
    const QString none = tr("(None)");

    // The literal is the same number as kGUIDialogMod above; keep the two in step.
    fDialogLink = FormPattern::basePartLink(this, tr("GUI Dialog Common Properties"), 152);

    fFlags = GUIFormSupport::flagGroup(this);
    const QString labels[] = { tr("Stay Open After Click"), tr("Modal Outside Menus"),
        tr("Open Submenus on Hover"), tr("Scale With Resolution") };
    // Label n belongs to bit n + 1, so "Stay Open After Click" is bit 1 and "Scale With
    // Resolution" is bit 4. Bit 0 gets no entry.
    for (int n = 0; n < 4; ++n)
        fFlags->addFlag(n + 1, labels[n], n, 0, menu->fModFlags.get(size_t(n + 1)));

    fAlignment = new QComboBox(this);
    fAlignment->addItems(
        { tr("Upper Left"), tr("Upper Right"), tr("Lower Left"), tr("Lower Right") });
    // The stored number is the position in the combo, so the order of the entries must not change.
    // A stored 2 selects "Lower Left"; a stored 7 matches nothing and Qt sets the index to -1,
    // which commitEdits tests for.
    fAlignment->setCurrentIndex(menu->fAlignment);
    fMargin = new QIntEdit(this);
    // This is the range of uint16_t, so the cast in commitEdits loses nothing.
    fMargin->setRange(0, 65535);
    fMargin->setValue(menu->fMargin);

    fSkin = FormPattern::keyLink(this, menu->getSkin(), QString(), none);
    fOriginContext = FormPattern::keyLink(this, menu->getOriginContext(), QString(), none);
    fOriginAnchor = FormPattern::keyLink(this, menu->getOriginAnchor(), QString(), none);

    fMenuItems = new QPopupMenuItemList(this);
    // Rows are added in item order because the edit and delete slots use the index from the list
    // as the item's index in the object.
    for (size_t i = 0; i < menu->getNumItems(); ++i)
        fMenuItems->addItem(menu->getItem(i));

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fDialogLink, 0, 0, 1, 5);
    layout->addWidget(fFlags, 1, 0, 1, 5);
    layout->addWidget(new QLabel(tr("Alignment:"), this), 2, 0);
    layout->addWidget(fAlignment, 2, 1);
    // The spacer takes up spare width between the alignment and the margin; the layout owns it.
    layout->addItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 2);
    layout->addWidget(new QLabel(tr("Margin"), this), 2, 3);
    layout->addWidget(fMargin, 2, 4);
    layout->addWidget(new QLabel(tr("Skin:"), this), 3, 0);
    layout->addWidget(fSkin, 3, 1, 1, 4);
    layout->addWidget(new QLabel(tr("Origin Context:"), this), 4, 0);
    layout->addWidget(fOriginContext, 4, 1, 1, 4);
    layout->addWidget(new QLabel(tr("Origin Anchor:"), this), 5, 0);
    layout->addWidget(fOriginAnchor, 5, 1, 1, 4);
    layout->addWidget(new QLabel(tr("Menu Items:"), this), 6, 0, 1, 5);
    layout->addWidget(fMenuItems, 7, 0, 1, 5);

    connect(fSkin, &QCreatableLink::addObject, this, &QGUIPopUpMenu::setSkin);
    connect(fOriginContext, &QCreatableLink::addObject, this, &QGUIPopUpMenu::setOriginContext);
    connect(fOriginAnchor, &QCreatableLink::addObject, this, &QGUIPopUpMenu::setOriginAnchor);
    connect(fSkin, &QCreatableLink::delObject, this, &QGUIPopUpMenu::unsetSkin);
    connect(fOriginContext, &QCreatableLink::delObject, this, &QGUIPopUpMenu::unsetOriginContext);
    connect(fOriginAnchor, &QCreatableLink::delObject, this, &QGUIPopUpMenu::unsetOriginAnchor);
    connect(fMenuItems, &QPopupMenuItemList::requestNewItem, this, &QGUIPopUpMenu::addMenuItem);
    connect(fMenuItems, &QPopupMenuItemList::requestEditItem, this, &QGUIPopUpMenu::editMenuItem);
    connect(fMenuItems, &QPopupMenuItemList::requestDelItem, this, &QGUIPopUpMenu::delMenuItem);
}

void QGUIPopUpMenu::commitEdits()
{
    pfGUIPopUpMenu* menu = pfGUIPopUpMenu::Convert(fCreatable, true);
    fFlags->writeBits(menu->fModFlags);
    // A stored alignment outside the four shows no entry and is kept.
    if (fAlignment->currentIndex() >= 0)
        menu->fAlignment = fAlignment->currentIndex();
    menu->fMargin = uint16_t(fMargin->value());
}

void QGUIPopUpMenu::addMenuItem()
{
    pfGUIPopUpMenu* menu = pfGUIPopUpMenu::Convert(fCreatable, true);
    // The item enters the object under a placeholder name before the dialog opens. The dialog's
    // result is not looked at, so nothing here takes the item out again. With three items stored,
    // the new one is shown and edited at index 3.
    menu->addItem("(New Item)", nullptr, plKey(), 0.0f);
    fMenuItems->addItem(menu->getItem(menu->getNumItems() - 1));
    runItemDialog(int(menu->getNumItems()) - 1);
}

void QGUIPopUpMenu::editMenuItem(int idx)
{
    runItemDialog(idx);
}

void QGUIPopUpMenu::runItemDialog(int idx)
{
    pfGUIPopUpMenu* menu = pfGUIPopUpMenu::Convert(fCreatable, true);
    // An index outside the items opens no dialog. The sign is tested first, so the cast to size_t
    // sees no negative number.
    if (idx < 0 || size_t(idx) >= menu->getNumItems())
        return;
    QPopUpMenuItemDialog dlg(this);
    dlg.setItem(menu->getItem(size_t(idx)), idx);
    // Updates go from the dialog straight to the list. The connection ends with the dialog, a
    // local of this function.
    connect(&dlg, &QPopUpMenuItemDialog::updateItem, fMenuItems, &QPopupMenuItemList::handleUpdate);
    Prompts::exec(&dlg);
}

// Removes the item from the object; the rows of fMenuItems are not touched here.
void QGUIPopUpMenu::delMenuItem(int idx)
{
    pfGUIPopUpMenu* menu = pfGUIPopUpMenu::Convert(fCreatable, true);
    if (idx >= 0 && size_t(idx) < menu->getNumItems())
        menu->delItem(size_t(idx));
}

// One use supplies the set and unset slots that the class declares for a key. Name must match the
// ending of those slots, as in setSkin and unsetSkin, and DefaultType comes from the enum at the
// top.
#define KEY_SLOTS(Name, Link, DefaultType)                                                         \
    FORM_KEY_LINK_SLOTS(QGUIPopUpMenu, pfGUIPopUpMenu, Name, Name, Link, DefaultType, tr("(None)"))

KEY_SLOTS(Skin, fSkin, kGUISkin)
KEY_SLOTS(OriginContext, fOriginContext, kGUIDialogMod)
KEY_SLOTS(OriginAnchor, fOriginAnchor, kSceneObject)
