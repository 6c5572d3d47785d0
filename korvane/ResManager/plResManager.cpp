/*
 * Loads pages of keyed objects from files, keeps their keys filed by location and class, and
 * writes pages, single objects and PRC text back out. ReadPage checks the header, files the keys
 * of the whole index and then makes the objects, so that references met while reading resolve to
 * filed keys. Unloading deletes objects but refiles keys still held elsewhere, and a later read of
 * the page finds them and fills them again. Objects are deleted through their keys; page and age
 * records belong to the manager. Reading a page also sets the version in which WritePage writes.
 */
#include "ResManager/plResManager.h"

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "Objects/hsKeyedObject.h"
#include "Objects/plCreatable.h"
#include "Objects/plRawKeyedObject.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "ResManager/pdUnifiedTypeMap.h"
#include "ResManager/plClassNames.h"
#include "ResManager/plFactory.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsMappedFile.h"
#include "Stream/hsRAMStream.h"
#include "Stream/hsSafeFileWriter.h"
#include "Stream/hsViewStream.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <numeric>

namespace {

// How many keys, objects or records ahead the passes over a page ask for
// their memory: far enough to cover the memory's latency.
const size_t kAhead = 32;

// Smallest possible key record in the keyed index: the uoid with an empty
// name, then start and length.
const uint32_t kMinKeyRecord = 6 + 2 + 4 + 2 + 2 + 4 + 4 + 4 + 4;

// Re-throws an exception of the library with `context` in front of its
// message, keeping its kind, source file and line.
[[noreturn]] void rethrowWith(const hsException& e, const plString& context)
{
    std::string message = context.str() + ": " + e.what();
    // The first matching cast decides the kind, so where one of these classes derives from another
    // the derived one has to be tested first.
    if (dynamic_cast<const hsEOFException*>(&e))
        throw hsEOFException(e.File(), e.Line(), message);
    if (dynamic_cast<const hsFileException*>(&e))
        throw hsFileException(e.File(), e.Line(), message);
    if (dynamic_cast<const hsBadParamException*>(&e))
        throw hsBadParamException(e.File(), e.Line(), message);
    throw hsException(e.File(), e.Line(), message);
}

uint32_t getU32(const uint8_t* p)
{
    // Assembles the value byte by byte, so p needs no alignment and the host's byte order does not
    // matter: the bytes 10 27 00 00 give 0x2710.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

[[noreturn]] void corrupt(const char* file, unsigned long line, const plString& message)
{
    throw hsBadParamException(file, line, message.str());
}
// A macro, so that __FILE__ and __LINE__ name the failed check and not the helper.
#define KV_CORRUPT(...) corrupt(__FILE__, __LINE__, plString::Format(__VA_ARGS__))

bool fileExists(const plString& path)
{
    // With an error code the test gives false for a path that cannot be examined, where the other
    // overload would throw.
    std::error_code ec;
    return std::filesystem::is_regular_file(hsFileStream::NativePath(path), ec);
}

} // namespace

plResManager::plResManager(PlasmaVer ver)
    : fVer(ver)
{
}

// getLocations returns a list of its own, so pages can be unfiled during the loop, and the vector
// from removeLocation keeps the key data alive while the objects are deleted.
plResManager::~plResManager()
{
    // Free every object; keys held elsewhere live on without them.
    for (const plLocation& location : fKeys.getLocations())
        for (const plKey& key : fKeys.removeLocation(location))
            delete key->getObj();
}

// A plain call changes the version for later writes; force also relabels the loaded pages, without
// converting anything they hold.
void plResManager::setVer(PlasmaVer ver, bool force)
{
    fVer = ver;
    if (force)
        for (auto& page : fPages)
            page->setVer(ver);
}

// Flags take part in the comparison, so a page with the same prefix and number but other flags is
// not found. The returned page stays the manager's.
plPageInfo* plResManager::FindPage(const plLocation& location) const
{
    for (const auto& page : fPages)
        if (page->getLocation() == location)
            return page.get();
    return nullptr;
}

std::vector<plLocation> plResManager::getLocations() const
{
    std::vector<plLocation> locations;
    for (const auto& page : fPages)
        locations.push_back(page->getLocation());
    std::sort(locations.begin(), locations.end());
    return locations;
}

std::vector<short> plResManager::getTypes(const plLocation& location, bool checkKeys) const
{
    return fKeys.getTypes(location, checkKeys);
}

std::vector<plKey> plResManager::getKeys(
    const plLocation& location, short type, bool checkKeys) const
{
    return fKeys.getKeys(location, type, checkKeys);
}

hsKeyedObject* plResManager::getObject(const plKey& key) const
{
    return key ? key->getObj() : nullptr;
}

// Swapping leaves the previous function in the parameter, which is returned so that a caller can
// put it back afterwards. An empty function turns the reports off.
plResManager::ProgressFunc plResManager::SetProgressFunc(ProgressFunc func)
{
    std::swap(func, fProgress);
    return func;
}

// Works like SetProgressFunc, for the call IUnloadPage makes before it unfiles a page.
plResManager::PageUnloadFunc plResManager::SetPageUnloadFunc(PageUnloadFunc func)
{
    std::swap(func, fPageUnload);
    return func;
}

// ---------------------------------------------------------------- pages

plPageInfo* plResManager::ReadPage(const plString& path, bool stub)
{
    hsFileStream S;
    if (!S.open(path, fmRead))
        throw hsFileException(
            __FILE__, __LINE__, plString::Format("Cannot open %s for reading", path.c_str()).str());

    auto page = std::make_unique<plPageInfo>();
    try {
        page->read(&S);
    } catch (const hsException& e) {
        rethrowWith(e, path);
    }
    // The old page goes before the new one is read. Keys of it that are still held stay filed, and
    // IReadPage picks them up again by identity; with the old objects still loaded it would make
    // second keys instead.
    if (FindPage(page->getLocation()))
        IUnloadPage(page->getLocation(), true);

    // Declared outside the try block so that the handler can see which keys were made before the
    // failure.
    std::vector<plKey> keys;
    try {
        IReadPage(&S, path, page.get(), stub, keys);
    } catch (const hsException& e) {
        // Leave nothing of the failed page behind.
        for (const plKey& key : keys) {
            // The list's own reference keeps the key data alive for both steps, and a key that has
            // no object yet deletes a null pointer. All objects go before the next loop looks at
            // reference counts, because objects can hold handles to one another's keys.
            fKeys.remove(key);
            delete key->getObj();
        }
        // Keys that something else still holds stay filed, as after an
        // unload, so that a later read gives them back their objects.
        for (const plKey& key : keys)
            if (key->refCount() > 1)
                fKeys.add(key);
        rethrowWith(e, path);
    }

    // The collector and the objects hold the keys now. Letting go of the
    // list's references touches every key again: ask for them early.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i + kAhead < keys.size())
            __builtin_prefetch(keys[i + kAhead].get(), 1);
        keys[i] = plKey();
    }

