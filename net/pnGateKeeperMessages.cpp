/*
 * Describes the gatekeeper's messages as ordered field lists and finds a descriptor by id, with
 * one table per direction. Slot numbers used by the client are positions in these lists.
 */
#include "pnGateKeeperMessages.h"

#include "pnNetMsgTables.h"

namespace {

PN_NETMSG(Cli2GateKeeper_PingRequest, PN_U32, PN_U32, PN_COUNT(1), PN_VARDATA);
PN_NETMSG(Cli2GateKeeper_FileSrvIpAddressRequest, PN_U32, PN_BYTE);
PN_NETMSG(Cli2GateKeeper_AuthSrvIpAddressRequest, PN_U32);

// Entries stand in the order of the Cli2GateKeeper_MsgId values, 0 to 2.
const pnNetMsg* const kCli2GateKeeperTable[3] = {
    &Cli2GateKeeper_PingRequest,
    &Cli2GateKeeper_FileSrvIpAddressRequest,
    &Cli2GateKeeper_AuthSrvIpAddressRequest,
};

PN_NETMSG(GateKeeper2Cli_PingReply, PN_U32, PN_U32, PN_COUNT(1), PN_VARDATA);
// The 24 is a declared limit, not a fixed size: a text of 9 units is measured as 2 * 9 + 2 = 20
// bytes.
PN_NETMSG(GateKeeper2Cli_FileSrvIpAddressReply, PN_U32, PN_STRING(24));
PN_NETMSG(GateKeeper2Cli_AuthSrvIpAddressReply, PN_U32, PN_STRING(24));

const pnNetMsg* const kGateKeeper2CliTable[3] = {
    &GateKeeper2Cli_PingReply,
    &GateKeeper2Cli_FileSrvIpAddressReply,
    &GateKeeper2Cli_AuthSrvIpAddressReply,
};

} // namespace

const pnNetMsg* GET_Cli2GateKeeper(unsigned id)
{
    return pnLookupMsg(kCli2GateKeeperTable, id);
}

const pnNetMsg* GET_GateKeeper2Cli(unsigned id)
{
    return pnLookupMsg(kGateKeeper2CliTable, id);
}
