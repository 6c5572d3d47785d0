/*
 * Presents an encrypted file as a seekable stream of plain bytes, or passes calls straight to the
 * file when it is plain. A read-open parses the header and moves to ReadEncrypted; reads then
 * verify the key and decrypt through a cached chunk or directly into the caller's buffer. Writes
 * gather in fTail, and whole blocks are encrypted to the file in order, with fFlushed marking the
 * boundary. Closing a writer pads the last block and fills in the header, so the file is complete
 * only after close. One cipher object, fCipher, serves either direction, depending on the state.
 */
#include "Stream/plEncryptedStream.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsSafeFileWriter.h"
#include "Stream/plCbcCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
// Header of every encrypted file (docs/formats.md, "Encrypted files"):
//   0  4  signature "KVEF"
//   4  1  format version (1)
//   5  1  kind: 1 XTEA, 2 AES, 3 key-based
//   6  2  reserved, 0
//   8  8  plain size, little-endian
//  16  8  check value of key and header
// The cipher blocks follow at offset 24.
constexpr uint8_t kSignature[4] = { 'K', 'V', 'E', 'F' };
constexpr uint8_t kFormatVersion = 1;
constexpr uint32_t kHeaderSize = 24;

// Plain bytes decrypted at once for small reads (a multiple of every block size).
constexpr uint32_t kChunkSize = 1 << 16;
// Large reads and the final encryption go through the file in pieces of this
// size, small enough to stay in the processor's cache between cipher and disk.
constexpr size_t kPieceSize = 1 << 20;

// The engine's published default key for the XTEA kind: used when no key is
// given. It protects nothing by itself; a caller wanting secrecy sets its own
// key with setKey (or uses the key-based kind).
constexpr uint32_t kDefaultXteaKey[4] = { 0x4B6F7276, 0x616E6520, 0x58544541, 0x206B6579 };
// The fixed key of the AES kind. That kind ignores any key a caller gives, so
// the same data always encrypts to the same file; it is obfuscation, not secrecy.
constexpr uint8_t kAesKey[16]
    = { 'K', 'o', 'r', 'v', 'a', 'n', 'e', ' ', 'g', 'a', 'm', 'e', ' ', 'A', 'E', 'S' };

const char* kindName(plEncryptedStream::EncryptionType type)
{
    switch (type) {
    case plEncryptedStream::EncXtea:
        return "XTEA";
    case plEncryptedStream::EncAes:
        return "AES";
    case plEncryptedStream::EncDroid:
        return "key-based";
    default:
        return "plain";
    }
}

plCbcCipher::Algorithm algorithmOf(plEncryptedStream::EncryptionType type)
{
    return type == plEncryptedStream::EncXtea ? plCbcCipher::kXtea : plCbcCipher::kAes128;
}

size_t blockSizeOf(plEncryptedStream::EncryptionType type)
{
    return type == plEncryptedStream::EncXtea ? 8 : 16;
}

// Rounds up to whole blocks, and an exact multiple gains nothing: with 16-byte blocks, 20 becomes
// 32 while 32 stays 32 and 0 stays 0. The sum is 64-bit, so no 32-bit size can overflow it.
uint64_t paddedSize(uint64_t plainSize, size_t block)
{
    return (plainSize + block - 1) / block * block;
}

// Big-endian, so 0x01020304 becomes 01 02 03 04. The XTEA branch of plCbcCipher joins the bytes in
// the same order and gets the original words back; the two must stay in step.
void wordsToBytes(const uint32_t words[4], uint8_t bytes[16])
{
    for (int i = 0; i < 4; ++i) {
        bytes[4 * i] = uint8_t(words[i] >> 24);
        bytes[4 * i + 1] = uint8_t(words[i] >> 16);
        bytes[4 * i + 2] = uint8_t(words[i] >> 8);
        bytes[4 * i + 3] = uint8_t(words[i]);
    }
}

