/*
 * Moves fields between memory and either a binary stream or PRC text, with call operators
 * overloaded by field type in a reader and a writer for each form. The binary form has no field
 * names, so fields must be read in the order they were written. In PRC, scalars are attributes,
 * while keys, lists, vectors and colours are child elements; the parser notes each name so that
 * finish can reject the rest. The functions at the end handle owned sub-objects, picking the class
 * by index or by element name.
 */
#include "Objects/plFieldIO.h"

#include "Debug/hsExceptions.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "ResManager/plFactory.h"
#include "ResManager/plResManager.h"
#include "Stream/hsStream.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// The highest bit index a PRC bit list may name (bit vectors hold flags).
constexpr long kMaxPrcBit = 4095;

// Stands in the stream where a class index would be and means a null sub-object; it lies outside
// the class indices 0x000-0x4FF.
const uint16_t kNoSubObject = 0x8000;

// Sub-objects nest (a compound controller holds controllers that hold
// controllers ...). Corrupt data could nest them deep enough to exhaust
// the stack, so reading stops at this depth.
constexpr int kMaxSubObjectDepth = 64;
// Each thread counts its own nesting, so parallel reads don't use up each other's depth.
thread_local int tSubObjectDepth = 0;

// Counts one level of nesting for as long as it lives, also when a read leaves by an exception.
// Copying is off, since a copy would count down twice for one count up.
class DepthGuard {
public:
    explicit DepthGuard(const char* what)
    {
        // The test comes before the count: depths 0 to 63 pass and become 1 to 64, and the 65th
        // nested object throws. A constructor that throws runs no destructor, so the count must
        // not have gone up yet.
        if (tSubObjectDepth >= kMaxSubObjectDepth)
            throw hsBadParamException(__FILE__, __LINE__,
                plString::Format("%s: sub-objects nested deeper than %d", what, kMaxSubObjectDepth)
                    .c_str());
        ++tSubObjectDepth;
    }
    ~DepthGuard() { --tSubObjectDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

} // namespace

// ---- binary reader ----

void plFieldReader::operator()(const char*, bool& v)
{
    v = fStream->readBool();
}
void plFieldReader::operator()(const char*, uint8_t& v)
{
    v = fStream->readByte();
}
void plFieldReader::operator()(const char*, uint16_t& v)
{
    v = fStream->readShort();
}
void plFieldReader::operator()(const char*, int16_t& v)
{
    // The same 16 bits taken as signed: 0xFFFF becomes -1.
    v = int16_t(fStream->readShort());
}
void plFieldReader::operator()(const char*, int32_t& v)
{
    v = int32_t(fStream->readInt());
}
void plFieldReader::operator()(const char*, uint32_t& v)
{
    v = fStream->readInt();
}
void plFieldReader::operator()(const char*, float& v)
{
    v = fStream->readFloat();
}
void plFieldReader::operator()(const char*, double& v)
{
    v = fStream->readDouble();
}
void plFieldReader::operator()(const char*, plString& v)
{
    v = fStream->readSafeStr();
}
void plFieldReader::operator()(const char*, plKey& v)
{
    v = fMgr->readKey(fStream);
}

void plFieldReader::operator()(const char* name, std::vector<plKey>& v)
{
    uint32_t count = fStream->readInt();
    // Each reference takes at least its one-byte marker.
    fStream->checkCount(count, 1, name);
    // The old contents go only once the count has passed, and the check also keeps a corrupt count
    // from sizing the reserve.
    v.clear();
    v.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        v.push_back(fMgr->readKey(fStream));
}

void plFieldReader::operator()(const char* name, std::vector<float>& v)
{
    uint32_t count = fStream->readInt();
    // Each value takes four bytes, so a count of 1000 needs 4000 bytes; this must be tested before
    // resize allocates for it.
    fStream->checkCount(count, 4, name);
    v.resize(count);
    for (float& f : v)
        f = fStream->readFloat();
}

void plFieldReader::operator()(const char* name, std::vector<int32_t>& v)
{
    uint32_t count = fStream->readInt();
    fStream->checkCount(count, 4, name);
    v.resize(count);
    for (int32_t& i : v)
        i = int32_t(fStream->readInt());
}

void plFieldReader::operator()(const char*, hsColorRGBA& v)
{
    v.read(fStream);
}
void plFieldReader::operator()(const char*, hsVector3& v)
{
    v.read(fStream);
}
void plFieldReader::operator()(const char*, hsBitVector& v)
{
    v.read(fStream);
}

// ---- binary writer ----

void plFieldWriter::operator()(const char*, bool v)
{
    fStream->writeBool(v);
}
void plFieldWriter::operator()(const char*, uint8_t v)
{
    fStream->writeByte(v);
}
void plFieldWriter::operator()(const char*, uint16_t v)
{
    fStream->writeShort(v);
}
void plFieldWriter::operator()(const char*, int16_t v)
{
    fStream->writeShort(uint16_t(v));
}
void plFieldWriter::operator()(const char*, int32_t v)
{
    fStream->writeInt(uint32_t(v));
}
void plFieldWriter::operator()(const char*, uint32_t v)
{
    fStream->writeInt(v);
}
void plFieldWriter::operator()(const char*, float v)
{
    fStream->writeFloat(v);
}
void plFieldWriter::operator()(const char*, double v)
{
    fStream->writeDouble(v);
}
void plFieldWriter::operator()(const char*, const plString& v)
{
    fStream->writeSafeStr(v);
}
void plFieldWriter::operator()(const char*, const plKey& v)
{
    fMgr->writeKey(fStream, v);
}

void plFieldWriter::operator()(const char*, const std::vector<plKey>& v)
{
    fStream->writeInt(uint32_t(v.size()));
    for (const plKey& key : v)
        fMgr->writeKey(fStream, key);
}

void plFieldWriter::operator()(const char*, const std::vector<float>& v)
{
    fStream->writeInt(uint32_t(v.size()));
    for (float f : v)
        fStream->writeFloat(f);
}

void plFieldWriter::operator()(const char*, const std::vector<int32_t>& v)
{
    fStream->writeInt(uint32_t(v.size()));
    for (int32_t i : v)
        fStream->writeInt(uint32_t(i));
}

void plFieldWriter::operator()(const char*, const hsColorRGBA& v)
{
    v.write(fStream);
}
void plFieldWriter::operator()(const char*, const hsVector3& v)
{
    v.write(fStream);
}
void plFieldWriter::operator()(const char*, const hsBitVector& v)
{
    v.write(fStream);
}

// ---- PRC writer ----

bool plPrcFieldWriter::child()
{
    // The writer goes over the same fields in several passes. In the count pass a child field is
    // only tallied; true comes back in the children pass alone, so callers that return on false
    // write nothing in the others.
    if (fPass == kCount)
        ++fChildren;
    return fPass == kChildren;
}

void plPrcFieldWriter::operator()(const char* name, bool v)
{
    // Attributes have to go inside the start tag, before any child element, so scalars are written
    // only when attributes() allows it.
    if (attributes())
        fPrc->writeParam(name, v);
}
void plPrcFieldWriter::operator()(const char* name, uint8_t v)
{
    if (attributes())
        fPrc->writeParam(name, unsigned(v));
}
void plPrcFieldWriter::operator()(const char* name, uint16_t v)
{
    if (attributes())
        fPrc->writeParam(name, unsigned(v));
}
void plPrcFieldWriter::operator()(const char* name, int16_t v)
{
    if (attributes())
        fPrc->writeParam(name, int(v));
}
void plPrcFieldWriter::operator()(const char* name, int32_t v)
{
    if (attributes())
        fPrc->writeParam(name, int(v));
}
void plPrcFieldWriter::operator()(const char* name, uint32_t v)
{
    if (attributes())
        fPrc->writeParam(name, unsigned(v));
}
void plPrcFieldWriter::operator()(const char* name, float v)
{
    if (attributes())
        fPrc->writeParam(name, v);
}
void plPrcFieldWriter::operator()(const char* name, double v)
{
    if (attributes())
        fPrc->writeParam(name, v);
}
void plPrcFieldWriter::operator()(const char* name, const plString& v)
{
    if (attributes())
        fPrc->writeParam(name, v);
}

void plPrcFieldWriter::operator()(const char* name, const plKey& v)
{
    if (!child())
        return;
    fPrc->writeSimpleTag(name);
    plResManager::PrcWriteKey(fPrc, v);
    fPrc->closeTag();
}

void plPrcFieldWriter::operator()(const char* name, const std::vector<plKey>& v)
{
    if (!child())
        return;
    // An empty list is still written, as a closed element with no closeTag after it. The parser
    // reads that as an empty list, while a missing element would leave the field as it was.
    fPrc->writeSimpleTag(name, v.empty());
    if (v.empty())
        return;
    for (const plKey& key : v)
        plResManager::PrcWriteKey(fPrc, key);
    fPrc->closeTag();
}

void plPrcFieldWriter::operator()(const char* name, const std::vector<float>& v)
{
    if (!child())
        return;
    fPrc->writeSimpleTag(name, v.empty());
    if (v.empty())
        return;
    for (float f : v) {
        fPrc->startTag("Value");
        fPrc->writeParam("V", f);
        fPrc->endTag(true);
    }
    fPrc->closeTag();
}

void plPrcFieldWriter::operator()(const char* name, const std::vector<int32_t>& v)
{
    if (!child())
        return;
    fPrc->writeSimpleTag(name, v.empty());
    if (v.empty())
        return;
    for (int32_t i : v) {
        fPrc->startTag("Value");
        fPrc->writeParam("V", int(i));
        fPrc->endTag(true);
    }
    fPrc->closeTag();
}

void plPrcFieldWriter::operator()(const char* name, const hsColorRGBA& v)
{
    if (!child())
        return;
    fPrc->startTag(name);
    fPrc->writeParam("R", v.r);
    fPrc->writeParam("G", v.g);
    fPrc->writeParam("B", v.b);
    fPrc->writeParam("A", v.a);
    fPrc->endTag(true);
}

void plPrcFieldWriter::operator()(const char* name, const hsVector3& v)
{
    if (!child())
        return;
    fPrc->startTag(name);
    fPrc->writeParam("X", v.x);
    fPrc->writeParam("Y", v.y);
    fPrc->writeParam("Z", v.z);
    fPrc->endTag(true);
}

void plPrcFieldWriter::operator()(const char* name, const hsBitVector& v)
{
    if (!child())
        return;
    // Lists the numbers of the set bits: bits 0, 3 and 17 give "0 3 17". The vector's length isn't
    // kept, only which bits are set.
    std::string bits;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v.get(i))
            continue;
        if (!bits.empty())
            bits += ' ';
        bits += std::to_string(i);
    }
    fPrc->startTag(name);
    fPrc->writeParam("Bits", plString(bits.c_str()));
    fPrc->endTag(true);
}

