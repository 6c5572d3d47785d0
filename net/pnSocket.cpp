/*
 * Runs one TCP connection, or a bound port, over a descriptor, IPv4 or IPv6 by what the name
 * lookup yields. Transfers do not block in the kernel's send or recv: they try at once and, when
 * nothing can move, wait in poll, so that the timeout applies. A send or recv that fails on a live
 * connection goes through drop, which records the first reason, clears fConnected and shuts the
 * stream down but keeps the descriptor; close, connect, bind or the destructor release it. After
 * hangUp, log lines about the failures it causes are held back.
 */
#include "pnSocket.h"

#include "Debug/plDebug.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string systemText(int error)
{
    char buffer[256];
    // The GNU form returns the text, which may or may not be in `buffer`.
    return strerror_r(error, buffer, sizeof(buffer));
}

std::string lookupText(int result)
{
    // EAI_SYSTEM means that the real cause is in errno; other results have their own texts.
    return result == EAI_SYSTEM ? systemText(errno) : gai_strerror(result);
}

// Polls one descriptor, restarting after signals without extending the wait.
// Returns poll's result; `timeoutMs` < 0 waits without limit.
int pollOne(int handle, short events, int timeoutMs, short& revents)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline
        = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        pollfd pfd = { handle, events, 0 };
        int wait = timeoutMs;
        // With a 1000 ms limit, a signal after 400 ms makes the next poll wait about 600 ms.
        if (timeoutMs > 0) {
            auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            wait = left.count() > 0 ? int(left.count()) : 0;
        }
        int rc = ::poll(&pfd, 1, wait);
        if (rc < 0 && errno == EINTR)
            continue;
        revents = pfd.revents;
        return rc;
    }
}

// Zero stands for no limit, which poll expects as a negative number; values above INT_MAX are
// clamped, so 3000000000 becomes 2147483647 rather than turning negative.
int timeoutArgument(unsigned milliseconds)
{
    if (milliseconds == 0)
        return -1;
    return milliseconds > unsigned(INT_MAX) ? INT_MAX : int(milliseconds);
}

std::atomic<pnSocket::WaitObserver> sWaitObserver { nullptr };

void notifyWait(const pnSocket* sock, pnSocket::WaitKind kind)
{
    // Loaded once into a local, so an observer cleared by another thread between test and call
    // cannot be called as null.
    if (pnSocket::WaitObserver observer = sWaitObserver.load())
        observer(sock, kind);
}

enum ConnectResult { kConnected, kConnectFailed, kConnectTimedOut };

// Connects a new socket, waiting at most `timeoutMs` (< 0: without limit)
// for the peer to answer: a server that never answers would otherwise hold
// the caller for as long as the system keeps retrying (minutes).
ConnectResult connectHandle(int handle, const sockaddr* address, socklen_t length, int timeoutMs)
{
    const int flags = fcntl(handle, F_GETFL);
    if (flags < 0 || fcntl(handle, F_SETFL, flags | O_NONBLOCK) < 0)
        return kConnectFailed;
    ConnectResult result = kConnected;
    if (::connect(handle, address, length) != 0) {
        // Both codes leave the attempt running in the kernel, so its outcome is awaited below; an
        // interrupted connect must not be repeated.
        if (errno != EINPROGRESS && errno != EINTR)
            return kConnectFailed;
        short revents = 0;
        int rc = pollOne(handle, POLLOUT, timeoutMs, revents);
        int error = 0;
        socklen_t size = sizeof(error);
        // A writable descriptor only shows that the attempt has ended; SO_ERROR tells whether it
        // succeeded.
        if (rc == 0)
            result = kConnectTimedOut;
        else if (rc < 0 || getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &size) < 0)
            result = kConnectFailed;
        else if (error != 0)
            result = kConnectFailed;
    }
    // The original flags come back only on success; after a failure the caller closes the
    // descriptor anyway.
    if (result == kConnected && fcntl(handle, F_SETFL, flags) < 0)
        result = kConnectFailed;
    return result;
}

} // namespace

pnSocket::pnSocket()
    : fHandle(-1)
    , fConnected(false)
{
}

pnSocket::pnSocket(int handle)
    : fHandle(handle)
    , fConnected(handle >= 0)
{
}

pnSocket::~pnSocket()
{
    close(false);
}