// HMAC-SHA-256 under the file key of a label and some bytes; the first
// `outSize` bytes of the digest go to `out`.
void keyedDigest(const uint8_t key[16], const char* label, const uint8_t* data, size_t size,
    uint8_t* out, size_t outSize)
{
    uint8_t message[64];
    size_t labelSize = strlen(label);
    // Both callers fit well inside the buffer: the key check needs 17 + 16 bytes and the chain
    // start 19 + 1. A longer label or input has to keep within 64.
    if (labelSize + size > sizeof(message))
        throw hsBadParamException(__FILE__, __LINE__, "Check message too long");
    memcpy(message, label, labelSize);
    memcpy(message + labelSize, data, size);
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    if (!HMAC(EVP_sha256(), key, 16, message, labelSize + size, digest, &digestSize)
        || digestSize < outSize)
        throw hsException(__FILE__, __LINE__, "HMAC-SHA-256 is not available");
    memcpy(out, digest, outSize);
    OPENSSL_cleanse(digest, sizeof(digest));
}

void checkValue(const uint8_t key[16], const uint8_t header[kHeaderSize], uint8_t out[8])
{
    // Covers only header bytes 0 to 15, because the result itself is stored at 16 to 23.
    // Signature, version, kind, reserved bytes and plain size are therefore all bound to the key.
    keyedDigest(key, "Korvane key check", header, 16, out, 8);
}

// The chain starts from a value derived from key and kind, so that the output
// is deterministic and yet not the same for every key.
void initialChain(const uint8_t key[16], plEncryptedStream::EncryptionType type, uint8_t* out)
{
    // The kind is part of the message, so XTEA and key-based files under the same key get
    // different starting values. XTEA takes 8 digest bytes and the AES kinds 16.
    uint8_t kind = uint8_t(type);
    keyedDigest(key, "Korvane chain start", &kind, 1, out, blockSizeOf(type));
}

uint64_t loadLE64(const uint8_t* p)
{
    uint64_t v = 0;
    // Starts at the most significant byte, p[7]. Bytes 2C 01 followed by six zeros end as (0x01 <<
    // 8) | 0x2C = 300.
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

std::string openFailure(const plString& path, int savedErrno)
{
    return plString::Format("Cannot open %s: %s", path.c_str(),
        savedErrno ? strerror(savedErrno) : "not a regular file")
        .str();
}
} // namespace

plEncryptedStream::plEncryptedStream(PlasmaVer version)
    : hsStream(version)
{
}

plEncryptedStream::~plEncryptedStream()
{
    // A writer that is still open gets its last block and header here, but a failure is lost. The
    // key is wiped afterwards because close leaves fKey in place for the next open.
    if (isOpen()) {
        try {
            close();
        } catch (...) {
            // A destructor cannot report; callers that care call close().
        }
    }
    OPENSSL_cleanse(fKey, sizeof(fKey));
}

bool plEncryptedStream::IsFileEncrypted(const plString& path)
{
    hsFileStream file;
    // Cleared first so that an error left by an earlier call is not reported for this open. If it
    // is still zero after a failure, openFailure words the message as "not a regular file".
    errno = 0;
    if (!file.open(path, fmRead))
        throw hsFileException(__FILE__, __LINE__, openFailure(path, errno));
    if (file.size() < sizeof(kSignature))
        return false;
    uint8_t signature[sizeof(kSignature)];
    file.read(sizeof(signature), signature);
    return memcmp(signature, kSignature, sizeof(kSignature)) == 0;
}

// During writing this affects only the next open: startWriting has copied the key into fWriteKey,
// and the whole file must be encrypted under that one copy.
void plEncryptedStream::setKey(const uint32_t key[4])
{
    memcpy(fKey, key, sizeof(fKey));
    fKeySet = true;
    if (fState == State::ReadEncrypted) {
        // The new key is checked again at the next read.
        fKeyVerified = false;
        // The cipher and the cached chunk both belong to the former key. Without dropping them, a
        // read inside the chunk could return bytes decrypted with it. The position is kept.
        fCipher.reset();
        fChunkLength = 0;
    }
}

bool plEncryptedStream::open(const plString& path, int mode, int type)
{
    // Checked before the cast, so the other overload receives only enumerators, EncDetect
    // included; checkWritable refuses that one for writing.
    if (type < EncNone || type > EncDetect)
        throw hsBadParamException(
            __FILE__, __LINE__, plString::Format("Unknown encryption kind %d", type).str());
    return open(path, mode, static_cast<EncryptionType>(type));
}

