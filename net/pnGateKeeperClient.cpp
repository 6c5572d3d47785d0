/*
 * Asks the gatekeeper for server addresses and routes its replies to virtual callbacks. Each
 * request takes a new transaction id, puts it in the message and returns it, and the matching
 * reply hands the same kind of id to its callback. The nested dispatcher reads one message per
 * call and chooses the callback by message id.
 */
#include "pnGateKeeperClient.h"

#include "Debug/plDebug.h"
#include "pnDispatcher.h"
#include "pnGateKeeperMessages.h"
#include "pnOwnedMessage.h"

class pnGateKeeperClient::Dispatch : public pnDispatcher {
public:
    explicit Dispatch(pnGateKeeperClient* client)
        : fClient(client)
    {
    }

    bool dispatch(pnSocket* sock) override
    {
        const pnNetMsg* msg = nullptr;
        msgparm_t* fields = ReadMessage(sock, GET_GateKeeper2Cli, msg);
        if (!fields)
            return false;
        pnOwnedMessage reply(msg, fields);
        switch (msg->fMsgId) {
        case kGateKeeper2Cli_PingReply:
            // Slot 2 is the payload's length; a payload is logged and otherwise ignored.
            if (reply.u32(2) != 0)
                plDebug::Debug("Got non-zero payload");
            // The wire order is ping value, then transaction id, while the callback takes the id
            // first, hence the swapped slots.
            fClient->onPingReply(reply.u32(1), reply.u32(0));
            break;
        case kGateKeeper2Cli_FileSrvIpAddressReply:
            fClient->onFileSrvIpAddressReply(reply.u32(0), reply.string(1));
            break;
        case kGateKeeper2Cli_AuthSrvIpAddressReply:
            fClient->onAuthSrvIpAddressReply(reply.u32(0), reply.string(1));
            break;
        }
        return true;
    }

private:
    pnGateKeeperClient* fClient;
};

pnGateKeeperClient::pnGateKeeperClient(bool threaded)
    : pnClient(kConnTypeCliToGateKeeper, threaded)
{
}

pnGateKeeperClient::~pnGateKeeperClient()
{
    // Derived overrides are already out of reach here, so a derived class of a threaded client has
    // to disconnect before this point.
    disconnect();
}

pnDispatcher* pnGateKeeperClient::createDispatcher()
{
    return new Dispatch(this);
}

uint32_t pnGateKeeperClient::sendPingRequest(unsigned pingValue)
{
    pnOwnedMessage msg(GET_Cli2GateKeeper(kCli2GateKeeper_PingRequest));
    uint32_t trans = nextTransId();
    msg[0].fUint = pingValue;
    // The id goes into slot 1 here, but into slot 0 in the two address requests.
    msg[1].fUint = trans;
    // An empty payload: the count slot is 0 and no buffer is needed, so the fields take 4 + 4 + 4
    // + 0 = 12 bytes.
    msg.setData(2, 0, nullptr, 0);
    sendMessage(msg.fields(), msg.descriptor());
    return trans;
}

uint32_t pnGateKeeperClient::sendFileSrvIpAddressRequest(unsigned char value)
{
    pnOwnedMessage msg(GET_Cli2GateKeeper(kCli2GateKeeper_FileSrvIpAddressRequest));
    uint32_t trans = nextTransId();
    msg[0].fUint = trans;
    msg[1].fUint = value;
    sendMessage(msg.fields(), msg.descriptor());
    return trans;
}

uint32_t pnGateKeeperClient::sendAuthSrvIpAddressRequest()
{
    pnOwnedMessage msg(GET_Cli2GateKeeper(kCli2GateKeeper_AuthSrvIpAddressRequest));
    uint32_t trans = nextTransId();
    msg[0].fUint = trans;
    sendMessage(msg.fields(), msg.descriptor());
    return trans;
}

void pnGateKeeperClient::onPingReply(uint32_t, unsigned)
{
    plDebug::Warning("Warning: Ignoring GateKeeper2Cli_PingReply");
}

void pnGateKeeperClient::onFileSrvIpAddressReply(uint32_t, const plString&)
{
    plDebug::Warning("Warning: Ignoring GateKeeper2Cli_FileSrvIpAddressReply");
}

void pnGateKeeperClient::onAuthSrvIpAddressReply(uint32_t, const plString&)
{
    plDebug::Warning("Warning: Ignoring GateKeeper2Cli_AuthSrvIpAddressReply");
}