    // The page's version becomes the manager's, so a WritePage without setVer in between writes in
    // the version read last.
    fVer = page->getVer();
    plPageInfo* result = page.get();
    fPages.push_back(std::move(page));
    return result;
}

// Works in four passes: the header checks, the index, the order and overlap of the records, and
// the records themselves. The caller's list receives the keys as they are made, which is what lets
// ReadPage undo a failure partway.
void plResManager::IReadPage(
    hsStream* S, const plString& path, plPageInfo* page, bool stub, std::vector<plKey>& keys)
{
    const PlasmaVer ver = page->getVer();
    const plLocation location = page->getLocation();
    const uint32_t fileSize = S->size();
    const uint32_t headerEnd = S->pos();
    const uint32_t dataStart = page->getDataStart();
    const uint32_t indexStart = page->getIndexStart();

    if (!location.isValid())
        KV_CORRUPT("the page has no location");
    // WritePage lays the data directly behind the header, and no gap is accepted here.
    if (dataStart != headerEnd)
        KV_CORRUPT("data start %u does not follow the page header (which ends at %u)", dataStart,
            headerEnd);
    if (indexStart < dataStart || indexStart > fileSize)
        KV_CORRUPT(
            "index start %u lies outside the file (data starts at %u, the file holds %u bytes)",
            indexStart, dataStart, fileSize);
    // The checksum is turned into an expected file size. Below 0x21000000 a sum of 900 with data
    // start 100 means 1000 bytes; later versions store 1000 itself. The 64-bit sum cannot wrap, so
    // a huge value shows up as a truncated page.
    uint64_t expectedEnd = int32_t(uint32_t(ver)) < 0x21000000
        ? uint64_t(page->getChecksum()) + dataStart
        : uint64_t(page->getChecksum());
    if (expectedEnd > fileSize)
        KV_CORRUPT("the page is truncated: its checksum gives %llu bytes, the file holds %u",
            (unsigned long long)expectedEnd, fileSize);
    if (expectedEnd < fileSize)
        KV_CORRUPT("%llu bytes after the end of the page (its checksum gives %llu bytes, the file "
                   "holds %u)",
            (unsigned long long)(fileSize - expectedEnd), (unsigned long long)expectedEnd,
            fileSize);

    // The object data, read once and shared by the objects kept raw; then
    // the keyed index, parsed from memory. Both sizes are bounded by the
    // file's real size.
    const uint32_t dataSize = indexStart - dataStart;
    const uint32_t indexSize = fileSize - indexStart;
    plRawBody::Block block;
    const uint8_t* indexData;
    std::vector<uint8_t> indexCopy;
    std::shared_ptr<hsMappedFile> mapped
        = fMapPageFiles ? hsMappedFile::Map(path, fileSize) : std::shared_ptr<hsMappedFile>();
    if (mapped) {
        // The pointer to the data start shares ownership of the mapping, so the mapping lasts as
        // long as a raw object still uses the block.
        block = plRawBody::Block(mapped, mapped->data() + dataStart);
        indexData = mapped->data() + indexStart;
    } else {
        // At least one byte is allocated, so the block has a real address even for a page without
        // objects.
        std::shared_ptr<uint8_t[]> owned(new uint8_t[dataSize ? dataSize : 1]);
        if (dataSize)
            S->read(dataSize, owned.get());
        block = owned;
        indexCopy.resize(indexSize);
        if (indexSize)
            S->read(indexSize, indexCopy.data());
        indexData = indexCopy.data();
    }
    const uint8_t* data = block.get();
    hsViewStream idx(indexData, indexSize, ver);
    const bool blockLengths = plPageInfo::UsesBlockLengths(ver);
    // Keys can be filed here before the page is read: resolveUoid files references to pages that
    // are not loaded, and unloading leaves held keys behind. Without such keys the lookup for each
    // index entry is skipped.
    const bool merge = fKeys.hasLocation(location);

    // Where each key's uoid lies in the index, to compare with its record,
    // and where its record lies in the object data: the passes over the
    // records read these instead of the keys themselves.
    struct Entry {
        uint32_t uoidAt;
        uint32_t uoidLen;
        uint32_t recordAt;
        uint32_t length;
        uint16_t stored;
    };
    // Entry i belongs to key i. Both lists are filled together, and file order is applied through
    // nth, not by moving them.
    std::vector<Entry> entries;
    // No key record is smaller than kMinKeyRecord, so this bounds the count
    // from above; capacity that stays unused costs no memory.
    keys.reserve(indexSize / kMinKeyRecord);
    entries.reserve(indexSize / kMinKeyRecord);

    uint32_t numClasses = idx.readInt();
    // The smallest class block is 11 bytes with block lengths (2 class, 4 length, 1 marker, 4
    // count) and 6 without (2 class, 4 count).
    idx.checkCount(numClasses, blockLengths ? 11 : 6, "index class");
    for (uint32_t c = 0; c < numClasses; ++c) {
        uint32_t blockAt = indexStart + idx.pos();
        uint16_t stored = idx.readShort();
        // Class numbers in the file depend on the version. From here on the unified index is used,
        // and stored is kept for comparing with the record.
        short type = pdUnifiedTypeMap::PlasmaToMapped(short(stored), ver);
        if (type < 0 || !plFactory::IsKeyedClass(type))
            KV_CORRUPT("the index (offset %u) names class 0x%04X, which is no keyed class in %s",
                blockAt, unsigned(stored), PlasmaVer::GetName(ver));
        uint32_t blockEnd = 0;
        if (blockLengths) {
            uint32_t blockLen = idx.readInt();
            // Marker and key count alone take 5 bytes. The upper limit also keeps blockEnd inside
            // the index.
            if (blockLen < 5 || blockLen > idx.remaining())
                KV_CORRUPT("class block at offset %u claims %u bytes, %u are left", blockAt,
                    blockLen, idx.remaining());
            blockEnd = idx.pos() + blockLen;
            if (idx.readByte() != 0)
                KV_CORRUPT("class block at offset %u has a bad marker byte", blockAt);
        }
        uint32_t numKeys = idx.readInt();
        // The count is held against 32 bytes per key, the size of a record with an empty name: 320
        // bytes left have room for 10 keys.
        idx.checkCount(numKeys, kMinKeyRecord, "key");
        for (uint32_t k = 0; k < numKeys; ++k) {
            uint32_t uoidAt = idx.pos();
            plUoid uoid;
            size_t uoidLen = uoid.parse(indexData + uoidAt, idx.remaining(), ver);
            // A length of 0 counts as a failed parse. Otherwise 8 more bytes must follow for start
            // and length.
            if (uoidLen == 0 || idx.remaining() - uoidLen < 8)
                KV_CORRUPT("the key at index offset %u runs past the end of the index",
                    indexStart + uoidAt);
            // The record's place follows the uoid; the check above left room.
            const uint8_t* place = indexData + uoidAt + uoidLen;
            const uint32_t start = getU32(place);
            const uint32_t length = getU32(place + 4);
            idx.skip(uint32_t(uoidLen) + 8);
            if (uoid.getType() != type)
                KV_CORRUPT("key %s (index offset %u) is filed under class 0x%04X",
                    uoid.toString().c_str(), indexStart + uoidAt, unsigned(uint16_t(type)));
            // Flags count in this comparison too, so a key whose location flags differ from the
            // header's is rejected.
            if (uoid.getLocation() != location)
                KV_CORRUPT("key %s (index offset %u) belongs to another page",
                    uoid.toString().c_str(), indexStart + uoidAt);
            // The class number alone takes 2 bytes. Adding in 64 bits matters: start 0xFFFFFFF0
            // with length 0x20 would wrap to 0x10 in 32 bits and pass the test.
            if (start < dataStart || length < 2 || uint64_t(start) + length > indexStart)
                KV_CORRUPT("key %s points at bytes %u to %llu, outside the object data (%u to %u)",
                    uoid.toString().c_str(), start, (unsigned long long)start + length, dataStart,
                    indexStart);
            plKey key;
            if (merge) {
                // A key that waits for its object is taken over, so handles already held elsewhere
                // get the object. A key with a loaded object is left alone and the record gets a
                // new key.
                key = fKeys.findKey(uoid);
                if (key && key.isLoaded())
                    key = plKey();
                if (key) {
                    // Unfiled before its identity changes, because the collector keeps track of
                    // the object IDs a page uses and the file's uoid may bring another one. addAll
                    // files the key again; until then a repeated entry in the index cannot find
                    // it.
                    fKeys.remove(key);
                    key->setUoid(uoid);
                }
            }
            // The new key takes the contents of uoid, so the checks that print it have to come
            // before.
            if (!key)
                key = plKey(new plKeyData(std::move(uoid)));
            key->setStartPos(start);
            key->setDataLen(length);
            keys.push_back(std::move(key));
            // recordAt counts from the data start, while the key keeps the offset in the file.
            entries.push_back({ uoidAt, uint32_t(uoidLen), start - dataStart, length, stored });
        }
        // Length and key count have to agree, or the next class would be read from the wrong
        // place.
        if (blockLengths && idx.pos() != blockEnd)
            KV_CORRUPT("class block at offset %u ends at %u, not where its length says (%u)",
                blockAt, indexStart + idx.pos(), indexStart + blockEnd);
    }
    if (idx.remaining())
        KV_CORRUPT("%u unexpected bytes after the keyed index", idx.remaining());
    // Filed before any object is read. Objects get this manager to read their references with, and
    // resolveUoid must find the keys of this page, or it would file second ones for the same
    // objects.
    fKeys.addAll(location, keys);

    // The records, in file order (usually the index order already).
    std::vector<uint32_t> order;
    bool inFileOrder = true;
    // Stops at the first pair out of order. Equal offsets pass here and are caught by the overlap
    // test.
    for (size_t i = 1; i < entries.size() && inFileOrder; ++i)
        inFileOrder = entries[i - 1].recordAt <= entries[i].recordAt;
    if (!inFileOrder) {
        std::vector<std::pair<uint32_t, uint32_t>> byStart(entries.size());
        for (uint32_t i = 0; i < entries.size(); ++i)
            byStart[i] = { entries[i].recordAt, i };
        // Pairs sort by offset and then by index, so equal offsets have a fixed order. Offsets 50,
        // 0, 20 give the order 1, 2, 0.
        std::sort(byStart.begin(), byStart.end());
        order.resize(entries.size());
        for (size_t i = 0; i < byStart.size(); ++i)
            order[i] = byStart[i].second;
    }
    auto nth = [&](size_t n) -> uint32_t { return inFileOrder ? uint32_t(n) : order[n]; };
    for (size_t i = 1; i < entries.size(); ++i) {
        const Entry& prev = entries[nth(i - 1)];
        // With the records sorted, comparing neighbours is enough. A record at 0 with 40 bytes
        // overlaps one at 30, but not one at 40 or 60, so gaps are allowed.
        if (uint64_t(prev.recordAt) + prev.length > entries[nth(i)].recordAt)
            KV_CORRUPT("the records of %s and %s overlap",
                keys[nth(i - 1)]->getUoid().toString().c_str(),
                keys[nth(i)]->getUoid().toString().c_str());
    }

    const size_t total = keys.size();
    // Keeps the loop below 200 reports whatever the page size: 199 objects give step 1, and 250
    // give step 2 and 125 reports.
    const size_t step = total > 100 ? total / 100 : 1;
    // Keys of one class usually follow each other, so the factory is asked when the class changes,
    // not for each record.
    short lastType = -1;
    bool lastModelled = false;
    if (fProgress)
        fProgress(page, 0, total);
    for (size_t n = 0; n < total; ++n) {
        // Records and keys are touched once each here: ask for the next
        // ones early.
        if (n + kAhead < total) {
            const uint8_t* next = data + entries[nth(n + kAhead)].recordAt;
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            __builtin_prefetch(keys[nth(n + kAhead)].get(), 1);
        }
        const plKey& key = keys[nth(n)];
        const Entry& entry = entries[nth(n)];
        const uint32_t recordAt = entry.recordAt;
        const uint32_t start = dataStart + recordAt;
        const uint8_t* record = data + recordAt;
        hsViewStream rec(record, entry.length, ver);

        // The record begins with the class number and the object's own key,
        // normally byte for byte as the index holds them.
        uint32_t bodyAt;
        // The length test comes first and keeps the comparison inside the record. When the bytes
        // match, the uoid needs no second parsing; with a 38-byte uoid the body begins at 40.
        if (entry.length >= 2 + entry.uoidLen
            && uint16_t(record[0] | (record[1] << 8)) == entry.stored
            && memcmp(record + 2, indexData + entry.uoidAt, entry.uoidLen) == 0) {
            bodyAt = 2 + entry.uoidLen;
        } else {
            // Bytes that differ are no error in themselves: the record's key is parsed, and it is
            // enough that the class number is the same and sameObject accepts the key.
            uint16_t stored = rec.readShort();
            if (stored != entry.stored)
                KV_CORRUPT("the record at offset %u has class 0x%04X, its key %s another", start,
                    unsigned(stored), key->getUoid().toString().c_str());
            plUoid own;
            try {
                own.read(&rec);
            } catch (const hsException& e) {
                KV_CORRUPT("the record at offset %u has a bad key: %s", start, e.what());
            }
            if (!own.sameObject(key->getUoid()))
                KV_CORRUPT("the record at offset %u holds %s, but the index names %s", start,
                    own.toString().c_str(), key->getUoid().toString().c_str());
            bodyAt = rec.pos();
        }
        rec.seek(bodyAt);

        const short type = key->getType();
        if (type != lastType) {
            lastType = type;
            // With stub set, no class counts as modelled and the objects all keep their raw bytes.
            lastModelled = !stub && plFactory::IsModelled(type);
        }
        std::unique_ptr<plCreatable> obj;
        if (lastModelled)
            obj.reset(plFactory::CreateModelled(type));
        hsKeyedObject* keyed;
        // Without a modelled object, whether because of stub, the class or a null from the
        // factory, the raw branch is taken.
        if (obj) {
            keyed = hsKeyedObject::Convert(obj.get());
            if (!keyed)
                KV_CORRUPT("class 0x%04X does not make a keyed object", unsigned(uint16_t(type)));
            try {
                obj->read(&rec, this);
            } catch (const hsException& e) {
                KV_CORRUPT("cannot read %s (%s, offset %u): %s", key->getUoid().toString().c_str(),
                    obj->ClassName(), start, e.what());
            }
            // A modelled class has to use up its record. Bytes it did not take in would be missing
            // when the object is written again.
            if (rec.remaining())
                KV_CORRUPT("%u bytes of %s (%s, offset %u) were left unread", rec.remaining(),
                    key->getUoid().toString().c_str(), obj->ClassName(), start);
        } else {
            auto* raw = new plRawKeyedObject(type);
            obj.reset(raw);
            // The raw object refers to the shared block instead of copying from it. A record at
            // 200 with 90 bytes and its body at 40 shares 50 bytes from 240 on.
            raw->getBody().share(block, dataSize, recordAt + bodyAt, entry.length - bodyAt);
            keyed = raw;
        }
        // Up to here a failure frees the object through obj. Afterwards it is reached through its
        // key, which is how ReadPage and IUnloadPage delete it.
        obj.release();
        keyed->setKey(key);
        if (fProgress && (n + 1) % step == 0)
            fProgress(page, n + 1, total);
    }
    // Reports the end when the last step did not fall on it: 205 objects with step 2 stop at 204
    // in the loop. An empty page has step 1 and gets just the first report.
    if (fProgress && total % step != 0)
        fProgress(page, total, total);
    page->setNumObjects(unsigned(total));
    (void)path;
}

