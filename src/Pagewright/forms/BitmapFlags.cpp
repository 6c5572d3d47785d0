/*
 * Converts between a 16-bit flags word and a group of check boxes. One table ties each bit to its
 * label and grid place; bitmapFlagGroup() walks it to build the boxes, and bitmapFlags() reads the
 * word back from the group.
 */
#include "BitmapFlags.h"

#include "QFlagGroup.h"

#include <QCoreApplication>

namespace {

struct FlagCell {
    const char* label;
    int row;
    int column;
};

// The index is the bit number, so entries must not be reordered to change the layout; change row
// and column instead. The place does not follow from the bit: bit 7 sits in column 2 and bit 11 in
// column 1 of the last row.
const FlagCell kBitmapFlags[16] = {
    { QT_TRANSLATE_NOOP("QMipmap", "Alpha Channel"), 0, 0 },
    { QT_TRANSLATE_NOOP("QMipmap", "Alpha Bit"), 1, 0 },
    { QT_TRANSLATE_NOOP("QMipmap", "Bump Env Map"), 2, 0 },
    { QT_TRANSLATE_NOOP("QMipmap", "Force 32-bit"), 3, 0 },
    { QT_TRANSLATE_NOOP("QMipmap", "Don't Throw Away"), 0, 1 },
    { QT_TRANSLATE_NOOP("QMipmap", "Force One Level"), 1, 1 },
    { QT_TRANSLATE_NOOP("QMipmap", "No Maximum Size"), 2, 1 },
    { QT_TRANSLATE_NOOP("QMipmap", "Intensity Map"), 3, 2 },
    { QT_TRANSLATE_NOOP("QMipmap", "Half Size"), 0, 2 },
    { QT_TRANSLATE_NOOP("QMipmap", "User Owned"), 1, 2 },
    { QT_TRANSLATE_NOOP("QMipmap", "Force Rewrite"), 2, 2 },
    { QT_TRANSLATE_NOOP("QMipmap", "Force Non-compressed"), 3, 1 },
    { QT_TRANSLATE_NOOP("QMipmap", "Is Texture"), 0, 3 },
    { QT_TRANSLATE_NOOP("QMipmap", "Is Offscreen"), 1, 3 },
    { QT_TRANSLATE_NOOP("QMipmap", "Is Projected"), 2, 3 },
    { QT_TRANSLATE_NOOP("QMipmap", "Is Orthogonal"), 3, 3 },
};

} // namespace

QFlagGroup* bitmapFlagGroup(uint16_t flags, QWidget* parent)
{
    auto* group = new QFlagGroup(QCoreApplication::translate("QMipmap", "Flags"), parent, 0, 8);
    for (int bit = 0; bit < 16; ++bit) {
        const FlagCell& cell = kBitmapFlags[bit];
        // Bit 5 tests mask 0x20 and puts "Force One Level" at row 1, column 1. The context must be
        // "QMipmap" as in the table, or the translation is not found.
        group->addFlag(bit, QCoreApplication::translate("QMipmap", cell.label), cell.row,
            cell.column, (flags & (1u << bit)) != 0);
    }
    return group;
}

uint16_t bitmapFlags(const QFlagGroup* group)
{
    // The base word can be 0 because all sixteen bits have a box.
    return static_cast<uint16_t>(group->flagsWord(0) & 0xFFFF);
}
