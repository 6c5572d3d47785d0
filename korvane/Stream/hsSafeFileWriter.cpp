#include "Stream/hsSafeFileWriter.h"

#include "Debug/hsExceptions.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> gUseUnnamed { true };
std::atomic<unsigned> gCounter { 0 };

// Names of temporary files that exist on disk while a write is in progress,
// for the stop-signal handler. The handler may only touch memory that is
// there already and atomics that need no lock, so the names live in fixed
// slots; a write that finds none free simply goes without (its name is
// still removed on every failure the process survives).
constexpr int kPendingSlots = 32;
enum SlotState : int { kFree = 0, kFilling = 1, kPending = 2 };
struct PendingName {
    std::atomic<int> state { kFree };
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free atomics");
PendingName gPending[kPendingSlots];

int registerPending(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < kPendingSlots; ++i) {
        int expected = kFree;
        if (gPending[i].state.compare_exchange_strong(expected, kFilling)) {
            memcpy(gPending[i].path, path.c_str(), path.size() + 1);
            gPending[i].state.store(kPending, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void releasePending(int& slot)
{
    if (slot >= 0)
        gPending[slot].state.store(kFree, std::memory_order_release);
    slot = -1;
}

extern "C" void removePendingAndStop(int sig)
{
    const int saved = errno;
    for (PendingName& pending : gPending)
        if (pending.state.load(std::memory_order_acquire) == kPending)
            unlink(pending.path);
    errno = saved;
    // The handler was installed to reset itself, so the signal raised again
    // takes its default course: the process stops as it would have.
    raise(sig);
}

std::string folderOf(const std::string& path)
{
    const size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string openableFolder(const std::string& folder)
{
    return folder.empty() ? std::string(".") : folder;
}

std::string reason(int error)
{
    return strerror(error);
}

[[noreturn]] void fail(
    const char* file, unsigned long line, const plString& path, const std::string& what)
{
    throw hsFileException(
        file, line, plString::Format("Cannot write %s: %s", path.c_str(), what.c_str()).str());
}

// The file a path finally names: each symbolic link in turn is replaced by
// what it points to (relative targets from the link's own folder), so that
// a write goes to that file and the links stay. A dangling link gives the
// file it would name.
std::string followLinks(const plString& given, const std::string& path)
{
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::vector<char> link(PATH_MAX + 1);
        const ssize_t n = readlink(current.c_str(), link.data(), link.size());
        if (n < 0)
            fail(__FILE__, __LINE__, given, reason(errno));
        if (n == 0 || size_t(n) >= link.size())
            fail(__FILE__, __LINE__, given, "its symbolic link cannot be followed");
        const std::string next(link.data(), size_t(n));
        current = next[0] == '/' ? next : folderOf(current) + next;
    }
    fail(__FILE__, __LINE__, given, reason(ELOOP));
}

// The end of every temporary file's name, telling whose it is and unique
// within the process.
std::string temporarySuffix()
{
    return ".kv" + std::to_string(getpid()) + "-" + std::to_string(gCounter++) + ".tmp";
}

// A name for a temporary file beside `target`, hidden and telling whose it
// is; a name too long for that gets a short one.
std::string temporaryNameBeside(const std::string& target)
{
    const std::string folder = folderOf(target);
    const std::string suffix = temporarySuffix();
    std::string base = "." + target.substr(folder.size());
    if (base.size() + suffix.size() > NAME_MAX)
        base.clear();
    return folder + base + suffix;
}

// Errors by which a file system tells that it has no unnamed files (a kernel
// without O_TMPFILE opens the folder itself and refuses to write it).
bool unnamedUnsupported(int error)
{
    return error == EOPNOTSUPP || error == ENOTSUP || error == EISDIR || error == EINVAL;
}

std::string procPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// An unnamed file in `folder`, reachable under /proc; -1 with errno set when
// there is none.
int openUnnamed(const std::string& folder, mode_t mode)
{
    const int fd = open(openableFolder(folder).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    if (access(procPath(fd).c_str(), F_OK) != 0) {
        close(fd);
        errno = EOPNOTSUPP;
        return -1;
    }
    return fd;
}

// A new file under a fresh name from `nameFor`, made known to the
// stop-signal handler before it exists, so that no moment passes in which it
// is on disk and unknown; -1 with errno set when none can be made.
int createNamed(
    const std::function<std::string()>& nameFor, mode_t mode, std::string& name, int& slot)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = nameFor();
        slot = registerPending(name);
        const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0)
            return fd;
        const int error = errno;
        releasePending(slot);
        name.clear();
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

hsSafeFileWriter::hsSafeFileWriter(const plString& path, PlasmaVer version)
    : fPath(path)
    , fVersion(version)
{
    const std::string native = hsFileStream::NativePath(path);
    if (native.empty())
        fail(__FILE__, __LINE__, path, "no file name was given");
    fTarget = followLinks(path, native);
    struct stat info;
    if (stat(fTarget.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            fail(__FILE__, __LINE__, path, "it is a folder");
        // A file the user may not write stays as it is, though its folder
        // would let a new one take its place.
        if (faccessat(AT_FDCWD, fTarget.c_str(), W_OK, AT_EACCESS) != 0)
            fail(__FILE__, __LINE__, path, reason(errno));
        fTargetExists = true;
        fInPlace = !S_ISREG(info.st_mode);
        fTargetMode = info.st_mode & 07777;
        fTargetOwner = info.st_uid;
        fTargetGroup = info.st_gid;
    } else if (errno != ENOENT) {
        fail(__FILE__, __LINE__, path, reason(errno));
    }
    if (fInPlace)
        createStaging();
    else
        createTemporary();
}

hsSafeFileWriter::~hsSafeFileWriter()
{
    discard();
}

void hsSafeFileWriter::createTemporary()
{
    const std::string folder = folderOf(fTarget);
    auto refused = [&](int error) {
        fail(__FILE__, __LINE__, fPath,
            "the folder " + openableFolder(folder) + " takes no new file (" + reason(error) + ")");
    };
    if (gUseUnnamed) {
        if (takeUnnamed(folder, 0666))
            return;
        if (!unnamedUnsupported(errno))
            refused(errno);
    }
    fFd = createNamed([&] { return temporaryNameBeside(fTarget); }, 0666, fTempPath, fPendingSlot);
    if (fFd < 0)
        refused(errno);
}

void hsSafeFileWriter::createStaging()
{
    const char* tmp = getenv("TMPDIR");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    if (gUseUnnamed && takeUnnamed(folder, 0600))
        return;
    fFd = createNamed([&] { return folder + temporarySuffix(); }, 0600, fTempPath, fPendingSlot);
    if (fFd < 0)
        fail(__FILE__, __LINE__, fPath,
            "no file to gather its contents in " + folder + " (" + reason(errno) + ")");
}

bool hsSafeFileWriter::takeUnnamed(const std::string& folder, unsigned mode)
{
    fFd = openUnnamed(folder, mode_t(mode));
    if (fFd < 0)
        return false;
    fUnnamed = true;
    fTempPath = procPath(fFd);
    return true;
}

hsFileStream* hsSafeFileWriter::stream()
{
    if (!fStream) {
        auto S = std::make_unique<hsFileStream>(fVersion);
        if (!openStream(*S))
            fail(__FILE__, __LINE__, fPath, reason(errno));
        fStream = std::move(S);
    }
    return fStream.get();
}

bool hsSafeFileWriter::openStream(hsFileStream& S) const
{
    if (fDone || fFd < 0) {
        errno = EBADF;
        return false;
    }
    return S.openDescriptor(fFd, fmCreate, fPath);
}

void hsSafeFileWriter::commit()
{
    if (fDone)
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("%s was already written or given up", fPath.c_str()).str());
    try {
        if (fStream)
            fStream->close();
        if (fInPlace)
            copyToOutput();
        else
            putInPlace();
    } catch (...) {
        discard();
        throw;
    }
    fDone = true;
    closeFile();
    if (fInPlace && !fUnnamed)
        unlink(fTempPath.c_str());
    releasePending(fPendingSlot);
}

void hsSafeFileWriter::putInPlace()
{
    if (fTargetExists) {
        struct stat info;
        // Root may give the file back to its owner; others keep what they
        // are allowed to (a group they belong to), and chown's refusal is no
        // reason to lose the save. The mode comes after, as chown clears
        // set-id bits.
        if (fstat(fFd, &info) == 0 && (info.st_uid != fTargetOwner || info.st_gid != fTargetGroup))
            if (fchown(fFd, fTargetOwner, fTargetGroup) != 0)
                (void)!fchown(fFd, uid_t(-1), fTargetGroup);
        // Some file systems have no permission bits to set; the save goes on.
        (void)fchmod(fFd, fTargetMode);
    }
    if (fSync && fsync(fFd) != 0)
        fail(__FILE__, __LINE__, fPath, reason(errno));

    std::string name = fTempPath;
    if (fUnnamed) {
        // An unnamed file cannot be renamed over the target; it gets a name
        // beside it for the moment between linking and renaming.
        for (int attempt = 0;; ++attempt) {
            name = temporaryNameBeside(fTarget);
            fPendingSlot = registerPending(name);
            if (linkat(AT_FDCWD, fTempPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                break;
            const int error = errno;
            releasePending(fPendingSlot);
            if (error != EEXIST || attempt == 100)
                throw hsFileException(__FILE__, __LINE__,
                    plString::Format("Cannot replace %s: %s", fPath.c_str(), strerror(error))
                        .str());
        }
    }
    if (rename(name.c_str(), fTarget.c_str()) != 0) {
        const int error = errno;
        if (fUnnamed) {
            unlink(name.c_str());
            releasePending(fPendingSlot);
        }
        throw hsFileException(__FILE__, __LINE__,
            plString::Format("Cannot replace %s: %s", fPath.c_str(), strerror(error)).str());
    }
    releasePending(fPendingSlot);
    fTempPath.clear(); // now the target's name: never to be removed
    if (fSync) {
        const int folder
            = open(openableFolder(folderOf(fTarget)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            fsync(folder);
            close(folder);
        }
    }
}

void hsSafeFileWriter::copyToOutput()
{
    // No O_CREAT or O_TRUNC: the output is there and is not a regular file.
    // A named pipe's open waits for its reader, as any writer's would.
    const int out = open(fTarget.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (out < 0)
        fail(__FILE__, __LINE__, fPath, reason(errno));
    std::vector<char> buffer(size_t(1) << 20);
    off_t offset = 0;
    int error = 0;
    for (;;) {
        const ssize_t n = pread(fFd, buffer.data(), buffer.size(), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0)
            break;
        if (!writeAll(out, buffer.data(), size_t(n))) {
            error = errno ? errno : EIO;
            break;
        }
        offset += n;
    }
    if (close(out) != 0 && !error && errno != EINTR)
        error = errno;
    if (error)
        fail(__FILE__, __LINE__, fPath, reason(error));
}

void hsSafeFileWriter::discard()
{
    if (fStream) {
        try {
            fStream->close();
        } catch (const hsException&) {
            // The contents are thrown away anyway.
        }
        fStream.reset();
    }
    if (!fDone && !fUnnamed && !fTempPath.empty())
        unlink(fTempPath.c_str());
    fDone = true;
    releasePending(fPendingSlot);
    closeFile();
}

void hsSafeFileWriter::closeFile()
{
    if (fFd >= 0)
        close(fFd);
    fFd = -1;
}

void hsSafeFileWriter::RemoveOnStopSignals()
{
    const int signals[] = { SIGINT, SIGTERM, SIGHUP };
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = removePendingAndStop;
    sigemptyset(&action.sa_mask);
    for (int sig : signals)
        sigaddset(&action.sa_mask, sig);
    action.sa_flags = SA_RESETHAND;
    for (int sig : signals) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        sigaction(sig, &action, nullptr);
    }
}

void hsSafeFileWriter::SetUnnamedFiles(bool use)
{
    gUseUnnamed = use;
}