void plPrcFieldsOpen(pfPrcHelper* prc, const char* element)
{
    prc->startTag(element);
}
void plPrcFieldsEndStart(pfPrcHelper* prc, bool empty)
{
    // With `empty` true the element is closed here and plPrcFieldsClose must not follow, as with
    // the endTag(true) calls above.
    prc->endTag(empty);
}
void plPrcFieldsClose(pfPrcHelper* prc)
{
    prc->closeTag();
}

// ---- PRC parser ----

long long plPrcFieldParser::integer(const char* name, long long min, long long max)
{
    // The value is tested as a long long before the caller narrows it: 300 for a uint8_t fails
    // here, where the cast alone would have made it 44.
    long long value = fTag->getParamInt(name);
    if (value < min || value > max)
        fTag->fail(plString::Format("%s=%lld is outside %lld..%lld", name, value, min, max));
    return value;
}

const pfPrcTag* plPrcFieldParser::child(const char* name)
{
    fSeen.insert(name);
    return fTag->findChild(name);
}

// Builds the parser for one scalar type. A missing attribute leaves v as it was, so defaults set
// by the constructor survive; EXPR runs only when the attribute is there.
#define KV_PRC_SCALAR(TYPE, EXPR)                                                                  \
    void plPrcFieldParser::operator()(const char* name, TYPE& v)                                   \
    {                                                                                              \
        fSeen.insert(name);                                                                        \
        if (fTag->hasParam(name))                                                                  \
            v = EXPR;                                                                              \
    }

