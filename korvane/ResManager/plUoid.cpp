/*
 * Converts object identities between memory and their disk form, and compares, orders and prints
 * them. Streamed reads go through readForm and writes through writeForm; the public wrappers
 * decide whether a key naming no object is allowed, and parse decodes the same layout from a byte
 * buffer. Class numbers are mapped for the given version on the way in and out, so fType holds the
 * unified index whatever version the bytes came from.
 */
#include "ResManager/plUoid.h"

#include "Debug/hsExceptions.h"
#include "ResManager/pdUnifiedTypeMap.h"
#include "ResManager/plClassNames.h"
#include "Stream/hsStream.h"

#include <cstring>
#include <tuple>

plUoid::plUoid(const plLocation& location, short type, const plString& name)
    : fLocation(location)
    , fType(type)
    , fName(name)
{
}

namespace {

uint16_t getU16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t getU32(const uint8_t* p)
{
    // Each byte is widened before its shift: a plain p[3] << 24 would work on a signed int and
    // reach its sign bit from 0x80 up.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Returns the position after the bytes written, so that calls can be chained through one moving
// pointer.
uint8_t* putU16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    return p + 2;
}

uint8_t* putU32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
    return p + 4;
}

// The fixed parts around the name: location, class, object ID and the
// name's length before it; load mask and clone IDs after it.
const size_t kHeadSize = 6 + 2 + 4 + 2;
// With the 14 bytes of the head this makes 24, the constant that diskSize() adds to the name's
// length.
const size_t kTailSize = 2 + 4 + 4;

} // namespace

void plUoid::read(hsStream* S)
{
    readForm(S, false);
}

void plUoid::readMaybeEmpty(hsStream* S)
{
    readForm(S, true);
}

// The uoid is read and written in three pieces rather than field by field:
// pages hold hundreds of thousands of them.
void plUoid::readForm(hsStream* S, bool allowEmpty)
{
    uint8_t head[kHeadSize];
    S->read(kHeadSize, head);
    short stored = short(getU16(head + 6));
    short type = pdUnifiedTypeMap::PlasmaToMapped(stored, S->getVer());
    const bool empty = allowEmpty && type == kNoType;
    // Tested before any member is assigned, so a rejected class leaves this uoid as it was, though
    // the stream has already moved past the head.
    if (!empty && (type < 0 || type >= kFirstKeylessClass))
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Key of unknown or keyless class 0x%04X (%s)",
                unsigned(uint16_t(stored)), PlasmaVer::GetName(S->getVer()))
                .str());
    fLocation.parse(getU32(head));
    // The flags depend on isValid(), so the location must be parsed first. An invalid location
    // gets flags of 0 whatever the bytes say, and writeForm stores 0 for it too.
    fLocation.setFlags(fLocation.isValid() ? getU16(head + 4) : 0);
    fType = type;
    fID = getU32(head + 8);
    fName = S->readStr(getU16(head + 12));
    uint8_t tail[kTailSize];
    S->read(kTailSize, tail);
    fLoadMask.setQuality(tail[0], tail[1]);
    fCloneID = getU32(tail + 2);
    fClonePlayerID = getU32(tail + 6);
}

size_t plUoid::parse(const uint8_t* data, size_t size, PlasmaVer ver)
{
    if (size < kHeadSize)
        return 0;
    const size_t nameLen = getU16(data + 12);
    // The head was checked above, so the subtraction cannot wrap. A 5-byte name needs 14 + 5 + 10
    // = 29 bytes: with a size of 28, 14 < 15 holds and the result is 0. Members change only after
    // this test and the class test.
    if (size - kHeadSize < nameLen + kTailSize)
        return 0;
    short stored = short(getU16(data + 6));
    short type = pdUnifiedTypeMap::PlasmaToMapped(stored, ver);
    if (type < 0 || type >= kFirstKeylessClass)
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Key of unknown or keyless class 0x%04X (%s)",
                unsigned(uint16_t(stored)), PlasmaVer::GetName(ver))
                .str());
    fLocation.parse(getU32(data));
    fLocation.setFlags(fLocation.isValid() ? getU16(data + 4) : 0);
    fType = type;
    fID = getU32(data + 8);
    // Built in place: the index holds a name for every key of a page.
    fName = plString(std::string(reinterpret_cast<const char*>(data + kHeadSize), nameLen));
    const uint8_t* tail = data + kHeadSize + nameLen;
    fLoadMask.setQuality(tail[0], tail[1]);
    fCloneID = getU32(tail + 2);
    fClonePlayerID = getU32(tail + 6);
    return kHeadSize + nameLen + kTailSize;
}

