/*
 * Lays out sixteen float edits row by row and maps them to a matrix stored column by column.
 * setValue and value use the same mapping, so unedited numbers return to the places they came
 * from.
 */
#include "QMatrix44.h"

#include "QFloatEdit.h"

#include <QGridLayout>
#include <QLabel>

namespace {

/// The float shown by edit k: grid row m, column n hold float (n-1)*4+(m-1).
int floatOfEdit(int k)
{
    // For k = 7, grid row 2 and column 4, this gives 3 * 4 + 1 = 13, the Y element of "Pos".
    return (k % 4) * 4 + k / 4;
}

} // namespace

QMatrix44::QMatrix44(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("cX"), this), 0, 1);
    layout->addWidget(new QLabel(tr("cY"), this), 0, 2);
    layout->addWidget(new QLabel(tr("cZ"), this), 0, 3);
    layout->addWidget(new QLabel(tr("Pos"), this), 0, 4);
    layout->addWidget(new QLabel(tr("X"), this), 1, 0);
    layout->addWidget(new QLabel(tr("Y"), this), 2, 0);
    layout->addWidget(new QLabel(tr("Z"), this), 3, 0);
    for (int k = 0; k < 16; ++k) {
        fEdits[k] = new QFloatEdit(this);
        // Replaces the Minimum policy set by QFloatEdit, so that the edits grow with the grid.
        fEdits[k]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The + 1 keeps row 0 and column 0 free for the headings.
        layout->addWidget(fEdits[k], k / 4 + 1, k % 4 + 1);
    }
}

void QMatrix44::setValue(const hsMatrix44& value)
{
    for (int k = 0; k < 16; ++k)
        fEdits[k]->setValue(value.data[floatOfEdit(k)]);
}

hsMatrix44 QMatrix44::value() const
{
    hsMatrix44 result;
    result.Reset();
    // floatOfEdit maps 0 to 15 one to one, so the loop overwrites all sixteen floats.
    for (int k = 0; k < 16; ++k)
        result.data[floatOfEdit(k)] = fEdits[k]->floatValue();
    return result;
}
