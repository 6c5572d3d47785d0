/*
 * Describes, field by field, the messages that pass between a client and the auth server, and
 * finds such a description by message id. Each PN_NETMSG line lists the fields in wire order; one
 * table per direction then puts pointers to them at the index equal to their id. The two GET
 * functions are the way in from outside, since the layouts and tables sit in an unnamed namespace.
 * Ids count separately per direction, so a number means nothing without it: AgeRequest is 36 going
 * out, but AgeReply is 35 coming in.
 */
#include "pnAuthMessages.h"

#include "pnNetMsgTables.h"

namespace {

// Field order is a contract with the sender, which fills the fields by position. In requests that
// get a reply, one leading PN_U32 is the transaction id. PN_COUNT goes directly before the
// PN_VARDATA whose length it gives, here in single bytes.
PN_NETMSG(Cli2Auth_PingRequest, PN_U32, PN_U32, PN_COUNT(1), PN_VARDATA);
// No transaction id here: the one number is the first client info value, so the reply can't be
// matched by id.
PN_NETMSG(Cli2Auth_ClientRegisterRequest, PN_U32);
PN_NETMSG(Cli2Auth_ClientSetCCRLevel, PN_U32);
// Only one number follows the transaction id, though sendAcctLoginRequest takes two, so the two
// can't both travel as fields of their own. The password has no text field; PN_HASH carries its
// digest.
PN_NETMSG(
    Cli2Auth_AcctLoginRequest, PN_U32, PN_U32, PN_STRING(64), PN_HASH, PN_STRING(64), PN_STRING(8));
PN_NETMSG(Cli2Auth_AcctSetPlayerRequest, PN_U32, PN_U32);
PN_NETMSG(Cli2Auth_AcctCreateRequest, PN_U32, PN_STRING(64), PN_HASH, PN_U32, PN_U32);
PN_NETMSG(Cli2Auth_AcctChangePasswordRequest, PN_U32, PN_STRING(64), PN_HASH);
PN_NETMSG(Cli2Auth_AcctSetRolesRequest, PN_U32, PN_STRING(64), PN_U32);
PN_NETMSG(Cli2Auth_AcctSetBillingTypeRequest, PN_U32, PN_STRING(64), PN_U32);
PN_NETMSG(Cli2Auth_AcctActivateRequest, PN_U32, PN_UUID);
PN_NETMSG(Cli2Auth_AcctCreateFromKeyRequest, PN_U32, PN_STRING(64), PN_HASH, PN_UUID, PN_U32);
PN_NETMSG(Cli2Auth_PlayerDeleteRequest, PN_U32, PN_U32);
PN_NETMSG(Cli2Auth_PlayerCreateRequest, PN_U32, PN_STRING(40), PN_STRING(260), PN_STRING(260));
PN_NETMSG(Cli2Auth_UpgradeVisitorRequest, PN_U32, PN_U32);
PN_NETMSG(Cli2Auth_SetPlayerBanStatusRequest, PN_U32, PN_U32, PN_U32);
// The number is the sender's argument, not a transaction id, and sendKickPlayer accordingly
// returns nothing.
PN_NETMSG(Cli2Auth_KickPlayer, PN_U32);
PN_NETMSG(Cli2Auth_ChangePlayerNameRequest, PN_U32, PN_U32, PN_STRING(40));
PN_NETMSG(Cli2Auth_SendFriendInviteRequest, PN_U32, PN_UUID, PN_STRING(64), PN_STRING(40));
// A node has no fixed layout, so it travels as a block of bytes behind its byte count.
PN_NETMSG(Cli2Auth_VaultNodeCreate, PN_U32, PN_COUNT(1), PN_VARDATA);
PN_NETMSG(Cli2Auth_VaultNodeFetch, PN_U32, PN_U32);
PN_NETMSG(Cli2Auth_VaultNodeSave, PN_U32, PN_U32, PN_UUID, PN_COUNT(1), PN_VARDATA);
PN_NETMSG(Cli2Auth_VaultNodeAdd, PN_U32, PN_U32, PN_U32, PN_U32);
PN_NETMSG(Cli2Auth_VaultNodeRemove, PN_U32, PN_U32, PN_U32);
PN_NETMSG(Cli2Auth_VaultFetchNodeRefs, PN_U32, PN_U32);
PN_NETMSG(Cli2Auth_VaultInitAgeRequest, PN_U32, PN_UUID, PN_UUID, PN_STRING(260), PN_STRING(260),
    PN_STRING(260), PN_STRING(1024), PN_U32, PN_U32);
PN_NETMSG(Cli2Auth_VaultNodeFind, PN_U32, PN_COUNT(1), PN_VARDATA);
// A one-way message: both numbers are arguments and the flag takes a single byte, so neither
// PN_U32 may be read as a transaction id.
PN_NETMSG(Cli2Auth_VaultSetSeen, PN_U32, PN_U32, PN_BYTE);
PN_NETMSG(Cli2Auth_VaultSendNode, PN_U32, PN_U32);
PN_NETMSG(Cli2Auth_AgeRequest, PN_U32, PN_STRING(64), PN_UUID);
PN_NETMSG(Cli2Auth_FileListRequest, PN_U32, PN_STRING(260), PN_STRING(256));
PN_NETMSG(Cli2Auth_FileDownloadRequest, PN_U32, PN_STRING(260));
// The only field is the transaction id of the download whose chunk is being acknowledged.
PN_NETMSG(Cli2Auth_FileDownloadChunkAck, PN_U32);
// The leading number is not a transaction id, as propagateMessage returns none; the engine message
// itself is the counted block of bytes.
PN_NETMSG(Cli2Auth_PropagateBuffer, PN_U32, PN_COUNT(1), PN_VARDATA);
PN_NETMSG(Cli2Auth_GetPublicAgeList, PN_U32, PN_STRING(64));
PN_NETMSG(Cli2Auth_SetAgePublic, PN_U32, PN_BYTE);
PN_NETMSG(Cli2Auth_LogPythonTraceback, PN_STRING(1024));
PN_NETMSG(Cli2Auth_LogStackDump, PN_STRING(1024));
PN_NETMSG(Cli2Auth_LogClientDebuggerConnect, PN_U32);
PN_NETMSG(Cli2Auth_ScoreCreate, PN_U32, PN_U32, PN_STRING(64), PN_U32, PN_U32);
PN_NETMSG(Cli2Auth_ScoreDelete, PN_U32, PN_U32);
PN_NETMSG(Cli2Auth_ScoreGetScores, PN_U32, PN_U32, PN_STRING(64));
PN_NETMSG(Cli2Auth_ScoreAddPoints, PN_U32, PN_U32, PN_U32);
PN_NETMSG(Cli2Auth_ScoreTransferPoints, PN_U32, PN_U32, PN_U32, PN_U32);
PN_NETMSG(Cli2Auth_ScoreSetPoints, PN_U32, PN_U32, PN_U32);
PN_NETMSG(Cli2Auth_ScoreGetRanks, PN_U32, PN_U32, PN_U32, PN_U32, PN_STRING(64), PN_U32, PN_U32,
    PN_U32, PN_U32);
PN_NETMSG(Cli2Auth_AcctExistsRequest, PN_U32, PN_STRING(64));
// Same fields as AgeRequest, but kept out of the table below; GET_Cli2Auth hands it to the lookup
// separately.
PN_NETMSG(Cli2Auth_AgeRequestEx, PN_U32, PN_STRING(64), PN_UUID);

// The index is the message id, so entries may not be reordered or dropped. A null holds the place
// of an id without a layout: without the two at 4 and 5, AcctSetPlayerRequest would slide from 6
// to 4. The bound must grow with the table; too few entries would compile and leave nulls at the
// end.
const pnNetMsg* const kCli2AuthTable[54] = {
    &Cli2Auth_PingRequest,
    &Cli2Auth_ClientRegisterRequest,
    &Cli2Auth_ClientSetCCRLevel,
    &Cli2Auth_AcctLoginRequest,
    nullptr, // 4
    nullptr, // 5
    &Cli2Auth_AcctSetPlayerRequest,
    &Cli2Auth_AcctCreateRequest,
    &Cli2Auth_AcctChangePasswordRequest,
    &Cli2Auth_AcctSetRolesRequest,
    &Cli2Auth_AcctSetBillingTypeRequest,
    &Cli2Auth_AcctActivateRequest,
    &Cli2Auth_AcctCreateFromKeyRequest,
    &Cli2Auth_PlayerDeleteRequest,
    nullptr, // 14
    nullptr, // 15
    nullptr, // 16
    &Cli2Auth_PlayerCreateRequest,
    nullptr, // 18
    nullptr, // 19
    &Cli2Auth_UpgradeVisitorRequest,
    &Cli2Auth_SetPlayerBanStatusRequest,
    &Cli2Auth_KickPlayer,
    &Cli2Auth_ChangePlayerNameRequest,
    &Cli2Auth_SendFriendInviteRequest,
    &Cli2Auth_VaultNodeCreate,
    &Cli2Auth_VaultNodeFetch,
    &Cli2Auth_VaultNodeSave,
    nullptr, // 28
    &Cli2Auth_VaultNodeAdd,
    &Cli2Auth_VaultNodeRemove,
    &Cli2Auth_VaultFetchNodeRefs,
    &Cli2Auth_VaultInitAgeRequest,
    &Cli2Auth_VaultNodeFind,
    &Cli2Auth_VaultSetSeen,
    &Cli2Auth_VaultSendNode,
    &Cli2Auth_AgeRequest,
    &Cli2Auth_FileListRequest,
    &Cli2Auth_FileDownloadRequest,
    &Cli2Auth_FileDownloadChunkAck,
    &Cli2Auth_PropagateBuffer,
    &Cli2Auth_GetPublicAgeList,
    &Cli2Auth_SetAgePublic,
    &Cli2Auth_LogPythonTraceback,
    &Cli2Auth_LogStackDump,
    &Cli2Auth_LogClientDebuggerConnect,
    &Cli2Auth_ScoreCreate,
    &Cli2Auth_ScoreDelete,
    &Cli2Auth_ScoreGetScores,
    &Cli2Auth_ScoreAddPoints,
    &Cli2Auth_ScoreTransferPoints,
    &Cli2Auth_ScoreSetPoints,
    &Cli2Auth_ScoreGetRanks,
    &Cli2Auth_AcctExistsRequest,
};

PN_NETMSG(Auth2Cli_PingReply, PN_U32, PN_U32, PN_COUNT(1), PN_VARDATA);
PN_NETMSG(Auth2Cli_ServerAddr, PN_U32, PN_UUID);
PN_NETMSG(Auth2Cli_NotifyNewBuild, PN_U32);
PN_NETMSG(Auth2Cli_ClientRegisterReply, PN_U32);
// PN_U32_ARRAY(4) is the block that onAcctLoginReply receives as fourValues.
PN_NETMSG(Auth2Cli_AcctLoginReply, PN_U32, PN_U32, PN_UUID, PN_U32, PN_U32, PN_U32_ARRAY(4));
// Unlike most account replies, this one has no result: the second number is already the first
// value for onAcctPlayerInfo.
PN_NETMSG(Auth2Cli_AcctPlayerInfo, PN_U32, PN_U32, PN_STRING(40), PN_STRING(64), PN_U32);
PN_NETMSG(Auth2Cli_AcctSetPlayerReply, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_AcctCreateReply, PN_U32, PN_U32, PN_UUID);
PN_NETMSG(Auth2Cli_AcctChangePasswordReply, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_AcctSetRolesReply, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_AcctSetBillingTypeReply, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_AcctActivateReply, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_AcctCreateFromKeyReply, PN_U32, PN_U32, PN_UUID, PN_UUID);
PN_NETMSG(Auth2Cli_PlayerCreateReply, PN_U32, PN_U32, PN_U32, PN_U32, PN_STRING(40), PN_STRING(64));
PN_NETMSG(Auth2Cli_PlayerDeleteReply, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_UpgradeVisitorReply, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_SetPlayerBanStatusReply, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_ChangePlayerNameReply, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_SendFriendInviteReply, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_VaultNodeCreated, PN_U32, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_VaultNodeFetched, PN_U32, PN_U32, PN_COUNT(1), PN_VARDATA);
// A notice rather than a reply: it starts with the node's number, as do the deleted, added and
// removed notices, whose numbers are all data. VaultNodeAdded therefore has three numbers where
// the VaultNodeAdd request has four.
PN_NETMSG(Auth2Cli_VaultNodeChanged, PN_U32, PN_UUID);
PN_NETMSG(Auth2Cli_VaultNodeDeleted, PN_U32);
PN_NETMSG(Auth2Cli_VaultNodeAdded, PN_U32, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_VaultNodeRemoved, PN_U32, PN_U32);
// The count is in entries of 13 bytes, so two references take 26 bytes. As 13 is not a multiple of
// 4, the second entry starts unaligned.
PN_NETMSG(Auth2Cli_VaultNodeRefsFetched, PN_U32, PN_U32, PN_COUNT(13), PN_VARDATA);
PN_NETMSG(Auth2Cli_VaultInitAgeReply, PN_U32, PN_U32, PN_U32, PN_U32);
// Counts 4-byte values, not bytes: a count of 3 stands for 12 bytes of data.
PN_NETMSG(Auth2Cli_VaultNodeFindReply, PN_U32, PN_U32, PN_COUNT(4), PN_VARDATA);
PN_NETMSG(Auth2Cli_VaultSaveNodeReply, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_VaultAddNodeReply, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_VaultRemoveNodeReply, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_AgeReply, PN_U32, PN_U32, PN_U32, PN_UUID, PN_U32, PN_U32);
// The count is in UTF-16 units of 2 bytes, not in files; the number of files comes out only by
// walking the list.
PN_NETMSG(Auth2Cli_FileListReply, PN_U32, PN_U32, PN_COUNT(2), PN_VARDATA);
PN_NETMSG(Auth2Cli_FileDownloadChunk, PN_U32, PN_U32, PN_U32, PN_U32, PN_COUNT(1), PN_VARDATA);
PN_NETMSG(Auth2Cli_PropagateBuffer, PN_U32, PN_COUNT(1), PN_VARDATA);
PN_NETMSG(Auth2Cli_KickedOff, PN_U32);
PN_NETMSG(Auth2Cli_PublicAgeList, PN_U32, PN_U32, PN_COUNT(2464), PN_VARDATA);
PN_NETMSG(Auth2Cli_ScoreCreateReply, PN_U32, PN_U32, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_ScoreDeleteReply, PN_U32, PN_U32);
// Has a number of its own ahead of the byte count, because a count in single bytes does not tell
// how many scores follow. ScoreGetRanksReply is built the same way.
PN_NETMSG(Auth2Cli_ScoreGetScoresReply, PN_U32, PN_U32, PN_U32, PN_COUNT(1), PN_VARDATA);
PN_NETMSG(Auth2Cli_ScoreAddPointsReply, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_ScoreTransferPointsReply, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_ScoreSetPointsReply, PN_U32, PN_U32);
PN_NETMSG(Auth2Cli_ScoreGetRanksReply, PN_U32, PN_U32, PN_U32, PN_COUNT(1), PN_VARDATA);
PN_NETMSG(Auth2Cli_AcctExistsReply, PN_U32, PN_U32, PN_BYTE);
// Differs from AgeReply in its last field, a text instead of a number, so the two layouts can't
// stand in for each other.
PN_NETMSG(Auth2Cli_AgeReplyEx, PN_U32, PN_U32, PN_U32, PN_UUID, PN_U32, PN_STRING(256));

// Follows the same index-is-id rule, with its own gaps at 5, 14, 15 and 22. The last entry,
// AcctExistsReply, is id 48.
const pnNetMsg* const kAuth2CliTable[49] = {
    &Auth2Cli_PingReply,
    &Auth2Cli_ServerAddr,
    &Auth2Cli_NotifyNewBuild,
    &Auth2Cli_ClientRegisterReply,
    &Auth2Cli_AcctLoginReply,
    nullptr, // 5
    &Auth2Cli_AcctPlayerInfo,
    &Auth2Cli_AcctSetPlayerReply,
    &Auth2Cli_AcctCreateReply,
    &Auth2Cli_AcctChangePasswordReply,
    &Auth2Cli_AcctSetRolesReply,
    &Auth2Cli_AcctSetBillingTypeReply,
    &Auth2Cli_AcctActivateReply,
    &Auth2Cli_AcctCreateFromKeyReply,
    nullptr, // 14
    nullptr, // 15
    &Auth2Cli_PlayerCreateReply,
    &Auth2Cli_PlayerDeleteReply,
    &Auth2Cli_UpgradeVisitorReply,
    &Auth2Cli_SetPlayerBanStatusReply,
    &Auth2Cli_ChangePlayerNameReply,
    &Auth2Cli_SendFriendInviteReply,
    nullptr, // 22
    &Auth2Cli_VaultNodeCreated,
    &Auth2Cli_VaultNodeFetched,
    &Auth2Cli_VaultNodeChanged,
    &Auth2Cli_VaultNodeDeleted,
    &Auth2Cli_VaultNodeAdded,
    &Auth2Cli_VaultNodeRemoved,
    &Auth2Cli_VaultNodeRefsFetched,
    &Auth2Cli_VaultInitAgeReply,
    &Auth2Cli_VaultNodeFindReply,
    &Auth2Cli_VaultSaveNodeReply,
    &Auth2Cli_VaultAddNodeReply,
    &Auth2Cli_VaultRemoveNodeReply,
    &Auth2Cli_AgeReply,
    &Auth2Cli_FileListReply,
    &Auth2Cli_FileDownloadChunk,
    &Auth2Cli_PropagateBuffer,
    &Auth2Cli_KickedOff,
    &Auth2Cli_PublicAgeList,
    &Auth2Cli_ScoreCreateReply,
    &Auth2Cli_ScoreDeleteReply,
    &Auth2Cli_ScoreGetScoresReply,
    &Auth2Cli_ScoreAddPointsReply,
    &Auth2Cli_ScoreTransferPointsReply,
    &Auth2Cli_ScoreSetPointsReply,
    &Auth2Cli_ScoreGetRanksReply,
    &Auth2Cli_AcctExistsReply,
};

} // namespace

const pnNetMsg* GET_Cli2Auth(unsigned id)
{
    // The extended request is passed beside the table because its id is not one of the indexes 0
    // to 53. The result points to a constant that lives as long as the program, so callers must
    // not free it.
    return pnLookupMsg(kCli2AuthTable, id, &Cli2Auth_AgeRequestEx);
}

const pnNetMsg* GET_Auth2Cli(unsigned id)
{
    return pnLookupMsg(kAuth2CliTable, id, &Auth2Cli_AgeReplyEx);
}
