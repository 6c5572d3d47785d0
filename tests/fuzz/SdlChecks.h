#ifndef KV_TESTS_SDLCHECKS_H
#define KV_TESTS_SDLCHECKS_H

// Checks that the state-description targets share: what was read must be
// written, and what was written must read back to the same bytes.

#include "RoundTrip.h"

#include "Debug/hsExceptions.h"
#include "SDL/plSDLMgr.h"
#include "SDL/plStateDataRecord.h"
#include "SDL/plStateDescriptor.h"

namespace fuzz {

/// For every descriptor: a new record of its defaults (when the descriptor
/// allows one) is written, read back and written again to the same bytes.
inline void CheckDefaultRecords(const char* target, const plSDLMgr& mgr)
{
    for (plStateDescriptor* desc : mgr.getDescriptors()) {
        plStateDataRecord record;
        try {
            record.setDescriptor(desc);
        } catch (const hsException&) {
            continue; // too deep or too large for a record: refused
        }
        hsRAMStream first(PlasmaVer::PotS);
        hsRAMStream second(PlasmaVer::PotS);
        try {
            record.write(&first, nullptr);
            plStateDataRecord back;
            back.setDescriptor(desc);
            first.rewind();
            back.read(&first, nullptr);
            back.write(&second, nullptr);
        } catch (const hsException& e) {
            Fail(target, std::string("a record of defaults does not read back: ") + e.what());
        }
        if (first.buffer() != second.buffer())
            Fail(target, "a record of defaults reads back to other bytes");
    }
}

/// The binary descriptor list is written, read back into a new manager
/// and written again to the same bytes.
inline void CheckDescriptorList(const char* target, const plSDLMgr& mgr)
{
    CheckRoundTrip(target, "the descriptor list", mgr, PlasmaVer::PotS,
        [](const plSDLMgr& a, const plSDLMgr& b) {
            return a.getNumDescriptors() == b.getNumDescriptors();
        });
}

} // namespace fuzz

#endif
