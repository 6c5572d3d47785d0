#ifndef KV_TESTS_OBJECTROUNDTRIP_H
#define KV_TESTS_OBJECTROUNDTRIP_H

// Round trips shared by the engine-object tests: a body written, read back
// and written again must give the same bytes; its PRC text parsed into a
// fresh object must give them too; and every truncated body must fail
// with an hsException.

#include "Debug/hsExceptions.h"
#include "Objects/plCreatable.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcParser.h"
#include "ResManager/plFactory.h"
#include "ResManager/plResManager.h"
#include "Stream/hsRAMStream.h"
#include "Stream/hsViewStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kvtest {

inline std::vector<uint8_t> bodyOf(const plCreatable* obj, plResManager& mgr)
{
    hsRAMStream S;
    obj->write(&S, &mgr);
    return std::vector<uint8_t>(S.data(), S.data() + S.size());
}

/// A new object of `classIdx` read from `body`, which it must use up.
inline std::unique_ptr<plCreatable> readBody(
    short classIdx, const std::vector<uint8_t>& body, plResManager& mgr)
{
    std::unique_ptr<plCreatable> obj(plFactory::Create(classIdx));
    if (!obj)
        throw hsBadParamException(__FILE__, __LINE__, "no class");
    hsViewStream view(body.data(), body.size());
    obj->read(&view, &mgr);
    EXPECT_EQ(view.remaining(), 0u) << obj->ClassName();
    return obj;
}

inline std::string prcOf(const plCreatable* obj)
{
    hsRAMStream S;
    {
        pfPrcHelper prc(&S);
        obj->prcWrite(&prc);
    }
    return std::string(reinterpret_cast<const char*>(S.data()), S.size());
}

/// Parses `text` into `obj` with prcParse (all or nothing).
inline void parseInto(plCreatable* obj, const std::string& text, plResManager& mgr)
{
    pfPrcParser parser;
    parser.readText(text.data(), text.size());
    obj->prcParse(parser.getRoot(), &mgr);
}

/// The PRC text without the object's own key (a copy read from a body has
/// none).
inline std::string withoutSelf(const std::string& text)
{
    size_t start = text.find("<Self>");
    size_t end = text.find("</Self>");
    if (start == std::string::npos || end == std::string::npos)
        return text;
    return text.substr(0, start) + text.substr(end + 7);
}

inline void expectRoundTrips(const plCreatable* obj, plResManager& mgr)
{
    SCOPED_TRACE(obj->ClassName());
    std::vector<uint8_t> body = bodyOf(obj, mgr);
    std::unique_ptr<plCreatable> copy = readBody(obj->ClassIndex(), body, mgr);
    EXPECT_EQ(bodyOf(copy.get(), mgr), body);
    std::string text = prcOf(obj);
    EXPECT_EQ(withoutSelf(prcOf(copy.get())), withoutSelf(text));

    std::unique_ptr<plCreatable> parsed(plFactory::Create(obj->ClassIndex()));
    parseInto(parsed.get(), text, mgr);
    EXPECT_EQ(bodyOf(parsed.get(), mgr), body) << text;
}

/// Every proper prefix of the body must fail to read with an hsException.
inline void expectTruncationsFail(const plCreatable* obj, plResManager& mgr)
{
    SCOPED_TRACE(obj->ClassName());
    std::vector<uint8_t> body = bodyOf(obj, mgr);
    for (size_t len = 0; len < body.size(); ++len) {
        std::unique_ptr<plCreatable> fresh(plFactory::Create(obj->ClassIndex()));
        hsViewStream view(body.data(), len);
        EXPECT_THROW(fresh->read(&view, &mgr), hsException) << "prefix of " << len << " bytes";
    }
}

/// Reading `body` into a new object of `classIdx` fails with an hsException
/// whose message contains `needle`.
inline void expectReadFails(
    short classIdx, const std::vector<uint8_t>& body, plResManager& mgr, const char* needle)
{
    std::unique_ptr<plCreatable> fresh(plFactory::Create(classIdx));
    hsViewStream view(body.data(), body.size());
    try {
        fresh->read(&view, &mgr);
        ADD_FAILURE() << "read of a bad " << fresh->ClassName() << " body succeeded";
    } catch (const hsException& e) {
        EXPECT_NE(std::string(e.what()).find(needle), std::string::npos) << e.what();
    }
}

/// Parsing `text` into `obj` fails with an hsException whose message
/// contains `needle`, and leaves the object's body as it was.
inline void expectParseFails(
    plCreatable* obj, const std::string& text, plResManager& mgr, const char* needle)
{
    std::vector<uint8_t> before = bodyOf(obj, mgr);
    try {
        parseInto(obj, text, mgr);
        ADD_FAILURE() << "parse succeeded: " << text;
    } catch (const hsException& e) {
        EXPECT_NE(std::string(e.what()).find(needle), std::string::npos) << e.what();
    }
    EXPECT_EQ(bodyOf(obj, mgr), before);
}

/// Little-endian bytes for hand-made bodies.
struct Bytes {
    std::vector<uint8_t> data;
    Bytes& u8(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    Bytes& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    Bytes& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    Bytes& zeros(size_t n)
    {
        data.insert(data.end(), n, 0);
        return *this;
    }
};

} // namespace kvtest

#endif
