#include "ResManager/plResManager.h"

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "Objects/hsKeyedObject.h"
#include "Objects/plCreatable.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "ResManager/pdUnifiedTypeMap.h"
#include "ResManager/plClassNames.h"
#include "ResManager/plFactory.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsRAMStream.h"
#include "Stream/hsSafeFileWriter.h"
#include "Stream/hsViewStream.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

namespace {

// Smallest possible key record in the keyed index: the uoid with an empty
// name, then start and length.
const uint32_t kMinKeyRecord = 6 + 2 + 4 + 2 + 2 + 4 + 4 + 4 + 4;

// Re-throws an exception of the library with `context` in front of its
// message, keeping its kind, source file and line.
[[noreturn]] void rethrowWith(const hsException& e, const plString& context)
{
    std::string message = context.str() + ": " + e.what();
    if (dynamic_cast<const hsEOFException*>(&e))
        throw hsEOFException(e.File(), e.Line(), message);
    if (dynamic_cast<const hsFileException*>(&e))
        throw hsFileException(e.File(), e.Line(), message);
    if (dynamic_cast<const hsBadParamException*>(&e))
        throw hsBadParamException(e.File(), e.Line(), message);
    throw hsException(e.File(), e.Line(), message);
}

[[noreturn]] void corrupt(const char* file, unsigned long line, const plString& message)
{
    throw hsBadParamException(file, line, message.str());
}
#define KV_CORRUPT(...) corrupt(__FILE__, __LINE__, plString::Format(__VA_ARGS__))

bool fileExists(const plString& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(hsFileStream::NativePath(path), ec);
}

} // namespace

plResManager::plResManager(PlasmaVer ver)
    : fVer(ver)
{
}

plResManager::~plResManager()
{
    // Free every object; keys held elsewhere live on without them.
    for (const plLocation& location : fKeys.getLocations())
        for (const plKey& key : fKeys.removeLocation(location))
            delete key->getObj();
}

void plResManager::setVer(PlasmaVer ver, bool force)
{
    fVer = ver;
    if (force)
        for (auto& page : fPages)
            page->setVer(ver);
}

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

