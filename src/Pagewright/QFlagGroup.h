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
/// object's bit, and reads the boxes back in its write-back.
class QFlagGroup : public QGroupBox {
    Q_OBJECT

public:
    QFlagGroup(
        const QString& title, QWidget* parent, int verticalSpacing = 0, int horizontalSpacing = 8);

    QCheckBox* addFlag(int bit, const QString& text, int row, int column, bool checked);
    QCheckBox* flag(int bit) const { return fBoxes.value(bit); }
    bool isChecked(int bit) const;

    /// A whole 32-bit word of the boxes' bits: bits without a box are 0.
    uint32_t flagsWord() const;
    /// Sets each box's bit in bits; every other bit keeps its value.
    void writeBits(hsBitVector& bits) const;

    QGridLayout* grid() const { return fGrid; }

private:
    QGridLayout* fGrid;
    QMap<int, QCheckBox*> fBoxes;
};

#endif
