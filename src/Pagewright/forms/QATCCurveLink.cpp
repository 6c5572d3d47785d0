/*
 * Builds a fresh menu for each request and turns the pick into a signal. No curve is made or freed
 * here: that is left to the form listening to createObject and delObject.
 */
#include "QATCCurveLink.h"

#include "Prompts.h"

#include <QMenu>

QATCCurveLink::QATCCurveLink(QWidget* parent)
    : QCreatableLink(parent, true)
{
}

void QATCCurveLink::menuRequested()
{
    struct CurveClass {
        const char* name;
        short type;
    };
    static const CurveClass classes[] = {
        { QT_TR_NOOP("ATC Ease Curve"), 793 },
        { QT_TR_NOOP("Spline Ease Curve"), 795 },
        { QT_TR_NOOP("Const Accel Ease Curve"), 794 },
    };

    QMenu menu(this);
    QMenu* create = menu.addMenu(tr("Create..."));
    for (const CurveClass& cls : classes)
        create->addAction(tr(cls.name))->setData(int(cls.type));
    QAction* del = menu.addAction(tr("Delete"));
    del->setEnabled(fCreatable != nullptr);

    QAction* chosen = Prompts::execMenu(&menu, menuPosition());
    if (!chosen)
        return;
    // Delete carries no data, so it is matched by pointer first; the data check then lets through
    // only actions holding a class number.
    if (chosen == del) {
        if (fCreatable)
            emit delObject();
    } else if (chosen->data().isValid()) {
        emit createObject(short(chosen->data().toInt()));
    }
}
