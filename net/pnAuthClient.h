#ifndef KORVANENET_PNAUTHCLIENT_H
#define KORVANENET_PNAUTHCLIENT_H

#include "pnAuthFileItem.h"
#include "pnClient.h"
#include "pnNetAgeInfo.h"
#include "pnNetGameRank.h"
#include "pnNetGameScore.h"
#include "pnVaultNode.h"
#include "pnVaultNodeRef.h"

#include <initializer_list>

class plCreatable;
class plResManager;

/// Client of the auth server: accounts, players, ages, files, logs, scores,
/// the vault and propagated engine messages.
///
/// An application derives from it, overrides the callbacks (whose own
/// bodies log that the reply is ignored), configures it with `setClientInfo`
/// and `setKeys` and connects. Every send member that puts a transaction id
/// into its message returns it; the reply carries the same id. Callback
/// arguments (texts, arrays, nodes) live for the call only. A derived class
/// of a threaded client calls `disconnect` in its own destructor.
///
/// Replies are checked against their data: a list whose entries run past
/// the data it came with is refused with an error naming the message and
/// ends the connection, without a callback.
class PN_EXPORT pnAuthClient : public pnClient {
public:
    /// `mgr` (not owned) reads and writes engine messages under its lock;
    /// with `deleteMsgs` a received message is deleted after
    /// `onPropagateMessage` returns, otherwise the callback owns it.
    pnAuthClient(plResManager* mgr, bool deleteMsgs = true, bool threaded = true);
    ~pnAuthClient() override;

    /// The three header values and the client UUID (call before connect);
    /// the first value is also what `sendClientRegisterRequest` sends.
    void setClientInfo(unsigned first, unsigned second, unsigned third, const plUuid& uuid);
    using pnClient::setKeyG;
    using pnClient::setKeys;

    /// Sends an engine message (the caller keeps it).
    virtual void propagateMessage(plCreatable* msg);

    uint32_t sendPingRequest(unsigned pingValue);
    void sendClientRegisterRequest();
    void sendClientSetCCRLevel(unsigned level);
    /// The password goes out only as the login digest.
    uint32_t sendAcctLoginRequest(unsigned first, unsigned second, const plString& account,
        const plString& password, const plString& text5, const plString& text6);
    uint32_t sendAcctSetPlayerRequest(unsigned value);
    uint32_t sendAcctCreateRequest(
        const plString& account, const plString& password, unsigned first, unsigned second);
    uint32_t sendAcctChangePasswordRequest(const plString& account, const plString& password);
    uint32_t sendAcctSetRolesRequest(const plString& account, unsigned value);
    uint32_t sendAcctSetBillingTypeRequest(const plString& account, unsigned value);
    uint32_t sendAcctActivateRequest(const plUuid& uuid);
    uint32_t sendAcctCreateFromKeyRequest(
        const plString& account, const plString& password, const plUuid& uuid, unsigned value);
    uint32_t sendPlayerDeleteRequest(unsigned value);
    uint32_t sendPlayerCreateRequest(
        const plString& text1, const plString& text2, const plString& text3);
    uint32_t sendUpgradeVisitorRequest(unsigned value);
    uint32_t sendSetPlayerBanStatusRequest(unsigned first, unsigned second);
    void sendKickPlayer(unsigned value);
    uint32_t sendChangePlayerNameRequest(unsigned value, const plString& text);
    uint32_t sendFriendInviteRequest(
        const plUuid& uuid, const plString& text1, const plString& text2);

    /// Vault requests. Nodes travel with their dirty fields only: call
    /// `allDirty()` first to send a whole node.
    uint32_t sendVaultNodeCreate(const pnVaultNode& node);
    uint32_t sendVaultNodeFetch(unsigned value);
    uint32_t sendVaultNodeSave(unsigned value, const plUuid& uuid, const pnVaultNode& node);
    uint32_t sendVaultNodeAdd(unsigned first, unsigned second, unsigned third);
    uint32_t sendVaultNodeRemove(unsigned first, unsigned second);
    uint32_t sendVaultFetchNodeRefs(unsigned value);
    /// The last UUID goes into the message right after the first.
    uint32_t sendVaultInitAgeRequest(const plUuid& first, const plString& text1,
        const plString& text2, const plString& text3, const plString& text4, unsigned a, unsigned b,
        const plUuid& second);
    uint32_t sendVaultNodeFind(const pnVaultNode& node);
    void sendVaultSetSeen(unsigned first, unsigned second, unsigned char flag);
    void sendVaultSendNode(unsigned first, unsigned second);

    uint32_t sendAgeRequest(const plString& text, const plUuid& uuid);
    uint32_t sendAgeRequestEx(const plString& text, const plUuid& uuid);
    uint32_t sendFileListRequest(const plString& text1, const plString& text2);
    uint32_t sendFileDownloadRequest(const plString& text);
    uint32_t sendGetPublicAgeList(const plString& text);
    void sendSetAgePublic(unsigned value, unsigned char flag);
    void sendLogPythonTraceback(const plString& text);
    void sendLogStackDump(const plString& text);
    void sendLogClientDebuggerConnect();
    uint32_t sendScoreCreate(unsigned first, const plString& text, unsigned second, unsigned third);
    uint32_t sendScoreDelete(unsigned value);
    uint32_t sendScoreGetScores(unsigned value, const plString& text);
    uint32_t sendScoreAddPoints(unsigned first, unsigned second);
    uint32_t sendScoreTransferPoints(unsigned first, unsigned second, unsigned third);
    uint32_t sendScoreSetPoints(unsigned first, unsigned second);
    uint32_t sendScoreGetRanks(unsigned v1, unsigned v2, unsigned v3, const plString& text,
        unsigned v4, unsigned v5, unsigned v6, unsigned v7);
    uint32_t sendAcctExistsRequest(const plString& account);

