#ifndef KORVANENET_PNPROPAGATEDMESSAGE_H
#define KORVANENET_PNPROPAGATEDMESSAGE_H

// Engine messages carried by the auth and game servers' PropagateBuffer
// messages (inside the library only). Both clients read and write them
// through the resource manager under its lock, so they may share one
// manager.

#include <cstdint>
#include <vector>

class plCreatable;
class plResManager;

class pnPropagatedMessage {
public:
    /// Reads the object from the message's data (stream version MOUL).
    /// Null, logged, when the data is bad, names no class or there is no
    /// manager; the caller owns the result.
    static plCreatable* Read(
        plResManager* mgr, uint32_t classIndex, const unsigned char* data, uint32_t size);
    /// Writes `msg` into `data` and gives its class index for MOUL; false
    /// (logged) when there is no manager or no message, or writing failed.
    static bool Write(plResManager* mgr, const plCreatable* msg, uint32_t& classIndex,
        std::vector<unsigned char>& data);
};

#endif
