/*
 * Edits a simulation interface through a shared head, which holds the owner link, synch link and
 * flag group, and one link of its own for the physical. The constructor fills the flag group bit
 * by bit from the object, and commitEdits writes those bits back. Owner and physical are not part
 * of the commit: their slots pass the change to the object through fHead or FormPattern.
 */
#include "QSimulationInterface.h"

#include "FormPattern.h"
#include "Objects/Scene/plSimulationInterface.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// One constant serves creating, setting and unsetting the physical link, so all three pass the
// same text for a missing key.
const QString kNull = QStringLiteral("(Null)");
/// The generic physical class.
const short kGenericPhysical = 63;

} // namespace

// The head takes this form as its parent, which works because the QCreatable base is built before
// any member.
QSimulationInterface::QSimulationInterface(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plSimulationInterface::kClassIndex, parent)
    , fHead(this, plSimulationInterface::Convert(pCre, true), tr("Properties"))
{
    plSimulationInterface* intf = plSimulationInterface::Convert(fCreatable, true);

    struct Flag {
        int bit;
        const char* text;
        int row, column;
    };
    // The bit number selects the property, while row and column only place its box, so the two
    // orders may differ: bit 11 sits at row 6, column 0 and bit 12 at row 5, column 1. QT_TR_NOOP
    // only marks the text for translation; tr() in the loop looks it up.
    static const Flag flags[] = {
        { 0, QT_TR_NOOP("Disable"), 0, 0 },
        { 1, QT_TR_NOOP("Weightless"), 1, 0 },
        { 2, QT_TR_NOOP("Pinned"), 2, 0 },
        { 3, QT_TR_NOOP("Warp"), 3, 0 },
        { 4, QT_TR_NOOP("Upright"), 4, 0 },
        { 5, QT_TR_NOOP("Passive"), 5, 0 },
        { 6, QT_TR_NOOP("Rotation Forces"), 0, 1 },
        { 7, QT_TR_NOOP("Camera Avoids Object"), 1, 1 },
        { 8, QT_TR_NOOP("Physical Animation"), 2, 1 },
        { 9, QT_TR_NOOP("Start Inactive"), 3, 1 },
        { 10, QT_TR_NOOP("No Synchronize"), 4, 1 },
        { 11, QT_TR_NOOP("Suppressed"), 6, 0 },
        { 12, QT_TR_NOOP("No Ownership Change"), 5, 1 },
        { 13, QT_TR_NOOP("Avatar Anim Pushable"), 6, 1 },
    };
    for (const Flag& flag : flags)
        fHead.flags->addFlag(
            flag.bit, tr(flag.text), flag.row, flag.column, intf->fProps.get(flag.bit));
    fPhysicalLink = FormPattern::keyLink(this, intf->getPhysical(), QString(), kNull);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fHead.ownerLink, 0, 0, 1, 2);
    layout->addWidget(fHead.synchLink, 1, 0, 1, 2);
    layout->addWidget(fHead.flags, 2, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Physical Object: "), this), 3, 0);
    layout->addWidget(fPhysicalLink, 3, 1);

    connect(fHead.ownerLink, &QCreatableLink::addObject, this, &QSimulationInterface::setOwner);
    connect(fHead.ownerLink, &QCreatableLink::delObject, this, &QSimulationInterface::unsetOwner);
    connect(fPhysicalLink, &QCreatableLink::addObject, this, &QSimulationInterface::setPhysical);
    connect(fPhysicalLink, &QCreatableLink::delObject, this, &QSimulationInterface::unsetPhysical);
}

void QSimulationInterface::commitEdits()
{
    plSimulationInterface* intf = plSimulationInterface::Convert(fCreatable, true);
    // Only the flags are written here, since the links have slots of their own.
    fHead.flags->writeBits(intf->fProps);
}

void QSimulationInterface::setOwner()
{
    fHead.setOwner(this, plSimulationInterface::Convert(fCreatable, true));
}

void QSimulationInterface::unsetOwner()
{
    fHead.unsetOwner(plSimulationInterface::Convert(fCreatable, true));
}

void QSimulationInterface::setPhysical()
{
    plSimulationInterface* intf = plSimulationInterface::Convert(fCreatable, true);
    FormPattern::setKeyLink(
        this, fPhysicalLink, intf->getPhysical(), intf->getKey(), kGenericPhysical,
        [intf](plKey key) { intf->setPhysical(key); }, [intf] { return intf->getPhysical(); },
        kNull);
}

void QSimulationInterface::unsetPhysical()
{
    plSimulationInterface* intf = plSimulationInterface::Convert(fCreatable, true);
    FormPattern::unsetKeyLink(
        fPhysicalLink, [intf](plKey key) { intf->setPhysical(key); }, kNull);
}
