/*
 * Narrows the choice of an object through three combo boxes: the page row decides which types are
 * listed, and the type row decides which keys are. Each box has a vector whose entry at an index
 * stands behind the row of that index, and selection() uses the key row to pick from the last one.
 * currentIndexChanged drives the chain, so changing one box refills those after it.
 */
#include "QFindKeyDialog.h"

#include "ClassNames.h"
#include "KeyDialogSupport.h"
#include "ResManager/plResManager.h"
#include "StringConvert.h"

#include <QComboBox>

QFindKeyDialog::QFindKeyDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Find Object..."));
    fLocationBox = new QComboBox(this);
    fTypeBox = new QComboBox(this);
    fKeyBox = new QComboBox(this);
    keyDialogGrid(this, fLocationBox, fTypeBox, tr("Object:"), fKeyBox);

    connect(fLocationBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &QFindKeyDialog::locationSelected);
    connect(fTypeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &QFindKeyDialog::typeSelected);
}

void QFindKeyDialog::fillLocations(plResManager* mgr)
{
    fResMgr = mgr;
    fLocationBox->clear();
    // The rows' slots read the kept locations, so they are kept first.
    fLocations = mgr->getLocations();
    fillPageBox(fLocationBox, mgr, fLocations);
}

void QFindKeyDialog::init(plResManager* mgr, plKey current)
{
    fillLocations(mgr);
    if (!current.exists())
        return;
    // The order matters: choosing the page refills fTypes and choosing the type refills fKeys, so
    // each search runs on a list that fits the choice before it.
    selectValueRow(fLocationBox, fLocations, current->getLocation());
    selectValueRow(fTypeBox, fTypes, current->getType());
    selectValueRow(fKeyBox, fKeys, current);
}

void QFindKeyDialog::init(plResManager* mgr, plLocation loc, short type)
{
    fillLocations(mgr);
    if (loc.isValid())
        selectValueRow(fLocationBox, fLocations, loc);
    // A negative type leaves the type row that filling the box selected.
    if (type >= 0)
        selectValueRow(fTypeBox, fTypes, type);
}

plKey QFindKeyDialog::selection() const
{
    const int row = fKeyBox->currentIndex();
    if (row < 0 || row >= static_cast<int>(fKeys.size()))
        return plKey();
    return fKeys[static_cast<size_t>(row)];
}

void QFindKeyDialog::locationSelected(int idx)
{
    // Clearing a filled type box runs typeSelected with -1, which empties the key box and fKeys
    // before the new types arrive.
    fTypeBox->clear();
    fTypes.clear();
    if (idx < 0 || idx >= static_cast<int>(fLocations.size()) || !fResMgr)
        return;
    fTypes = fResMgr->getTypes(fLocations[static_cast<size_t>(idx)], false);
    // Filling the box runs typeSelected for its first row, which reads fTypes.
    for (short type : fTypes)
        fTypeBox->addItem(classIcon(type), classDisplayName(type));
}

void QFindKeyDialog::typeSelected(int idx)
{
    fKeyBox->clear();
    fKeys.clear();
    const int locRow = fLocationBox->currentIndex();
    if (idx < 0 || idx >= static_cast<int>(fTypes.size()) || locRow < 0
        || locRow >= static_cast<int>(fLocations.size()) || !fResMgr)
        return;
    fKeys = fResMgr->getKeys(
        fLocations[static_cast<size_t>(locRow)], fTypes[static_cast<size_t>(idx)], false);
    for (const plKey& key : fKeys)
        fKeyBox->addItem(toQString(key->getName()));
}