plResManager::ProgressFunc plResManager::SetProgressFunc(ProgressFunc func)
{
    std::swap(func, fProgress);
    return func;
}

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
    if (FindPage(page->getLocation()))
        IUnloadPage(page->getLocation(), true);

    std::vector<plKey> keys;
    try {
        IReadPage(&S, path, page.get(), stub, keys);
    } catch (const hsException& e) {
        // Leave nothing of the failed page behind.
        for (const plKey& key : keys) {
            fKeys.remove(key);
            delete key->getObj();
        }
        rethrowWith(e, path);
    }

    fVer = page->getVer();
    plPageInfo* result = page.get();
    fPages.push_back(std::move(page));
    return result;
}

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
    if (dataStart != headerEnd)
        KV_CORRUPT("data start %u does not follow the page header (which ends at %u)", dataStart,
            headerEnd);
    if (indexStart < dataStart || indexStart > fileSize)
        KV_CORRUPT(
            "index start %u lies outside the file (data starts at %u, the file holds %u bytes)",
            indexStart, dataStart, fileSize);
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

    // The keyed index, parsed from memory.
    std::vector<uint8_t> index(fileSize - indexStart);
    S->seek(indexStart);
    if (!index.empty())
        S->read(index.size(), index.data());
    hsViewStream idx(index.data(), index.size(), ver);
    const bool blockLengths = plPageInfo::UsesBlockLengths(ver);
    const bool merge = fKeys.hasLocation(location);

    uint32_t numClasses = idx.readInt();
    idx.checkCount(numClasses, blockLengths ? 11 : 6, "index class");
    for (uint32_t c = 0; c < numClasses; ++c) {
        uint32_t blockAt = indexStart + idx.pos();
        short stored = short(idx.readShort());
        short type = pdUnifiedTypeMap::PlasmaToMapped(stored, ver);
        if (type < 0 || !plFactory::IsKeyedClass(type))
            KV_CORRUPT("the index (offset %u) names class 0x%04X, which is no keyed class in %s",
                blockAt, unsigned(uint16_t(stored)), PlasmaVer::GetName(ver));
        uint32_t blockEnd = 0;
        if (blockLengths) {
            uint32_t blockLen = idx.readInt();
            if (blockLen < 5 || blockLen > idx.remaining())
                KV_CORRUPT("class block at offset %u claims %u bytes, %u are left", blockAt,
                    blockLen, idx.remaining());
            blockEnd = idx.pos() + blockLen;
            if (idx.readByte() != 0)
                KV_CORRUPT("class block at offset %u has a bad marker byte", blockAt);
        }
        uint32_t numKeys = idx.readInt();
        idx.checkCount(numKeys, kMinKeyRecord, "key");
        keys.reserve(keys.size() + numKeys);
        for (uint32_t k = 0; k < numKeys; ++k) {
            uint32_t recordAt = indexStart + idx.pos();
            plUoid uoid;
            uoid.read(&idx);
            uint32_t start = idx.readInt();
            uint32_t length = idx.readInt();
            if (uoid.getType() != type)
                KV_CORRUPT("key %s (index offset %u) is filed under class 0x%04X",
                    uoid.toString().c_str(), recordAt, unsigned(uint16_t(type)));
            if (uoid.getLocation() != location)
                KV_CORRUPT("key %s (index offset %u) belongs to another page",
                    uoid.toString().c_str(), recordAt);
            if (start < dataStart || length < 2 || uint64_t(start) + length > indexStart)
                KV_CORRUPT("key %s points at bytes %u to %llu, outside the object data (%u to %u)",
                    uoid.toString().c_str(), start, (unsigned long long)start + length, dataStart,
                    indexStart);
            plKey key;
            if (merge) {
                key = fKeys.findKey(uoid);
                if (key && key.isLoaded())
                    key = plKey();
                if (key) {
                    fKeys.remove(key);
                    key->setUoid(uoid);
                }
            }
            if (!key)
                key = plKey(new plKeyData(uoid));
            key->setStartPos(start);
            key->setDataLen(length);
            fKeys.add(key);
            keys.push_back(key);
        }
        if (blockLengths && idx.pos() != blockEnd)
            KV_CORRUPT("class block at offset %u ends at %u, not where its length says (%u)",
                blockAt, indexStart + idx.pos(), indexStart + blockEnd);
    }
    if (idx.remaining())
        KV_CORRUPT("%u unexpected bytes after the keyed index", idx.remaining());

    // The records, in file order.
    std::vector<uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
        [&](uint32_t a, uint32_t b) { return keys[a]->getStartPos() < keys[b]->getStartPos(); });
    for (size_t i = 1; i < order.size(); ++i) {
        const plKey& prev = keys[order[i - 1]];
        const plKey& next = keys[order[i]];
        if (uint64_t(prev->getStartPos()) + prev->getDataLen() > next->getStartPos())
            KV_CORRUPT("the records of %s and %s overlap", prev->getUoid().toString().c_str(),
                next->getUoid().toString().c_str());
    }

    const size_t total = keys.size();
    const size_t step = total > 100 ? total / 100 : 1;
    if (fProgress)
        fProgress(page, 0, total);
    std::vector<uint8_t> record;
    for (size_t n = 0; n < total; ++n) {
        const plKey& key = keys[order[n]];
        uint32_t start = key->getStartPos();
        record.resize(key->getDataLen());
        if (S->pos() != start)
            S->seek(start);
        S->read(record.size(), record.data());
        hsViewStream rec(record.data(), record.size(), ver);

        short stored = short(rec.readShort());
        short type = pdUnifiedTypeMap::PlasmaToMapped(stored, ver);
        if (type != key->getType())
            KV_CORRUPT("the record at offset %u has class 0x%04X, its key %s another", start,
                unsigned(uint16_t(stored)), key->getUoid().toString().c_str());
        plUoid own;
        try {
            own.read(&rec);
        } catch (const hsException& e) {
            KV_CORRUPT("the record at offset %u has a bad key: %s", start, e.what());
        }
        if (!own.sameObject(key->getUoid()))
            KV_CORRUPT("the record at offset %u holds %s, but the index names %s", start,
                own.toString().c_str(), key->getUoid().toString().c_str());

        std::unique_ptr<plCreatable> obj;
        if (!stub)
            obj.reset(plFactory::CreateModelled(type));
        if (!obj)
            obj.reset(plFactory::CreateRaw(type));
        hsKeyedObject* keyed = hsKeyedObject::Convert(obj.get());
        if (!keyed)
            KV_CORRUPT("class 0x%04X does not make a keyed object", unsigned(uint16_t(type)));
        try {
            obj->read(&rec, this);
        } catch (const hsException& e) {
            KV_CORRUPT("cannot read %s (%s, offset %u): %s", key->getUoid().toString().c_str(),
                obj->ClassName(), start, e.what());
        }
        if (rec.remaining())
            KV_CORRUPT("%u bytes of %s (%s, offset %u) were left unread", rec.remaining(),
                key->getUoid().toString().c_str(), obj->ClassName(), start);
        obj.release();
        keyed->setKey(key);
        if (fProgress && (n + 1) % step == 0)
            fProgress(page, n + 1, total);
    }
    if (fProgress && total % step != 0)
        fProgress(page, total, total);
    page->setNumObjects(unsigned(total));
    (void)path;
}

