// Encrypted streams of every kind: detect the kind, read the whole plain
// content in pieces, then seek about and read again. Bytes read after a seek
// must be the bytes read in order, and a file found plain must read as it is.
//
// Input: one control byte, then the file. Bit 0 sets the key before the
// open, bit 1 after it (before the first read); bits 2 to 4 choose the size
// of the pieces.

#include "FuzzSupport.h"

#include "Debug/hsExceptions.h"
#include "Stream/plEncryptedStream.h"

#include <algorithm>
#include <cstring>

namespace {

const size_t kPieces[] = { 1, 7, 8, 15, 16, 100, 4096, 65536 };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t control = data[0];
    const std::string path = fuzz::WriteScratch("input.bin", data + 1, size - 1);
    const size_t piece = kPieces[(control >> 2) & 7];

    plEncryptedStream S;
    if (control & 1)
        S.setKey(fuzz::kKey);
    try {
        if (!S.open(path, fmRead, plEncryptedStream::EncDetect))
            fuzz::Fail("encrypted", "a file that exists does not open");
    } catch (const hsException&) {
        return 0;
    }
    if (control & 2)
        S.setKey(fuzz::kKey);
    const bool plain = S.getEncType() == plEncryptedStream::EncNone;
    if (plEncryptedStream::IsFileEncrypted(path) == plain)
        fuzz::Fail("encrypted", "the kind found at the open and IsFileEncrypted disagree");

    std::vector<uint8_t> whole;
    try {
        const uint32_t total = S.size();
        whole.resize(total);
        for (uint32_t at = 0; at < total;) {
            const size_t n = std::min<size_t>(piece, total - at);
            if (S.read(n, whole.data() + at) != n)
                fuzz::Fail("encrypted", "a read inside the file came back short");
            at += uint32_t(n);
        }
        if (!S.eof())
            fuzz::Fail("encrypted", "not at the end after reading every byte");
    } catch (const hsException&) {
        return 0;
    }
    if (plain && whole != std::vector<uint8_t>(data + 1, data + size))
        fuzz::Fail("encrypted", "a plain file does not read as it is");

    // Back and forth: five places from the start to the end.
    std::vector<uint8_t> again;
    for (size_t i = 0; i <= 4; ++i) {
        const uint32_t at = uint32_t(whole.size() * ((i * 3) % 5) / 4);
        const size_t n = std::min<size_t>(piece + i, whole.size() - at);
        again.assign(n, 0);
        try {
            S.seek(at);
            if (n && S.read(n, again.data()) != n)
                fuzz::Fail("encrypted", "a read after a seek came back short");
        } catch (const hsException& e) {
            fuzz::Fail(
                "encrypted", std::string("a seek and read inside the file fails: ") + e.what());
        }
        if (n && std::memcmp(again.data(), whole.data() + at, n) != 0)
            fuzz::Fail("encrypted", "bytes read after a seek differ from those read in order");
    }
    S.close();
    return 0;
}