// Writes the loaded objects of the page's location in the manager's current version. Keys without
// objects are left out, and the page record takes on the new class list, sums, object count and
// version.
void plResManager::WritePage(const plString& path, plPageInfo* page)
{
    if (!page)
        throw hsBadParamException(__FILE__, __LINE__, "No page to write");
    const PlasmaVer ver = fVer;
    const plLocation location = page->getLocation();

    // Every loaded object, in writing order, with its new offset and size.
    struct Written {
        plKeyData* key;
        uint32_t start;
        uint32_t length;
    };
    std::vector<Written> written;
    // Lists classes with at least one loaded object, so no class block in the file is empty and
    // keyList finds a list for each of them below.
    std::vector<short> types = fKeys.getTypes(location, true);
    try {
        std::vector<short> classList;
        for (short type : types) {
            // Every class is mapped before the file is opened, so a class that the version lacks
            // stops the write before any output.
            short stored = pdUnifiedTypeMap::MappedToPlasma(type, ver);
            if (stored < 0)
                throw hsBadParamException(__FILE__, __LINE__,
                    plString::Format("class %s has no index in version %s",
                        plFactory::ClassName(type), PlasmaVer::GetName(ver))
                        .str());
            classList.push_back(stored);
        }

        hsSafeFileWriter file(path, ver);
        hsFileStream* out = file.stream();
        page->setClassList(classList);
        // Zeros hold the place of the sums until writeSums. The header's size does not depend on
        // their values, so the position behind it is final.
        page->setDataStart(0);
        page->setIndexStart(0);
        page->setChecksum(0);
        page->write(out);
        const uint32_t dataStart = out->pos();

        // Records are gathered whole, raw bodies copied in, and written a
        // megabyte at a time: the system takes large blocks much faster than
        // many small pieces. Room on disk is claimed ahead of the writes, a
        // few dozen megabytes at a time (the file's length is unaffected).
        const size_t kBlock = 1u << 20;
        const uint64_t kReserveStep = 32u << 20;
        hsRAMStream chunk(ver);
        // The chunk is written once it has reached a megabyte, so it can run over by part of the
        // last record; the extra 64 KiB take up an overrun of that size.
        chunk.reserve(kBlock + (64u << 10));
        // The offset of the next record in the finished file. It runs ahead of out->pos() by what
        // the chunk still holds.
        uint64_t filePos = dataStart;
        uint64_t reserved = 0;
        auto writeBlock = [&](const hsRAMStream& block) {
            if (!block.size())
                return;
            const uint64_t end = uint64_t(out->pos()) + block.size();
            // With nothing reserved, a block ending at 1,000,000 claims room up to 34,554,432;
            // further blocks claim nothing until one ends beyond that.
            if (end > reserved) {
                reserved = end + kReserveStep;
                out->reserveSpace(reserved);
            }
            const void* data = block.data();
            const size_t size = block.size();
            out->writeParts(&data, &size, 1);
        };
        auto writeUoid = [&](const plKeyData* key) {
            // IReadPage rejects a key whose location differs from the page's. Such a key is
            // therefore written from a copy with the page's location, and the key itself stays as
            // it is.
            if (key->getLocation() == location) {
                key->getUoid().write(&chunk);
            } else {
                plUoid uoid = key->getUoid();
                uoid.setLocation(location);
                uoid.write(&chunk);
            }
        };

        // The keyed index is gathered in memory alongside the records, in the
        // same order: each key's uoid is serialized once, for its record head,
        // and copied from there. A class block's length and key count are
        // filled in when its last key is known.
        const bool blockLengths = plPageInfo::UsesBlockLengths(ver);
        // A key record is 32 bytes and the name; room for names of up to 32
        // bytes covers most pages without moving the index as it grows.
        const size_t keyCount = fKeys.countKeys(location, false);
        hsRAMStream index(ver);
        // Counts 4 bytes for the number of classes, 11 for the head of each class block and 64 for
        // each key. Keys without objects are included, so the estimate can be too high, which
        // costs just memory.
        index.reserve(4 + types.size() * 11 + keyCount * 64);
        index.writeInt(uint32_t(types.size()));
        written.reserve(keyCount);
        for (short type : types) {
            const short stored = pdUnifiedTypeMap::MappedToPlasma(type, ver);
            const uint32_t blockAt = index.pos();
            index.writeShort(uint16_t(stored));
            // The head that IReadPage expects: length, marker byte 0, then the key count. Length
            // and count are placeholders here.
            if (blockLengths) {
                index.writeInt(0);
                index.writeByte(0);
            }
            const uint32_t countAt = index.pos();
            index.writeInt(0);
            uint32_t count = 0;
            const std::vector<plKey>& list = *fKeys.keyList(location, type);
            for (size_t k = 0; k < list.size(); ++k) {
                // Each key and object is touched once: ask for them early.
                if (k + kAhead / 2 < list.size())
                    __builtin_prefetch(list[k + kAhead / 2]->getObj());
                // The requests come in two stages: key data is asked for 32 entries ahead, so that
                // 16 entries later its object pointer can be read without a long wait and the
                // object asked for in turn.
                if (k + kAhead < list.size())
                    __builtin_prefetch(list[k + kAhead].get());
                const plKey& key = list[k];
                hsKeyedObject* obj = key->getObj();
                // A key without an object gets no record and is not counted, so the stored count
                // can be smaller than the list.
                if (!obj)
                    continue;
                const size_t at = chunk.pos();
                chunk.writeShort(uint16_t(stored));
                writeUoid(key.get());
                // Copies the uoid just written, without the class number. With the record at 500
                // and a 37-byte uoid, pos is 539 and the 37 bytes from 502 on go to the index.
                // This has to come before obj->write, which moves pos on.
                index.write(chunk.pos() - at - 2, chunk.data() + at + 2);
                obj->write(&chunk, this);
                const uint64_t length = chunk.pos() - at;
                // Start and length are stored in 32 bits, so the check comes before the narrowing
                // casts.
                if (filePos + length > 0xFFFFFFFFull)
                    throw hsBadParamException(__FILE__, __LINE__, "The page would exceed 4 GiB");
                const uint32_t start = uint32_t(filePos);
                // Low byte first, as getU32 reads it back.
                const uint8_t place[8] = { uint8_t(start), uint8_t(start >> 8),
                    uint8_t(start >> 16), uint8_t(start >> 24), uint8_t(length),
                    uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24) };
                index.write(sizeof(place), place);
                written.push_back({ key.get(), uint32_t(filePos), uint32_t(length) });
                filePos += length;
                ++count;
                // Flushed between records, so that at stays a valid offset into the chunk while a
                // record is being built. filePos goes on counting.
                if (chunk.size() >= kBlock) {
                    writeBlock(chunk);
                    chunk.clear();
                }
            }
            const uint32_t blockEnd = index.pos();
            if (blockLengths) {
                // The marker byte, the key count and the key records.
                index.seek(blockAt + 2);
                // With the block at 4, countAt is 11. One 60-byte key record ends the block at 75
                // and gives a length of 65, which the reader adds to its position of 10 to arrive
                // at 75.
                index.writeInt(blockEnd - countAt + 1);
            }
            index.seek(countAt);
            index.writeInt(count);
            // Back to the end, or the next class would overwrite this one's records.
            index.seek(blockEnd);
        }
        // The rest of the records has to be out before the position is taken as the index start.
        writeBlock(chunk);
        const uint32_t indexStart = out->pos();
        writeBlock(index);
        const uint32_t endPos = out->pos();

        page->setDataStart(dataStart);
        page->setIndexStart(indexStart);
        page->setChecksum(plPageInfo::ChecksumFor(ver, dataStart, endPos));
        page->writeSums(out);
        // Reached when header, records, index and sums are all written; an exception on the way
        // skips it.
        file.commit();
    } catch (const hsException& e) {
        rethrowWith(e, plString::Format("Writing %s", path.c_str()));
    }

    // The keys take their new places after the commit, so a failed write leaves them with the old
    // ones. The bare pointers are still good because the collector holds the keys.
    for (size_t i = 0; i < written.size(); ++i) {
        if (i + kAhead < written.size())
            __builtin_prefetch(written[i + kAhead].key, 1);
        written[i].key->setStartPos(written[i].start);
        written[i].key->setDataLen(written[i].length);
    }
    page->setNumObjects(unsigned(written.size()));
    page->setVer(ver);
}

