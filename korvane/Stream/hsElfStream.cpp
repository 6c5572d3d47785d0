/*
 * Checks the header of a log file and then hands out its records as text lines, on top of an
 * hsFileStream that holds the only read position. open leaves that position just after the header,
 * where the first record starts. Raw reads and seeks move the same position, so readLine works
 * only when it stands at the start of a record.
 */
#include "Stream/hsElfStream.h"

#include "Debug/hsExceptions.h"

#include <cstring>

namespace {
// Header: the signature "KELF", then the format version as a u32 (1).
constexpr char kSignature[4] = { 'K', 'E', 'L', 'F' };
constexpr uint32_t kFormatVersion = 1;
constexpr uint32_t kHeaderSize = 8;
} // namespace

bool hsElfStream::open(const plString& path, int mode)
{
    close();
    if (mode != fmRead || !fFile.open(path, fmRead))
        return false;
    fPath = path;
    uint32_t fileSize = fFile.size();
    // With no bytes there is no header to check; the first readLine then throws hsEOFException.
    if (fileSize == 0)
        return true;
    char header[kHeaderSize] = {};
    if (fileSize >= kHeaderSize)
        fFile.read(kHeaderSize, header);
    if (fileSize < kHeaderSize || memcmp(header, kSignature, sizeof(kSignature)) != 0) {
        fFile.close();
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("%s is not an .elf log file (no log signature)", path.c_str()).str());
    }
    // The version is little-endian: bytes 1, 0, 0, 0 give 1. Going through uint8_t first keeps a
    // byte of 0x80 or more from being sign-extended into the higher bits.
    uint32_t version = uint32_t(uint8_t(header[4])) | (uint32_t(uint8_t(header[5])) << 8)
        | (uint32_t(uint8_t(header[6])) << 16) | (uint32_t(uint8_t(header[7])) << 24);
    if (version != kFormatVersion) {
        fFile.close();
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("Log file %s has format version %u, which this "
                             "library does not know",
                path.c_str(), version)
                .str());
    }
    return true;
}

void hsElfStream::close()
{
    fFile.close();
}

plString hsElfStream::readLine()
{
    if (fFile.eof())
        throw hsEOFException(__FILE__, __LINE__,
            plString::Format("No more lines in log file %s", fPath.c_str()).str());
    uint32_t offset = fFile.pos();
    uint32_t left = fFile.remaining();
    uint16_t length = 0;
    if (left >= 2)
        length = fFile.readShort();
    // Testing left < 2 first keeps left - 2 from wrapping. With 5 bytes left, a length of 3 fits
    // and a length of 4 throws.
    if (left < 2 || length > left - 2)
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("Log file %s is truncated: the line at offset %u is "
                             "cut off",
                fPath.c_str(), offset)
                .str());
    std::string text(length, '\0');
    if (length)
        fFile.read(length, &text[0]);
    // At most one line end is removed, and a '\r' goes only when a '\n' followed it.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
    }
    return plString(std::move(text));
}

size_t hsElfStream::read(size_t size, void* buffer)
{
    return fFile.read(size, buffer);
}

size_t hsElfStream::write(size_t, const void*)
{
    throw hsFileException(
        __FILE__, __LINE__, plString::Format("Log file %s is read only", fPath.c_str()).str());
}