void plResManager::WritePage(const plString& path, plPageInfo* page)
{
    if (!page)
        throw hsBadParamException(__FILE__, __LINE__, "No page to write");
    const PlasmaVer ver = fVer;
    const plLocation location = page->getLocation();

    struct Written {
        plKey key;
        uint32_t start;
        uint32_t length;
    };
    std::vector<Written> written;
    try {
        std::vector<short> types = fKeys.getTypes(location, true);
        std::vector<short> classList;
        for (short type : types) {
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
        page->setDataStart(0);
        page->setIndexStart(0);
        page->setChecksum(0);
        page->write(out);
        const uint32_t dataStart = out->pos();

        hsRAMStream rec(ver);
        for (short type : types) {
            const short stored = pdUnifiedTypeMap::MappedToPlasma(type, ver);
            for (const plKey& key : *fKeys.keyList(location, type)) {
                hsKeyedObject* obj = key->getObj();
                if (!obj)
                    continue;
                rec.clear();
                rec.writeShort(uint16_t(stored));
                plUoid uoid = key->getUoid();
                uoid.setLocation(location);
                uoid.write(&rec);
                obj->write(&rec, this);
                Written entry { key, out->pos(), rec.size() };
                out->write(rec.size(), rec.data());
                written.push_back(entry);
            }
        }
        const uint32_t indexStart = out->pos();

        // The keyed index, in the same order as the data.
        hsRAMStream idx(ver);
        const bool blockLengths = plPageInfo::UsesBlockLengths(ver);
        idx.writeInt(uint32_t(types.size()));
        size_t at = 0;
        for (short type : types) {
            idx.writeShort(uint16_t(pdUnifiedTypeMap::MappedToPlasma(type, ver)));
            uint32_t lengthAt = idx.pos();
            if (blockLengths) {
                idx.writeInt(0);
                idx.writeByte(0);
            }
            size_t first = at;
            while (at < written.size() && written[at].key->getType() == type)
                ++at;
            idx.writeInt(uint32_t(at - first));
            for (size_t i = first; i < at; ++i) {
                plUoid uoid = written[i].key->getUoid();
                uoid.setLocation(location);
                uoid.write(&idx);
                idx.writeInt(written[i].start);
                idx.writeInt(written[i].length);
            }
            if (blockLengths) {
                uint32_t end = idx.pos();
                idx.seek(lengthAt);
                idx.writeInt(end - lengthAt - 4);
                idx.seek(end);
            }
        }
        out->write(idx.size(), idx.data());
        const uint32_t endPos = out->pos();

        page->setDataStart(dataStart);
        page->setIndexStart(indexStart);
        page->setChecksum(plPageInfo::ChecksumFor(ver, dataStart, endPos));
        page->writeSums(out);
        file.commit();
    } catch (const hsException& e) {
        rethrowWith(e, plString::Format("Writing %s", path.c_str()));
    }

    for (const Written& entry : written) {
        entry.key->setStartPos(entry.start);
        entry.key->setDataLen(entry.length);
    }
    page->setNumObjects(unsigned(written.size()));
    page->setVer(ver);
}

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
    plString folder
        = slash == std::string::npos ? plString() : plString(native.substr(0, slash + 1));
    auto readOne = [&](const plString& district, const plString& plain) {
        if (fileExists(folder + district))
            ReadPage(folder + district);
        else if (fileExists(folder + plain))
            ReadPage(folder + plain);
    };
    for (size_t i = 0; i < result->getNumPages(); ++i)
        readOne(result->getPageFilename(i, PlasmaVer::Prime),
            result->getPageFilename(i, PlasmaVer::EoA));
    for (size_t i = 0; i < result->getNumCommonPages(fVer); ++i)
        readOne(result->getCommonPageFilename(i, PlasmaVer::Prime),
            result->getCommonPageFilename(i, PlasmaVer::EoA));
    return result;
}