void pnSocket::SetWaitObserver(WaitObserver observer)
{
    sWaitObserver = observer;
}

bool pnSocket::connect(const char* host, unsigned short port)
{
    close(false);
    // Clearing the error lets drop record a first reason again, and clearing fHungUp turns logging
    // back on for the new connection.
    fLastError = kNetSuccess;
    fHungUp = false;
    char service[8];
    snprintf(service, sizeof(service), "%hu", port);
    addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* addresses = nullptr;
    int result = getaddrinfo(host, service, &hints, &addresses);
    if (result != 0) {
        plDebug::Error("Failed to connect to %s:%hu", host ? host : "", port);
        plDebug::Error("    Error message was %s", lookupText(result).c_str());
        fLastError = kNetErrNameLookupFailed;
        return false;
    }
    bool timedOut = false;
    // Addresses are tried in lookup order until one connects. The timeout counts for each, so two
    // silent addresses at 5000 ms hold the caller for about 10 seconds.
    for (addrinfo* address = addresses; address; address = address->ai_next) {
        int handle = ::socket(
            address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (handle < 0)
            continue;
        ConnectResult connected = connectHandle(
            handle, address->ai_addr, address->ai_addrlen, timeoutArgument(fTimeoutMs));
        if (connected == kConnected) {
            fHandle = handle;
            break;
        }
        timedOut = timedOut || connected == kConnectTimedOut;
        ::close(handle);
    }
    freeaddrinfo(addresses);
    if (fHandle < 0) {
        plDebug::Error("Failed to connect to %s:%hu", host ? host : "", port);
        if (timedOut)
            plDebug::Error(
                "    Error message was Connection timed out (no answer within %u ms)", fTimeoutMs);
        // One timeout among the attempts is enough to report kNetErrTimeout, even if others were
        // refused.
        fLastError = timedOut ? kNetErrTimeout : kNetErrConnectFailed;
        return false;
    }
    fConnected = true;
    return true;
}

// fConnected stays false, so a bound socket can only listen: send and recv refuse it.
bool pnSocket::bind(unsigned short port, const char* address)
{
    close(false);
    char service[8];
    snprintf(service, sizeof(service), "%hu", port);
    addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // With a null address, AI_PASSIVE makes the lookup return wildcard addresses.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV | (address ? 0 : AI_ADDRCONFIG);
    addrinfo* addresses = nullptr;
    int result = getaddrinfo(address, service, &hints, &addresses);
    if (result != 0) {
        plDebug::Error("Failed to bind to port %hu", port);
        plDebug::Error("    Error message was %s", lookupText(result).c_str());
        return false;
    }
    int lastError = 0;
    for (addrinfo* entry = addresses; entry; entry = entry->ai_next) {
        int handle
            = ::socket(entry->ai_family, entry->ai_socktype | SOCK_CLOEXEC, entry->ai_protocol);
        if (handle < 0) {
            lastError = errno;
            continue;
        }
        int on = 1;
        // Lets the port be bound again while old connections on it linger in TIME_WAIT.
        setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        if (::bind(handle, entry->ai_addr, entry->ai_addrlen) == 0) {
            fHandle = handle;
            break;
        }
        // Saved before ::close, which may change errno.
        lastError = errno;
        ::close(handle);
    }
    freeaddrinfo(addresses);
    if (fHandle < 0) {
        plDebug::Error("Failed to bind to port %hu", port);
        plDebug::Error("    Error message was %s", systemText(lastError).c_str());
        return false;
    }
    return true;
}

// Blocks until one peer connects and returns it as a new socket that the caller owns; further
// calls accept further peers. The wait has no timeout.
pnSocket* pnSocket::listen(int backlog)
{
    if (fHandle < 0)
        return nullptr;
    if (::listen(fHandle, backlog) < 0) {
        plDebug::Error("Listen failed: %s", systemText(errno).c_str());
        return nullptr;
    }
    int handle;
    do {
        handle = ::accept4(fHandle, nullptr, nullptr, SOCK_CLOEXEC);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0) {
        plDebug::Error("Listen failed: %s", systemText(errno).c_str());
        return nullptr;
    }
    return new pnSocket(handle);
}

void pnSocket::close(bool graceful)
{
    if (fHandle >= 0) {
        if (graceful)
            ::shutdown(fHandle, SHUT_RDWR);
        ::close(fHandle);
    }
    fHandle = -1;
    fConnected = false;
}

void pnSocket::drop(ENetError reason)
{
    // The exchange succeeds only while no error is stored: a timeout followed by the codec's
    // disconnect still reads as a timeout.
    ENetError none = kNetSuccess;
    fLastError.compare_exchange_strong(none, reason);
    fConnected = false;
    // Shutting down wakes a thread blocked in poll on this socket, while keeping the descriptor
    // open prevents the number from being reused under that thread.
    if (fHandle >= 0)
        ::shutdown(fHandle, SHUT_RDWR);
}

void pnSocket::hangUp()
{
    // Set before the drop, so that a thread woken by it finds the flag.
    fHungUp = true;
    drop(kNetErrDisconnected);
}

bool pnSocket::waitReady(short events, const char* what)
{
    notifyWait(this, events == POLLOUT ? kWaitInSend : kWaitInRecv);
    short revents = 0;
    // Each call starts a fresh timeout, so the limit is on time without progress, not on the whole
    // transfer.
    int rc = pollOne(fHandle, events, timeoutArgument(fTimeoutMs), revents);
    // POLLERR and POLLHUP count as ready, since the next send or recv then reports the actual
    // condition.
    if (rc > 0 && !(revents & POLLNVAL))
        return true;
    if (rc == 0) {
        if (!hungUp())
            plDebug::Error("%s timed out after %u ms", what, fTimeoutMs);
        drop(kNetErrTimeout);
    } else {
        if (!hungUp())
            plDebug::Error(
                "%s failed: %s", what, rc < 0 ? systemText(errno).c_str() : "bad handle");
        drop();
    }
    return false;
}

// Sends everything or fails: if the kernel takes 4 of 10 bytes, the loop continues with the other
// 6, and a failure returns -1 however much has already gone out.
long pnSocket::send(const void* buffer, unsigned size)
{
    if (!isConnected() || fHandle < 0) {
        if (!hungUp())
            plDebug::Error("Send failed: %s", "not connected");
        return -1;
    }
    const char* data = static_cast<const char*>(buffer);
    size_t left = size;
    while (left > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into EPIPE instead of a signal that would by
        // default end the process.
        ssize_t sent = ::send(fHandle, data, left, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            data += sent;
            left -= size_t(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitReady(POLLOUT, "Send"))
                return -1;
            continue;
        }
        if (!hungUp())
            plDebug::Error("Send failed: %s", systemText(sent < 0 ? errno : EPIPE).c_str());
        drop();
        return -1;
    }
    return long(size);
}

// Returns as soon as some bytes are there, possibly fewer than size; recvAll does the repeating.
long pnSocket::recv(void* buffer, unsigned size)
{
    if (size == 0)
        return 0;
    if (!isConnected() || fHandle < 0) {
        // After a hang-up this is the reader that the hang-up woke.
        if (!hungUp())
            plDebug::Error("Recv failed: %s", "not connected");
        return -1;
    }
    for (;;) {
        ssize_t got = ::recv(fHandle, buffer, size, MSG_DONTWAIT);
        if (got > 0)
            return long(got);
        if (got == 0) {
            drop(kNetErrDisconnected); // the peer closed the connection
            return 0;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitReady(POLLIN, "Recv"))
                return -1;
            continue;
        }
        if (errno != ECONNRESET && !hungUp()) // a reset is the peer's ordinary way out
            plDebug::Error("Recv failed: %s", systemText(errno).c_str());
        drop();
        return -1;
    }
}

