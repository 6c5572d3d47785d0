/*
 * Fills an editing form from a shadow master and writes the edits back. The constructor reads the
 * object into the widgets; commitEdits copies flags, distances, sizes, attenuation and power the
 * other way, so the object keeps its old values until then. The owner takes another route: the
 * link's signals run setOwner and unsetOwner, which hand FormPattern a setter on the object
 * itself, and commitEdits leaves the owner alone. The methods convert fCreatable afresh instead of
 * keeping a typed pointer.
 */
#include "QShadowMaster.h"

#include "FormPattern.h"
#include "Objects/Modifier/plShadowMaster.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"
#include "QFloatEdit.h"
#include "QIntEdit.h"

#include <QGridLayout>
#include <QLabel>

#include <climits>

// The object's own class index goes to the base, so an object of a class derived from
// plShadowMaster is not passed on as a plain plShadowMaster.
QShadowMaster::QShadowMaster(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pCre->ClassIndex(), parent)
{
    plShadowMaster* shadow = plShadowMaster::Convert(fCreatable, true);

    fOwnerLink = FormPattern::keyLink(this, shadow->getOwner(), tr("Owner Object"), QString());
    fSynchObjLink = FormPattern::basePartLink(this, tr("Synch Flags"), 40);

    // Horizontal spacing stays at Qt's default here.
    fFlags = new QFlagGroup(tr("Properties"), this, 0, -1);
    fFlags->addFlag(plShadowMaster::kDisable, tr("Disable"), 0, 0,
        shadow->fProps.get(plShadowMaster::kDisable));
    fFlags->addFlag(plShadowMaster::kSelfShadow, tr("Self Shadow"), 0, 1,
        shadow->fProps.get(plShadowMaster::kSelfShadow));

    auto makeFloat = [this](float value) {
        auto* edit = new QFloatEdit(this);
        edit->setValue(value);
        return edit;
    };
    auto makeInt = [this](int value) {
        auto* edit = new QIntEdit(this);
        edit->setRange(0, INT_MAX);
        edit->setValue(value);
        return edit;
    };
    fMinDist = makeFloat(shadow->fMinDist);
    fMaxDist = makeFloat(shadow->fMaxDist);
    fMinSize = makeInt(shadow->fMinSize);
    fMaxSize = makeInt(shadow->fMaxSize);
    fAttenDist = makeFloat(shadow->fAttenDist);
    fPower = makeFloat(shadow->fPower);

    // Three columns: caption, Min and Max. Distance and size fill both value columns, while a
    // single value such as the power starts at column 1 and spans two, ending under Max.
    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fOwnerLink, 0, 0, 1, 3);
    layout->addWidget(fSynchObjLink, 1, 0, 1, 3);
    layout->addWidget(fFlags, 2, 0, 1, 3);
    layout->addWidget(new QLabel(tr("Min"), this), 3, 1);
    layout->addWidget(new QLabel(tr("Max"), this), 3, 2);
    layout->addWidget(new QLabel(tr("Distance:"), this), 4, 0);
    layout->addWidget(fMinDist, 4, 1);
    layout->addWidget(fMaxDist, 4, 2);
    layout->addWidget(new QLabel(tr("Size:"), this), 5, 0);
    layout->addWidget(fMinSize, 5, 1);
    layout->addWidget(fMaxSize, 5, 2);
    layout->addWidget(new QLabel(tr("Attensity Dist:"), this), 6, 0);
    layout->addWidget(fAttenDist, 6, 1, 1, 2);
    layout->addWidget(new QLabel(tr("Power:"), this), 7, 0);
    layout->addWidget(fPower, 7, 1, 1, 2);

    connect(fOwnerLink, &QCreatableLink::addObject, this, &QShadowMaster::setOwner);
    connect(fOwnerLink, &QCreatableLink::delObject, this, &QShadowMaster::unsetOwner);
}

void QShadowMaster::commitEdits()
{
    plShadowMaster* shadow = plShadowMaster::Convert(fCreatable, true);
    fFlags->writeBits(shadow->fProps);
    shadow->fMinDist = fMinDist->floatValue();
    shadow->fMaxDist = fMaxDist->floatValue();
    shadow->fAttenDist = fAttenDist->floatValue();
    shadow->fPower = fPower->floatValue();
    shadow->fMinSize = fMinSize->value();
    shadow->fMaxSize = fMaxSize->value();
}

void QShadowMaster::setOwner()
{
    plShadowMaster* shadow = plShadowMaster::Convert(fCreatable, true);
    // The owner given as the third argument is read before the call, whereas the last lambda reads
    // it when invoked and so sees whatever the setter has stored by then.
    FormPattern::setKeyLink(
        this, fOwnerLink, shadow->getOwner(), shadow->getKey(), 1,
        [shadow](plKey key) { shadow->setOwner(key); }, [shadow] { return shadow->getOwner(); });
}

void QShadowMaster::unsetOwner()
{
    plShadowMaster* shadow = plShadowMaster::Convert(fCreatable, true);
    FormPattern::unsetKeyLink(fOwnerLink, [shadow](plKey key) { shadow->setOwner(key); });
}
