/*
 * Turns a click on the caption into a request to the main window to open a form, and a click on
 * the menu label into addObject or delObject signals. The target is held either as a raw pointer
 * or as a key, and setting one clears the other, so creatable() has a single source to resolve.
 * The link does not change the reference itself: whoever receives the signals does that and then
 * calls setCreatable or setKey.
 */
#include "QCreatableLink.h"

#include "Objects/hsKeyedObject.h"
#include "PagewrightMain.h"
#include "Prompts.h"
#include "QCreatable.h"
#include "QLinkLabel.h"

#include <QHBoxLayout>
#include <QMenu>

QCreatableLink::QCreatableLink(QWidget* parent, bool withMenu)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    fObjLabel = new QLinkLabel(this);
    fObjLabel->setEnabled(false);
    layout->addWidget(fObjLabel);
    layout->addStretch();
    connect(fObjLabel, &QLinkLabel::activated, this, &QCreatableLink::objectActivated);
    if (withMenu) {
        fEditLabel = new QLinkLabel(QStringLiteral("..."), this);
        layout->addWidget(fEditLabel);
        connect(fEditLabel, &QLinkLabel::activated, this, &QCreatableLink::menuRequested);
    }
}

void QCreatableLink::setText(const QString& text)
{
    fObjLabel->setText(text);
}

QString QCreatableLink::text() const
{
    return fObjLabel->text();
}

void QCreatableLink::setCreatable(plCreatable* pCre)
{
    // creatable() prefers an existing key, so a key left here would hide the new pointer.
    fKey = plKey();
    fCreatable = pCre;
    fObjLabel->setEnabled(pCre != nullptr);
}

void QCreatableLink::setKey(plKey key)
{
    fCreatable = nullptr;
    fKey = key;
    fObjLabel->setEnabled(key.exists());
}

plCreatable* QCreatableLink::creatable() const
{
    if (fKey.exists())
        return fKey.isLoaded() ? fKey->getObj() : nullptr;
    return fCreatable;
}

void QCreatableLink::objectActivated()
{
    PagewrightMain* main = mainWindow();
    if (!main)
        return;
    plCreatable* obj = creatable();
    // An object without a key of its own (a time converter, a curve, a
    // controller) lives inside the object of the form showing this link;
    // its form must go away with that object, never outlive it.
    plKey owner;
    hsKeyedObject* keyed = hsKeyedObject::Convert(obj, false);
    if (obj && !(keyed && keyed->getKey().exists())) {
        // The walk climbs the widget parents to the nearest enclosing form and stops there;
        // outside such a form the owner stays empty.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* form = qobject_cast<QCreatable*>(w)) {
                owner = form->subObjectOwner();
                break;
            }
        }
    }
    main->openObjectForm(obj, fForceType, owner);
}

QPoint QCreatableLink::menuPosition() const
{
    // A link built without a menu has no "..." label, so the caption serves as the anchor instead.
    const QWidget* anchor = fEditLabel ? static_cast<const QWidget*>(fEditLabel) : fObjLabel;
    return anchor->mapToGlobal(QPoint(0, anchor->height()));
}

void QCreatableLink::menuRequested()
{
    QMenu menu(this);
    QAction* setObj = menu.addAction(tr("Set Object..."));
    QAction* delObj = menu.addAction(tr("Remove Object"));
    QAction* chosen = Prompts::execMenu(&menu, menuPosition());
    if (chosen == setObj)
        emit addObject();
    else if (chosen == delObj)
        emit delObject();
}
