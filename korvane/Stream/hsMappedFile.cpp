#include "Stream/hsMappedFile.h"

#include "Stream/hsFileStream.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* gFaultMessage = nullptr;

void onFault(int)
{
    const char* message
        = gFaultMessage ? gFaultMessage : "A mapped file changed while it was read\n";
    ssize_t ignored = write(STDERR_FILENO, message, strlen(message));
    (void)ignored;
    _exit(1);
}

} // namespace

std::shared_ptr<hsMappedFile> hsMappedFile::Map(const plString& path, uint64_t expectedSize)
{
    if (expectedSize == 0)
        return nullptr;
    int fd = ::open(hsFileStream::NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || uint64_t(info.st_size) != expectedSize) {
        ::close(fd);
        return nullptr;
    }
    // Not populated up front: the first touch of a page maps the pages
    // around it along with it, which for a page file read from end to end
    // costs less than entering every page into the map before the read.
    void* memory = mmap(nullptr, size_t(expectedSize), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (memory == MAP_FAILED)
        return nullptr;
    madvise(memory, size_t(expectedSize), MADV_WILLNEED);
    return std::shared_ptr<hsMappedFile>(
        new hsMappedFile(static_cast<const uint8_t*>(memory), size_t(expectedSize)));
}

hsMappedFile::~hsMappedFile()
{
    munmap(const_cast<uint8_t*>(fData), fSize);
}

void hsMappedFile::InstallFaultGuard(const char* message)
{
    gFaultMessage = message;
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = onFault;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, nullptr);
}