// Pages are looked for beside the age file, and a page with no file is passed over silently. If a
// page fails to read, the exception goes on to the caller while the age and the pages read so far
// stay loaded.
plAgeInfo* plResManager::ReadAge(const plString& path, bool readPages)
{
    auto age = std::make_unique<plAgeInfo>();
    age->readFromFile(path);
    plAgeInfo* result = age.get();
    fAges.push_back(std::move(age));
    if (!readPages)
        return result;

    std::string native = hsFileStream::NativePath(path);
    size_t slash = native.find_last_of('/');
    // The slash stays in the folder, so dat/x.age gives dat/ and a bare file name gives an empty
    // folder.
    plString folder
        = slash == std::string::npos ? plString() : plString(native.substr(0, slash + 1));
    // The first name wins when both files exist, so a folder holding a page in both naming styles
    // loads it once.
    auto readOne = [&](const plString& district, const plString& plain) {
        if (fileExists(folder + district))
            ReadPage(folder + district);
        else if (fileExists(folder + plain))
            ReadPage(folder + plain);
    };
    for (size_t i = 0; i < result->getNumPages(); ++i)
        readOne(result->getPageFilename(i, PlasmaVer::Prime),
            result->getPageFilename(i, PlasmaVer::EoA));
    // fVer is looked up here, after the loop above, because reading pages changes it and the
    // number of common pages depends on the version.
    for (size_t i = 0; i < result->getNumCommonPages(fVer); ++i)
        readOne(result->getCommonPageFilename(i, PlasmaVer::Prime),
            result->getCommonPageFilename(i, PlasmaVer::EoA));
    return result;
}

