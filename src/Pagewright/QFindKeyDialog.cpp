#include "QFindKeyDialog.h"

#include "ClassNames.h"
#include "QNewKeyDialog.h"
#include "ResManager/plResManager.h"
#include "StringConvert.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

QFindKeyDialog::QFindKeyDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Find Object..."));
    fLocationBox = new QComboBox(this);
    fTypeBox = new QComboBox(this);
    fKeyBox = new QComboBox(this);
    QDialogButtonBox* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);

    QGridLayout* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(8);
    layout->addWidget(new QLabel(tr("Location:"), this), 0, 0);
    layout->addWidget(fLocationBox, 0, 1);
    layout->addWidget(new QLabel(tr("Type:"), this), 1, 0);
    layout->addWidget(fTypeBox, 1, 1);
    layout->addWidget(new QLabel(tr("Object:"), this), 2, 0);
    layout->addWidget(fKeyBox, 2, 1);
    layout->addWidget(buttons, 3, 0, 1, 2);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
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
    for (size_t i = 0; i < fLocations.size(); ++i) {
        if (fLocations[i] == current->getLocation())
            fLocationBox->setCurrentIndex(static_cast<int>(i));
    }
    for (size_t i = 0; i < fTypes.size(); ++i) {
        if (fTypes[i] == current->getType())
            fTypeBox->setCurrentIndex(static_cast<int>(i));
    }
    for (size_t i = 0; i < fKeys.size(); ++i) {
        if (fKeys[i] == current)
            fKeyBox->setCurrentIndex(static_cast<int>(i));
    }
}

void QFindKeyDialog::init(plResManager* mgr, plLocation loc, short type)
{
    fillLocations(mgr);
    if (loc.isValid()) {
        for (size_t i = 0; i < fLocations.size(); ++i) {
            if (fLocations[i] == loc)
                fLocationBox->setCurrentIndex(static_cast<int>(i));
        }
    }
    if (type >= 0) {
        for (size_t i = 0; i < fTypes.size(); ++i) {
            if (fTypes[i] == type)
                fTypeBox->setCurrentIndex(static_cast<int>(i));
        }
    }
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
