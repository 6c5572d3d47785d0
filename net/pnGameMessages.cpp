/*
 * Describes the game server's messages as ordered field lists and finds a descriptor by id, with
 * one table per direction. The client and its dispatcher address slots by position in these lists,
 * so reordering fields changes what they read and write.
 */
#include "pnGameMessages.h"

#include "pnNetMsgTables.h"

namespace {

PN_NETMSG(Cli2Game_PingRequest, PN_U32);
PN_NETMSG(Cli2Game_JoinAgeRequest, PN_U32, PN_U32, PN_UUID, PN_U32);
PN_NETMSG(Cli2Game_PropagateBuffer, PN_U32, PN_COUNT(1), PN_VARDATA);
PN_NETMSG(Cli2Game_GameMgrMsg, PN_COUNT(1), PN_VARDATA);

// Entries stand in the order of the Cli2Game_MsgId values, 0 to 3.
const pnNetMsg* const kCli2GameTable[4] = {
    &Cli2Game_PingRequest,
    &Cli2Game_JoinAgeRequest,
    &Cli2Game_PropagateBuffer,
    &Cli2Game_GameMgrMsg,
};

PN_NETMSG(Game2Cli_PingReply, PN_U32);
PN_NETMSG(Game2Cli_JoinAgeReply, PN_U32, PN_U32);
PN_NETMSG(Game2Cli_PropagateBuffer, PN_U32, PN_COUNT(1), PN_VARDATA);
PN_NETMSG(Game2Cli_GameMgrMsg, PN_COUNT(1), PN_VARDATA);

const pnNetMsg* const kGame2CliTable[4] = {
    &Game2Cli_PingReply,
    &Game2Cli_JoinAgeReply,
    &Game2Cli_PropagateBuffer,
    &Game2Cli_GameMgrMsg,
};

} // namespace

const pnNetMsg* GET_Cli2Game(unsigned id)
{
    return pnLookupMsg(kCli2GameTable, id);
}

const pnNetMsg* GET_Game2Cli(unsigned id)
{
    return pnLookupMsg(kGame2CliTable, id);
}
