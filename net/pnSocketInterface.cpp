/*
 * Runs one message dispatch for a socket and marks the calling thread while it lasts, so a
 * callback can ask whether it is inside that dispatcher.
 */
#include "pnSocketInterface.h"

#include "Debug/plDebug.h"
#include "pnDispatcher.h"
#include "pnSocket.h"

#include <exception>

namespace {

// The dispatcher whose dispatch runs on this thread, if any.
thread_local const pnDispatcher* tDispatching = nullptr;

// Restores the previous mark on destruction instead of clearing it, so a nested dispatch leaves
// the outer one marked and an exception cannot leave its own mark behind.
class DispatchScope {
public:
    explicit DispatchScope(const pnDispatcher* dispatcher)
        : fPrevious(tDispatching)
    {
        tDispatching = dispatcher;
    }
    ~DispatchScope() { tDispatching = fPrevious; }

private:
    const pnDispatcher* fPrevious;
};

} // namespace

pnSocketInterface::~pnSocketInterface() = default;

bool pnSocketInterface::IsDispatching(const pnDispatcher* dispatcher)
{
    return dispatcher && tDispatching == dispatcher;
}

bool pnSocketInterface::DispatchOnce(pnDispatcher* dispatcher, pnSocket* sock)
{
    bool ok = false;
    try {
        DispatchScope scope(dispatcher);
        ok = dispatcher->dispatch(sock);
    } catch (const std::exception& ex) {
        plDebug::Error("Dropping the connection after an error while reading: %s", ex.what());
    } catch (...) {
        plDebug::Error("Dropping the connection after an error while reading");
    }
    // Also reached after an exception, because ok is then still false.
    if (!ok)
        sock->drop(kNetErrBadServerData); // keeps an earlier reason
    return ok && sock->isConnected();
}
