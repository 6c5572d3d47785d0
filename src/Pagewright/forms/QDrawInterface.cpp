/*
 * Edits a draw interface through a shared head (owner, synch flags, properties) and two tabs for
 * drawables and regions. The constructor copies the interface into the widgets. The properties and
 * both lists are written back in commitEdits, while the owner link acts at once through its slots.
 */
#include "QDrawInterface.h"

#include "FormPattern.h"
#include "Objects/Scene/plDrawInterface.h"
#include "QCreatableLink.h"
#include "QDrawableList.h"
#include "QFlagGroup.h"
#include "QKeyList.h"

#include <QGridLayout>
#include <QTabWidget>

QDrawInterface::QDrawInterface(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plDrawInterface::kClassIndex, parent)
    , fHead(this, plDrawInterface::Convert(pCre, true), tr("Properties"))
{
    plDrawInterface* intf = plDrawInterface::Convert(fCreatable, true);
    // "Disable" is added to the head's own flag group, so the writeBits call in commitEdits covers
    // it together with whatever the head put there.
    fHead.flags->addFlag(plDrawInterface::kDisable, tr("Disable"), 0, 0,
        intf->fProps.get(plDrawInterface::kDisable));

    auto* tabs = new QTabWidget(this);
    fDrawables = new QDrawableList(intf->getKey(), tabs);
    for (size_t i = 0; i < intf->getNumDrawables(); ++i)
        fDrawables->addDrawable(intf->getDrawable(i), intf->getDrawableKey(i));
    fRegions = FormPattern::keyList(intf->getKey(), intf->fRegions, tabs);
    tabs->addTab(fDrawables, tr("Drawables"));
    tabs->addTab(fRegions, tr("Regions"));

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fHead.ownerLink, 0, 0);
    layout->addWidget(fHead.synchLink, 1, 0);
    layout->addWidget(fHead.flags, 2, 0);
    layout->addWidget(tabs, 3, 0);
    // The columns are fitted last, once the rows are in place.
    fDrawables->adjustColumns();
    fRegions->adjustColumns();

    connect(fHead.ownerLink, &QCreatableLink::addObject, this, &QDrawInterface::setOwner);
    connect(fHead.ownerLink, &QCreatableLink::delObject, this, &QDrawInterface::unsetOwner);
}

void QDrawInterface::commitEdits()
{
    plDrawInterface* intf = plDrawInterface::Convert(fCreatable, true);
    fHead.flags->writeBits(intf->fProps);
    // Both lists are taken from the widget before the interface is cleared, as the pairs are
    // rebuilt from them.
    const QList<plKey> keys = fDrawables->keys();
    const QList<int> indices = fDrawables->drawableIndices();
    intf->clearDrawables();
    // Key and index at the same position form one drawable. The loop stops at the shorter list, so
    // a key without an index is not stored.
    for (int i = 0; i < keys.size() && i < indices.size(); ++i)
        intf->addDrawable(keys[i], indices[i]);
    FormPattern::commitKeyList(
        fRegions, [intf] { intf->clearRegions(); }, [intf](plKey key) { intf->addRegion(key); });
}

void QDrawInterface::setOwner()
{
    fHead.setOwner(this, plDrawInterface::Convert(fCreatable, true));
}

void QDrawInterface::unsetOwner()
{
    fHead.unsetOwner(plDrawInterface::Convert(fCreatable, true));
}
