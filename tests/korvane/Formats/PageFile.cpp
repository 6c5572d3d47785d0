/*
 * Decodes a page in one pass in the constructor and answers questions about it afterwards. The
 * header is read front to back while the byte span of each field is noted, then the reader jumps
 * to the index and collects class blocks and their keys. Lookups and offset descriptions work from
 * those tables, not from the bytes again. Key pointers handed out point into `blocks`, so they
 * last only as long as the PageFile and its unchanged vectors.
 */
#include "PageFile.h"

#include <algorithm>
#include <cstdio>

namespace {

// Pads with zeros to at least `digits`: 0x84 with 4 digits gives "0x0084". Eight digits, the most
// a 32-bit value needs, take 11 of the 16 bytes with prefix and terminator.
std::string hex(uint32_t value, int digits)
{
    char buf[16];
    snprintf(buf, sizeof(buf), "0x%0*X", digits, value);
    return buf;
}

} // namespace

// The order of the reads is the layout itself: twelve bytes, the name, then ten more. The load
// mask and clone fields are read unconditionally.
Uoid Uoid::Read(ByteReader& in)
{
    Uoid uoid;
    uoid.pageId = in.u32();
    uoid.locationFlags = in.u16();
    uoid.classNumber = in.u16();
    uoid.objectId = in.u32();
    uoid.name = in.safeString();
    uoid.loadMask = in.u16();
    uoid.cloneId = in.u32();
    uoid.clonePlayerId = in.u32();
    return uoid;
}

std::string DescribeKey(const Uoid& uoid)
{
    return "\"" + uoid.name + "\" (class " + hex(uoid.classNumber, 4) + ")";
}

bool PageFile::UsesLengthLayout(uint32_t version)
{
    // Clearing the low 12 bits drops the minor part: 0x2003F00C becomes 0x2003F000 and fails the
    // test, 0x20046000 passes. The signed cast makes kUniversal negative, so it has no lengths;
    // version 0 has to be named.
    return int32_t(version & ~0xFFFu) > 0x2003F000 || version == 0;
}

uint16_t PageFile::ClassBase(uint32_t version)
{
    // kUniversal must be caught here, or as the largest number it would fall through to 0x1200.
    if (version == 0 || version == kUniversal || version < 0x20040000)
        return 0;
    if (version < 0x21000000)
        return 0x0600;
    if (version < 0x30000000)
        return 0x0C00;
    return 0x1200;
}

PageFile::PageFile(std::vector<uint8_t> bytes)
    : fBytes(std::move(bytes))
{
    ByteReader in(fBytes);
    // Records a half-open span, so the four bytes of the magic are offsets 0 to 3. The name is
    // kept as a bare pointer, which suits string literals only.
    auto field = [this, &in](const char* name, auto read) {
        const size_t start = in.pos();
        read();
        fHeaderFields.push_back({ name, start, in.pos() });
    };
    field("magic", [&] { magic = in.text(4); });
    field("header revision", [&] { revision = in.u16(); });
    field("engine version", [&] { version = in.u32(); });
    field("data start", [&] { dataStart = in.u32(); });
    field("index start", [&] { indexStart = in.u32(); });
    field("checksum", [&] { checksum = in.u32(); });
    field("location", [&] {
        pageId = in.u32();
        locationFlags = in.u16();
    });
    field("age name", [&] { ageName = in.safeString(); });
    field("page name", [&] { pageName = in.safeString(); });
    field("release version", [&] { releaseVersion = in.u32(); });
    uint16_t classCount = 0;
    field("class count", [&] { classCount = in.u16(); });
    field("class numbers", [&] {
        for (uint16_t i = 0; i < classCount; ++i)
            classNumbers.push_back(in.u16());
    });
    headerEnd = in.pos();

    in.seek(indexStart);
    blockCount = in.u32();
    const bool lengthLayout = UsesLengthLayout(version);
    for (uint32_t b = 0; b < blockCount; ++b) {
        ClassBlock block;
        block.offset = in.pos();
        block.classNumber = in.u16();
        block.hasLength = lengthLayout;
        // The length is stored but does not steer the loop; the key count does.
        if (lengthLayout) {
            block.length = in.u32();
            block.zero = in.u8();
        }
        const uint32_t keyCount = in.u32();
        for (uint32_t k = 0; k < keyCount; ++k) {
            Key key;
            key.uoid = Uoid::Read(in);
            key.start = in.u32();
            key.length = in.u32();
            block.keys.push_back(key);
        }
        block.end = in.pos();
        blocks.push_back(block);
    }
    indexEnd = in.pos();
}

const PageFile::Key* PageFile::find(uint16_t classNumber, const std::string& name) const
{
    for (const ClassBlock& block : blocks)
        for (const Key& key : block.keys)
            if (key.uoid.classNumber == classNumber && key.uoid.name == name)
                return &key;
    return nullptr;
}

std::vector<const PageFile::Key*> PageFile::keysByOffset() const
{
    std::vector<const Key*> keys;
    for (const ClassBlock& block : blocks)
        for (const Key& key : block.keys)
            keys.push_back(&key);
    // Keys with equal starts may come out in any order, since std::sort is not stable.
    std::sort(
        keys.begin(), keys.end(), [](const Key* a, const Key* b) { return a->start < b->start; });
    return keys;
}

std::string PageFile::describe(size_t offset) const
{
    if (offset >= fBytes.size())
        return "past the end of the file";
    if (offset < headerEnd) {
        for (const Field& f : fHeaderFields)
            if (offset >= f.start && offset < f.end)
                return "the page header's " + std::string(f.name) + " field";
    }
    if (offset >= dataStart && offset < indexStart) {
        // Subtracting the start before comparing avoids a 32-bit overflow of start + length. A
        // record of length 0 matches no offset.
        for (const Key* key : keysByOffset())
            if (offset >= key->start && offset - key->start < key->length)
                return "the record of " + DescribeKey(key->uoid) + " at offset "
                    + std::to_string(key->start) + ", byte " + std::to_string(offset - key->start)
                    + " of its " + std::to_string(key->length);
        return "the object data, outside every record";
    }
    if (offset >= indexStart) {
        for (const ClassBlock& block : blocks)
            if (offset >= block.offset && offset < block.end)
                return "the keyed index, in the block of class " + hex(block.classNumber, 4);
        return offset < indexStart + 4 ? "the keyed index's class count"
                                       : "the keyed index, outside every block";
    }
    return "between the header and the object data";
}