    virtual void onPingReply(uint32_t transId, unsigned pingValue);
    virtual void onServerAddr(unsigned address, const plUuid& token);
    virtual void onNotifyNewBuild(unsigned build);
    virtual void onClientRegisterReply(unsigned value);
    virtual void onAcctExistsReply(uint32_t transId, ENetError result, bool exists);
    virtual void onAcctLoginReply(uint32_t transId, ENetError result, const plUuid& uuid,
        unsigned first, unsigned second, const unsigned* fourValues);
    virtual void onAcctPlayerInfo(uint32_t transId, unsigned value, const plString& text1,
        const plString& text2, unsigned second);
    virtual void onAcctSetPlayerReply(uint32_t transId, ENetError result);
    virtual void onAcctCreateReply(uint32_t transId, ENetError result, const plUuid& uuid);
    virtual void onAcctChangePasswordReply(uint32_t transId, ENetError result);
    virtual void onAcctSetRolesReply(uint32_t transId, ENetError result);
    virtual void onAcctSetBillingTypeReply(uint32_t transId, ENetError result);
    virtual void onAcctActivateReply(uint32_t transId, ENetError result);
    virtual void onAcctCreateFromKeyReply(
        uint32_t transId, ENetError result, const plUuid& first, const plUuid& second);
    virtual void onPlayerCreateReply(uint32_t transId, ENetError result, unsigned first,
        unsigned second, const plString& text1, const plString& text2);
    virtual void onPlayerDeleteReply(uint32_t transId, ENetError result);
    virtual void onUpgradeVisitorReply(uint32_t transId, ENetError result);
    virtual void onSetPlayerBanStatusReply(uint32_t transId, ENetError result);
    virtual void onChangePlayerNameReply(uint32_t transId, ENetError result);
    virtual void onSendFriendInviteReply(uint32_t transId, ENetError result);
    virtual void onVaultNodeCreated(uint32_t transId, ENetError result, unsigned value);
    /// An empty node unless the result is 0.
    virtual void onVaultNodeFetched(uint32_t transId, ENetError result, const pnVaultNode& node);
    virtual void onVaultNodeChanged(unsigned value, const plUuid& uuid);
    virtual void onVaultNodeDeleted(unsigned value);
    virtual void onVaultNodeAdded(unsigned first, unsigned second, unsigned third);
    virtual void onVaultNodeRemoved(unsigned first, unsigned second);
    virtual void onVaultNodeRefsFetched(
        uint32_t transId, ENetError result, unsigned count, const pnVaultNodeRef* refs);
    virtual void onVaultInitAgeReply(
        uint32_t transId, ENetError result, unsigned first, unsigned second);
    virtual void onVaultNodeFindReply(
        uint32_t transId, ENetError result, unsigned count, const unsigned* values);
    virtual void onVaultSaveNodeReply(uint32_t transId, ENetError result);
    virtual void onVaultAddNodeReply(uint32_t transId, ENetError result);
    virtual void onVaultRemoveNodeReply(uint32_t transId, ENetError result);
    virtual void onAgeReply(uint32_t transId, ENetError result, unsigned first, const plUuid& uuid,
        unsigned second, unsigned third);
    virtual void onAgeReplyEx(uint32_t transId, ENetError result, unsigned first,
        const plUuid& uuid, unsigned second, const plString& text);
    virtual void onFileListReply(
        uint32_t transId, ENetError result, unsigned count, const pnAuthFileItem* items);
    virtual void onFileDownloadChunk(uint32_t transId, ENetError result, unsigned first,
        unsigned second, unsigned size, const unsigned char* bytes);
    virtual void onKickedOff(unsigned reason);
    virtual void onPublicAgeList(
        uint32_t transId, ENetError result, unsigned count, const pnNetAgeInfo* ages);
    virtual void onScoreCreateReply(
        uint32_t transId, ENetError result, unsigned first, unsigned second);
    virtual void onScoreDeleteReply(uint32_t transId, ENetError result);
    virtual void onScoreGetScoresReply(
        uint32_t transId, ENetError result, unsigned count, const pnNetGameScore* scores);
    virtual void onScoreAddPointsReply(uint32_t transId, ENetError result);
    virtual void onScoreTransferPointsReply(uint32_t transId, ENetError result);
    virtual void onScoreSetPointsReply(uint32_t transId, ENetError result);
    virtual void onScoreGetRanksReply(
        uint32_t transId, ENetError result, unsigned count, const pnNetGameRank* ranks);
    virtual void onPropagateMessage(plCreatable* msg);

protected:
    pnDispatcher* createDispatcher() override;

private:
    class Dispatch;
    struct Arg;
    /// Fills the fields after the transaction id (when `withTrans`) from
    /// `args`, sends, and returns the transaction id (0 without one).
    uint32_t send(unsigned id, bool withTrans, std::initializer_list<Arg> args);
    uint32_t sendNode(unsigned id, std::initializer_list<Arg> args, const pnVaultNode& node);
    void sendFileDownloadChunkAck(uint32_t transId);

    plResManager* fResMgr;
    bool fDeleteMsgs;
    unsigned fClientInfo1 = 0;
};

#endif
