// PRC text: parse the text, then build every object it holds (a single
// object, or every object of a page). Each object built must write PRC
// text that builds an object writing the same text again, and must go
// through the binary form and back to the same bytes.

#include "FuzzSupport.h"

#include "Debug/hsExceptions.h"
#include "Objects/plCreatable.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcParser.h"
#include "PRC/pfPrcTag.h"
#include "ResManager/plResManager.h"
#include "Stream/hsRAMStream.h"

#include <memory>

namespace {

// Writes the object as PRC text into a memory stream and returns the bytes, so that two objects
// can be compared by their whole text.
std::vector<uint8_t> prcText(const plCreatable* obj)
{
    hsRAMStream S;
    pfPrcHelper prc(&S);
    obj->prcWrite(&prc);
    return S.buffer();
}

// Both this stream and the one checkObject reads from are set to PotS; the two versions must stay
// equal or the bytes would be read by other rules.
std::vector<uint8_t> binary(plResManager& mgr, const plCreatable* obj)
{
    hsRAMStream S(PlasmaVer::PotS);
    mgr.WriteCreatable(&S, obj);
    return S.buffer();
}

// Two separate trips, text then binary, each starting from the same object. An exception in either
// is a failure here, since the object has already been built once.
void checkObject(const plCreatable* obj)
{
    const std::vector<uint8_t> text = prcText(obj);
    try {
        pfPrcParser parser;
        parser.readText(reinterpret_cast<const char*>(text.data()), text.size());
        // A manager separate from the caller's, so the text is rebuilt without the one that built
        // the object.
        plResManager mgr;
        std::unique_ptr<plCreatable> back(mgr.prcParseCreatable(parser.getRoot()));
        if (!back)
            fuzz::Fail("prc", "the PRC text of a built object builds nothing");
        if (prcText(back.get()) != text)
            fuzz::Fail("prc", "the PRC text of a built object builds one with other text");
    } catch (const hsException& e) {
        fuzz::Fail(
            "prc", std::string("the PRC text of a built object does not build: ") + e.what());
    }

    try {
        plResManager mgr;
        const std::vector<uint8_t> bytes = binary(mgr, obj);
        hsRAMStream S(PlasmaVer::PotS);
        S.copyFrom(bytes.data(), bytes.size());
        std::unique_ptr<plCreatable> back(mgr.ReadCreatable(&S, false, int(bytes.size())));
        if (!back)
            fuzz::Fail("prc", "the binary form of a built object reads as nothing");
        if (binary(mgr, back.get()) != bytes)
            fuzz::Fail("prc", "the binary form of a built object reads back to other bytes");
    } catch (const hsException& e) {
        fuzz::Fail(
            "prc", std::string("a built object does not go through its binary form: ") + e.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pfPrcParser parser;
    // Text that does not parse is ordinary fuzz input and ends the run quietly.
    try {
        parser.readText(reinterpret_cast<const char*>(data), size);
    } catch (const hsException&) {
        return 0;
    }
    const pfPrcTag* root = parser.getRoot();
    if (!root)
        return 0;
    // Borrowed pointers into the parser's tree, so the parser must outlive the loop below.
    std::vector<const pfPrcTag*> objects;
    // A page with three children gives three entries, and an empty page gives none; any other root
    // is itself the one object.
    if (root->getName() == "Page") {
        for (const auto& child : root->getChildren())
            objects.push_back(child.get());
    } else {
        objects.push_back(root);
    }

    plResManager mgr;
    for (const pfPrcTag* tag : objects) {
        std::unique_ptr<plCreatable> obj;
        try {
            obj.reset(mgr.prcParseCreatable(tag));
        } catch (const hsException&) {
            // One tag that does not build leaves the others still to be checked.
            continue;
        }
        if (obj)
            checkObject(obj.get());
    }
    return 0;
}
