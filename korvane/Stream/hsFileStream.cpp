/*
 * Wraps a C FILE as a stream with 32-bit positions and keeps its own record of position and size,
 * so bounds checks need no system call. Both ways of opening end in attach, which resets that
 * state. Ordinary writes go through the buffer, while writeParts goes around it to the descriptor
 * and then brings the two back in step. A failed write is remembered until close, which reports it
 * again after releasing the file.
 */
#include "Stream/hsFileStream.h"

#include "Debug/hsExceptions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

// Does the same steps as close but ignores their results, because close can throw and a destructor
// must not. Callers that need to know whether the last writes succeeded have to call close
// themselves.
hsFileStream::~hsFileStream()
{
    if (!fFile)
        return;
    fflush(fFile);
    releaseReserved();
    fclose(fFile);
}

std::string hsFileStream::NativePath(const plString& path)
{
    std::string native = path.str();
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return native;
}

bool hsFileStream::open(const plString& path, int mode)
{
    // This can throw hsFileException when the last writes to the previously open file fail.
    close();
    const char* how = nullptr;
    switch (mode) {
    case fmRead: how = "rb"; break;
    case fmWrite:
    case fmCreate: how = "wb"; break;
    case fmReadWrite: how = "r+b"; break;
    default: return false;
    }
    std::string native = NativePath(path);
    // Only regular files are streams: anything else that exists is refused
    // before it is opened, since opening a named pipe would wait for its
    // other end.
    struct stat existing;
    if (stat(native.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return false;
    return attach(fopen(native.c_str(), how), mode, path);
}

bool hsFileStream::openDescriptor(int fd, int mode, const plString& name)
{
    close();
    if (mode < fmRead || mode > fmCreate)
        return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // The file is emptied here because fdopen, unlike fopen with "wb", does not truncate.
    if ((mode == fmWrite || mode == fmCreate) && ftruncate(fd, 0) != 0)
        return false;
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return false;
    // A duplicate shares its file offset with the original, so this rewinds fd as well, and later
    // reads and writes move both.
    if (lseek(copy, 0, SEEK_SET) != 0) {
        ::close(copy);
        return false;
    }
    FILE* file = fdopen(copy, mode == fmRead ? "rb" : "r+b");
    if (!file) {
        ::close(copy);
        return false;
    }
    return attach(file, mode, name);
}

// Takes over file: it is closed here when refused, so callers have nothing to clean up. Files
// above 0xFFFFFFFF bytes are refused because fPos and fSize could not hold their offsets.
bool hsFileStream::attach(FILE* file, int mode, const plString& path)
{
    if (!file)
        return false;
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > 0xFFFFFFFFLL) {
        fclose(file);
        return false;
    }
    // setvbuf has to come before any other operation on the file. The buffer is 64 KiB.
    setvbuf(file, nullptr, _IOFBF, 1 << 16);
    fFile = file;
    fMode = static_cast<FileMode>(mode);
    fPath = path;
    fPos = 0;
    fSize = static_cast<uint32_t>(info.st_size);
    fReserved = 0;
    fWriteFailed = false;
    return true;
}

void hsFileStream::writeFailed(int error)
{
    // The flag makes close fail as well, even if the caller caught this exception and the final
    // flush succeeds.
    fWriteFailed = true;
    throw hsFileException(__FILE__, __LINE__,
        error ? plString::Format("Error writing %s: %s", fPath.c_str(), strerror(error)).str()
              : plString::Format("Error writing %s", fPath.c_str()).str());
}

void hsFileStream::close()
{
    if (!fFile)
        return;
    // Cleared so that a failure known only from fWriteFailed does not report a stale, unrelated
    // error.
    errno = 0;
    bool failed = fflush(fFile) != 0 || fWriteFailed;
    // The call stands left of the || so that it runs even after a failed flush; the same holds for
    // fclose below.
    failed = !releaseReserved() || failed;
    failed = (fclose(fFile) != 0) || failed;
    const int error = errno;
    // Cleared before the throw, so the stream counts as closed even when close fails, and a second
    // close does nothing.
    fFile = nullptr;
    if (failed && fMode != fmRead)
        writeFailed(error);
}

void hsFileStream::requireOpen() const
{
    if (!fFile)
        throw hsFileException(__FILE__, __LINE__, "Stream is not open");
}

size_t hsFileStream::read(size_t size, void* buffer)
{
    requireOpen();
    if (size > remaining())
        throw hsEOFException(__FILE__, __LINE__,
                             plString::Format("Read past end of file %s (offset %u, %zu bytes wanted)",
                                              fPath.c_str(), fPos, size)
                                 .str());
    if (size && fread(buffer, 1, size, fFile) != size)
        throw hsFileException(__FILE__, __LINE__,
                              plString::Format("Error reading %s", fPath.c_str()).str());
    fPos += static_cast<uint32_t>(size);
    return size;
}

size_t hsFileStream::write(size_t size, const void* buffer)
{
    requireOpen();
    if (fMode == fmRead)
        throw hsFileException(__FILE__, __LINE__,
                              plString::Format("%s is open for reading only", fPath.c_str()).str());
    // The sum is taken in 64 bits because it could wrap in 32: at position 0xFFFFFFF0, 15 more
    // bytes fit and 16 throw.
    if (uint64_t(fPos) + size > 0xFFFFFFFFull)
        throw hsFileException(__FILE__, __LINE__, "File too large");
    if (size && fwrite(buffer, 1, size, fFile) != size)
        writeFailed(errno);
    fPos += static_cast<uint32_t>(size);
    if (fPos > fSize)
        fSize = fPos;
    return size;
}

uint32_t hsFileStream::size() const
{
    requireOpen();
    return fSize;
}

uint32_t hsFileStream::pos() const
{
    requireOpen();
    return fPos;
}

void hsFileStream::seek(uint32_t position)
{
    requireOpen();
    // Standing exactly at the end is allowed. In the writing modes the position may go beyond it;
    // fSize then grows only with the next write.
    if (fMode == fmRead && position > fSize)
        throw hsEOFException(__FILE__, __LINE__,
                             plString::Format("Seek past end of file %s", fPath.c_str()).str());
    // In a file open for both reading and writing, C requires a reposition between a read and a
    // following write; this call provides it.
    if (fseek(fFile, static_cast<long>(position), SEEK_SET) != 0)
        throw hsFileException(__FILE__, __LINE__,
                              plString::Format("Cannot seek in %s", fPath.c_str()).str());
    fPos = position;
}

bool hsFileStream::eof() const
{
    requireOpen();
    return fPos >= fSize;
}

void hsFileStream::flush()
{
    requireOpen();
    if (fflush(fFile) != 0)
        writeFailed(errno);
}

bool hsFileStream::FileExists(const plString& path)
{
    struct stat info;
    return stat(NativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

uint64_t hsFileStream::getModTime() const
{
    requireOpen();
    struct stat info;
    if (fstat(fileno(fFile), &info) != 0)
        return 0;
    return static_cast<uint64_t>(info.st_mtime);
}

uint64_t hsFileStream::GetModTime(const plString& path)
{
    struct stat info;
    if (stat(NativePath(path).c_str(), &info) != 0)
        return 0;
    return static_cast<uint64_t>(info.st_mtime);
}

void hsFileStream::writeParts(const void* const* buffers, const size_t* sizes, size_t count)
{
    requireOpen();
    if (fMode == fmRead)
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("%s is open for reading only", fPath.c_str()).str());
    uint64_t total = 0;
    for (size_t i = 0; i < count; ++i)
        total += sizes[i];
    if (uint64_t(fPos) + total > 0xFFFFFFFFull)
        throw hsFileException(__FILE__, __LINE__, "File too large");
    // Earlier buffered bytes must reach the file before the pieces, which bypass the buffer.
    flush();
    // The stream's own position is where the pieces go.
    if (fseek(fFile, static_cast<long>(fPos), SEEK_SET) != 0)
        throw hsFileException(
            __FILE__, __LINE__, plString::Format("Cannot seek in %s", fPath.c_str()).str());
    const int fd = fileno(fFile);
    std::vector<struct iovec> parts;
    size_t next = 0;
    while (next < count) {
        parts.clear();
        // One writev call takes at most IOV_MAX pieces, so longer lists go in batches. Empty
        // pieces are skipped, so a batch can end up empty and the loop below does nothing.
        for (; next < count && parts.size() < IOV_MAX; ++next)
            if (sizes[next])
                parts.push_back({ const_cast<void*>(buffers[next]), sizes[next] });
        size_t first = 0;
        while (first < parts.size()) {
            ssize_t done = ::writev(fd, parts.data() + first, int(parts.size() - first));
            if (done < 0 && errno == EINTR)
                continue;
            // The batch still holds bytes here, so a result of 0 means no progress and counts as a
            // failure instead of looping forever.
            if (done <= 0)
                writeFailed(done < 0 ? errno : 0);
            fPos += static_cast<uint32_t>(done);
            size_t left = size_t(done);
            // writev may stop partway. With pieces of 10, 20 and 30 bytes and 25 written, the
            // first is passed over, leaving 15; the second then moves on by 15 and keeps 5 for the
            // next call.
            while (first < parts.size() && left >= parts[first].iov_len)
                left -= parts[first++].iov_len;
            if (left) {
                parts[first].iov_base = static_cast<uint8_t*>(parts[first].iov_base) + left;
                parts[first].iov_len -= left;
            }
        }
    }
    if (fPos > fSize)
        fSize = fPos;
    // Keep the buffered side in step with what was written underneath it.
    if (fseek(fFile, static_cast<long>(fPos), SEEK_SET) != 0)
        throw hsFileException(
            __FILE__, __LINE__, plString::Format("Cannot seek in %s", fPath.c_str()).str());
}

// With 1000 bytes reserved and 600 used, the file is cut at 600; once fSize reaches the
// reservation there is nothing to give back.
bool hsFileStream::releaseReserved()
{
    // Cutting the file at its own length gives back reserved room past it.
    if (fReserved <= fSize)
        return true;
    fReserved = 0;
    return ::ftruncate(fileno(fFile), off_t(fSize)) == 0;
}

void hsFileStream::reserveSpace(uint64_t size)
{
    requireOpen();
    if (fMode == fmRead || size <= fReserved || size <= fSize)
        return;
    // fReserved is set only on success, so a refused request leaves nothing to release. The file
    // length is unchanged, so fSize stays correct.
    if (::fallocate(fileno(fFile), FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0)
        fReserved = size;
}