KV_PRC_SCALAR(bool, fTag->getParamBool(name))
KV_PRC_SCALAR(uint8_t, uint8_t(integer(name, 0, 0xFF)))
KV_PRC_SCALAR(uint16_t, uint16_t(integer(name, 0, 0xFFFF)))
KV_PRC_SCALAR(int16_t, int16_t(integer(name, -0x8000, 0x7FFF)))
KV_PRC_SCALAR(int32_t, int32_t(integer(name, INT32_MIN, INT32_MAX)))
KV_PRC_SCALAR(uint32_t, uint32_t(integer(name, 0, 0xFFFFFFFFll)))
KV_PRC_SCALAR(float, fTag->getParamFloat(name))
KV_PRC_SCALAR(double, fTag->getParamDouble(name))
KV_PRC_SCALAR(plString, fTag->getParam(name))

#undef KV_PRC_SCALAR

void plPrcFieldParser::operator()(const char* name, plKey& v)
{
    const pfPrcTag* tag = child(name);
    if (!tag)
        return;
    if (tag->countChildren() != 1 || tag->getFirstChild()->getName() != "plKey")
        tag->fail(plString::Format("<%s> must hold exactly one <plKey>", name));
    v = fMgr->prcParseKey(tag->getFirstChild());
}

void plPrcFieldParser::operator()(const char* name, std::vector<plKey>& v)
{
    const pfPrcTag* tag = child(name);
    if (!tag)
        return;
    // Filled apart from v, so that a bad item part-way through leaves the old list whole. Where
    // the element is present, its list replaces the old one rather than adding to it.
    std::vector<plKey> keys;
    for (const auto& item : tag->getChildren()) {
        if (item->getName() != "plKey")
            item->fail(plString::Format("unexpected <%s> in <%s>", item->getName().c_str(), name));
        keys.push_back(fMgr->prcParseKey(item.get()));
    }
    v = std::move(keys);
}

