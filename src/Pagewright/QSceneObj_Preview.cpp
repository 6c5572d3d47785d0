/*
 * Shows a scene object in a rendered view below a toolbar of draw modes. The constructor does all
 * the work: it hands the object's key to the renderer, picks the textured view, then stacks the
 * toolbar above it.
 */
#include "QSceneObj_Preview.h"

#include "ClassNames.h"
#include "Objects/Scene/plSceneObject.h"
#include "QPlasmaRender.h"

#include <QActionGroup>
#include <QGridLayout>
#include <QToolBar>

// The kFormPreview bit keeps this form's type apart from that of QSceneObject, which passes the
// bare class index for the same kind of object.
QSceneObj_Preview::QSceneObj_Preview(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, kFormPreview | plSceneObject::kClassIndex, parent)
{
    plSceneObject* obj = plSceneObject::Convert(fCreatable, true);
    fRender = new QPlasmaRender(this);
    fRender->addObject(obj->getKey());
    fRender->addBounds(obj->getKey());
    fRender->setView(QPlasmaRender::kTextured);
    fRender->setSizePolicy(QSizePolicy(
        QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding, QSizePolicy::DefaultType));

    auto* bar = new QToolBar(tr("View"), this);
    bar->setFloatable(false);
    bar->addActions(fRender->createDrawModeActions()->actions());

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(0);
    layout->addWidget(bar, 0, 0);
    layout->addWidget(fRender, 1, 0);
}
