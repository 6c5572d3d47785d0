/*
 * Shows an audio interface and splits its edits by kind. Owner and audible are changed through
 * slots as soon as a link asks for it, while the flag boxes hold their state until commitEdits
 * writes them. The owner, synch and flag widgets belong to fHead, and this form places them in its
 * grid and connects the owner link.
 */
#include "QAudioInterface.h"

#include "FormPattern.h"
#include "Objects/Scene/plAudioInterface.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// Shared by the building, setting and clearing of the audible link, so that an empty link is given
// the same text each time.
const QString kNull = QStringLiteral("(Null)");

} // namespace

// fHead is set up in the initializer list, so the body can already add a flag to its group and lay
// out its widgets.
QAudioInterface::QAudioInterface(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plAudioInterface::kClassIndex, parent)
    , fHead(this, plAudioInterface::Convert(pCre, true), tr("Properties"))
{
    plAudioInterface* intf = plAudioInterface::Convert(fCreatable, true);
    fHead.flags->addFlag(plAudioInterface::kDisable, tr("Disable"), 0, 0,
        intf->fProps.get(plAudioInterface::kDisable));
    fAudibleLink = FormPattern::keyLink(this, intf->getAudible(), QString(), kNull);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fHead.ownerLink, 0, 0, 1, 2);
    layout->addWidget(fHead.synchLink, 1, 0, 1, 2);
    layout->addWidget(fHead.flags, 2, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Audible Object: "), this), 3, 0);
    layout->addWidget(fAudibleLink, 3, 1);

    connect(fHead.ownerLink, &QCreatableLink::addObject, this, &QAudioInterface::setOwner);
    connect(fHead.ownerLink, &QCreatableLink::delObject, this, &QAudioInterface::unsetOwner);
    connect(fAudibleLink, &QCreatableLink::addObject, this, &QAudioInterface::setAudible);
    connect(fAudibleLink, &QCreatableLink::delObject, this, &QAudioInterface::unsetAudible);
}

void QAudioInterface::commitEdits()
{
    plAudioInterface* intf = plAudioInterface::Convert(fCreatable, true);
    fHead.flags->writeBits(intf->fProps);
}

void QAudioInterface::setOwner()
{
    fHead.setOwner(this, plAudioInterface::Convert(fCreatable, true));
}

void QAudioInterface::unsetOwner()
{
    fHead.unsetOwner(plAudioInterface::Convert(fCreatable, true));
}

void QAudioInterface::setAudible()
{
    plAudioInterface* intf = plAudioInterface::Convert(fCreatable, true);
    // The helper works through a setter and a getter, so this call supplies everything specific to
    // the audible. The lambdas copy the pointer, not the interface.
    FormPattern::setKeyLink(
        this, fAudibleLink, intf->getAudible(), intf->getKey(), -1,
        [intf](plKey key) { intf->setAudible(key); }, [intf] { return intf->getAudible(); }, kNull);
}

void QAudioInterface::unsetAudible()
{
    plAudioInterface* intf = plAudioInterface::Convert(fCreatable, true);
    FormPattern::unsetKeyLink(
        fAudibleLink, [intf](plKey key) { intf->setAudible(key); }, kNull);
}
