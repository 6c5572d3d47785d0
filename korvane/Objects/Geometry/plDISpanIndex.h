#ifndef KORVANE_PLDISPANINDEX_H
#define KORVANE_PLDISPANINDEX_H

#include <cstdint>
#include <vector>

/// The spans one draw interface draws from a drawable. Flag bit 0
/// (kMatrixOnly) means the index holds no geometry to draw: skip it.
struct plDISpanIndex {
    enum { kMatrixOnly = 0x1 };

    uint32_t fFlags = 0;
    std::vector<uint32_t> fIndices;

    bool operator==(const plDISpanIndex& o) const
    {
        return fFlags == o.fFlags && fIndices == o.fIndices;
    }
};

#endif
