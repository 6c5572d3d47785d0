#ifndef KORVANE_PLENCRYPTEDSTREAM_H
#define KORVANE_PLENCRYPTEDSTREAM_H

#include "Stream/hsFileStream.h"

#include <memory>
#include <vector>

class plCbcCipher;
class hsSafeFileWriter;

/// A stream over an encrypted game file, in plain-data terms: `size`, `pos`
/// and `seek` count plain bytes. The file forms are described in
/// docs/formats.md ("Encrypted files").
///
/// Reading (mode 0) always finds the kind from the file's header, whatever
/// kind is passed; a file without an encryption header is read as plain
/// bytes and reports `EncNone`. The key is needed only from the first read
/// on, so a key-based file opens without one. Reads decrypt just the blocks
/// they cover, straight into the caller's buffer for large reads.
///
/// Writing (modes 1 and 3) creates or truncates the file at `open` and
/// encrypts whole blocks as they arrive; `close` writes the last block and
/// the header, and throws hsFileException when the disk refuses the data.
/// Writers may seek back: the blocks from there on are brought back from
/// the file and encrypted again.
///
/// Keys: `EncXtea` uses the key given with `setKey`, else the built-in
/// default; `EncDroid` needs a key; `EncAes` always uses the format's own
/// key and ignores any key given, so its output depends on the data alone.
/// Every file carries a check value of its key and header: a wrong key or a
/// damaged header raises hsFileException instead of giving garbage.
class plEncryptedStream : public hsStream {
public:
    enum EncryptionType { EncNone = 0, EncXtea = 1, EncAes = 2, EncDroid = 3, EncDetect = 4 };

    explicit plEncryptedStream(PlasmaVer version = PlasmaVer::pvUnknown);
    ~plEncryptedStream() override;

    /// Opens `path` with a FileMode: 0 reads (detecting the kind), 1 and 3
    /// write a new file of kind `type`. Returns false when the file cannot be
    /// opened; throws hsFileException for a damaged or truncated encrypted
    /// file, and hsBadParamException for a mode or kind that makes no sense
    /// (reading and writing at once, writing `EncDetect`, writing `EncDroid`
    /// without a key).
    bool open(const plString& path, int mode, EncryptionType type);
    /// The same, for callers that keep the kind as a number.
    bool open(const plString& path, int mode, int type);
    /// Writes a new file of kind `type` into `file`'s new contents; the
    /// caller closes this stream, then commits `file`. Returns false when the
    /// contents cannot be opened; throws as the path form does for a kind
    /// that makes no sense.
    bool open(hsSafeFileWriter& file, EncryptionType type);
    bool isOpen() const { return fState != State::Closed; }
    void close() override;

    /// Sets the 128-bit key for `EncXtea` and `EncDroid` (word i is hex digits
    /// 8i..8i+7 of the written form). Set it before opening for writing; for
    /// reading, before the first read.
    void setKey(const uint32_t key[4]);
    /// The kind found by a read-open, or the kind being written.
    EncryptionType getEncType() const { return fType; }

    size_t read(size_t size, void* buffer) override;
    size_t write(size_t size, const void* buffer) override;
    uint32_t size() const override;
    uint32_t pos() const override;
    void seek(uint32_t position) override;
    bool eof() const override;

    /// True when the file starts with the encrypted-file signature (a damaged
    /// encrypted file included: opening it then reports what is wrong).
    /// Throws hsFileException when the file cannot be opened.
    static bool IsFileEncrypted(const plString& path);

private:
    enum class State { Closed, ReadPlain, ReadEncrypted, WritePlain, WriteEncrypted };

    void requireOpen() const;
    void resetFor(const plString& path);
    void checkWritable(EncryptionType type) const;
    void startWriting(EncryptionType type);
    void readHeader();
    bool keyCheckMatches() const;
    void prepareDecryption();
    void effectiveKey(uint8_t key[16]) const;
    void decryptBlocks(uint32_t offset, uint32_t length, uint8_t* out);
    void loadChunk(uint32_t position);
    void flushTail();
    void reopenTail(uint32_t position);
    void finishWrite();
    void releaseBuffers();

    State fState = State::Closed;
    EncryptionType fType = EncNone;
    hsFileStream fFile;
    plString fPath;
    uint32_t fKey[4] = {};
    bool fKeySet = false;

    uint8_t fHeader[24] = {};
    uint32_t fPlainSize = 0;
    uint32_t fPos = 0;
    bool fKeyVerified = false;
    std::unique_ptr<plCbcCipher> fCipher;
    uint8_t fIv[16] = {};
    std::vector<uint8_t> fChunk;
    uint32_t fChunkStart = 0;
    uint32_t fChunkLength = 0; // plain bytes of the chunk that are data

    // Writing: plain bytes [0, fFlushed) are encrypted in the file already;
    // fTail holds the rest, at most about a megabyte unless a writer seeks back.
    uint8_t fWriteKey[16] = {};
    uint32_t fFlushed = 0;
    std::vector<uint8_t> fTail;
};

#endif