void plPrcFieldParser::operator()(const char* name, std::vector<float>& v)
{
    const pfPrcTag* tag = child(name);
    if (!tag)
        return;
    std::vector<float> values;
    for (const auto& item : tag->getChildren()) {
        if (item->getName() != "Value")
            item->fail(plString::Format("unexpected <%s> in <%s>", item->getName().c_str(), name));
        values.push_back(item->getParamFloat("V"));
    }
    v = std::move(values);
}

void plPrcFieldParser::operator()(const char* name, std::vector<int32_t>& v)
{
    const pfPrcTag* tag = child(name);
    if (!tag)
        return;
    std::vector<int32_t> values;
    for (const auto& item : tag->getChildren()) {
        if (item->getName() != "Value")
            item->fail(plString::Format("unexpected <%s> in <%s>", item->getName().c_str(), name));
        long long value = item->getParamInt("V");
        if (value < INT32_MIN || value > INT32_MAX)
            item->fail(plString::Format("V=%lld does not fit in 32 bits", value));
        values.push_back(int32_t(value));
    }
    v = std::move(values);
}

void plPrcFieldParser::operator()(const char* name, hsColorRGBA& v)
{
    const pfPrcTag* tag = child(name);
    if (!tag)
        return;
    // The current parts serve as defaults: with v at (1, 1, 1, 1), an element giving only A=0.5
    // results in (1, 1, 1, 0.5).
    v = hsColorRGBA(tag->getParamFloat("R", v.r), tag->getParamFloat("G", v.g),
        tag->getParamFloat("B", v.b), tag->getParamFloat("A", v.a));
}

void plPrcFieldParser::operator()(const char* name, hsVector3& v)
{
    const pfPrcTag* tag = child(name);
    if (!tag)
        return;
    v = hsVector3(
        tag->getParamFloat("X", v.x), tag->getParamFloat("Y", v.y), tag->getParamFloat("Z", v.z));
}