void plResManager::AddPage(plPageInfo* page)
{
    if (!page)
        throw hsBadParamException(__FILE__, __LINE__, "No page to add");
    std::unique_ptr<plPageInfo> owned(page);
    for (const auto& loaded : fPages)
        if (loaded.get() == page) {
            owned.release();
            return;
        }
    if (FindPage(page->getLocation()))
        IUnloadPage(page->getLocation(), true);
    fPages.push_back(std::move(owned));
}

void plResManager::AddObject(const plLocation& location, hsKeyedObject* obj)
{
    if (!obj)
        throw hsBadParamException(__FILE__, __LINE__, "No object to add");
    if (!obj->getKey())
        obj->init(plString());
    fKeys.MoveKey(obj->getKey(), location);
}

void plResManager::DelObject(const plKey& key)
{
    if (!key || !fKeys.isFiled(key))
        return;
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
    if (notify && fPageUnload)
        fPageUnload(location);
    std::vector<plKey> keys = fKeys.removeLocation(location);
    for (const plKey& key : keys)
        delete key->getObj();
    // Keys that something else still holds stay filed, so that reading the
    // page again gives them back their objects.
    for (const plKey& key : keys)
        if (key->refCount() > 1)
            fKeys.add(key);
    fPages.erase(std::remove_if(fPages.begin(), fPages.end(),
                     [&](const std::unique_ptr<plPageInfo>& page) {
                         return page->getLocation() == location;
                     }),
        fPages.end());
}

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
    fKeys.changeLocation(from, to);
    page->setLocation(to);
}

// -------------------------------------------------------- single objects

plCreatable* plResManager::ReadCreatable(hsStream* S, bool stub, int size)
{
    if (size < 0)
        throw hsBadParamException(__FILE__, __LINE__, "Negative object size");
    std::vector<uint8_t> buffer;
    std::unique_ptr<hsViewStream> view;
    hsStream* in = S;
    if (size > 0) {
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
        if (size == 0)
            S->skip(S->remaining());
        return nullptr;
    }

    std::unique_ptr<plCreatable> obj;
    if (!stub)
        obj.reset(plFactory::CreateModelled(type));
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
        keyed->setKey(plKey(new plKeyData(uoid)));
    }
    obj->read(in, this);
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
    short stored = obj->ClassIndex(S->getVer());
    if (stored < 0)
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Class %s has no index in version %s", obj->ClassName(),
                PlasmaVer::GetName(S->getVer()))
                .str());
    S->writeShort(uint16_t(stored));
    if (const hsKeyedObject* keyed = hsKeyedObject::Convert(obj)) {
        plUoid uoid;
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
    if (!uoid.getLocation().isValid())
        return plKey(new plKeyData(uoid));
    plKey key = fKeys.findKey(uoid);
    if (key)
        return key;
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
        plUoid uoid(plLocation(), type, plString());
        if (self && self->getFirstChild()) {
            uoid = PrcParseUoid(self->getFirstChild());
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
