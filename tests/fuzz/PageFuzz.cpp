// Page files of every version: read the page, write its PRC text and parse
// that text again, then save the page and read the saved file back. What
// reads must save, and a saved page must read and save to the same bytes.

#include "FuzzSupport.h"

#include "Debug/hsExceptions.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcParser.h"
#include "ResManager/plResManager.h"
#include "Stream/hsRAMStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = fuzz::WriteScratch("input.prp", data, size);
    plResManager mgr;
    plPageInfo* page = nullptr;
    try {
        page = mgr.ReadPage(input);
    } catch (const hsException&) {
        return 0;
    }

    hsRAMStream prcText;
    try {
        pfPrcHelper prc(&prcText);
        mgr.WritePagePrc(&prc, page);
    } catch (const hsException& e) {
        fuzz::Fail("page", std::string("the PRC text of a page that read fails: ") + e.what());
    }
    try {
        pfPrcParser parser;
        parser.readText(reinterpret_cast<const char*>(prcText.data()), prcText.size());
    } catch (const hsException& e) {
        fuzz::Fail("page", std::string("the PRC text of a page does not parse: ") + e.what());
    }

    const std::string first = fuzz::ScratchPath("first.prp");
    const std::string second = fuzz::ScratchPath("second.prp");
    try {
        mgr.WritePage(first, page);
    } catch (const hsException& e) {
        fuzz::Fail("page", std::string("a page that read does not save: ") + e.what());
    }
    try {
        plResManager again;
        again.WritePage(second, again.ReadPage(first));
    } catch (const hsException& e) {
        fuzz::Fail("page", std::string("a saved page does not read and save again: ") + e.what());
    }
    if (fuzz::ReadWhole(first) != fuzz::ReadWhole(second))
        fuzz::Fail("page", "a saved page saves to other bytes when read again");
    return 0;
}
