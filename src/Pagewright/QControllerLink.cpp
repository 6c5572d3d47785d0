/*
 * Shows a popup menu for the link and turns the chosen entry into a signal. A table supplies the
 * class entries, each action carries its class index as data, and the choice comes back through
 * Prompts::execMenu. Nothing is created or deleted here; that is left to whatever is connected to
 * createObject and delObject.
 */
#include "QControllerLink.h"

#include "Prompts.h"
#include "QLinkLabel.h"

#include <QMenu>

QControllerLink::QControllerLink(const QString& text, QWidget* parent, bool withMenu)
    : QCreatableLink(parent, withMenu)
{
    fObjLabel->setText(text);
}

void QControllerLink::menuRequested()
{
    struct Entry {
        const char* text;
        short type;
    };
    // A null text marks a separator. QT_TR_NOOP only marks the strings for translation; tr() looks
    // them up when the menu is built.
    static const Entry entries[] = {
        { QT_TR_NOOP("Ease Controller"), 565 },
        { QT_TR_NOOP("Matrix33 Controller"), 563 },
        { QT_TR_NOOP("Matrix44 Controller"), 564 },
        { QT_TR_NOOP("Point3 Controller"), 560 },
        { QT_TR_NOOP("Quat Controller"), 562 },
        { QT_TR_NOOP("Scalar Controller"), 559 },
        { QT_TR_NOOP("Scale Value Controller"), 561 },
        { nullptr, 0 },
        { QT_TR_NOOP("Simple Scale Controller"), 566 },
        { QT_TR_NOOP("Simple Rot Controller"), 567 },
        { QT_TR_NOOP("Compound Rot Controller"), 568 },
        { QT_TR_NOOP("Simple Pos Controller"), 569 },
        { QT_TR_NOOP("Compound Pos Controller"), 570 },
        { nullptr, 0 },
        { QT_TR_NOOP("TM Controller"), 571 },
        { QT_TR_NOOP("Compound Controller"), 970 },
        { QT_TR_NOOP("MOUL/Myst 5 Controller"), 555 },
    };

    QMenu menu(this);
    QMenu* create = menu.addMenu(tr("Create..."));
    for (const Entry& entry : entries) {
        if (!entry.text) {
            create->addSeparator();
            continue;
        }
        QAction* action = create->addAction(tr(entry.text));
        action->setData(int(entry.type));
    }
    QAction* delObj = menu.addAction(tr("Delete"));
    delObj->setEnabled(creatable() != nullptr);

    QAction* chosen = Prompts::execMenu(&menu, menuPosition());
    if (!chosen)
        return;
    // Delete carries no data, so it is recognised by its pointer. Choosing "Ease Controller" emits
    // createObject(565).
    if (chosen == delObj)
        emit delObject();
    else if (chosen->data().isValid())
        emit createObject(short(chosen->data().toInt()));
}
