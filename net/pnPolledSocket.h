#ifndef KORVANENET_PNPOLLEDSOCKET_H
#define KORVANENET_PNPOLLEDSOCKET_H

#include "pnSocketInterface.h"

/// Dispatches, on the calling thread, every message already waiting.
class PN_EXPORT pnPolledSocket : public pnSocketInterface {
public:
    using pnSocketInterface::pnSocketInterface;

    /// Dispatches while data is waiting; returns at once when none is (or
    /// when the socket is not connected).
    void run() override;
};

#endif
