#ifndef KV_TESTS_ROUNDTRIP_H
#define KV_TESTS_ROUNDTRIP_H

// The promise of every format with a writer, checked on what a reader took:
// it writes, the written bytes read back to the same contents, and those
// write the same bytes again.

#include "FuzzSupport.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsRAMStream.h"
#include "Stream/plEncryptedStream.h"

#include <type_traits>

namespace fuzz {

/// `value` (read by the target) through its writer and reader in memory, at
/// `ver`; `same(value, back)` tells whether what came back holds the same.
/// `what` names the thing in the messages ("a sum file").
template <class T, class Same>
void CheckRoundTrip(const char* target, const char* what, T& value, PlasmaVer ver, Same same)
{
    hsRAMStream first(ver);
    hsRAMStream second(ver);
    std::remove_const_t<T> back;
    try {
        value.write(&first);
        first.rewind();
        back.read(&first);
        back.write(&second);
    } catch (const hsException& e) {
        Fail(
            target, std::string(what) + " that was read does not write and read back: " + e.what());
    }
    if (!same(value, back))
        Fail(target, std::string(what) + " reads back with other contents");
    if (first.buffer() != second.buffer())
        Fail(target, std::string(what) + " reads back to other bytes");
}

/// Opens a game file as the game-file editor does: an encrypted stream that
/// finds the kind (plain files read as they are), with the fuzz key for
/// key-based files. False when it does not open or is damaged.
inline bool OpenGameFile(plEncryptedStream& S, const std::string& path)
{
    S.setKey(kKey);
    try {
        return S.open(path, fmRead, plEncryptedStream::EncDetect);
    } catch (const hsException&) {
        return false;
    }
}

} // namespace fuzz

#endif
