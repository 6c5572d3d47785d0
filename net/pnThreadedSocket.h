#ifndef KORVANENET_PNTHREADEDSOCKET_H
#define KORVANENET_PNTHREADEDSOCKET_H

#include "pnSocketInterface.h"

class pnThreadHelper;

/// Dispatches on a reader thread of its own; every callback of the client
/// runs on that thread.
class PN_EXPORT pnThreadedSocket : public pnSocketInterface {
public:
    using pnSocketInterface::pnSocketInterface;
    /// Stops the reader thread and waits for it.
    ~pnThreadedSocket() override;

    /// Starts the reader thread the first time; later calls do nothing.
    void run() override;

private:
    pnThreadHelper* fThread = nullptr;
};

#endif