// Takes ownership of the page. A different record for a location that is loaded already unloads
// the page there, with its objects.
void plResManager::AddPage(plPageInfo* page)
{
    if (!page)
        throw hsBadParamException(__FILE__, __LINE__, "No page to add");
    std::unique_ptr<plPageInfo> owned(page);
    for (const auto& loaded : fPages)
        if (loaded.get() == page) {
            // The manager owns this record already; letting go of it here prevents a second
            // delete.
            owned.release();
            return;
        }
    if (FindPage(page->getLocation()))
        IUnloadPage(page->getLocation(), true);
    fPages.push_back(std::move(owned));
}

// An object without a key first gets one with an empty name from init, because filing works by
// key. MoveKey then sets the location and an object ID unique there. From then on the manager
// deletes the object when it unloads that location.
void plResManager::AddObject(const plLocation& location, hsKeyedObject* obj)
{
    if (!obj)
        throw hsBadParamException(__FILE__, __LINE__, "No object to add");
    if (!obj->getKey())
        obj->init(plString());
    fKeys.MoveKey(obj->getKey(), location);
}

// Ignores keys that this manager has not filed, so their objects are not deleted either.
void plResManager::DelObject(const plKey& key)
{
    if (!key || !fKeys.isFiled(key))
        return;
    // The parameter may refer to the very handle that the object or the collector holds, so a copy
    // keeps the key data alive until the end.
    plKey hold = key;
    fKeys.remove(hold);
    delete hold->getObj();
}

