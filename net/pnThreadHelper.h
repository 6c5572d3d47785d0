#ifndef KORVANENET_PNTHREADHELPER_H
#define KORVANENET_PNTHREADHELPER_H

#include "Util/hsThread.h"
#include "pnExport.h"

#include <atomic>

class pnDispatcher;
class pnSocket;

/// The reader thread of a threaded client: waits for data in half-second
/// steps and dispatches it, until the socket closes or it is stopped.
class PN_EXPORT pnThreadHelper : public hsThread {
public:
    pnThreadHelper(pnDispatcher* dispatcher, pnSocket* sock)
        : fDispatch(dispatcher)
        , fSock(sock)
    {
    }
    ~pnThreadHelper() override;

    /// Marks the thread to keep running; done before `start`, so that a stop
    /// that comes early is never undone by the thread itself.
    void setRunning() { fRunning = true; }
    /// Asks the thread to end; it notices within half a second.
    void stop() { fRunning = false; }

protected:
    void run() override;

private:
    pnDispatcher* fDispatch;
    pnSocket* fSock;
    std::atomic<bool> fRunning { false };
};

#endif
