/*
 * Builds the edit form of a scene object and carries its changes back by two separate routes. The
 * four core interface links act through slots: a link's addObject or delObject signal runs the
 * matching set or unset slot. The interface and modifier lists are written in commitEdits()
 * instead, which does not touch the core links. Both routes work on the object behind fCreatable.
 */
#include "QSceneObject.h"

#include "ClassNames.h"
#include "FormPattern.h"
#include "Objects/Scene/plSceneObject.h"
#include "QCreatableLink.h"
#include "QKeyList.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>

namespace {

// Class indexes of the four core interfaces. The constructor uses them for the captions and the
// slots at the end use them again, so caption and slot of one link must name the same constant.
enum : short {
    kAudioInterface = 17,
    kCoordinateInterface = 21,
    kDrawInterface = 22,
    kSimulationInterface = 28,
};

} // namespace

QSceneObject::QSceneObject(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plSceneObject::kClassIndex, parent)
{
    plSceneObject* obj = plSceneObject::Convert(fCreatable, true);

    fSynchObjLink = FormPattern::basePartLink(this, tr("Synch Flags"), 40);

    auto* grpInterfaces = new QGroupBox(tr("Core Interfaces"), this);
    auto* layInterfaces = new QGridLayout(grpInterfaces);
    layInterfaces->setVerticalSpacing(2);
    // The captions are the interface classes' names and never change.
    fDrawIntfLink = FormPattern::keyLink(
        grpInterfaces, obj->getDrawInterface(), classDisplayName(kDrawInterface), QString());
    fSimIntfLink = FormPattern::keyLink(
        grpInterfaces, obj->getSimInterface(), classDisplayName(kSimulationInterface), QString());
    fCoordIntfLink = FormPattern::keyLink(
        grpInterfaces, obj->getCoordInterface(), classDisplayName(kCoordinateInterface), QString());
    fAudioIntfLink = FormPattern::keyLink(
        grpInterfaces, obj->getAudioInterface(), classDisplayName(kAudioInterface), QString());
    layInterfaces->addWidget(fDrawIntfLink, 0, 0);
    layInterfaces->addWidget(fSimIntfLink, 1, 0);
    layInterfaces->addWidget(fCoordIntfLink, 2, 0);
    layInterfaces->addWidget(fAudioIntfLink, 3, 0);

    auto* tabs = new QTabWidget(this);
    // These lists are separate from the four links above: they show fInterfaces and fModifiers,
    // while the links come from the object's own getters.
    fInterfaceList = FormPattern::keyList(obj->getKey(), obj->fInterfaces, tabs);
    fModifierList = FormPattern::keyList(obj->getKey(), obj->fModifiers, tabs);
    tabs->addTab(fInterfaceList, tr("Interfaces"));
    tabs->addTab(fModifierList, tr("Modifiers"));

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fSynchObjLink, 0, 0);
    layout->addWidget(grpInterfaces, 1, 0);
    layout->addWidget(tabs, 2, 0);
    fInterfaceList->adjustColumns();
    fModifierList->adjustColumns();

    // Each link needs both connections, one to set its key and one to clear it. A further core
    // interface would need a link, a layout row, two connections and a slot pair.
    connect(fDrawIntfLink, &QCreatableLink::addObject, this, &QSceneObject::setDraw);
    connect(fSimIntfLink, &QCreatableLink::addObject, this, &QSceneObject::setSim);
    connect(fCoordIntfLink, &QCreatableLink::addObject, this, &QSceneObject::setCoord);
    connect(fAudioIntfLink, &QCreatableLink::addObject, this, &QSceneObject::setAudio);
    connect(fDrawIntfLink, &QCreatableLink::delObject, this, &QSceneObject::unsetDraw);
    connect(fSimIntfLink, &QCreatableLink::delObject, this, &QSceneObject::unsetSim);
    connect(fCoordIntfLink, &QCreatableLink::delObject, this, &QSceneObject::unsetCoord);
    connect(fAudioIntfLink, &QCreatableLink::delObject, this, &QSceneObject::unsetAudio);
}

// Rebuilds both lists through the object's own clear and add methods rather than by assigning the
// vectors. The core interfaces are left out here because their slots handle them.
void QSceneObject::commitEdits()
{
    plSceneObject* obj = plSceneObject::Convert(fCreatable, true);
    FormPattern::commitKeyList(
        fInterfaceList, [obj] { obj->clearInterfaces(); },
        [obj](plKey key) { obj->addInterface(key); });
    FormPattern::commitKeyList(
        fModifierList, [obj] { obj->clearModifiers(); },
        [obj](plKey key) { obj->addModifier(key); });
}

// Each use supplies the set and unset slots for one link. The third argument forms the slot names
// and the fourth the accessor names: Draw and DrawInterface belong to setDraw(), unsetDraw() and
// getDrawInterface().
FORM_KEY_LINK_SLOTS(
    QSceneObject, plSceneObject, Draw, DrawInterface, fDrawIntfLink, kDrawInterface, QString())
FORM_KEY_LINK_SLOTS(
    QSceneObject, plSceneObject, Sim, SimInterface, fSimIntfLink, kSimulationInterface, QString())
FORM_KEY_LINK_SLOTS(QSceneObject, plSceneObject, Coord, CoordInterface, fCoordIntfLink,
    kCoordinateInterface, QString())
FORM_KEY_LINK_SLOTS(
    QSceneObject, plSceneObject, Audio, AudioInterface, fAudioIntfLink, kAudioInterface, QString())
