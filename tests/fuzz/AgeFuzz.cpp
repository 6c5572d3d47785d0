// Age files, plain and encrypted: read the age file as the resource manager
// does, write its PRC text, then save it again in the encryption it was
// found in and read that back: the settings and pages must come back the
// same.

#include "FuzzSupport.h"

#include "Debug/hsExceptions.h"
#include "PRC/pfPrcHelper.h"
#include "ResManager/plAgeInfo.h"
#include "ResManager/plResManager.h"
#include "Stream/hsRAMStream.h"
#include "Stream/plEncryptedStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = fuzz::WriteScratch("Sample Cove.age", data, size);
    plResManager mgr;
    plAgeInfo* age = nullptr;
    try {
        age = mgr.ReadAge(input, false);
    } catch (const hsException&) {
        return 0;
    }

    try {
        hsRAMStream S;
        pfPrcHelper prc(&S);
        mgr.WriteAgePrc(&prc, age);
    } catch (const hsException& e) {
        fuzz::Fail("age", std::string("the PRC text of an age that read fails: ") + e.what());
    }

    // Age files are read without a key of the caller's, so only kinds that
    // need none come back. A key-based age reads without its key only when
    // it holds nothing to decrypt, and cannot be saved without one.
    if (age->getEncryption() == plEncryptedStream::EncDroid)
        return 0;
    const std::string saved = fuzz::ScratchPath("saved.age");
    plAgeInfo again;
    try {
        age->writeToFile(saved, age->getEncryption());
        again.readFromFile(saved);
    } catch (const hsException& e) {
        fuzz::Fail("age", std::string("a saved age does not read back: ") + e.what());
    }
    if (again.getEncryption() != age->getEncryption())
        fuzz::Fail("age", "a saved age comes back in another encryption");
    if (again.writeToText() != age->writeToText())
        fuzz::Fail("age", "a saved age comes back with other settings or pages");
    return 0;
}