// Unlike recv, no outcome here drops the connection; a peer that has closed gives 0 and the next
// recv records it.
long pnSocket::peek(void* buffer, unsigned size)
{
    if (size == 0)
        return 0;
    if (!isConnected() || fHandle < 0) {
        if (!hungUp())
            plDebug::Error("Peek failed: %s", "not connected");
        return -1;
    }
    for (;;) {
        ssize_t got = ::recv(fHandle, buffer, size, MSG_PEEK | MSG_DONTWAIT);
        if (got >= 0)
            return long(got);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            short revents = 0;
            int rc = pollOne(fHandle, POLLIN, timeoutArgument(fTimeoutMs), revents);
            if (rc > 0 && !(revents & POLLNVAL))
                continue;
            if (!hungUp())
                plDebug::Error("Peek failed: %s", rc == 0 ? "timed out" : "bad handle");
            return -1;
        }
        if (errno != ECONNRESET && !hungUp())
            plDebug::Error("Peek failed: %s", systemText(errno).c_str());
        return -1;
    }
}

bool pnSocket::waitForData(unsigned usec)
{
    if (!isConnected() || fHandle < 0)
        return false;
    // Rounded up, so a short wait does not turn into none: 1500 becomes 2 ms, 1 becomes 1 ms, and
    // 0 only checks.
    unsigned milliseconds = usec / 1000 + (usec % 1000 ? 1 : 0);
    if (milliseconds)
        notifyWait(this, kWaitForData);
    short revents = 0;
    int rc = pollOne(fHandle, POLLIN, int(milliseconds), revents);
    if (rc < 0 || (rc > 0 && (revents & POLLNVAL))) {
        if (!hungUp())
            plDebug::Error(
                "Wait for data failed: %s", rc < 0 ? systemText(errno).c_str() : "bad handle");
        drop();
        return false;
    }
    // Also true when the peer has closed, as the end of the stream is readable; recv then returns
    // 0.
    return rc > 0;
}

