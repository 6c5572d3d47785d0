#ifndef KORVANE_PLLOCATION_H
#define KORVANE_PLLOCATION_H

#include "Util/plString.h"

#include <cstdint>

class hsStream;

/// The page a key or object belongs to: an age's sequence prefix, the page
/// number inside the age and the page's flags.
///
/// A default location is "not set" and names no page; setting the prefix or
/// the page number makes it set, so a page at 0/0 is a real page. On disk a
/// location is always six bytes, at every version: the 32-bit page ID
/// (`unparse`) and the 16-bit flags. The page ID holds the prefix in its high
/// half and the page number in its low half, both as signed 16-bit values;
/// 0xFFFFFFFF is reserved for "not set", so the location -1/-1 cannot be
/// stored. Prefixes outside -32768..32767 cannot be stored either: writing
/// one throws hsBadParamException.
class plLocation {
public:
    enum Flags : uint16_t {
        kLocalOnly = 0x01,
        kVolatile = 0x02,
        kReserved = 0x04,
        kBuiltIn = 0x08,
        kItinerant = 0x10,
    };
    static constexpr uint32_t kInvalidPageID = 0xFFFFFFFF;

    plLocation() = default;
    plLocation(int seqPrefix, int pageNum, uint16_t flags = 0);

    int getSeqPrefix() const { return fSeqPrefix; }
    int getPageNum() const { return fPageNum; }
    uint16_t getFlags() const { return fFlags; }
    void setSeqPrefix(int prefix);
    void setPageNum(int page);
    void setFlags(uint16_t flags) { fFlags = flags; }
    /// True once a prefix or page number was set (or read).
    bool isValid() const { return fState != 0; }
    /// Back to the default, unset location.
    void invalidate();

    bool operator==(const plLocation& other) const;
    bool operator!=(const plLocation& other) const { return !(*this == other); }
    /// Total order: unset first, then prefix, page number and flags.
    bool operator<(const plLocation& other) const;

    /// The 32-bit page ID (without the flags); kInvalidPageID when unset.
    uint32_t unparse() const;
    /// Sets prefix and page number from a page ID; kInvalidPageID unsets.
    void parse(uint32_t pageID);
    /// "prefix;page", or "N/A" when unset.
    plString toString() const;

    /// Throws hsBadParamException unless the location can be stored (see
    /// above).
    void checkStorable() const;
    /// Six bytes: page ID then flags, the same at every version.
    void read(hsStream* S);
    void write(hsStream* S) const;

private:
    int fSeqPrefix = 0;
    int fPageNum = 0;
    uint16_t fFlags = 0;
    uint32_t fState = 0;
};

#endif