bool plEncryptedStream::open(const plString& path, int mode, EncryptionType type)
{
    // Finishes whatever file was open before, so an error while completing an earlier write can
    // surface from this call.
    close();
    if (mode == fmReadWrite || (mode != fmRead && mode != fmWrite && mode != fmCreate))
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Encrypted streams cannot be opened with mode %d", mode).str());
    resetFor(path);

    if (mode == fmRead) {
        if (!fFile.open(path, fmRead))
            return false;
        // On a bad header the stream must end up closed, since readHeader may already have set a
        // read state by the time it throws.
        try {
            readHeader();
        } catch (...) {
            fFile.close();
            fState = State::Closed;
            throw;
        }
        return true;
    }

    // Must come before the file is opened: fmCreate truncates, so a refused kind or a missing key
    // leaves an existing file untouched.
    checkWritable(type);
    if (!fFile.open(path, fmCreate))
        return false;
    if (type != EncNone) {
        // Reopened for reading as well, so that a writer seeking back can
        // have the blocks it changes brought back from the file.
        fFile.close();
        if (!fFile.open(path, fmReadWrite))
            return false;
    }
    startWriting(type);
    return true;
}

bool plEncryptedStream::open(hsSafeFileWriter& file, EncryptionType type)
{
    close();
    resetFor(file.path());
    checkWritable(type);
    if (!file.openStream(fFile))
        return false;
    startWriting(type);
    return true;
}

void plEncryptedStream::resetFor(const plString& path)
{
    fPath = path;
    fPos = 0;
    fPlainSize = 0;
    fKeyVerified = false;
    fCipher.reset();
    fChunkLength = 0;
}

void plEncryptedStream::checkWritable(EncryptionType type) const
{
    if (type < EncNone || type >= EncDetect)
        throw hsBadParamException(
            __FILE__, __LINE__, "The encryption kind must be given for writing");
    if (type == EncDroid && !fKeySet)
        throw hsBadParamException(
            __FILE__, __LINE__, "Key-based encryption needs a key before the file is opened");
}

// Expects fFile to be open and empty. fType has to be set before effectiveKey is called, because
// the choice of key depends on it.
void plEncryptedStream::startWriting(EncryptionType type)
{
    fType = type;
    if (type == EncNone) {
        fState = State::WritePlain;
        return;
    }
    // This copy serves the cipher, reopenTail and the header's check value until releaseBuffers
    // wipes it.
    effectiveKey(fWriteKey);
    fCipher.reset(new plCbcCipher(algorithmOf(type), plCbcCipher::kEncrypt, fWriteKey));
    initialChain(fWriteKey, type, fIv);
    fCipher->restart(fIv);
    fFlushed = 0;
    fTail.clear();
    fState = State::WriteEncrypted;
    // The header is written on close, when the size is known.
    uint8_t placeholder[kHeaderSize] = {};
    // Reserves the first 24 bytes, so that the first flushed block lands at kHeaderSize.
    fFile.write(kHeaderSize, placeholder);
}

