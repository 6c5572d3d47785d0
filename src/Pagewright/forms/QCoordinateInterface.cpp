/*
 * Edits a coordinate interface whose four matrices are handled as an indexed set: transformOf maps
 * an index to the member, the constructor makes a tab for it and commitEdits writes the tab back.
 * Owner changes go through the slots at once; matrices, flags and children stay in their widgets
 * until commitEdits.
 */
#include "QCoordinateInterface.h"

#include "FormPattern.h"
#include "Objects/Scene/plCoordinateInterface.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"
#include "QKeyList.h"
#include "QMatrix44.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

namespace {

// Returns a pointer into the interface, so the caller can read and write the member in place. The
// index must be 0 to 3, as there is no range check; index 2, for example, is fLocalToWorld.
hsMatrix44* transformOf(plCoordinateInterface* intf, int i)
{
    hsMatrix44* members[] = { &intf->fLocalToParent, &intf->fParentToLocal, &intf->fLocalToWorld,
        &intf->fWorldToLocal };
    return members[i];
}

} // namespace

QCoordinateInterface::QCoordinateInterface(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plCoordinateInterface::kClassIndex, parent)
    , fHead(this, plCoordinateInterface::Convert(pCre, true), tr("Coordinate Interface Properties"))
{
    plCoordinateInterface* intf = plCoordinateInterface::Convert(fCreatable, true);

    // The parent is shown only; it opens in its own form.
    fParentLink = new QCreatableLink(this, false);
    fParentLink->setText(tr("Parent Interface"));
    fParentLink->setKey(intf->getParent());

    fHead.flags->addFlag(plCoordinateInterface::kDisable, tr("Disable"), 0, 0,
        intf->fProps.get(plCoordinateInterface::kDisable));
    fHead.flags->addFlag(plCoordinateInterface::kCanEverDelayTransform,
        tr("Can Ever Delay Transform"), 1, 0,
        intf->fProps.get(plCoordinateInterface::kCanEverDelayTransform));
    fHead.flags->addFlag(plCoordinateInterface::kDelayedTransformEval,
        tr("Delayed Transform Evaluation"), 2, 0,
        intf->fProps.get(plCoordinateInterface::kDelayedTransformEval));

    auto* tabs = new QTabWidget(this);
    // Same order as the array in transformOf; the two have to change together, or a tab would edit
    // another matrix than its title says.
    const QString names[] = { tr("Local to Parent"), tr("Parent to Local"), tr("Local to World"),
        tr("World to Local") };
    for (int i = 0; i < 4; ++i) {
        fTransforms[i] = new QMatrix44(tabs);
        fTransforms[i]->setValue(*transformOf(intf, i));
        tabs->addTab(fTransforms[i], names[i]);
    }
    fChildren = FormPattern::keyList(intf->getKey(), intf->fChildren, this);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fHead.ownerLink, 0, 0);
    layout->addWidget(fHead.synchLink, 1, 0);
    layout->addWidget(fParentLink, 2, 0);
    layout->addWidget(fHead.flags, 3, 0);
    layout->addWidget(new QLabel(tr("Transforms:"), this), 4, 0);
    layout->addWidget(tabs, 5, 0);
    layout->addWidget(new QLabel(tr("Children:"), this), 6, 0);
    layout->addWidget(fChildren, 7, 0);
    fChildren->adjustColumns();

    connect(fHead.ownerLink, &QCreatableLink::addObject, this, &QCoordinateInterface::setOwner);
    connect(fHead.ownerLink, &QCreatableLink::delObject, this, &QCoordinateInterface::unsetOwner);
}

void QCoordinateInterface::commitEdits()
{
    plCoordinateInterface* intf = plCoordinateInterface::Convert(fCreatable, true);
    fHead.flags->writeBits(intf->fProps);
    // Each matrix is stored as its own tab holds it. No inverse is worked out here, so a change to
    // Local to Parent leaves Parent to Local as it was.
    for (int i = 0; i < 4; ++i)
        *transformOf(intf, i) = fTransforms[i]->value();
    // The helper gets one action to empty the children and one to add a key, so the list can be
    // rebuilt instead of compared entry by entry.
    FormPattern::commitKeyList(
        fChildren, [intf] { intf->clearChildren(); }, [intf](plKey key) { intf->addChild(key); });
}

void QCoordinateInterface::setOwner()
{
    fHead.setOwner(this, plCoordinateInterface::Convert(fCreatable, true));
}

void QCoordinateInterface::unsetOwner()
{
    fHead.unsetOwner(plCoordinateInterface::Convert(fCreatable, true));
}