void plResManager::UnloadPage(const plLocation& location)
{
    IUnloadPage(location, true);
}

void plResManager::IUnloadPage(const plLocation& location, bool notify)
{
    // The callback runs while the page's keys and objects are still in place, so it can look at
    // them or drop its own handles.
    if (notify && fPageUnload)
        fPageUnload(location);
    std::vector<plKey> keys = fKeys.removeLocation(location);
    // Each pass touches every key and object once: ask for them early.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i + kAhead / 2 < keys.size())
            __builtin_prefetch(keys[i + kAhead / 2]->getObj(), 1);
        if (i + kAhead < keys.size())
            __builtin_prefetch(keys[i + kAhead].get());
        delete keys[i]->getObj();
    }
    // Keys that something else still holds stay filed, so that reading the
    // page again gives them back their objects; the others go with the list.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i + kAhead < keys.size())
            __builtin_prefetch(keys[i + kAhead].get(), 1);
        // The list itself accounts for one reference, so a key with one outside handle has a count
        // of 2 and is filed again. The counts are read after the pass that deletes the objects,
        // since objects of a page can hold keys of one another.
        if (keys[i]->refCount() > 1)
            fKeys.add(keys[i]);
        keys[i] = plKey();
    }
    fPages.erase(std::remove_if(fPages.begin(), fPages.end(),
                     [&](const std::unique_ptr<plPageInfo>& page) {
                         return page->getLocation() == location;
                     }),
        fPages.end());
}

// Moving a page to where it already is does nothing. A target that is taken, or a page that is not
// loaded, gives a warning and no change.
void plResManager::ChangeLocation(plLocation from, plLocation to)
{
    if (from == to)
        return;
    if (FindPage(to)) {
        plDebug::Warning("Cannot move page %s to %s: that location is loaded already",
            from.toString().c_str(), to.toString().c_str());
        return;
    }
    plPageInfo* page = FindPage(from);
    if (!page) {
        plDebug::Warning("Cannot move page %s: it is not loaded", from.toString().c_str());
        return;
    }
    // Keys and page record have to change together, since WritePage finds the page's keys by the
    // record's location.
    fKeys.changeLocation(from, to);
    page->setLocation(to);
}

// -------------------------------------------------------- single objects