// Decides between plain and encrypted reading by the signature alone; after a match, any
// inconsistency throws instead of falling back to plain. The state starts as ReadPlain and changes
// to ReadEncrypted only once all size checks have passed.
void plEncryptedStream::readHeader()
{
    uint32_t fileSize = fFile.size();
    fState = State::ReadPlain;
    fType = EncNone;
    if (fileSize < sizeof(kSignature))
        return;
    // A file of 4 to 23 bytes fills only part of the header. That is enough to test the signature,
    // and the length is checked afterwards.
    memset(fHeader, 0, sizeof(fHeader));
    fFile.read(std::min(fileSize, kHeaderSize), fHeader);
    if (memcmp(fHeader, kSignature, sizeof(kSignature)) != 0) {
        // The header bytes just read are ordinary content in a plain file, so reading must start
        // again at offset 0.
        fFile.rewind();
        return;
    }

    const char* path = fPath.c_str();
    if (fileSize < kHeaderSize)
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("Encrypted file %s is truncated: its header needs %u "
                             "bytes, the file holds %u",
                path, kHeaderSize, fileSize)
                .str());
    if (fHeader[4] != kFormatVersion)
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("Encrypted file %s has format version %u, which this "
                             "library does not know",
                path, fHeader[4])
                .str());
    if (fHeader[5] < EncXtea || fHeader[5] > EncDroid)
        throw hsFileException(__FILE__, __LINE__,
            plString::Format(
                "Encrypted file %s names an unknown encryption kind %u", path, fHeader[5])
                .str());
    if (fHeader[6] != 0 || fHeader[7] != 0)
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("Encrypted file %s has a damaged header", path).str());
    EncryptionType type = static_cast<EncryptionType>(fHeader[5]);
    uint64_t plainSize = loadLE64(fHeader + 8);
    // The file must hold exactly the padded size. For AES with 20 plain bytes that is 32 bytes of
    // blocks, 56 with the header; fewer is reported as truncated, more as damaged.
    uint64_t dataSize = paddedSize(plainSize, blockSizeOf(type));
    uint64_t available = fileSize - kHeaderSize;
    // The 32-bit limit is tested first because paddedSize can wrap for sizes near 2^64. It also
    // makes the later cast of plainSize lossless.
    if (plainSize > 0xFFFFFFFFull || dataSize > available)
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("Encrypted file %s is truncated: its header gives %llu "
                             "plain bytes (%llu encrypted), the file holds %llu",
                path, static_cast<unsigned long long>(plainSize),
                static_cast<unsigned long long>(dataSize),
                static_cast<unsigned long long>(available))
                .str());
    if (dataSize < available)
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("Encrypted file %s is damaged: %llu bytes follow the "
                             "end of its encrypted data",
                path, static_cast<unsigned long long>(available - dataSize))
                .str());

    fType = type;
    fPlainSize = static_cast<uint32_t>(plainSize);
    fState = State::ReadEncrypted;
    // Check the key now when it is already known, so that a wrong key shows
    // up at open. The built-in XTEA key may yet be replaced before the first
    // read, so a mismatch with it waits until then.
    if (type == EncAes || fKeySet)
        prepareDecryption();
    else if (type == EncXtea && keyCheckMatches())
        prepareDecryption();
}

// A key given through setKey is ignored for EncAes. For EncDroid the default would be picked when
// no key is set, so checkWritable and prepareDecryption refuse that case before the key is used.
void plEncryptedStream::effectiveKey(uint8_t key[16]) const
{
    if (fType == EncAes)
        memcpy(key, kAesKey, 16);
    else
        wordsToBytes(fKeySet ? fKey : kDefaultXteaKey, key);
}

// Recomputes the check value from the stored header and compares it in constant time with bytes 16
// to 23. It returns false instead of throwing, so readHeader can try the default XTEA key quietly.
bool plEncryptedStream::keyCheckMatches() const
{
    uint8_t key[16], check[8];
    effectiveKey(key);
    checkValue(key, fHeader, check);
    OPENSSL_cleanse(key, sizeof(key));
    return CRYPTO_memcmp(check, fHeader + 16, sizeof(check)) == 0;
}

// Runs at the start of every encrypted read and returns at once when the key is already verified.
// fKeyVerified is set last, so a failure on the way makes the next read try again.
void plEncryptedStream::prepareDecryption()
{
    if (fKeyVerified)
        return;
    const char* path = fPath.c_str();
    if (fType == EncDroid && !fKeySet)
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("No key is set for the key-based encrypted file %s", path).str());
    if (!keyCheckMatches()) {
        if (fType == EncAes)
            throw hsFileException(__FILE__, __LINE__,
                plString::Format("Encrypted file %s has a damaged header (its check "
                                 "value does not match)",
                    path)
                    .str());
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("Wrong key for the %s encrypted file %s (or its header "
                             "is damaged)",
                kindName(fType), path)
                .str());
    }
    uint8_t key[16];
    effectiveKey(key);
    fCipher.reset(new plCbcCipher(algorithmOf(fType), plCbcCipher::kDecrypt, key));
    initialChain(key, fType, fIv);
    OPENSSL_cleanse(key, sizeof(key));
    fChunkLength = 0;
    fKeyVerified = true;
}

void plEncryptedStream::requireOpen() const
{
    if (fState == State::Closed)
        throw hsFileException(__FILE__, __LINE__, "Stream is not open");
}