long pnSocket::rsize()
{
    // Asks the kernel how many bytes can be read now; 0 does not tell an idle peer from a closed
    // one.
    int ready = 0;
    if (fHandle < 0 || ioctl(fHandle, FIONREAD, &ready) < 0)
        return -1;
    return ready;
}

bool pnSocket::recvAll(void* buffer, size_t size)
{
    unsigned char* data = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        unsigned chunk = size > 0x10000000 ? 0x10000000u : unsigned(size);
        // A virtual call: on an RC4 socket the bytes arrive deciphered once a key is set.
        long got = recv(data, chunk);
        if (got <= 0)
            return false;
        data += got;
        size -= size_t(got);
    }
    return true;
}

plString pnSocket::recvString(unsigned maxLength)
{
    unsigned char countBytes[2];
    // A failed read and an empty string both come back as an empty plString, but a failed read has
    // also ended the connection.
    if (!recvAll(countBytes, 2))
        return plString();
    unsigned count = unsigned(countBytes[0] | (countBytes[1] << 8));
    if (maxLength == 0)
        count = 0;
    else if (count >= maxLength)
        count = maxLength - 1;
    if (count == 0)
        return plString();
    std::vector<unsigned char> bytes(2 * size_t(count));
    if (!recvAll(bytes.data(), bytes.size()))
        return plString();
    std::vector<pl_wchar_t> units(count);
    for (unsigned i = 0; i < count; ++i)
        units[i] = pl_wchar_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return plString::FromUtf16(units.data(), count);
}

plString pnSocket::getRemoteIpStr()
{
    sockaddr_storage address;
    socklen_t length = sizeof(address);
    char text[INET6_ADDRSTRLEN] = {};
    if (fHandle < 0 || getpeername(fHandle, reinterpret_cast<sockaddr*>(&address), &length) < 0)
        return "???.???.???.???";
    const void* raw = nullptr;
    if (address.ss_family == AF_INET)
        raw = &reinterpret_cast<sockaddr_in*>(&address)->sin_addr;
    else if (address.ss_family == AF_INET6)
        raw = &reinterpret_cast<sockaddr_in6*>(&address)->sin6_addr;
    if (!raw || !inet_ntop(address.ss_family, raw, text, sizeof(text)))
        return "???.???.???.???";
    return text;
}

unsigned long pnSocket::GetAddress(const char* name)
{
    addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    if (!name || getaddrinfo(name, nullptr, &hints, &addresses) != 0)
        return 0;
    unsigned long result = 0;
    // The result is in host byte order: the first number of the dotted form ends up in the top
    // byte. Zero stands for failure.
    if (addresses && addresses->ai_family == AF_INET)
        result = ntohl(reinterpret_cast<sockaddr_in*>(addresses->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(addresses);
    return result;
}

// Gives up the descriptor without closing it: with fHandle at -1 the destructor's close finds
// nothing to close. The object must come from new and may not be touched afterwards.
void pnSocket::unlink()
{
    fHandle = -1;
    fConnected = false;
    delete this;
}
