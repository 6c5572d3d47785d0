#ifndef KORVANE_HSFILESTREAM_H
#define KORVANE_HSFILESTREAM_H

#include "Stream/hsStream.h"

#include <cstdio>

/// How a file is opened. fmWrite and fmCreate both create the file when it
/// is missing and truncate it otherwise; fmReadWrite opens an existing file
/// for reading and writing in place.
enum FileMode { fmRead = 0, fmWrite = 1, fmReadWrite = 2, fmCreate = 3 };

/// A buffered stream over a file. Paths are UTF-8; '\' separators are taken
/// as '/'. `open` returns false when the file cannot be opened and never
/// throws for that.
class hsFileStream : public hsStream {
public:
    explicit hsFileStream(PlasmaVer version = PlasmaVer::pvUnknown)
        : hsStream(version)
    {
    }
    ~hsFileStream() override;

    /// `mode` is a FileMode (0 read, 1 write, 2 read and write, 3 create).
    bool open(const plString& path, int mode);
    /// Opens a stream over `fd`, an open descriptor of a regular file, for
    /// reading (fmRead) or for writing and reading back (the other modes;
    /// fmWrite and fmCreate empty the file first). The stream works on a
    /// duplicate of `fd`, from offset 0, and leaves `fd` itself open; `name`
    /// is the file its messages name.
    bool openDescriptor(int fd, int mode, const plString& name);
    bool isOpen() const { return fFile != nullptr; }
    void close() override;

    size_t read(size_t size, void* buffer) override;
    size_t write(size_t size, const void* buffer) override;
    uint32_t size() const override;
    uint32_t pos() const override;
    void seek(uint32_t position) override;
    bool eof() const override;

    /// Flushes buffered writes; throws hsFileException when the disk refuses them.
    void flush();
    /// Writes `count` pieces of memory one after another, as `write` would,
    /// but hands them to the system together without copying them first
    /// (for writers of many pieces that lie in different places).
    void writeParts(const void* const* buffers, const size_t* sizes, size_t count);
    /// Asks the file system to set aside room for the file up to `size`
    /// bytes, without changing its length, so that large writes that follow
    /// need not claim it piece by piece. Best effort: where the file system
    /// cannot, nothing happens. Room left unused past the end is given back
    /// when the stream closes.
    void reserveSpace(uint64_t size);

    /// The path as the platform takes it: '\' becomes '/'.
    static std::string NativePath(const plString& path);
    static bool FileExists(const plString& path);
    /// Last modification time of the open file, seconds since 1970.
    uint64_t getModTime() const;
    static uint64_t GetModTime(const plString& path);

private:
    void requireOpen() const;
    bool attach(FILE* file, int mode, const plString& path);
    [[noreturn]] void writeFailed(int error);
    /// Gives back reserved room past the end; false when the system refuses.
    bool releaseReserved();

    FILE* fFile = nullptr;
    FileMode fMode = fmRead;
    plString fPath;
    uint32_t fPos = 0;
    uint32_t fSize = 0;
    uint64_t fReserved = 0;
    bool fWriteFailed = false;
};

#endif
