/*
 * Prepares a temporary file next to the target and later renames it over the target. begin()
 * creates the file, the caller fills and closes it, and commit() copies the permissions, syncs and
 * renames. A non-empty fTemp means that a temporary file is pending, and discard() removes it.
 */
#include "SafeFileReplace.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsFileStream.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Keeps the final slash, so folder plus name gives the path again: "/a/b.txt" yields "/a/", and
// "b.txt" yields an empty string.
std::string folderOf(const std::string& path)
{
    size_t cut = path.find_last_of('/');
    if (cut == std::string::npos)
        return std::string();
    return path.substr(0, cut + 1);
}

// The file a path finally names, following symbolic links, so that replacing
// it keeps the link. A dangling or unreadable link is replaced as it is.
std::string resolveLinks(const std::string& path)
{
    std::string current = path;
    // The limit ends the walk when links form a circle.
    for (int depth = 0; depth < 32; ++depth) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        // One byte more than the reported length: a result that fills the buffer means the link
        // grew meanwhile and may be cut off.
        std::string link(size_t(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        ssize_t n = readlink(current.c_str(), &link[0], link.size());
        if (n <= 0 || size_t(n) >= link.size())
            return current;
        link.resize(size_t(n));
        // A relative link counts from the link's own folder: "../b/f" in "/a/l" becomes
        // "/a/../b/f".
        current = link[0] == '/' ? link : folderOf(current) + link;
    }
    return current;
}
} // namespace

SafeFileReplace::SafeFileReplace(const plString& target)
    : fTarget(resolveLinks(hsFileStream::NativePath(target)))
{
}

SafeFileReplace::~SafeFileReplace()
{
    discard();
}

bool SafeFileReplace::begin()
{
    discard();
    static std::atomic<unsigned> counter { 0 };
    // The same folder as the target, since rename() cannot cross file systems.
    std::string folder = folderOf(fTarget);
    std::string name = fTarget.substr(folder.size());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + "." + name + ".tmp" + std::to_string(getpid()) + "-"
            + std::to_string(counter++);
        // 0666 and the process umask, as any newly created file gets.
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            fTemp = candidate;
            return true;
        }
        // Only a name already taken is worth another attempt; other errors would repeat.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void SafeFileReplace::commit()
{
    if (fTemp.empty())
        throw hsFileException(__FILE__, __LINE__, "No replacement file was written");
    struct stat old;
    if (stat(fTarget.c_str(), &old) == 0)
        chmod(fTemp.c_str(), old.st_mode & 07777);

    // Make sure the new contents are on disk before they replace the old ones.
    int fd = ::open(fTemp.c_str(), O_RDONLY | O_CLOEXEC);
    bool synced = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!synced || std::rename(fTemp.c_str(), fTarget.c_str()) != 0) {
        // Saved before discard(), whose unlink() may change errno.
        int error = errno;
        discard();
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("Cannot replace %s: %s", fTarget.c_str(), strerror(error)).str());
    }
    // The temporary name no longer exists, so the destructor must not try to remove it.
    fTemp.clear();
    std::string folder = folderOf(fTarget);
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        // Makes the rename itself durable. The result is not checked, as the target has already
        // been replaced.
        fsync(dirFd);
        ::close(dirFd);
    }
}

void SafeFileReplace::discard()
{
    if (!fTemp.empty()) {
        unlink(fTemp.c_str());
        fTemp.clear();
    }
}
