#ifndef KORVANENET_PNGATEKEEPERMESSAGES_H
#define KORVANENET_PNGATEKEEPERMESSAGES_H

#include "pnNetMsg.h"

// Messages of the gatekeeper server: ids 0 to 2 in each direction.

enum Cli2GateKeeper_MsgId {
    kCli2GateKeeper_PingRequest = 0,
    kCli2GateKeeper_FileSrvIpAddressRequest = 1,
    kCli2GateKeeper_AuthSrvIpAddressRequest = 2,
};

enum GateKeeper2Cli_MsgId {
    kGateKeeper2Cli_PingReply = 0,
    kGateKeeper2Cli_FileSrvIpAddressReply = 1,
    kGateKeeper2Cli_AuthSrvIpAddressReply = 2,
};

/// The descriptor of a client-to-gatekeeper message, or null for an id without one.
PN_EXPORT const pnNetMsg* GET_Cli2GateKeeper(unsigned id);
/// The descriptor of a gatekeeper-to-client message, or null for an id without one.
PN_EXPORT const pnNetMsg* GET_GateKeeper2Cli(unsigned id);

#endif
