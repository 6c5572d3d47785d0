#ifndef KORVANE_PLCLASSNAMES_H
#define KORVANE_PLCLASSNAMES_H

/// Number of unified class indices (0x000-0x4FF).
constexpr int kClassSlots = 0x500;
/// First unified index of the creatables that have no key. Classes below it
/// are keyed objects: pages hold them and their records carry their key.
constexpr int kFirstKeylessClass = 0x200;
/// The class index that stands for "no object" where a creatable is stored.
constexpr short kNullClassIndex = short(0x8000);

/// The library's name of each unified class index; null for an unused slot.
extern const char* const plClassNames[kClassSlots];

#endif