void plPrcFieldParser::operator()(const char* name, hsBitVector& v)
{
    const pfPrcTag* tag = child(name);
    if (!tag)
        return;
    std::string text = tag->getParam("Bits", "").c_str();
    hsBitVector bits;
    const char* p = text.c_str();
    while (*p) {
        if (*p == ' ' || *p == ',' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        // strtol reports overflow through errno but doesn't reset it on success, so a value left
        // by an earlier call would look like a failure.
        errno = 0;
        long bit = std::strtol(p, &end, 10);
        // end == p means no digits were found, as for "x"; the last test catches "12a", where
        // strtol stops at the letter. -1 and 4096 fall outside the range.
        if (end == p || errno || bit < 0 || bit > kMaxPrcBit
            || (*end && *end != ' ' && *end != ',' && *end != '\t'))
            tag->fail(plString::Format("<%s> Bits=\"%s\" is not a list of bit numbers 0..%ld", name,
                text.c_str(), kMaxPrcBit));
        bits.set(size_t(bit));
        p = end;
    }
    v = bits;
}

void plPrcFieldParser::finish(const std::vector<std::string>& extraChildren) const
{
    // Must run after all fields were visited, since fSeen is filled by those calls; before that,
    // valid names would count as unknown. This is what turns a misspelt name into an error instead
    // of a silently kept default.
    for (const auto& param : fTag->getParams())
        if (!fSeen.count(param.first.c_str()))
            fTag->fail(plString::Format(
                "unknown attribute %s in <%s>", param.first.c_str(), fTag->getName().c_str()));
    for (const auto& item : fTag->getChildren()) {
        std::string itemName = item->getName().c_str();
        bool known = fSeen.count(itemName) != 0;
        // Child elements that the caller handles outside the field calls never reach fSeen, so it
        // has to name them here.
        for (const std::string& extra : extraChildren)
            known = known || extra == itemName;
        if (!known)
            item->fail(plString::Format(
                "unexpected <%s> in <%s>", itemName.c_str(), fTag->getName().c_str()));
    }
}

// ---- sub-objects ----

void plSubObjectMismatch(const char* what)
{
    throw hsBadParamException(
        __FILE__, __LINE__, plString::Format("%s is of the wrong class", what).c_str());
}

plCreatable* plReadSubObject(hsStream* S, plResManager* mgr, short baseIdx, const char* what)
{
    uint16_t classIdx = S->readShort();
    if (classIdx == kNoSubObject)
        return nullptr;
    std::unique_ptr<plCreatable> obj;
    // The stream gives no length for the body, so only a class whose reader knows where it ends
    // can be used. Keyed classes are refused too: plWriteSubObject stores no key, and keyed
    // objects are referred to by key instead.
    if (plFactory::IsModelled(short(classIdx)) && !plFactory::IsKeyedClass(short(classIdx)))
        obj.reset(plFactory::Create(short(classIdx)));
    // The class must be baseIdx or derived from it, so callers can downcast the result.
    if (!obj || obj->isStub() || !obj->ClassInstance(baseIdx))
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("%s has the class index 0x%04X, which is not a %s", what,
                unsigned(classIdx), plFactory::ClassName(baseIdx))
                .c_str());
    DepthGuard depth(what);
    obj->read(S, mgr);
    // Until here obj frees the object when read throws; from here the caller owns it.
    return obj.release();
}

void plWriteSubObject(hsStream* S, plResManager* mgr, const plCreatable* obj)
{
    if (!obj) {
        S->writeShort(kNoSubObject);
        return;
    }
    // The unified index is written, not that of an engine version, and plReadSubObject looks it up
    // as such.
    S->writeShort(uint16_t(obj->ClassIndex()));
    obj->write(S, mgr);
}

void plPrcWriteSubObject(pfPrcHelper* prc, const plCreatable* obj)
{
    if (obj)
        obj->prcWrite(prc);
    else
        prc->writeSimpleTag("Null", true);
}

plCreatable* plPrcParseSubObject(const pfPrcTag* tag, plResManager* mgr, short baseIdx)
{
    if (tag->getName() == "Null")
        return nullptr;
    // The element's name is the class name. A negative index means the name isn't known, so Create
    // isn't tried with it.
    short classIdx = plFactory::ClassIndex(tag->getName().c_str());
    std::unique_ptr<plCreatable> obj;
    if (classIdx >= 0 && !plFactory::IsKeyedClass(classIdx))
        obj.reset(plFactory::Create(classIdx));
    if (!obj || obj->isStub() || !obj->ClassInstance(baseIdx))
        tag->fail(plString::Format(
            "<%s> is not a %s", tag->getName().c_str(), plFactory::ClassName(baseIdx)));
    DepthGuard depth(tag->getName().c_str());
    // Parses straight into obj, which is new and owned here; prcParse would make a second fresh
    // object for nothing. If this throws, obj is freed.
    obj->prcParseChildren(tag, mgr);
    return obj.release();
}

uint32_t plReadSubObjectCount(hsStream* S, const char* what)
{
    // A null takes those two bytes as well, for its marker, so ten sub-objects need at least 20
    // bytes. Callers can size a container by the result.
    uint32_t count = S->readInt();
    // Each sub-object takes at least its two-byte class index.
    S->checkCount(count, 2, what);
    return count;
}
