#ifndef KORVANE_PLLOADMASK_H
#define KORVANE_PLLOADMASK_H

#include <cstdint>

class hsStream;

/// Which quality levels load an object: two bytes, both 0xFF (always
/// loaded) by default. Stored as the two bytes in order.
class plLoadMask {
public:
    plLoadMask() = default;
    plLoadMask(uint8_t first, uint8_t second)
        : fQuality { first, second }
    {
    }

    void setQuality(uint8_t first, uint8_t second)
    {
        fQuality[0] = first;
        fQuality[1] = second;
    }
    /// The first (index 0) or second (index 1) byte; other indices give 0.
    uint8_t getQuality(int index) const { return index == 0 || index == 1 ? fQuality[index] : 0; }
    /// False for the default mask (both bytes 0xFF).
    bool isUsed() const { return fQuality[0] != 0xFF || fQuality[1] != 0xFF; }

    bool operator==(const plLoadMask& other) const
    {
        return fQuality[0] == other.fQuality[0] && fQuality[1] == other.fQuality[1];
    }
    bool operator!=(const plLoadMask& other) const { return !(*this == other); }

    void read(hsStream* S);
    void write(hsStream* S) const;

private:
    uint8_t fQuality[2] = { 0xFF, 0xFF };
};

#endif
