/*
 * Edits the part that detectors have in common: the receivers, the remote mod and the proxy.
 * Changes take two paths. The receiver list is a working copy that reaches the detector in
 * commitEdits, while the two links call their slots, which hand the detector's setters to the
 * FormPattern helpers at once. The form type is worked out from the object's class before the base
 * class is built.
 */
#include "QDetectorModifier.h"

#include "FormPattern.h"
#include "Objects/Modifier/plDetectorModifier.h"
#include "Objects/Modifier/plPickingDetector.h"
#include "QCreatableLink.h"
#include "QKeyList.h"

#include <QGridLayout>
#include <QLabel>

namespace {

/// The form's own type: the class of a plain or picking detector, and the
/// detector-properties type for every other detector, whose own class
/// index names its own form. So the "Detector Properties" link finds this
/// form again, and the detector's own form is never mistaken for it.
short detectorFormType(const plCreatable* obj)
{
    const short type = obj->ClassIndex();
    if (type == plDetectorModifier::kClassIndex || type == plPickingDetector::kClassIndex)
        return type;
    // A detector of some derived class therefore gets two form types: its own class index for its
    // own form, and this one for the shared properties.
    return plDetectorModifier::kClassIndex;
}

// The text of a link without a key. The constructor and the set and unset slots share it, so an
// emptied link reads the same as one that started empty.
const QString kNone = QStringLiteral("(None)");

} // namespace

// The object must not be null: its class index is read to choose the form type before the base
// constructor runs.
QDetectorModifier::QDetectorModifier(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, detectorFormType(pCre), parent)
{
    plDetectorModifier* det = plDetectorModifier::Convert(fCreatable, true);

    fSynchObjLink = FormPattern::basePartLink(this, tr("Synch Flags"), 40);
    fReceivers = FormPattern::keyList(det->getKey(), det->fReceivers, this);
    fRemoteModLink = FormPattern::keyLink(this, det->getRemoteMod(), QString(), kNone);
    fProxyLink = FormPattern::keyLink(this, det->getProxy(), QString(), kNone);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fSynchObjLink, 0, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Receivers:"), this), 1, 0, 1, 2);
    layout->addWidget(fReceivers, 2, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Remote Mod:"), this), 3, 0);
    layout->addWidget(fRemoteModLink, 3, 1);
    layout->addWidget(new QLabel(tr("Proxy:"), this), 4, 0);
    layout->addWidget(fProxyLink, 4, 1);
    fReceivers->adjustColumns();

    connect(fRemoteModLink, &QCreatableLink::addObject, this, &QDetectorModifier::setRemoteMod);
    connect(fRemoteModLink, &QCreatableLink::delObject, this, &QDetectorModifier::unsetRemoteMod);
    connect(fProxyLink, &QCreatableLink::addObject, this, &QDetectorModifier::setProxy);
    connect(fProxyLink, &QCreatableLink::delObject, this, &QDetectorModifier::unsetProxy);
}

void QDetectorModifier::commitEdits()
{
    plDetectorModifier* det = plDetectorModifier::Convert(fCreatable, true);
    // The helper gets one callback that empties the receivers and one that adds a single key, so
    // the stored list is rebuilt from the rows instead of being patched row by row.
    FormPattern::commitKeyList(
        fReceivers, [det] { det->clearReceivers(); }, [det](plKey key) { det->addReceiver(key); });
}

void QDetectorModifier::setRemoteMod()
{
    plDetectorModifier* det = plDetectorModifier::Convert(fCreatable, true);
    // The present key is passed as a value and the getter as a callback, so the helper can read
    // the detector again after the setter has run.
    FormPattern::setKeyLink(
        this, fRemoteModLink, det->getRemoteMod(), det->getKey(), -1,
        [det](plKey key) { det->setRemoteMod(key); }, [det] { return det->getRemoteMod(); }, kNone);
}

void QDetectorModifier::unsetRemoteMod()
{
    plDetectorModifier* det = plDetectorModifier::Convert(fCreatable, true);
    // Unlike setting, this needs no present key and no getter, just the setter and the text for an
    // empty link.
    FormPattern::unsetKeyLink(
        fRemoteModLink, [det](plKey key) { det->setRemoteMod(key); }, kNone);
}

void QDetectorModifier::setProxy()
{
    plDetectorModifier* det = plDetectorModifier::Convert(fCreatable, true);
    FormPattern::setKeyLink(
        this, fProxyLink, det->getProxy(), det->getKey(), -1,
        [det](plKey key) { det->setProxy(key); }, [det] { return det->getProxy(); }, kNone);
}

void QDetectorModifier::unsetProxy()
{
    plDetectorModifier* det = plDetectorModifier::Convert(fCreatable, true);
    FormPattern::unsetKeyLink(
        fProxyLink, [det](plKey key) { det->setProxy(key); }, kNone);
}
