#ifndef KORVANENET_PNGAMEMESSAGES_H
#define KORVANENET_PNGAMEMESSAGES_H

#include "pnNetMsg.h"

// Messages of the game server: ids 0 to 3 in each direction.

enum Cli2Game_MsgId {
    kCli2Game_PingRequest = 0,
    kCli2Game_JoinAgeRequest = 1,
    kCli2Game_PropagateBuffer = 2,
    kCli2Game_GameMgrMsg = 3,
};

enum Game2Cli_MsgId {
    kGame2Cli_PingReply = 0,
    kGame2Cli_JoinAgeReply = 1,
    kGame2Cli_PropagateBuffer = 2,
    kGame2Cli_GameMgrMsg = 3,
};

/// The descriptor of a client-to-game message, or null for an id without one.
PN_EXPORT const pnNetMsg* GET_Cli2Game(unsigned id);
/// The descriptor of a game-to-client message, or null for an id without one.
PN_EXPORT const pnNetMsg* GET_Game2Cli(unsigned id);

#endif
