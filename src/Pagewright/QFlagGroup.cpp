/*
 * Ties bit numbers to check boxes through the map that addFlag fills, and writes the boxes back by
 * walking that map, so bits without a box are left alone.
 */
#include "QFlagGroup.h"

#include "Util/hsBitVector.h"

#include <QCheckBox>
#include <QGridLayout>

QFlagGroup::QFlagGroup(
    const QString& title, QWidget* parent, int verticalSpacing, int horizontalSpacing)
    : QGroupBox(title, parent)
{
    fGrid = new QGridLayout(this);
    fGrid->setVerticalSpacing(verticalSpacing);
    fGrid->setHorizontalSpacing(horizontalSpacing);
}

QCheckBox* QFlagGroup::addFlag(int bit, const QString& text, int row, int column, bool checked)
{
    auto* box = new QCheckBox(text, this);
    box->setChecked(checked);
    fGrid->addWidget(box, row, column);
    fBoxes.insert(bit, box);
    return box;
}

bool QFlagGroup::isChecked(int bit) const
{
    QCheckBox* box = fBoxes.value(bit);
    return box && box->isChecked();
}

uint32_t QFlagGroup::flagsWord(uint32_t stored) const
{
    uint32_t word = stored;
    for (auto it = fBoxes.begin(); it != fBoxes.end(); ++it) {
        // Shifting a 32-bit value by a negative count or by 32 or more is undefined, so such bits
        // are passed over.
        if (it.key() < 0 || it.key() >= 32)
            continue;
        const uint32_t mask = uint32_t(1) << it.key();
        // With a stored word of 10 and an unchecked box for bit 1, the mask is 2 and the result 8:
        // bit 3 survives.
        word = it.value()->isChecked() ? (word | mask) : (word & ~mask);
    }
    return word;
}

void QFlagGroup::writeBits(hsBitVector& bits) const
{
    for (auto it = fBoxes.begin(); it != fBoxes.end(); ++it)
        bits.set(size_t(it.key()), it.value()->isChecked());
}
