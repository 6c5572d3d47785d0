#ifndef KORVANENET_PNSOCKETINTERFACE_H
#define KORVANENET_PNSOCKETINTERFACE_H

#include "pnExport.h"

class pnDispatcher;
class pnSocket;

/// Drives a connected client's socket: feeds waiting messages to the
/// dispatcher, on a reader thread (pnThreadedSocket) or when the application
/// asks (pnPolledSocket). Neither the dispatcher nor the socket is owned.
class PN_EXPORT pnSocketInterface {
public:
    pnSocketInterface(pnDispatcher* dispatcher, pnSocket* sock)
        : fDispatch(dispatcher)
        , fSock(sock)
    {
    }
    virtual ~pnSocketInterface();
    pnSocketInterface(const pnSocketInterface&) = delete;
    pnSocketInterface& operator=(const pnSocketInterface&) = delete;

    virtual void run() = 0;

    /// True while the calling thread is inside `dispatcher`'s dispatch (and
    /// so inside one of its client's callbacks).
    static bool IsDispatching(const pnDispatcher* dispatcher);

    /// One dispatch on the calling thread. A false result or an exception
    /// (logged) ends the connection; returns whether the connection goes on.
    static bool DispatchOnce(pnDispatcher* dispatcher, pnSocket* sock);

protected:
    pnDispatcher* fDispatch;
    pnSocket* fSock;
};

#endif
