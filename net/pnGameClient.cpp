/*
 * Sends game server requests and routes the server's messages to virtual callbacks. Each send
 * method fills the slots of a message descriptor by index and hands them to sendMessage. In the
 * other direction, the nested dispatcher reads one message per call, picks the callback by message
 * id and passes it the decoded slots. Slot indexes on both paths must match the field order in the
 * message tables.
 */
#include "pnGameClient.h"

#include "Debug/plDebug.h"
#include "Objects/plCreatable.h"
#include "pnDispatcher.h"
#include "pnGameMessages.h"
#include "pnOwnedMessage.h"
#include "pnPropagatedMessage.h"

class pnGameClient::Dispatch : public pnDispatcher {
public:
    Dispatch(pnGameClient* client, bool deleteMsgs)
        : fClient(client)
        , fDeleteMsgs(deleteMsgs)
    {
    }

    bool dispatch(pnSocket* sock) override
    {
        const pnNetMsg* msg = nullptr;
        msgparm_t* fields = ReadMessage(sock, GET_Game2Cli, msg);
        // False is returned only when no message could be read; a message that is merely skipped
        // still counts as dispatched.
        if (!fields)
            return false;
        pnOwnedMessage reply(msg, fields);
        switch (msg->fMsgId) {
        case kGame2Cli_PingReply:
            fClient->onPingReply(reply.u32(0));
            break;
        case kGame2Cli_JoinAgeReply:
            fClient->onJoinAgeReply(reply.u32(0), ENetError(reply.u32(1)));
            break;
        case kGame2Cli_PropagateBuffer: {
            plCreatable* obj = pnPropagatedMessage::Read(
                fClient->fResMgr, reply.u32(0), reply.data(2), reply.u32(1));
            // A null object means there is nothing to deliver, so the callback is not run.
            if (obj) {
                fClient->onPropagateMessage(obj);
                if (fDeleteMsgs)
                    delete obj;
            }
            break;
        }
        case kGame2Cli_GameMgrMsg:
            plDebug::Warning("Warning: Skipping GameMgrMsg");
            break;
        }
        return true;
    }

private:
    pnGameClient* fClient;
    bool fDeleteMsgs;
};

pnGameClient::pnGameClient(plResManager* mgr, bool deleteMsgs, bool threaded)
    : pnClient(kConnTypeCliToGame, threaded)
    , fResMgr(mgr)
    , fDeleteMsgs(deleteMsgs)
{
}

pnGameClient::~pnGameClient()
{
    // Virtual calls no longer reach a derived class's overrides once this body runs, which is why
    // derived classes of a threaded client disconnect earlier themselves.
    disconnect();
}

pnDispatcher* pnGameClient::createDispatcher()
{
    return new Dispatch(this, fDeleteMsgs);
}

void pnGameClient::setJoinInfo(const plUuid& first, const plUuid& second)
{
    // Two UUIDs of 16 bytes each, the second starting at offset 16.
    unsigned char data[32];
    first.write(data);
    second.write(data + 16);
    setHeaderData(data, sizeof(data));
}

void pnGameClient::sendPingRequest(unsigned pingValue)
{
    pnOwnedMessage msg(GET_Cli2Game(kCli2Game_PingRequest));
    msg[0].fUint = pingValue;
    sendMessage(msg.fields(), msg.descriptor());
}

uint32_t pnGameClient::sendJoinAgeRequest(unsigned first, const plUuid& uuid, unsigned second)
{
    pnOwnedMessage msg(GET_Cli2Game(kCli2Game_JoinAgeRequest));
    uint32_t trans = nextTransId();
    msg[0].fUint = trans;
    msg[1].fUint = first;
    msg.setUuid(2, uuid);
    msg[3].fUint = second;
    sendMessage(msg.fields(), msg.descriptor());
    // The reply carries this id in its slot 0, so a caller can pair the two.
    return trans;
}

void pnGameClient::propagateMessage(plCreatable* obj)
{
    uint32_t classIndex = 0;
    std::vector<unsigned char> data;
    // If the object cannot be written, nothing is sent and the caller is not told.
    if (!pnPropagatedMessage::Write(fResMgr, obj, classIndex, data))
        return;
    pnOwnedMessage msg(GET_Cli2Game(kCli2Game_PropagateBuffer));
    msg[0].fUint = classIndex;
    // Index 1 is the count slot, not the data slot 2 that the dispatcher reads from. Elements are
    // single bytes, so count and byte length are equal.
    msg.setData(1, uint32_t(data.size()), data.data(), unsigned(data.size()));
    sendMessage(msg.fields(), msg.descriptor());
}

void pnGameClient::onPingReply(unsigned)
{
    plDebug::Warning("Warning: Ignoring Game2Cli_PingReply");
}

void pnGameClient::onJoinAgeReply(uint32_t, ENetError)
{
    plDebug::Warning("Warning: Ignoring Game2Cli_JoinAgeReply");
}

void pnGameClient::onPropagateMessage(plCreatable*)
{
    plDebug::Warning("Warning: Ignoring Game2Cli_PropagateBuffer");
}