// Decrypts whole blocks from a plain offset that is a multiple of the block size; length must be a
// multiple too. It sets the chain anew each time, so calls may come in any order, and it leaves
// fPos alone.
void plEncryptedStream::decryptBlocks(uint32_t offset, uint32_t length, uint8_t* out)
{
    size_t block = fCipher->blockSize();
    uint8_t chain[16];
    if (offset == 0) {
        memcpy(chain, fIv, block);
        fFile.seek(kHeaderSize);
    } else {
        // Plain offset n is stored at 24 + n, and the cipher block before it is the chaining
        // value. For offset 65536 with AES, the 16 bytes at 65544 are read, which leaves the file
        // exactly at 65560, where the data begins.
        fFile.seek(kHeaderSize + offset - uint32_t(block));
        fFile.read(block, chain);
    }
    fCipher->restart(chain);
    for (size_t done = 0; done < length;) {
        size_t n = std::min<size_t>(kPieceSize, length - done);
        // Reads cipher bytes into the output and decrypts them in place, so no second buffer is
        // needed.
        fFile.read(n, out + done);
        fCipher->process(out + done, out + done, n);
        done += n;
    }
}

// Fills the cache with the 64 KiB chunk holding position, which must be below fPlainSize. Position
// 70000 gives start 65536; the last chunk is shorter and ends with the padded block.
void plEncryptedStream::loadChunk(uint32_t position)
{
    size_t block = fCipher->blockSize();
    uint32_t start = position / kChunkSize * kChunkSize;
    uint64_t dataSize = paddedSize(fPlainSize, block);
    uint32_t length = static_cast<uint32_t>(std::min<uint64_t>(kChunkSize, dataSize - start));
    // The cache is marked empty until the new chunk is decrypted and its padding checked, so an
    // exception cannot leave half-loaded data to be served.
    fChunkLength = 0;
    fChunk.resize(kChunkSize);
    decryptBlocks(start, length, fChunk.data());
    if (start + uint64_t(length) == dataSize && fPlainSize % block != 0) {
        // Each padding byte holds the padding length. With 20 plain bytes and 16-byte blocks, the
        // last 12 of 32 bytes must all be 12.
        uint8_t pad = uint8_t(dataSize - fPlainSize);
        for (uint32_t i = length - pad; i < length; ++i)
            if (fChunk[i] != pad)
                throw hsFileException(__FILE__, __LINE__,
                    plString::Format("Encrypted data of %s is damaged (the padding "
                                     "of its last block is wrong)",
                        fPath.c_str())
                        .str());
    }
    fChunkStart = start;
    // Leaves the padding out: in that example length is 32 but only 20 bytes can be served.
    fChunkLength = std::min(length, fPlainSize - start);
}

size_t plEncryptedStream::read(size_t size, void* buffer)
{
    requireOpen();
    if (fState == State::ReadPlain)
        return fFile.read(size, buffer);
    if (fState != State::ReadEncrypted)
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("%s is open for writing only", fPath.c_str()).str());
    prepareDecryption();
    // The full request is checked up front, so a read past the end copies nothing. It also keeps
    // fPos below fPlainSize while bytes are left, as loadChunk requires.
    if (size > fPlainSize - fPos)
        throw hsEOFException(__FILE__, __LINE__,
            plString::Format(
                "Read past end of file %s (offset %u, %zu bytes wanted)", fPath.c_str(), fPos, size)
                .str());
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t left = size;
    size_t block = fCipher->blockSize();
    while (left > 0) {
        // Reading 200000 bytes from position 10 with AES and an empty cache takes 65526 bytes from
        // chunk 0. At 65536 the position is aligned, so 134464 bytes are decrypted directly, and
        // the last 10 come from the chunk at 196608.
        if (fChunkLength != 0 && fPos >= fChunkStart && fPos - fChunkStart < fChunkLength) {
            size_t n = std::min<size_t>(left, fChunkStart + fChunkLength - fPos);
            memcpy(out, fChunk.data() + (fPos - fChunkStart), n);
            out += n;
            left -= n;
            fPos += uint32_t(n);
        } else if (fPos % block == 0 && left >= kChunkSize) {
            // Whole blocks straight into the caller's buffer; only full
            // blocks of data, so the padded last block never lands there.
            size_t n = left - left % block;
            decryptBlocks(fPos, uint32_t(n), out);
            out += n;
            left -= n;
            fPos += uint32_t(n);
        } else {
            // Only loads; the next pass finds fPos inside the chunk and copies from it.
            loadChunk(fPos);
        }
    }
    return size;
}

