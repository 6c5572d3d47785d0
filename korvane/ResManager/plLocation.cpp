/*
 * Keeps a page's address as prefix, page number and flags, with a separate state that tells a set
 * location from an unset one. Setting a prefix or page number, or parsing an ID other than the
 * reserved one, makes it set. Comparison looks at the state first, so locations can serve as
 * ordered map keys. Writing goes through checkStorable, because unparse keeps just the low 16 bits
 * of each number.
 */
#include "ResManager/plLocation.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

#include <charconv>
#include <tuple>

plLocation::plLocation(int seqPrefix, int pageNum, uint16_t flags)
    : fSeqPrefix(seqPrefix)
    , fPageNum(pageNum)
    , fFlags(flags)
    , fState(1)
{
}

void plLocation::setSeqPrefix(int prefix)
{
    fSeqPrefix = prefix;
    fState = 1;
}

void plLocation::setPageNum(int page)
{
    fPageNum = page;
    fState = 1;
}

void plLocation::invalidate()
{
    *this = plLocation();
}

bool plLocation::operator==(const plLocation& other) const
{
    if (fState != other.fState)
        return false;
    // Two unset locations are equal even when setFlags gave them different flags, which matches
    // operator<, where neither comes first.
    if (!fState)
        return true;
    return fSeqPrefix == other.fSeqPrefix && fPageNum == other.fPageNum && fFlags == other.fFlags;
}

bool plLocation::operator<(const plLocation& other) const
{
    if (fState != other.fState)
        return fState < other.fState;
    if (!fState)
        return false;
    return std::tie(fSeqPrefix, fPageNum, fFlags)
        < std::tie(other.fSeqPrefix, other.fPageNum, other.fFlags);
}

uint32_t plLocation::unparse() const
{
    if (!fState)
        return kInvalidPageID;
    // The casts through uint16_t keep a negative page number out of the high half: prefix 5 with
    // page -2 gives 0x0005FFFE.
    return (uint32_t(uint16_t(fSeqPrefix)) << 16) | uint16_t(fPageNum);
}

void plLocation::parse(uint32_t pageID)
{
    if (pageID == kInvalidPageID) {
        fSeqPrefix = 0;
        fPageNum = 0;
        fState = 0;
        return;
    }
    fSeqPrefix = int16_t(pageID >> 16);
    fPageNum = int16_t(pageID & 0xFFFF);
    fState = 1;
}

plString plLocation::toString() const
{
    if (!fState)
        return "N/A";
    // Written for every key of a PRC text: kept off printf.
    char text[32];
    // An int takes at most 11 characters, so the prefix leaves room for the semicolon and both
    // numbers fit in 32.
    char* end = std::to_chars(text, text + 12, fSeqPrefix).ptr;
    *end++ = ';';
    end = std::to_chars(end, text + sizeof(text), fPageNum).ptr;
    return plString(text, size_t(end - text));
}

void plLocation::read(hsStream* S)
{
    uint32_t id = S->readInt();
    uint16_t flags = S->readShort();
    parse(id);
    fFlags = fState ? flags : 0;
}

void plLocation::checkStorable() const
{
    if (!fState)
        return;
    if (fSeqPrefix < -32768 || fSeqPrefix > 32767)
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format(
                "Sequence prefix %d does not fit a page ID (-32768 to 32767)", fSeqPrefix)
                .str());
    if (fPageNum < -32768 || fPageNum > 32767)
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Page number %d does not fit a page ID (-32768 to 32767)", fPageNum)
                .str());
    if (unparse() == kInvalidPageID)
        throw hsBadParamException(
            __FILE__, __LINE__, "The location -1;-1 is reserved and cannot be stored");
}

void plLocation::write(hsStream* S) const
{
    checkStorable();
    S->writeInt(unparse());
    S->writeShort(fState ? fFlags : 0);
}
