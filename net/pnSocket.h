#ifndef KORVANENET_PNSOCKET_H
#define KORVANENET_PNSOCKET_H

#include "Util/plString.h"
#include "pnExport.h"
#include "pnNetError.h"
#include "pnNetMsg.h"

#include <atomic>
#include <cstddef>

/// A TCP stream socket that logs every failure to the debug log.
///
/// Failures are reported by return values (false, null, a negative count or
/// 0) and leave the socket disconnected; later transfers fail at once. A
/// socket that fails is shut down in both directions but keeps its
/// descriptor until `close` or destruction, so that another thread still
/// using the socket gets a clean error instead of touching a descriptor the
/// system has handed out again. `lastError` tells why the connection ended.
///
/// Every wait for the peer is limited by the socket's timeout (30 seconds
/// unless set; 0 waits without limit), so a peer that stops in the middle of
/// a message cannot hang the reader. Sockets own their descriptor and cannot
/// be copied.
class PN_EXPORT pnSocket {
public:
    static const unsigned kDefaultTimeoutMs = 30000;

    pnSocket();
    /// Adopts an open, connected descriptor.
    explicit pnSocket(int handle);
    virtual ~pnSocket();
    pnSocket(const pnSocket&) = delete;
    pnSocket& operator=(const pnSocket&) = delete;

    /// Resolves `host` and connects to the first address that accepts. Each
    /// address gets the socket's timeout to answer; when none did in time,
    /// `lastError` is kNetErrTimeout.
    bool connect(const char* host, unsigned short port);
    /// Binds for listening on `port` of `address` (null: every local address).
    bool bind(unsigned short port, const char* address = nullptr);
    /// Listens, waits for one incoming connection and returns a new connected
    /// socket for it; null on failure.
    pnSocket* listen(int backlog);
    /// Releases the descriptor; with `graceful` both directions are shut down
    /// first, so the peer sees an orderly end.
    void close(bool graceful = false);
    /// Ends the connection at once (both directions shut down, not
    /// connected) and keeps the descriptor until `close` or destruction.
    void drop(ENetError reason = kNetErrDisconnected);
    /// Ends the connection on its owner's request: as `drop`, and the
    /// transfers that the end cuts short (a reader waiting for data or inside
    /// a message, a sender waiting on a full connection) and any later ones
    /// fail without a log line, since nothing went wrong.
    void hangUp();
    /// True once `hangUp` has ended the connection.
    bool hungUp() const { return fHungUp.load(); }

    /// Sends every byte or fails: returns `size`, or -1 when the connection
    /// failed (the socket is then disconnected).
    virtual long send(const void* buffer, unsigned size);
    /// One read of at most `size` bytes: the count read, 0 when the peer has
    /// closed, -1 on a failure or timeout. 0 bytes asked returns 0 at once.
    virtual long recv(void* buffer, unsigned size);
    /// As recv, but the bytes stay to be read again; nothing is closed.
    virtual long peek(void* buffer, unsigned size);

    /// True when data (or the peer's close) is waiting; waits up to `usec`
    /// microseconds. False when not connected.
    bool waitForData(unsigned usec);
    /// The number of bytes ready to read, -1 on failure.
    long rsize();
    /// Reads a u16 unit count and that many UTF-16 units; a count of
    /// `maxLength` or more is cut to `maxLength` - 1 (the rest stays unread).
    plString recvString(unsigned maxLength);
    /// The peer's address as text, "???.???.???.???" when it is unknown.
    plString getRemoteIpStr();
    /// The first IPv4 address of `name` in host byte order, 0 when none.
    static unsigned long GetAddress(const char* name);

    int getHandle() const { return fHandle; }
    bool isConnected() const { return fConnected.load(); }
    /// Sets the descriptor only.
    void link(int handle) { fHandle = handle; }
    /// Gives up the descriptor (left open) and deletes this heap object.
    void unlink();

    void setTimeout(unsigned milliseconds) { fTimeoutMs = milliseconds; }
    unsigned timeout() const { return fTimeoutMs; }
    /// Why the connection ended (kNetSuccess while it is up).
    ENetError lastError() const { return fLastError.load(); }

    /// What a thread is about to wait for.
    enum WaitKind {
        kWaitForData, ///< waitForData, between messages
        kWaitInRecv, ///< a read that needs more bytes from the peer
        kWaitInSend, ///< a send on a full connection
    };
    typedef void (*WaitObserver)(const pnSocket* sock, WaitKind kind);
    /// Sets the process-wide observer (null: none, the default), called on
    /// a thread right before it waits for the peer. The wait that follows
    /// ends only when the peer acts, the connection ends or the timeout
    /// passes, so a test can meet a blocked reader or sender through it.
    static void SetWaitObserver(WaitObserver observer);

    /// Encodes one message (its u16 id, then its fields) and sends it with one
    /// call of `send`. False for a null descriptor, a message that cannot be
    /// encoded (a string longer than 65535 units, counted data without a
    /// buffer) or a failed send.
    bool sendMsg(const msgparm_t* fields, const pnNetMsg* msg);
    /// Reads the fields of one message whose id has already been read. Every
    /// size from the peer is checked first; a truncated or impossible message
    /// is logged with its name, drops the connection and gives null. The
    /// caller frees the result with NCFreeMessage.
    msgparm_t* recvMsg(const pnNetMsg* msg);

    /// Reads exactly `size` bytes through `recv`; false when the connection
    /// ended first.
    bool recvAll(void* buffer, size_t size);

protected:
    /// Waits until the descriptor is ready for `events` (poll flags); false on
    /// timeout or failure, which drop the connection with a log line naming
    /// `what`.
    bool waitReady(short events, const char* what);
    void setLastError(ENetError error) { fLastError = error; }

private:
    /// recvMsg's reading; frees `fields` and gives null on a bad message.
    msgparm_t* readFields(msgparm_t* fields, const pnNetMsg* msg);

    int fHandle;
    std::atomic<bool> fConnected;
    std::atomic<ENetError> fLastError { kNetSuccess };
    std::atomic<bool> fHungUp { false };
    unsigned fTimeoutMs = kDefaultTimeoutMs;
};

#endif