size_t plEncryptedStream::write(size_t size, const void* buffer)
{
    requireOpen();
    if (fState == State::WritePlain)
        return fFile.write(size, buffer);
    if (fState != State::WriteEncrypted)
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("%s is open for reading only", fPath.c_str()).str());
    // Keeps the end position within 32 bits, which the casts to uint32_t below rely on.
    if (size > 0xFFFFFFFFull - fPos)
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("Encrypted file %s would be too large", fPath.c_str()).str());
    // The position lies in blocks already encrypted. They are brought back into fTail, after which
    // fPos is at or above fFlushed and the offset below cannot underflow.
    if (fPos < fFlushed)
        reopenTail(fPos);
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    size_t left = size;
    size_t offset = fPos - fFlushed;
    size_t block = fCipher->blockSize();
    if (offset == fTail.size() && left >= kPieceSize) {
        // A large append goes straight from the caller's buffer to the file:
        // complete the tail's last block, then whole blocks, then keep the rest.
        size_t fill = std::min(left, (block - fTail.size() % block) % block);
        fTail.insert(fTail.end(), in, in + fill);
        in += fill;
        left -= fill;
        // The tail is now whole blocks or empty, so this empties it and the chain is ready for the
        // caller's next block. With a 5-byte tail and 1048600 new AES bytes, 11 complete the
        // block, 1048576 go straight through and 13 remain.
        flushTail();
        size_t whole = left - left % block;
        fChunk.resize(kPieceSize);
        fFile.seek(kHeaderSize + fFlushed);
        for (size_t done = 0; done < whole;) {
            size_t n = std::min(kPieceSize, whole - done);
            // The caller's data is const, so the encrypted bytes go into fChunk, which serves as
            // scratch space while writing.
            fCipher->process(in + done, fChunk.data(), n);
            fFile.write(n, fChunk.data());
            done += n;
        }
        fFlushed += uint32_t(whole);
        fTail.assign(in + whole, in + left);
    } else {
        // Grows only when the write passes the end. Overwriting 4 bytes at offset 2 of a 10-byte
        // tail keeps the bytes on both sides.
        if (offset + left > fTail.size())
            fTail.resize(offset + left);
        if (left)
            memcpy(fTail.data() + offset, in, left);
        // Bounds memory for a run of small writes: once a megabyte has gathered, its whole blocks
        // go to the file.
        if (fTail.size() >= kPieceSize)
            flushTail();
    }
    fPos += uint32_t(size);
    return size;
}

// Encrypts the whole blocks of fTail in place and appends them after the flushed ones, keeping the
// partial block. The chain in fCipher must stand at the block before fFlushed, which both this
// method and reopenTail preserve.
void plEncryptedStream::flushTail()
{
    size_t block = fCipher->blockSize();
    size_t whole = fTail.size() - fTail.size() % block;
    if (whole == 0)
        return;
    fCipher->process(fTail.data(), fTail.data(), whole);
    // The seek is needed because reopenTail may have moved the file position while reading.
    fFile.seek(kHeaderSize + fFlushed);
    fFile.write(whole, fTail.data());
    fFlushed += uint32_t(whole);
    fTail.erase(fTail.begin(), fTail.begin() + whole);
}

