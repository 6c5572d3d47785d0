#ifndef PAGEWRIGHT_QFLAGGROUP_H
#define PAGEWRIGHT_QFLAGGROUP_H

#include <QGroupBox>
#include <QMap>

#include <cstdint>

class QCheckBox;
class QGridLayout;
class hsBitVector;

/// A titled group of flag check boxes in a grid, one per bit, as every form
/// shows its flags. A form adds each box at its cell, checked from the
/// object's bit, and reads the boxes back in its write-back. A write-back
/// changes only the bits that have a box: the others keep what the object
/// held, so opening and closing a form never clears a bit it does not show.
class QFlagGroup : public QGroupBox {
    Q_OBJECT

public:
    QFlagGroup(
        const QString& title, QWidget* parent, int verticalSpacing = 0, int horizontalSpacing = 8);

    QCheckBox* addFlag(int bit, const QString& text, int row, int column, bool checked);
    QCheckBox* flag(int bit) const { return fBoxes.value(bit); }
    bool isChecked(int bit) const;

    /// The word `stored` with each bit that has a box (bits 0 to 31) set
    /// from its box; every other bit keeps its stored value.
    uint32_t flagsWord(uint32_t stored) const;
    /// Sets each box's bit in bits; every other bit keeps its value.
    void writeBits(hsBitVector& bits) const;

    QGridLayout* grid() const { return fGrid; }

private:
    QGridLayout* fGrid;
    QMap<int, QCheckBox*> fBoxes;
};

#endif
