#ifndef KV_TESTS_PAGEFILE_H
#define KV_TESTS_PAGEFILE_H

// A page file (.prp) decoded the way docs/formats.md lays it out: the
// header, the keyed index in either layout and where each object's record
// lies. It uses nothing of the library, so the format tests can hold the
// library's pages against the document, and it names the part of a page
// that an offset falls in, for messages about pages that differ.

#include "ByteReader.h"

#include <cstdint>
#include <string>
#include <vector>

/// An object's key as pages store it.
struct Uoid {
    uint32_t pageId = 0;
    uint16_t locationFlags = 0;
    uint16_t classNumber = 0;
    uint32_t objectId = 0;
    std::string name;
    uint16_t loadMask = 0;
    uint32_t cloneId = 0;
    uint32_t clonePlayerId = 0;

    static Uoid Read(ByteReader& in);
};

class PageFile {
public:
    struct Key {
        Uoid uoid;
        uint32_t start = 0;
        uint32_t length = 0;
    };
    struct ClassBlock {
        uint16_t classNumber = 0;
        size_t offset = 0; ///< of its class number
        size_t end = 0; ///< just past its last key record
        bool hasLength = false; ///< layout B: a block length and a zero byte
        uint32_t length = 0;
        uint8_t zero = 0;
        std::vector<Key> keys;
    };

    /// Decodes the header and the keyed index; throws std::runtime_error
    /// (naming the offset) for bytes that do not follow the layout.
    explicit PageFile(std::vector<uint8_t> bytes);

    const std::vector<uint8_t>& bytes() const { return fBytes; }

    // The header, in file order.
    std::string magic;
    uint16_t revision = 0;
    uint32_t version = 0;
    uint32_t dataStart = 0;
    uint32_t indexStart = 0;
    uint32_t checksum = 0;
    uint32_t pageId = 0;
    uint16_t locationFlags = 0;
    std::string ageName;
    std::string pageName;
    uint32_t releaseVersion = 0;
    std::vector<uint16_t> classNumbers;
    size_t headerEnd = 0;

    uint32_t blockCount = 0;
    std::vector<ClassBlock> blocks;
    size_t indexEnd = 0;

    /// The key of the object of `classNumber` (as stored) called `name`,
    /// or null.
    const Key* find(uint16_t classNumber, const std::string& name) const;
    /// Every key, ordered by where its record starts.
    std::vector<const Key*> keysByOffset() const;
    /// What lies at `offset`: a header field, an object's record (with the
    /// byte within it) or a part of the keyed index.
    std::string describe(size_t offset) const;

    /// The engine versions and their rules.
    static constexpr uint32_t kPrime = 0x2003F00B;
    static constexpr uint32_t kPotS = 0x2003F00C;
    static constexpr uint32_t kMOUL = 0x20046000;
    static constexpr uint32_t kEoA = 0x2100600A;
    static constexpr uint32_t kHexIsle = 0x30000000;
    static constexpr uint32_t kUniversal = 0xFFFFFFFF;
    static bool UsesLengthLayout(uint32_t version);
    static uint16_t ClassBase(uint32_t version);

private:
    struct Field {
        const char* name;
        size_t start;
        size_t end;
    };

    std::vector<uint8_t> fBytes;
    std::vector<Field> fHeaderFields;
};

/// "Name" (class 0x0084) for messages.
std::string DescribeKey(const Uoid& uoid);

#endif