plCreatable* plResManager::ReadCreatable(hsStream* S, bool stub, int size)
{
    if (size < 0)
        throw hsBadParamException(__FILE__, __LINE__, "Negative object size");
    // A positive size is the object's exact length: the bytes are copied out, so the object reads
    // from its own view and S ends up right behind it even if parsing fails. Size 0 means the
    // length is unknown and the object reads straight from S.
    std::vector<uint8_t> buffer;
    std::unique_ptr<hsViewStream> view;
    hsStream* in = S;
    if (size > 0) {
        // Tested before the buffer is sized, so a false length does not cause a large allocation.
        if (uint32_t(size) > S->remaining())
            throw hsEOFException(__FILE__, __LINE__,
                plString::Format("Object of %d bytes, but only %u are left", size, S->remaining())
                    .str());
        buffer.resize(size_t(size));
        S->read(buffer.size(), buffer.data());
        view = std::make_unique<hsViewStream>(buffer.data(), buffer.size(), S->getVer());
        in = view.get();
    }

    short stored = short(in->readShort());
    if (stored == kNullClassIndex)
        return nullptr;
    short type = pdUnifiedTypeMap::PlasmaToMapped(stored, in->getVer());
    if (type < 0) {
        // An unknown class of unknown length cannot be stepped over, so the rest of the stream is
        // given up. With a size the bytes are consumed already.
        if (size == 0)
            S->skip(S->remaining());
        return nullptr;
    }

    std::unique_ptr<plCreatable> obj;
    if (!stub)
        obj.reset(plFactory::CreateModelled(type));
    // The raw form serves both stub reading and classes for which the factory made no model.
    if (!obj)
        obj.reset(plFactory::CreateRaw(type));
    if (hsKeyedObject* keyed = hsKeyedObject::Convert(obj.get())) {
        plUoid uoid;
        uoid.read(in);
        if (uoid.getType() != type)
            throw hsBadParamException(__FILE__, __LINE__,
                plString::Format("Object of class %s holds the key %s", plFactory::ClassName(type),
                    uoid.toString().c_str())
                    .str());
        // The key is not filed in the collector. The caller owns the object and can file it with
        // AddObject.
        keyed->setKey(plKey(new plKeyData(uoid)));
    }
    obj->read(in, this);
    // Leftover bytes can be noticed only when the length was given.
    if (view && view->remaining())
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format(
                "%u bytes of a %s were left unread", view->remaining(), obj->ClassName())
                .str());
    return obj.release();
}

void plResManager::WriteCreatable(hsStream* S, const plCreatable* obj)
{
    if (!obj) {
        S->writeShort(uint16_t(kNullClassIndex));
        return;
    }
    // With a version, ClassIndex gives the number to store; without one, it gives the type that
    // goes into the uoid below.
    short stored = obj->ClassIndex(S->getVer());
    if (stored < 0)
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Class %s has no index in version %s", obj->ClassName(),
                PlasmaVer::GetName(S->getVer()))
                .str());
    S->writeShort(uint16_t(stored));
    if (const hsKeyedObject* keyed = hsKeyedObject::Convert(obj)) {
        plUoid uoid;
        // Works on a copy. An object without a key is written with an otherwise empty uoid, and
        // the type is taken from the object because ReadCreatable compares it with the class
        // number.
        if (keyed->getKey())
            uoid = keyed->getKey()->getUoid();
        uoid.setType(obj->ClassIndex());
        uoid.write(S);
    }
    obj->write(S, this);
}

// ------------------------------------------------------------ references

plKey plResManager::resolveUoid(const plUoid& uoid)
{
    // A key with no page has nowhere to be filed, so two calls with the same uoid give two
    // separate keys.
    if (!uoid.getLocation().isValid())
        return plKey(new plKeyData(uoid));
    plKey key = fKeys.findKey(uoid);
    if (key)
        return key;
    // Filed without an object, so later references find this same key and a later ReadPage can
    // attach the object to it.
    key = plKey(new plKeyData(uoid));
    fKeys.add(key);
    return key;
}

plKey plResManager::readUoid(hsStream* S)
{
    plUoid uoid;
    uoid.read(S);
    return resolveUoid(uoid);
}

plKey plResManager::readKey(hsStream* S)
{
    // One byte tells whether a uoid follows, as writeKey puts it. Values other than 0 and 1 are
    // rejected, since the bytes behind them could not be interpreted.
    uint8_t present = S->readByte();
    if (present == 0)
        return plKey();
    if (present != 1)
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Bad key reference marker %u", unsigned(present)).str());
    return readUoid(S);
}

void plResManager::writeKey(hsStream* S, const plKey& key)
{
    if (!key) {
        S->writeByte(0);
        return;
    }
    S->writeByte(1);
    key->getUoid().write(S);
}

// Load mask, location flags and clone IDs are left out at their default values, and PrcParseUoid
// assumes those same defaults when they are missing.
void plResManager::PrcWriteKey(pfPrcHelper* prc, const plKey& key)
{
    prc->startTag("plKey");
    if (!key) {
        prc->writeParam("Null", true);
        prc->endTag(true);
        return;
    }
    const plUoid& uoid = key->getUoid();
    prc->writeParam("Name", uoid.getName());
    prc->writeParam("Type", plFactory::ClassName(uoid.getType()));
    prc->writeParam("Location", uoid.getLocation().toString());
    if (uoid.getLocation().getFlags())
        prc->writeParamHex("LocFlags", uoid.getLocation().getFlags(), 4);
    prc->writeParam("ObjectID", (unsigned int)uoid.getID());
    // The first quality byte goes into the high half: 0x0F and 0xFF become 0x0FFF.
    if (uoid.getLoadMask().isUsed())
        prc->writeParamHex("LoadMask",
            (unsigned(uoid.getLoadMask().getQuality(0)) << 8) | uoid.getLoadMask().getQuality(1),
            4);
    if (uoid.getCloneID() || uoid.getClonePlayerID()) {
        prc->writeParam("CloneID", (unsigned int)uoid.getCloneID());
        prc->writeParam("ClonePlayerID", (unsigned int)uoid.getClonePlayerID());
    }
    prc->endTag(true);
}

