/*
 * Asks for the page, class and name of a new object. init fills two combo boxes together with two
 * vectors in the same row order, and the getters turn the selected row back into a value through
 * those vectors. It has to run before the getters can return a page or class.
 */
#include "QNewKeyDialog.h"

#include "ClassNames.h"
#include "KeyDialogSupport.h"
#include "ResManager/plResManager.h"

#include <QComboBox>
#include <QLineEdit>

std::vector<short> newObjectTypes()
{
    static const short types[] = { 83, 18, 19, 17, 44, 21, 5, 36, 214, 22, 173, 303, 161, 186, 98,
        152, 185, 165, 189, 172, 177, 170, 282, 238, 281, 268, 187, 198, 171, 175, 290, 203, 6, 67,
        71, 70, 68, 142, 69, 240, 7, 4, 168, 193, 119, 252, 43, 213, 162, 0, 1, 211, 28, 72, 41, 61,
        243, 20, 141, 73, 150, 132 };
    return std::vector<short>(std::begin(types), std::end(types));
}

QNewKeyDialog::QNewKeyDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("New Object..."));
    fLocationBox = new QComboBox(this);
    fTypeBox = new QComboBox(this);
    fName = new QLineEdit(this);
    keyDialogGrid(this, fLocationBox, fTypeBox, tr("Name:"), fName);
}

void QNewKeyDialog::init(plResManager* mgr, plLocation loc, short type)
{
    // Emptied first so that the dialog can be initialised again without doubling its rows.
    fLocationBox->clear();
    fTypeBox->clear();
    fName->clear();
    fLocations = mgr->getLocations();
    fillPageBox(fLocationBox, mgr, fLocations);
    fTypes = newObjectTypes();
    for (short cls : fTypes)
        fTypeBox->addItem(classIcon(cls), classDisplayName(cls));
    if (loc.isValid())
        selectValueRow(fLocationBox, fLocations, loc);
    // Zero is a real class index and is in the list above, so only negative values mean "no
    // preset".
    if (type >= 0)
        selectValueRow(fTypeBox, fTypes, type);
}

plLocation QNewKeyDialog::location() const
{
    // An empty box reports row -1, which gives a default plLocation here and -1 in type(); callers
    // have to expect both.
    const int row = fLocationBox->currentIndex();
    return row >= 0 && row < static_cast<int>(fLocations.size())
        ? fLocations[static_cast<size_t>(row)]
        : plLocation();
}

short QNewKeyDialog::type() const
{
    const int row = fTypeBox->currentIndex();
    return row >= 0 && row < static_cast<int>(fTypes.size()) ? fTypes[static_cast<size_t>(row)]
                                                             : short(-1);
}

QString QNewKeyDialog::name() const
{
    return fName->text();
}
