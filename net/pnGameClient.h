#ifndef KORVANENET_PNGAMECLIENT_H
#define KORVANENET_PNGAMECLIENT_H

#include "pnClient.h"

class plCreatable;
class plResManager;

/// Client of a game server: joins an age instance and exchanges propagated
/// engine messages. An application derives from it, overrides the callbacks
/// (whose own bodies log that the reply is ignored), configures it with
/// `setClientInfo`, `setJoinInfo` and `setKeys` and connects. A derived class
/// of a threaded client calls `disconnect` in its own destructor.
///
/// Engine messages are read and written through the resource manager under
/// its lock (`plResManager::getMutex`), so an auth client may share it.
class PN_EXPORT pnGameClient : public pnClient {
public:
    /// `mgr` (not owned) reads and writes engine messages; with
    /// `deleteMsgs` a received message is deleted after `onPropagateMessage`
    /// returns, otherwise the callback owns it.
    pnGameClient(plResManager* mgr, bool deleteMsgs = true, bool threaded = true);
    ~pnGameClient() override;

    using pnClient::setClientInfo;
    using pnClient::setKeyG;
    using pnClient::setKeys;
    /// The two UUIDs sent, in this order, at the end of the connect header.
    void setJoinInfo(const plUuid& first, const plUuid& second);

    void sendPingRequest(unsigned pingValue);
    /// Returns the transaction id.
    uint32_t sendJoinAgeRequest(unsigned first, const plUuid& uuid, unsigned second);
    /// Sends an engine message (the caller keeps it).
    virtual void propagateMessage(plCreatable* msg);

    virtual void onPingReply(unsigned pingValue);
    virtual void onJoinAgeReply(uint32_t transId, ENetError result);
    virtual void onPropagateMessage(plCreatable* msg);

protected:
    pnDispatcher* createDispatcher() override;

private:
    class Dispatch;

    plResManager* fResMgr;
    bool fDeleteMsgs;
};

#endif