void plEncryptedStream::reopenTail(uint32_t position)
{
    // Decrypt the blocks from the one holding `position` to the end of what
    // was written, and continue the chain from the block before them: they
    // will all be encrypted again, with whatever the writer changes.
    size_t block = fCipher->blockSize();
    // With 16-byte blocks, position 100 gives start 96, and the chaining block is read from file
    // offset 24 + 96 - 16 = 104. If fFlushed is 160, 64 bytes come back, so seeking far back in a
    // big file costs memory in proportion.
    uint32_t start = uint32_t(position / block * block);
    uint8_t chain[16];
    if (start == 0) {
        memcpy(chain, fIv, block);
    } else {
        fFile.seek(kHeaderSize + start - uint32_t(block));
        fFile.read(block, chain);
    }
    std::vector<uint8_t> back(fFlushed - start);
    fFile.seek(kHeaderSize + start);
    fFile.read(back.size(), back.data());
    // A separate cipher is needed because fCipher only encrypts. It uses fWriteKey, since fKey may
    // have changed after the open.
    plCbcCipher decrypt(algorithmOf(fType), plCbcCipher::kDecrypt, fWriteKey);
    decrypt.restart(chain);
    decrypt.process(back.data(), back.data(), back.size());
    // The unflushed bytes follow directly after the restored ones, so together they are the plain
    // data from start to the end of the file.
    fTail.insert(fTail.begin(), back.begin(), back.end());
    fFlushed = start;
    fCipher->restart(chain);
}

uint32_t plEncryptedStream::size() const
{
    requireOpen();
    switch (fState) {
    case State::ReadPlain:
    case State::WritePlain:
        return fFile.size();
    case State::WriteEncrypted:
        // Counts bytes still in memory, so the size is right before anything reaches the disk.
        return fFlushed + static_cast<uint32_t>(fTail.size());
    default:
        return fPlainSize;
    }
}

uint32_t plEncryptedStream::pos() const
{
    requireOpen();
    if (fState == State::ReadPlain || fState == State::WritePlain)
        return fFile.pos();
    return fPos;
}

void plEncryptedStream::seek(uint32_t position)
{
    requireOpen();
    if (fState == State::ReadPlain || fState == State::WritePlain) {
        fFile.seek(position);
        return;
    }
    // The end itself is allowed, so a writer can return there and append. Moving the position does
    // no file work here; the next read or write does what is needed.
    if (position > size())
        throw hsEOFException(
            __FILE__, __LINE__, plString::Format("Seek past end of file %s", fPath.c_str()).str());
    fPos = position;
}

bool plEncryptedStream::eof() const
{
    return pos() >= size();
}

// Must run before releaseBuffers, as it needs the cipher, the tail and fWriteKey.
void plEncryptedStream::finishWrite()
{
    flushTail();
    size_t block = fCipher->blockSize();
    uint64_t plainSize = uint64_t(fFlushed) + fTail.size();
    // Fewer than one block is left after the flush. With 4 bytes left and AES, twelve bytes of
    // value 12 are added; with none left there is no padding, and the reader skips the padding
    // check for such sizes.
    if (size_t rest = fTail.size()) {
        uint8_t last[16];
        memcpy(last, fTail.data(), rest);
        memset(last + rest, int(block - rest), block - rest);
        fCipher->process(last, last, block);
        fFile.seek(kHeaderSize + fFlushed);
        fFile.write(block, last);
    }

    uint8_t header[kHeaderSize] = {};
    memcpy(header, kSignature, sizeof(kSignature));
    header[4] = kFormatVersion;
    header[5] = uint8_t(fType);
    for (int i = 0; i < 8; ++i)
        header[8 + i] = uint8_t(plainSize >> (8 * i));
    // Computed last, because it covers the fields just filled in.
    checkValue(fWriteKey, header, header + 16);
    fFile.seek(0);
    fFile.write(kHeaderSize, header);
    fFile.close();
}

void plEncryptedStream::close()
{
    State state = fState;
    // Marked closed before any work, so after a failure neither a second close nor the destructor
    // tries to finish the file again.
    fState = State::Closed;
    fKeyVerified = false;
    fChunkLength = 0;
    try {
        if (state == State::WriteEncrypted)
            finishWrite();
        else if (state != State::Closed)
            fFile.close();
    } catch (...) {
        // Wipes the write key and frees the buffers on the failure path too, before the file is
        // closed and the first exception passed on.
        releaseBuffers();
        try {
            fFile.close();
        } catch (...) {
            // The first failure is the one to report.
        }
        throw;
    }
    releaseBuffers();
}

void plEncryptedStream::releaseBuffers()
{
    fCipher.reset();
    OPENSSL_cleanse(fWriteKey, sizeof(fWriteKey));
    // Swapping with an empty vector gives the memory back, which clear would not do.
    std::vector<uint8_t>().swap(fChunk);
    std::vector<uint8_t>().swap(fTail);
}
