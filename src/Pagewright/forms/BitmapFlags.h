#ifndef PAGEWRIGHT_BITMAPFLAGS_H
#define PAGEWRIGHT_BITMAPFLAGS_H

#include <cstdint>

class QFlagGroup;
class QWidget;

/// The "Flags" group that every texture form shows: one box per bit of the
/// 16-bit bitmap flags word.
QFlagGroup* bitmapFlagGroup(uint16_t flags, QWidget* parent);
/// The flags word rebuilt from the group's boxes.
uint16_t bitmapFlags(const QFlagGroup* group);

#endif
