/*
 * Builds the editing form of an animated layer, whose changes to controllers and base layer go
 * straight into the plLayerAnimation. A controller link's create signal passes a class index
 * through its own small slot to newController, which makes the object and hands it to
 * setController; the delete signal goes to setController with null. Both routes therefore end in
 * one place, which closes forms on the old controller, stores the new one and refreshes the link.
 * The six controllers are addressed by the Controller enum throughout, so the tables in this code
 * must keep its order.
 */
#include "QLayerAnimation.h"

#include "FormPattern.h"
#include "Objects/Surface/plLayerAnimation.h"
#include "PagewrightMain.h"
#include "QControllerLink.h"
#include "QCreatableLink.h"
#include "ResManager/plFactory.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <memory>

namespace {
const QString kNone = QStringLiteral("(None)");
}

QLayerAnimation::QLayerAnimation(plCreatable* obj, QWidget* parent)
    : QCreatable(obj, plLayerAnimation::kClassIndex, parent)
{
    // Relies on the base constructor having set fCreatable, which animation() converts again on
    // each call.
    plLayerAnimation* anim = animation();
    fSynchLink = FormPattern::basePartLink(this, tr("Synch Flags"), 40);
    fBaseLayerLink = FormPattern::keyLink(this, anim->getUnderLay(), QString(), kNone);

    QGroupBox* group = new QGroupBox(tr("Animation Controllers"), this);
    QGridLayout* groupGrid = new QGridLayout(group);
    groupGrid->setVerticalSpacing(0);
    groupGrid->setHorizontalSpacing(8);
    // The row number, the caption, the current controller and the slots connected below all share
    // one index. A reordered entry in just one table would show or replace the wrong controller:
    // index 4 must mean opacity in each.
    const char* captions[kNumControllers] = { "Preshade Color", "Runtime Color", "Ambient Color",
        "Specular Color", "Opacity", "UVW Transform" };
    plController* current[kNumControllers]
        = { anim->getPreshadeCtl(), anim->getRuntimeCtl(), anim->getAmbientCtl(),
              anim->getSpecularCtl(), anim->getOpacityCtl(), anim->getTransformCtl() };
    for (int i = 0; i < kNumControllers; ++i) {
        fControllers[i] = new QControllerLink(tr(captions[i]), group, true);
        fControllers[i]->setCreatable(current[i]);
        groupGrid->addWidget(fControllers[i], i, 0);
    }

    fTimeLink = new QCreatableLink(this, false);
    fTimeLink->setText(tr("Animation Time Properties"));
    // The time converter is a member of the animation, not a separate object, so this link points
    // inside the animation and is valid only as long as that lives.
    fTimeLink->setCreatable(&anim->fTimeConvert);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fSynchLink, 0, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Base Layer:"), this), 1, 0);
    layout->addWidget(fBaseLayerLink, 1, 1);
    layout->addWidget(group, 2, 0, 1, 2);
    layout->addWidget(fTimeLink, 3, 0, 1, 2);

    connect(fBaseLayerLink, &QCreatableLink::addObject, this, &QLayerAnimation::setBaseLayer);
    connect(fBaseLayerLink, &QCreatableLink::delObject, this, &QLayerAnimation::unsetBaseLayer);
    // The signals do not say which link sent them, so each controller has its own slot that adds
    // the enum value. createObject also brings the class index chosen, as the short.
    void (QLayerAnimation::*newSlots[kNumControllers])(short) = { &QLayerAnimation::newPreshade,
        &QLayerAnimation::newRuntime, &QLayerAnimation::newAmbient, &QLayerAnimation::newSpecular,
        &QLayerAnimation::newOpacity, &QLayerAnimation::newTransform };
    void (QLayerAnimation::*delSlots[kNumControllers])() = { &QLayerAnimation::delPreshade,
        &QLayerAnimation::delRuntime, &QLayerAnimation::delAmbient, &QLayerAnimation::delSpecular,
        &QLayerAnimation::delOpacity, &QLayerAnimation::delTransform };
    for (int i = 0; i < kNumControllers; ++i) {
        connect(fControllers[i], &QCreatableLink::createObject, this, newSlots[i]);
        connect(fControllers[i], &QCreatableLink::delObject, this, delSlots[i]);
    }
}

plLayerAnimation* QLayerAnimation::animation() const
{
    return plLayerAnimation::Convert(fCreatable, true);
}

void QLayerAnimation::setBaseLayer()
{
    plLayerAnimation* anim = animation();
    // The helper gets the setter and getter as lambdas because the key is stored differently in
    // each form; they capture the animation pointer, not the form.
    FormPattern::setKeyLink(
        this, fBaseLayerLink, anim->getUnderLay(), anim->getKey(), 6,
        [anim](plKey key) { anim->setUnderLay(key); }, [anim] { return anim->getUnderLay(); },
        kNone);
}

void QLayerAnimation::unsetBaseLayer()
{
    plLayerAnimation* anim = animation();
    FormPattern::unsetKeyLink(
        fBaseLayerLink, [anim](plKey key) { anim->setUnderLay(key); }, kNone);
}

// Makes a controller of the given class and installs it. If the object made is not a controller,
// the unique_ptr destroys it on return and the current controller stays in place.
void QLayerAnimation::newController(Controller which, short type)
{
    std::unique_ptr<plCreatable> made(plFactory::Create(type));
    plController* ctl = plController::Convert(made.get(), true);
    if (!ctl)
        return;
    // Ownership is given up only after the conversion succeeded, because the animation takes the
    // controller over in setController; keeping it here as well would delete it twice.
    made.release();
    setController(which, ctl);
}

void QLayerAnimation::setController(Controller which, plController* ctl)
{
    plLayerAnimation* anim = animation();
    // Read before the setter runs, since afterwards the getter would return the new controller and
    // the forms on the old one could not be found.
    plController* old[kNumControllers]
        = { anim->getPreshadeCtl(), anim->getRuntimeCtl(), anim->getAmbientCtl(),
              anim->getSpecularCtl(), anim->getOpacityCtl(), anim->getTransformCtl() };
    // A form showing the controller that is replaced must not outlive it.
    if (PagewrightMain* main = mainWindow())
        main->closeFormsShowing(old[which]);
    switch (which) {
    case kPreshade:
        anim->setPreshadeCtl(ctl);
        break;
    case kRuntime:
        anim->setRuntimeCtl(ctl);
        break;
    case kAmbient:
        anim->setAmbientCtl(ctl);
        break;
    case kSpecular:
        anim->setSpecularCtl(ctl);
        break;
    case kOpacity:
        anim->setOpacityCtl(ctl);
        break;
    // Stands for kTransform, the one value left; kNumControllers is a count and must not be passed
    // in.
    default:
        anim->setTransformCtl(ctl);
        break;
    }
    // Without this the link would go on pointing to the controller just replaced. A null ctl
    // leaves it with nothing to open.
    fControllers[which]->setCreatable(ctl);
}
