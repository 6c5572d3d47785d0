#ifndef KORVANENET_PNGATEKEEPERCLIENT_H
#define KORVANENET_PNGATEKEEPERCLIENT_H

#include "pnClient.h"

/// Client of the gatekeeper, which tells the addresses of the file and auth
/// servers. An application derives from it, overrides the callbacks (whose
/// own bodies log that the reply is ignored), configures it with
/// `setClientInfo` and `setKeys` and connects. A derived class of a threaded
/// client calls `disconnect` in its own destructor.
class PN_EXPORT pnGateKeeperClient : public pnClient {
public:
    explicit pnGateKeeperClient(bool threaded = true);
    ~pnGateKeeperClient() override;

    using pnClient::setClientInfo;
    using pnClient::setKeyG;
    using pnClient::setKeys;

    /// Each returns the transaction id.
    uint32_t sendPingRequest(unsigned pingValue);
    uint32_t sendFileSrvIpAddressRequest(unsigned char value);
    uint32_t sendAuthSrvIpAddressRequest();

    virtual void onPingReply(uint32_t transId, unsigned pingValue);
    /// The address text lives for the call only.
    virtual void onFileSrvIpAddressReply(uint32_t transId, const plString& address);
    virtual void onAuthSrvIpAddressReply(uint32_t transId, const plString& address);

protected:
    pnDispatcher* createDispatcher() override;

private:
    class Dispatch;
};

#endif
