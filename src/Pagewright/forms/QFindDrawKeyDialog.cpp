/*
 * Lets the user pick a drawable from one page together with a drawable index. init fills the box
 * and must run before the dialog is shown; after it is accepted, the caller reads selection and
 * the index box. Box rows and fKeys share one order, which is how a row leads back to its key.
 */
#include "QFindDrawKeyDialog.h"

#include "ResManager/plResManager.h"
#include "StringConvert.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <climits>

QFindDrawKeyDialog::QFindDrawKeyDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Add Drawable..."));
    fKeyBox = new QComboBox(this);
    fIndex = new QSpinBox(this);
    // Without this the spin box would stop at its default limits of 0 and 99.
    fIndex->setRange(INT_MIN, INT_MAX);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);

    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(8);
    layout->addWidget(new QLabel(tr("Drawable:"), this), 0, 0);
    layout->addWidget(fKeyBox, 0, 1);
    layout->addWidget(new QLabel(tr("DI Key:"), this), 1, 0);
    layout->addWidget(fIndex, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void QFindDrawKeyDialog::init(plResManager* mgr, plLocation loc)
{
    fResMgr = mgr;
    fLocation = loc;
    fKeyBox->clear();
    // The drawable-spans class.
    fKeys = mgr ? mgr->getKeys(loc, 76, false) : std::vector<plKey>();
    // Names are added in the order of fKeys and must not be sorted, or selection would return
    // another drawable's key.
    for (const plKey& key : fKeys)
        fKeyBox->addItem(toQString(key->getName()));
    fIndex->setValue(0);
}

plKey QFindDrawKeyDialog::selection() const
{
    const int idx = fKeyBox->currentIndex();
    // An empty box has the current index -1, which gives an empty key.
    if (idx < 0 || size_t(idx) >= fKeys.size())
        return plKey();
    return fKeys[size_t(idx)];
}