plUoid plResManager::PrcParseUoid(const pfPrcTag* tag)
{
    if (!tag)
        throw hsBadParamException(__FILE__, __LINE__, "No <plKey> element");
    if (tag->getName() != "plKey")
        tag->fail(plString::Format("expected <plKey>, found <%s>", tag->getName().c_str()));
    plUoid uoid;
    uoid.setName(tag->getParam("Name"));
    plString type = tag->getParam("Type");
    short cls = plFactory::ClassIndex(type.c_str());
    // A class name is tried first, then a number in C notation, so 16 and 0x10 both mean class 16.
    // The end test refuses trailing text. An empty string needs its own test, because strtol would
    // stop right at its terminator.
    if (cls < 0) {
        char* end = nullptr;
        long n = strtol(type.c_str(), &end, 0);
        if (!type.empty() && *end == '\0' && n >= 0 && n < kClassSlots)
            cls = short(n);
    }
    if (!plFactory::IsKeyedClass(cls))
        tag->fail(plString::Format("Type=\"%s\" names no keyed class", type.c_str()));
    uoid.setType(cls);
    plString loc = tag->getParam("Location");
    plLocation location;
    if (loc != "N/A") {
        // Splits at the first semicolon: 12;-3 gives 12 and -3. In 12;3;4 the second number stops
        // at the other semicolon, which the end test refuses. The range is checked while the
        // values are still long.
        long semi = loc.find(';');
        char* end1 = nullptr;
        char* end2 = nullptr;
        plString first = loc.left(semi < 0 ? 0 : size_t(semi));
        plString second = semi < 0 ? plString() : loc.mid(size_t(semi) + 1);
        long prefix = strtol(first.c_str(), &end1, 10);
        long pageNum = strtol(second.c_str(), &end2, 10);
        if (semi < 0 || first.empty() || second.empty() || *end1 || *end2 || prefix < -32768
            || prefix > 32767 || pageNum < -32768 || pageNum > 32767)
            tag->fail(plString::Format("Location=\"%s\" is not prefix;page", loc.c_str()));
        location = plLocation(int(prefix), int(pageNum));
        // Flags are read for a set location; with N/A they are ignored.
        unsigned long long flags = tag->getParamUint("LocFlags", 0);
        if (flags > 0xFFFF)
            tag->fail("LocFlags does not fit 16 bits");
        location.setFlags(uint16_t(flags));
    }
    uoid.setLocation(location);
    unsigned long long id = tag->getParamUint("ObjectID", 0);
    if (id > 0xFFFFFFFFull)
        tag->fail("ObjectID does not fit 32 bits");
    uoid.setID(uint32_t(id));
    unsigned long long mask = tag->getParamUint("LoadMask", 0xFFFF);
    if (mask > 0xFFFF)
        tag->fail("LoadMask does not fit 16 bits");
    // Undoes the packing in PrcWriteKey: 0x0FFF gives 0x0F and 0xFF. A missing LoadMask gives 0xFF
    // twice, the default mask.
    uoid.setLoadMask(plLoadMask(uint8_t(mask >> 8), uint8_t(mask)));
    unsigned long long clone = tag->getParamUint("CloneID", 0);
    unsigned long long player = tag->getParamUint("ClonePlayerID", 0);
    if (clone > 0xFFFFFFFFull || player > 0xFFFFFFFFull)
        tag->fail("clone IDs do not fit 32 bits");
    uoid.setCloneID(uint32_t(clone));
    uoid.setClonePlayerID(uint32_t(player));
    return uoid;
}

plKey plResManager::prcParseKey(const pfPrcTag* tag)
{
    // A null reference has to be caught before PrcParseUoid, which demands a class that a null key
    // does not carry.
    if (tag && tag->getName() == "plKey" && tag->getParamBool("Null", false))
        return plKey();
    return resolveUoid(PrcParseUoid(tag));
}

plCreatable* plResManager::prcParseCreatable(const pfPrcTag* tag)
{
    if (!tag)
        throw hsBadParamException(__FILE__, __LINE__, "No PRC element to parse");
    short type = plFactory::ClassIndex(tag->getName().c_str());
    if (type < 0)
        tag->fail(plString::Format("<%s> names no class", tag->getName().c_str()));
    std::unique_ptr<plCreatable> obj(plFactory::Create(type));
    if (!obj)
        tag->fail(plString::Format("cannot create an object of class %s", tag->getName().c_str()));
    obj->prcParseChildren(tag, this);
    if (hsKeyedObject* keyed = hsKeyedObject::Convert(obj.get())) {
        const pfPrcTag* self = tag->findChild("Self");
        // Without a Self key the object gets an unnamed key of its class with no location. As in
        // ReadCreatable, the key is not filed and the object belongs to the caller.
        plUoid uoid(plLocation(), type, plString());
        if (self && self->getFirstChild()) {
            uoid = PrcParseUoid(self->getFirstChild());
            // The class in the key has to agree with the element, because keys are filed and
            // written by the class they carry.
            if (uoid.getType() != type)
                self->fail(plString::Format("the key of a %s names class %s",
                    tag->getName().c_str(), plFactory::ClassName(uoid.getType())));
        }
        keyed->setKey(plKey(new plKeyData(uoid)));
    }
    return obj.release();
}

void plResManager::WritePagePrc(pfPrcHelper* prc, const plPageInfo* page)
{
    if (!page)
        throw hsBadParamException(__FILE__, __LINE__, "No page to write");
    const plLocation& location = page->getLocation();
    prc->startTag("Page");
    prc->writeParam("AgeName", page->getAge());
    prc->writeParam("PageName", page->getPage());
    prc->writeParam("Location", location.toString());
    prc->writeParamHex("LocFlags", location.getFlags(), 4);
    prc->writeParam("ReleaseVersion", (unsigned int)page->getReleaseVersion());
    prc->endTag();
    // With true, getTypes returns classes that have a loaded object, so keyList is not null here.
    // Such a class can still hold keys without objects, hence the test inside.
    for (short type : fKeys.getTypes(location, true))
        for (const plKey& key : *fKeys.keyList(location, type))
            if (key->getObj())
                key->getObj()->prcWrite(prc);
    prc->closeTag();
}

void plResManager::WriteAgePrc(pfPrcHelper* prc, const plAgeInfo* age)
{
    if (!age)
        throw hsBadParamException(__FILE__, __LINE__, "No age to write");
    age->prcWrite(prc);
}