void plUoid::write(hsStream* S) const
{
    // The class is mapped before writeForm runs, so a class without an index puts nothing on the
    // stream.
    short stored = pdUnifiedTypeMap::MappedToPlasma(fType, S->getVer());
    if (stored < 0)
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Key %s has no class index in version %s", toString().c_str(),
                PlasmaVer::GetName(S->getVer()))
                .str());
    writeForm(S, stored);
}

void plUoid::writeMaybeEmpty(hsStream* S) const
{
    // kNoType skips the version mapping, which write() would apply, and goes out as it is.
    if (fType == kNoType)
        writeForm(S, kNoType);
    else
        write(S);
}

void plUoid::writeForm(hsStream* S, short stored) const
{
    // The length prefix is a u16, so a longer name would be stored with a truncated length.
    if (fName.len() > 0xFFFF)
        throw hsBadParamException(__FILE__, __LINE__, "Object name too long for a key");
    // The location's own checks (ranges, the reserved ID) come first.
    uint8_t buffer[kHeadSize + 256 + kTailSize];
    const size_t nameLen = fName.len();
    // The buffer holds 14 + 256 + 10 bytes, so a 256-byte name just fits and goes out in a single
    // write. From 257 bytes on, the head, the name and the tail are written separately.
    const bool inOne = nameLen <= 256;
    uint8_t* p = buffer;
    fLocation.checkStorable();
    p = putU32(p, fLocation.unparse());
    p = putU16(p, fLocation.isValid() ? fLocation.getFlags() : 0);
    p = putU16(p, uint16_t(stored));
    p = putU32(p, fID);
    p = putU16(p, uint16_t(nameLen));
    if (inOne) {
        memcpy(p, fName.c_str(), nameLen);
        p += nameLen;
    } else {
        S->write(size_t(p - buffer), buffer);
        S->write(nameLen, fName.c_str());
        // The head has been written, so the buffer is used again from its start for the tail.
        p = buffer;
    }
    *p++ = fLoadMask.getQuality(0);
    *p++ = fLoadMask.getQuality(1);
    p = putU32(p, fCloneID);
    p = putU32(p, fClonePlayerID);
    S->write(size_t(p - buffer), buffer);
}

bool plUoid::sameObject(const plUoid& other) const
{
    return fType == other.fType && fLocation == other.fLocation && fName == other.fName
        && fCloneID == other.fCloneID && fClonePlayerID == other.fClonePlayerID;
}

bool plUoid::operator==(const plUoid& other) const
{
    return sameObject(other) && fID == other.fID && fLoadMask == other.fLoadMask;
}

bool plUoid::operator<(const plUoid& other) const
{
    // Location is compared first, so sorted uoids are grouped by page. The load mask takes no
    // part: uoids that differ only in it are equivalent here, yet unequal under operator==.
    if (fLocation != other.fLocation)
        return fLocation < other.fLocation;
    return std::tie(fType, fName, fCloneID, fClonePlayerID, fID)
        < std::tie(other.fType, other.fName, other.fCloneID, other.fClonePlayerID, other.fID);
}

plString plUoid::toString() const
{
    // The cast to 16 bits keeps a negative class at four digits: kNoType prints as 8000.
    plString text = plString::Format(
        "[%04X]%s (%s)", unsigned(uint16_t(fType)), fName.c_str(), fLocation.toString().c_str());
    if (fCloneID || fClonePlayerID)
        text += plString::Format(" clone %u:%u", fCloneID, fClonePlayerID);
    return text;
}
