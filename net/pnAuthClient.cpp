/*
 * Speaks the client side of the auth server protocol. Request methods list their arguments in wire
 * order, and send packs them into a message; where a message carries a transaction id, the method
 * returns it so that the caller can match it with the id a reply callback receives. In the other
 * direction the nested Dispatch reads a message from the socket, decodes its fields according to
 * the message id and calls the client's callback for it. The callbacks' own bodies only log a
 * warning. Arrays handed to a callback are local to the dispatcher and are gone once the callback
 * returns.
 */
#include "pnAuthClient.h"

#include "Debug/plDebug.h"
#include "Objects/plCreatable.h"
#include "crypt/pnSha1.h"
#include "pnAuthMessages.h"
#include "pnDispatcher.h"
#include "pnNetMsgCodec.h"
#include "pnOwnedMessage.h"
#include "pnPropagatedMessage.h"

#include <openssl/crypto.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds the value byte by byte as little-endian, so `p` needs no alignment and the host's byte
// order does not matter.
uint32_t getU32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// A UTF-16 text of `bytes` bytes at `p`, up to its first 0 unit.
plString textOf(const unsigned char* p, size_t bytes)
{
    std::u16string text;
    // The `i + 1` test ignores an odd last byte: of 5 bytes only the units at offsets 0 and 2 are
    // read.
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        char16_t unit = char16_t(p[i] | (p[i + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return plString::FromUtf16(text.c_str(), text.size());
}

// Reads `count` records of `fixed` u32 values and a counted text from the
// data; false when one runs past it.
template <class Record, class Fill>
bool readCounted(const unsigned char* data, size_t size, uint32_t count, size_t fixed,
    std::vector<Record>& out, Fill fill)
{
    size_t pos = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // `pos` never exceeds `size`, because both checks pass before it moves, so the subtraction
        // cannot wrap. With `fixed` = 5 a record takes at least 4 * 5 + 4 = 24 bytes.
        if (size - pos < 4 * fixed + 4)
            return false;
        const unsigned char* p = data + pos;
        uint32_t length = getU32(p + 4 * fixed);
        // The length counts bytes, not UTF-16 units. It is compared with what remains rather than
        // added to `pos`, so a huge value cannot overflow the test. With 30 bytes left and `fixed`
        // = 5, a length of 6 passes and 7 fails.
        if (length > size - pos - 4 * fixed - 4)
            return false;
        Record record;
        fill(record, p);
        record.fText = textOf(p + 4 * fixed + 4, length);
        out.push_back(record);
        // Advances by the length on the wire, even when the text itself ended earlier at a 0 unit;
        // otherwise the next record would be read from the wrong place.
        pos += 4 * fixed + 4 + length;
    }
    return true;
}

} // namespace

// One entry of send's argument list, tagged with its kind. The converting constructors let callers
// mix numbers, texts, uuids, digests, nodes and byte vectors in one braced list. Except for
// numbers an entry holds only the address of the caller's object, so it must not be kept beyond
// the call it was made for.
struct pnAuthClient::Arg {
    enum Kind { kU32, kString, kUuid, kHash, kNode, kData };
    Arg(unsigned v)
        : kind(kU32)
        , value(v)
    {
    }
    // A negative value keeps its bit pattern: with 32-bit integers, -1 becomes 0xFFFFFFFF.
    Arg(int v)
        : kind(kU32)
        , value(unsigned(v))
    {
    }
    Arg(const plString& s)
        : kind(kString)
        , text(&s)
    {
    }
    Arg(const plUuid& u)
        : kind(kUuid)
        , uuid(&u)
    {
    }
    Arg(const pnSha1Hash& h)
        : kind(kHash)
        , hash(&h)
    {
    }
    Arg(const pnVaultNode& n)
        : kind(kNode)
        , node(&n)
    {
    }
    Arg(const std::vector<unsigned char>& d)
        : kind(kData)
        , data(&d)
    {
    }

    // Tells which of the members below is set; the other pointers stay null, so `kind` must be
    // tested before one is followed.
    Kind kind;
    unsigned value = 0;
    const plString* text = nullptr;
    const plUuid* uuid = nullptr;
    const pnSha1Hash* hash = nullptr;
    const pnVaultNode* node = nullptr;
    const std::vector<unsigned char>* data = nullptr;
};

// Turns incoming server messages into calls on the client. It keeps a plain pointer to the client,
// which therefore has to outlive every dispatch call.
class pnAuthClient::Dispatch : public pnDispatcher {
public:
    Dispatch(pnAuthClient* client, bool deleteMsgs)
        : fClient(client)
        , fDeleteMsgs(deleteMsgs)
    {
    }

    // Handles a single message. ReadMessage returns the field array and sets `msg` to the matching
    // descriptor; a null array means there is nothing to deliver, and the result is false. The
    // result is also false when deliver finds a list that does not fit its data.
    bool dispatch(pnSocket* sock) override
    {
        const pnNetMsg* msg = nullptr;
        msgparm_t* fields = ReadMessage(sock, GET_Auth2Cli, msg);
        if (!fields)
            return false;
        pnOwnedMessage reply(msg, fields);
        return deliver(reply);
    }

private:
    // Logs the reason and returns false, so that a parsing step can end with `return refuse(...)`.
    // The callback is then not called, and the false travels on through deliver and dispatch.
    bool refuse(const pnOwnedMessage& reply, const char* why)
    {
        plDebug::Error("Bad %s from the server: %s", reply.descriptor()->fMsgName, why);
        return false;
    }

    // Maps field numbers to callback arguments. The numbers follow the field order of each
    // message's descriptor, so a change to a descriptor needs the same change here. Most replies
    // carry the transaction id in field 0 and the result code in field 1, while the server's own
    // notices have no result code.
    bool deliver(const pnOwnedMessage& r)
    {
        pnAuthClient* c = fClient;
        auto result = [&](unsigned i) { return ENetError(r.u32(i)); };
        switch (r.descriptor()->fMsgId) {
        case kAuth2Cli_PingReply:
            // A non-zero value here is only noted in the debug log; the reply is delivered all the
            // same.
            if (r.u32(2) != 0)
                plDebug::Debug("Got non-zero payload");
            // This message has the ping value in field 0 and the transaction id in field 1, so the
            // two are exchanged to give the callback the id first.
            c->onPingReply(r.u32(1), r.u32(0));
            break;
        case kAuth2Cli_ServerAddr:
            c->onServerAddr(r.u32(0), r.uuid(1));
            break;
        case kAuth2Cli_NotifyNewBuild:
            c->onNotifyNewBuild(r.u32(0));
            break;
        case kAuth2Cli_ClientRegisterReply:
            c->onClientRegisterReply(r.u32(0));
            break;
        case kAuth2Cli_AcctLoginReply: {
            // Field 5 is read as four little-endian values at byte offsets 0, 4, 8 and 12. The
            // callback gets a pointer to this local array and must copy what it wants to keep.
            unsigned values[4];
            for (int i = 0; i < 4; ++i)
                values[i] = getU32(r.data(5) + 4 * i);
            c->onAcctLoginReply(r.u32(0), result(1), r.uuid(2), r.u32(3), r.u32(4), values);
            break;
        }
        case kAuth2Cli_AcctPlayerInfo:
            c->onAcctPlayerInfo(r.u32(0), r.u32(1), r.string(2), r.string(3), r.u32(4));
            break;
        case kAuth2Cli_AcctSetPlayerReply:
            c->onAcctSetPlayerReply(r.u32(0), result(1));
            break;
        case kAuth2Cli_AcctCreateReply:
            c->onAcctCreateReply(r.u32(0), result(1), r.uuid(2));
            break;
        case kAuth2Cli_AcctChangePasswordReply:
            c->onAcctChangePasswordReply(r.u32(0), result(1));
            break;
        case kAuth2Cli_AcctSetRolesReply:
            c->onAcctSetRolesReply(r.u32(0), result(1));
            break;
        case kAuth2Cli_AcctSetBillingTypeReply:
            c->onAcctSetBillingTypeReply(r.u32(0), result(1));
            break;
        case kAuth2Cli_AcctActivateReply:
            c->onAcctActivateReply(r.u32(0), result(1));
            break;
        case kAuth2Cli_AcctCreateFromKeyReply:
            c->onAcctCreateFromKeyReply(r.u32(0), result(1), r.uuid(2), r.uuid(3));
            break;
        case kAuth2Cli_PlayerCreateReply:
            c->onPlayerCreateReply(
                r.u32(0), result(1), r.u32(2), r.u32(3), r.string(4), r.string(5));
            break;
        case kAuth2Cli_PlayerDeleteReply:
            c->onPlayerDeleteReply(r.u32(0), result(1));
            break;
        case kAuth2Cli_UpgradeVisitorReply:
            c->onUpgradeVisitorReply(r.u32(0), result(1));
            break;
        case kAuth2Cli_SetPlayerBanStatusReply:
            c->onSetPlayerBanStatusReply(r.u32(0), result(1));
            break;
        case kAuth2Cli_ChangePlayerNameReply:
            c->onChangePlayerNameReply(r.u32(0), result(1));
            break;
        case kAuth2Cli_SendFriendInviteReply:
            c->onSendFriendInviteReply(r.u32(0), result(1));
            break;
        case kAuth2Cli_VaultNodeCreated:
            c->onVaultNodeCreated(r.u32(0), result(1), r.u32(2));
            break;
        case kAuth2Cli_VaultNodeFetched: {
            pnVaultNode node;
            // The node bytes are parsed only on success. After an error the callback gets a
            // freshly constructed node, so it has to look at the result code first.
            if (result(1) == kNetSuccess)
                node.read(r.data(3), r.u32(2));
            c->onVaultNodeFetched(r.u32(0), result(1), node);
            break;
        }
        case kAuth2Cli_VaultNodeChanged:
            c->onVaultNodeChanged(r.u32(0), r.uuid(1));
            break;
        case kAuth2Cli_VaultNodeDeleted:
            c->onVaultNodeDeleted(r.u32(0));
            break;
        case kAuth2Cli_VaultNodeAdded:
            c->onVaultNodeAdded(r.u32(0), r.u32(1), r.u32(2));
            break;
        case kAuth2Cli_VaultNodeRemoved:
            c->onVaultNodeRemoved(r.u32(0), r.u32(1));
            break;
        case kAuth2Cli_VaultNodeRefsFetched: {
            // The codec has read count x 13 bytes.
            std::vector<pnVaultNodeRef> refs(r.u32(2));
            // The stride is the size on the wire, not sizeof, which may include padding: at 13
            // bytes each, ref 2 starts at byte 26.
            for (size_t i = 0; i < refs.size(); ++i)
                refs[i].read(r.data(3) + pnVaultNodeRef::kWireSize * i);
            // An empty list is passed as count 0 with a null pointer, so a callback must go by the
            // count. The other list replies do the same.
            c->onVaultNodeRefsFetched(
                r.u32(0), result(1), unsigned(refs.size()), refs.empty() ? nullptr : refs.data());
            break;
        }
        case kAuth2Cli_VaultInitAgeReply:
            c->onVaultInitAgeReply(r.u32(0), result(1), r.u32(2), r.u32(3));
            break;
        case kAuth2Cli_VaultNodeFindReply: {
            // Field 2 counts values, not bytes: a count of 3 reads field 3 at offsets 0, 4 and 8.
            std::vector<unsigned> values(r.u32(2));
            for (size_t i = 0; i < values.size(); ++i)
                values[i] = getU32(r.data(3) + 4 * i);
            c->onVaultNodeFindReply(r.u32(0), result(1), unsigned(values.size()),
                values.empty() ? nullptr : values.data());
            break;
        }
        case kAuth2Cli_VaultSaveNodeReply:
            c->onVaultSaveNodeReply(r.u32(0), result(1));
            break;
        case kAuth2Cli_VaultAddNodeReply:
            c->onVaultAddNodeReply(r.u32(0), result(1));
            break;
        case kAuth2Cli_VaultRemoveNodeReply:
            c->onVaultRemoveNodeReply(r.u32(0), result(1));
            break;
        case kAuth2Cli_AgeReply:
            c->onAgeReply(r.u32(0), result(1), r.u32(2), r.uuid(3), r.u32(4), r.u32(5));
            break;
        case kAuth2Cli_AgeReplyEx:
            c->onAgeReplyEx(r.u32(0), result(1), r.u32(2), r.uuid(3), r.u32(4), r.string(5));
            break;
        case kAuth2Cli_FileListReply:
            // Returns directly because the list can turn out malformed, and that false has to
            // reach the caller of dispatch.
            return fileList(r);
        case kAuth2Cli_FileDownloadChunk:
            // The acknowledgement goes out before the callback runs, and for error results too. A
            // callback that also called sendFileDownloadChunkAck would acknowledge the chunk
            // twice.
            c->sendFileDownloadChunkAck(r.u32(0));
            c->onFileDownloadChunk(r.u32(0), result(1), r.u32(2), r.u32(3), r.u32(4), r.data(5));
            break;
        case kAuth2Cli_PropagateBuffer: {
            // Field 0 is the class index, field 1 the size and field 2 the data, so the last two
            // change places in this call. A null result means no object could be made, and the
            // message is then dropped without a callback.
            plCreatable* obj = pnPropagatedMessage::Read(c->fResMgr, r.u32(0), r.data(2), r.u32(1));
            if (obj) {
                c->onPropagateMessage(obj);
                // When the flag is set, the object is gone as soon as the callback returns, so the
                // callback must not store the pointer.
                if (fDeleteMsgs)
                    delete obj;
            }
            break;
        }
        case kAuth2Cli_KickedOff:
            c->onKickedOff(r.u32(0));
            break;
        case kAuth2Cli_PublicAgeList: {
            std::vector<pnNetAgeInfo> ages(r.u32(2));
            for (size_t i = 0; i < ages.size(); ++i)
                ages[i].read(r.data(3) + pnNetAgeInfo::kWireSize * i);
            c->onPublicAgeList(
                r.u32(0), result(1), unsigned(ages.size()), ages.empty() ? nullptr : ages.data());
            break;
        }
        case kAuth2Cli_ScoreCreateReply:
            c->onScoreCreateReply(r.u32(0), result(1), r.u32(2), r.u32(3));
            break;
        case kAuth2Cli_ScoreDeleteReply:
            c->onScoreDeleteReply(r.u32(0), result(1));
            break;
        case kAuth2Cli_ScoreGetScoresReply: {
            std::vector<pnNetGameScore> scores;
            // Every score ends in a text of its own length, so the count in field 2 says nothing
            // about the bytes needed; each record is checked against the byte size in field 3. One
            // bad record refuses the whole reply, and the scores read before it are dropped.
            if (!readCounted(r.data(4), r.u32(3), r.u32(2), 5, scores,
                    [](pnNetGameScore& s, const unsigned char* p) {
                        // The values read here must match the 5 passed to readCounted, since its
                        // bounds check covers just that many before the text length.
                        s.fValue1 = getU32(p);
                        s.fValue2 = getU32(p + 4);
                        s.fValue3 = getU32(p + 8);
                        s.fValue4 = getU32(p + 12);
                        s.fValue5 = getU32(p + 16);
                    }))
                return refuse(r, "its scores run past the data");
            c->onScoreGetScoresReply(r.u32(0), result(1), unsigned(scores.size()),
                scores.empty() ? nullptr : scores.data());
            break;
        }
        case kAuth2Cli_ScoreAddPointsReply:
            c->onScoreAddPointsReply(r.u32(0), result(1));
            break;
        case kAuth2Cli_ScoreTransferPointsReply:
            c->onScoreTransferPointsReply(r.u32(0), result(1));
            break;
        case kAuth2Cli_ScoreSetPointsReply:
            c->onScoreSetPointsReply(r.u32(0), result(1));
            break;
        case kAuth2Cli_ScoreGetRanksReply: {
            std::vector<pnNetGameRank> ranks;
            // A rank has two leading values, so its text length is at byte 8 and the text starts
            // at byte 12.
            if (!readCounted(r.data(4), r.u32(3), r.u32(2), 2, ranks,
                    [](pnNetGameRank& k, const unsigned char* p) {
                        k.fValue1 = getU32(p);
                        k.fValue2 = getU32(p + 4);
                    }))
                return refuse(r, "its ranks run past the data");
            c->onScoreGetRanksReply(r.u32(0), result(1), unsigned(ranks.size()),
                ranks.empty() ? nullptr : ranks.data());
            break;
        }
        case kAuth2Cli_AcctExistsReply:
            // Any non-zero number counts as true.
            c->onAcctExistsReply(r.u32(0), result(1), r.u32(2) != 0);
            break;
        }
        // A message id without a case also ends up here: the message has been read, no callback is
        // called, and it does not count as a failure.
        return true;
    }

    bool fileList(const pnOwnedMessage& r)
    {
        // The data holds `count` units: per file the name, a 0 unit, two size
        // units and one more unit; an empty name ends the list.
        const unsigned char* data = r.data(3);
        size_t units = r.u32(2);
        // Unit i is made of bytes 2i and 2i + 1, low byte first, so `pos` and `units` count 16-bit
        // units rather than bytes.
        auto unit = [&](size_t i) { return uint16_t(data[2 * i] | (data[2 * i + 1] << 8)); };
        std::vector<pnAuthFileItem> items;
        size_t pos = 0;
        // Two things end the list normally: an empty name, or the data running out exactly between
        // two entries.
        while (pos < units && unit(pos) != 0) {
            std::u16string name;
            while (pos < units && unit(pos) != 0)
                name.push_back(char16_t(unit(pos++)));
            // `pos` now stands on the 0 unit after the name. That unit, the two size units and the
            // final one make 4. If the name ran to the end of the data, nothing is left and the
            // entry is refused as well.
            if (units - pos < 4)
                return refuse(r, "a file entry runs past the data");
            pnAuthFileItem item;
            item.fName = plString::FromUtf16(name.c_str(), name.size());
            // The high half comes first, although each unit is itself little-endian: the units 1
            // and 2 give 0x00010002, which is 65538.
            item.fSize = (uint32_t(unit(pos + 1)) << 16) | unit(pos + 2);
            items.push_back(item);
            // Steps over the 0 unit, both size units and the last unit, whose value is not used.
            // An entry named "ab" at unit 0 has its 0 unit at 2 and its size at 3 and 4, and the
            // next entry starts at 6.
            pos += 4;
        }
        fClient->onFileListReply(r.u32(0), ENetError(r.u32(1)), unsigned(items.size()),
            items.empty() ? nullptr : items.data());
        return true;
    }

    pnAuthClient* fClient;
    bool fDeleteMsgs;
};

// The resource manager is neither created nor deleted here. Propagated messages need it in both
// directions, so it must stay valid as long as they are sent or received.
pnAuthClient::pnAuthClient(plResManager* mgr, bool deleteMsgs, bool threaded)
    : pnClient(kConnTypeCliToAuth, threaded)
    , fResMgr(mgr)
    , fDeleteMsgs(deleteMsgs)
{
}

// Disconnects while this part of the object still exists, since a dispatcher calls back through a
// plain pointer to it. The members of a subclass are already destroyed by now, so a subclass whose
// callbacks use its own members has to disconnect in its own destructor.
pnAuthClient::~pnAuthClient()
{
    disconnect();
}

// Hands a new dispatcher to the caller. The delete flag is copied into it, so changing fDeleteMsgs
// later would not affect a dispatcher that already exists.
pnDispatcher* pnAuthClient::createDispatcher()
{
    return new Dispatch(this, fDeleteMsgs);
}

// Keeps a copy of the first number for sendClientRegisterRequest and passes all the values on to
// the base class. It has to run before that request for the request to carry the number.
void pnAuthClient::setClientInfo(
    unsigned first, unsigned second, unsigned third, const plUuid& uuid)
{
    fClientInfo1 = first;
    pnClient::setClientInfo(first, second, third, uuid);
}

// Builds and sends one message, and returns its transaction id, or 0 when `withTrans` is false.
// The arguments fill the fields strictly in list order, so each caller's list must agree with the
// descriptor in order and type. For example { value, uuid, node } with a transaction id puts the
// id in field 0, the value in 1 and the uuid in 2, and the node takes 3 and 4.
uint32_t pnAuthClient::send(unsigned id, bool withTrans, std::initializer_list<Arg> args)
{
    const pnNetMsg* desc = GET_Cli2Auth(id);
    pnOwnedMessage msg(desc);
    uint32_t trans = 0;
    unsigned index = 0;
    if (withTrans) {
        trans = nextTransId();
        msg[index++].fUint = trans;
    }
    std::vector<unsigned> hashFields;
    for (const Arg& arg : args) {
        switch (arg.kind) {
        case Arg::kU32:
            msg[index++].fUint = arg.value;
            break;
        case Arg::kString:
            msg.setString(index++, *arg.text);
            break;
        case Arg::kUuid:
            msg.setUuid(index++, *arg.uuid);
            break;
        case Arg::kHash: {
            unsigned char bytes[20];
            arg.hash->copyTo(bytes);
            msg.setBytes(index, bytes, sizeof(bytes));
            // The local copy is wiped as soon as the message has the bytes, which relies on
            // setBytes copying them rather than keeping the pointer.
            OPENSSL_cleanse(bytes, sizeof(bytes));
            // Remembers the field so that the digest inside the message can be wiped too, once it
            // has been sent.
            hashFields.push_back(index++);
            break;
        }
        case Arg::kNode: {
            unsigned size = arg.node->bufferSize();
            // The buffer is not deleted here because adoptData hands it over to the message.
            unsigned char* buffer = new unsigned char[size];
            arg.node->write(buffer, size);
            msg.adoptData(index, size, buffer);
            // A node fills two fields, its size and its bytes. Advancing by only one would put the
            // next argument into the data field.
            index += 2;
            break;
        }
        case Arg::kData:
            msg.setData(
                index, uint32_t(arg.data->size()), arg.data->data(), unsigned(arg.data->size()));
            index += 2;
            break;
        }
    }
    sendMessage(msg.fields(), desc);
    // The wipe has to wait until sendMessage has returned, or zeros would be sent instead of the
    // digests. The 20 is the digest size stored above.
    for (unsigned field : hashFields)
        OPENSSL_cleanse(msg[field].fData, 20);
    return trans;
}

// Serializes the object into a class index and a byte vector, and sends nothing if that fails. The
// object is not deleted here, so it remains the caller's to manage.
void pnAuthClient::propagateMessage(plCreatable* obj)
{
    uint32_t classIndex = 0;
    std::vector<unsigned char> data;
    if (pnPropagatedMessage::Write(fResMgr, obj, classIndex, data))
        send(kCli2Auth_PropagateBuffer, false, { classIndex, data });
}

uint32_t pnAuthClient::sendPingRequest(unsigned pingValue)
{
    // The ping value comes before the transaction id.
    const pnNetMsg* desc = GET_Cli2Auth(kCli2Auth_PingRequest);
    // Filled by hand because send would put the transaction id into field 0, where this message
    // has the ping value.
    pnOwnedMessage msg(desc);
    uint32_t trans = nextTransId();
    msg[0].fUint = pingValue;
    msg[1].fUint = trans;
    sendMessage(msg.fields(), desc);
    return trans;
}

void pnAuthClient::sendClientRegisterRequest()
{
    send(kCli2Auth_ClientRegisterRequest, false, { fClientInfo1 });
}

void pnAuthClient::sendClientSetCCRLevel(unsigned level)
{
    send(kCli2Auth_ClientSetCCRLevel, false, { level });
}

// `second` is sent as a field of its own besides entering the challenge digest, while `first` is
// used for the digest alone. With an account name that takes the SHA-1 path of NCLoginDigest,
// `first` has no effect on the message.
uint32_t pnAuthClient::sendAcctLoginRequest(unsigned first, unsigned second,
    const plString& account, const plString& password, const plString& text5, const plString& text6)
{
    pnSha1Hash digest = NCLoginDigest(account, password, first, second);
    uint32_t trans
        = send(kCli2Auth_AcctLoginRequest, true, { second, account, digest, text5, text6 });
    // The message has its own copy of the digest by now, so this one can be wiped without changing
    // what was sent.
    OPENSSL_cleanse(&digest, sizeof(digest));
    return trans;
}

uint32_t pnAuthClient::sendAcctSetPlayerRequest(unsigned value)
{
    return send(kCli2Auth_AcctSetPlayerRequest, true, { value });
}

// Sends the digest instead of the password. The account name is lower-cased inside the digest but
// goes out unchanged in its own field, so names that differ only in case give the same digest.
uint32_t pnAuthClient::sendAcctCreateRequest(
    const plString& account, const plString& password, unsigned first, unsigned second)
{
    pnSha1Hash digest = NCHashPassword(account, password);
    uint32_t trans = send(kCli2Auth_AcctCreateRequest, true, { account, digest, first, second });
    OPENSSL_cleanse(&digest, sizeof(digest));
    return trans;
}

// The account name is part of the digest, so the new password must be hashed with the name of the
// account it is meant for; the same password under another name gives a different value.
uint32_t pnAuthClient::sendAcctChangePasswordRequest(
    const plString& account, const plString& password)
{
    pnSha1Hash digest = NCHashPassword(account, password);
    uint32_t trans = send(kCli2Auth_AcctChangePasswordRequest, true, { account, digest });
    OPENSSL_cleanse(&digest, sizeof(digest));
    return trans;
}

uint32_t pnAuthClient::sendAcctSetRolesRequest(const plString& account, unsigned value)
{
    return send(kCli2Auth_AcctSetRolesRequest, true, { account, value });
}

uint32_t pnAuthClient::sendAcctSetBillingTypeRequest(const plString& account, unsigned value)
{
    return send(kCli2Auth_AcctSetBillingTypeRequest, true, { account, value });
}

uint32_t pnAuthClient::sendAcctActivateRequest(const plUuid& uuid)
{
    return send(kCli2Auth_AcctActivateRequest, true, { uuid });
}

// Uses the same password digest as sendAcctCreateRequest, but the account is accompanied by a uuid
// and one number instead of two numbers.
uint32_t pnAuthClient::sendAcctCreateFromKeyRequest(
    const plString& account, const plString& password, const plUuid& uuid, unsigned value)
{
    pnSha1Hash digest = NCHashPassword(account, password);
    uint32_t trans
        = send(kCli2Auth_AcctCreateFromKeyRequest, true, { account, digest, uuid, value });
    OPENSSL_cleanse(&digest, sizeof(digest));
    return trans;
}

uint32_t pnAuthClient::sendPlayerDeleteRequest(unsigned value)
{
    return send(kCli2Auth_PlayerDeleteRequest, true, { value });
}

uint32_t pnAuthClient::sendPlayerCreateRequest(
    const plString& text1, const plString& text2, const plString& text3)
{
    return send(kCli2Auth_PlayerCreateRequest, true, { text1, text2, text3 });
}

uint32_t pnAuthClient::sendUpgradeVisitorRequest(unsigned value)
{
    return send(kCli2Auth_UpgradeVisitorRequest, true, { value });
}

uint32_t pnAuthClient::sendSetPlayerBanStatusRequest(unsigned first, unsigned second)
{
    return send(kCli2Auth_SetPlayerBanStatusRequest, true, { first, second });
}

// Carries no transaction id, so there is nothing to return for matching a reply.
void pnAuthClient::sendKickPlayer(unsigned value)
{
    send(kCli2Auth_KickPlayer, false, { value });
}

uint32_t pnAuthClient::sendChangePlayerNameRequest(unsigned value, const plString& text)
{
    return send(kCli2Auth_ChangePlayerNameRequest, true, { value, text });
}

uint32_t pnAuthClient::sendFriendInviteRequest(
    const plUuid& uuid, const plString& text1, const plString& text2)
{
    return send(kCli2Auth_SendFriendInviteRequest, true, { uuid, text1, text2 });
}

// The node is written to a buffer before send returns, so the caller may change or destroy it
// right after this call.
uint32_t pnAuthClient::sendVaultNodeCreate(const pnVaultNode& node)
{
    return send(kCli2Auth_VaultNodeCreate, true, { node });
}

uint32_t pnAuthClient::sendVaultNodeFetch(unsigned value)
{
    return send(kCli2Auth_VaultNodeFetch, true, { value });
}

uint32_t pnAuthClient::sendVaultNodeSave(
    unsigned value, const plUuid& uuid, const pnVaultNode& node)
{
    return send(kCli2Auth_VaultNodeSave, true, { value, uuid, node });
}

uint32_t pnAuthClient::sendVaultNodeAdd(unsigned first, unsigned second, unsigned third)
{
    return send(kCli2Auth_VaultNodeAdd, true, { first, second, third });
}

uint32_t pnAuthClient::sendVaultNodeRemove(unsigned first, unsigned second)
{
    return send(kCli2Auth_VaultNodeRemove, true, { first, second });
}

uint32_t pnAuthClient::sendVaultFetchNodeRefs(unsigned value)
{
    return send(kCli2Auth_VaultFetchNodeRefs, true, { value });
}

// The parameters are not in wire order: `second` comes last here but is sent directly after
// `first`, ahead of the four texts and the two numbers. Both uuids have the same type, so the
// compiler would not notice if they were exchanged.
uint32_t pnAuthClient::sendVaultInitAgeRequest(const plUuid& first, const plString& text1,
    const plString& text2, const plString& text3, const plString& text4, unsigned a, unsigned b,
    const plUuid& second)
{
    return send(
        kCli2Auth_VaultInitAgeRequest, true, { first, second, text1, text2, text3, text4, a, b });
}

uint32_t pnAuthClient::sendVaultNodeFind(const pnVaultNode& node)
{
    return send(kCli2Auth_VaultNodeFind, true, { node });
}

void pnAuthClient::sendVaultSetSeen(unsigned first, unsigned second, unsigned char flag)
{
    // The flag is widened as an unsigned value, so 255 stays 255.
    send(kCli2Auth_VaultSetSeen, false, { first, second, unsigned(flag) });
}

void pnAuthClient::sendVaultSendNode(unsigned first, unsigned second)
{
    send(kCli2Auth_VaultSendNode, false, { first, second });
}

uint32_t pnAuthClient::sendAgeRequest(const plString& text, const plUuid& uuid)
{
    return send(kCli2Auth_AgeRequest, true, { text, uuid });
}

// Takes the same arguments as sendAgeRequest and differs only in the message id. The two reply
// forms differ in their last value, which is a number for onAgeReply and a text for onAgeReplyEx.
uint32_t pnAuthClient::sendAgeRequestEx(const plString& text, const plUuid& uuid)
{
    return send(kCli2Auth_AgeRequestEx, true, { text, uuid });
}

uint32_t pnAuthClient::sendFileListRequest(const plString& text1, const plString& text2)
{
    return send(kCli2Auth_FileListRequest, true, { text1, text2 });
}

// The data arrives piece by piece through onFileDownloadChunk. Dispatch acknowledges each piece,
// so the application only has to collect them.
uint32_t pnAuthClient::sendFileDownloadRequest(const plString& text)
{
    return send(kCli2Auth_FileDownloadRequest, true, { text });
}

// The id is passed as an ordinary argument with `withTrans` false, because the acknowledgement has
// to repeat the id of the received chunk; with true, send would put a new id in front.
void pnAuthClient::sendFileDownloadChunkAck(uint32_t transId)
{
    send(kCli2Auth_FileDownloadChunkAck, false, { transId });
}

uint32_t pnAuthClient::sendGetPublicAgeList(const plString& text)
{
    return send(kCli2Auth_GetPublicAgeList, true, { text });
}

void pnAuthClient::sendSetAgePublic(unsigned value, unsigned char flag)
{
    send(kCli2Auth_SetAgePublic, false, { value, unsigned(flag) });
}

void pnAuthClient::sendLogPythonTraceback(const plString& text)
{
    send(kCli2Auth_LogPythonTraceback, false, { text });
}

void pnAuthClient::sendLogStackDump(const plString& text)
{
    send(kCli2Auth_LogStackDump, false, { text });
}

void pnAuthClient::sendLogClientDebuggerConnect()
{
    // The message has one number field, which is sent as 0.
    send(kCli2Auth_LogClientDebuggerConnect, false, { 0u });
}

uint32_t pnAuthClient::sendScoreCreate(
    unsigned first, const plString& text, unsigned second, unsigned third)
{
    return send(kCli2Auth_ScoreCreate, true, { first, text, second, third });
}

uint32_t pnAuthClient::sendScoreDelete(unsigned value)
{
    return send(kCli2Auth_ScoreDelete, true, { value });
}

uint32_t pnAuthClient::sendScoreGetScores(unsigned value, const plString& text)
{
    return send(kCli2Auth_ScoreGetScores, true, { value, text });
}

uint32_t pnAuthClient::sendScoreAddPoints(unsigned first, unsigned second)
{
    return send(kCli2Auth_ScoreAddPoints, true, { first, second });
}

uint32_t pnAuthClient::sendScoreTransferPoints(unsigned first, unsigned second, unsigned third)
{
    return send(kCli2Auth_ScoreTransferPoints, true, { first, second, third });
}

uint32_t pnAuthClient::sendScoreSetPoints(unsigned first, unsigned second)
{
    return send(kCli2Auth_ScoreSetPoints, true, { first, second });
}

// The text sits among the numbers: after the transaction id in field 0 come v1 to v3, then the
// text in field 4, then v4 to v7. The seven numbers share one type, so a mixed-up order would
// still compile.
uint32_t pnAuthClient::sendScoreGetRanks(unsigned v1, unsigned v2, unsigned v3,
    const plString& text, unsigned v4, unsigned v5, unsigned v6, unsigned v7)
{
    return send(kCli2Auth_ScoreGetRanks, true, { v1, v2, v3, text, v4, v5, v6, v7 });
}

// The account name goes out as given, without the lower-casing that the password digest applies.
uint32_t pnAuthClient::sendAcctExistsRequest(const plString& account)
{
    return send(kCli2Auth_AcctExistsRequest, true, { account });
}

// The callbacks' own bodies: the application overrides the ones it needs.
#define PN_IGNORE(name) plDebug::Warning("Warning: Ignoring " name)

// PN_IGNORE joins its argument to the fixed prefix at compile time, so it accepts only a string
// literal. The parameters here and below are unnamed because these bodies do not use them.
void pnAuthClient::onPingReply(uint32_t, unsigned)
{
    PN_IGNORE("Auth2Cli_PingReply");
}
void pnAuthClient::onServerAddr(unsigned, const plUuid&)
{
    PN_IGNORE("Auth2Cli_ServerAddr");
}
void pnAuthClient::onNotifyNewBuild(unsigned)
{
    PN_IGNORE("Auth2Cli_NotifyNewBuild");
}
void pnAuthClient::onClientRegisterReply(unsigned)
{
    PN_IGNORE("Auth2Cli_ClientRegisterReply");
}
void pnAuthClient::onAcctExistsReply(uint32_t, ENetError, bool)
{
    PN_IGNORE("Auth2Cli_AcctExistsReply");
}
// The last argument points to four numbers that exist only during the call.
void pnAuthClient::onAcctLoginReply(
    uint32_t, ENetError, const plUuid&, unsigned, unsigned, const unsigned*)
{
    PN_IGNORE("Auth2Cli_AcctLoginReply");
}
void pnAuthClient::onAcctPlayerInfo(uint32_t, unsigned, const plString&, const plString&, unsigned)
{
    PN_IGNORE("Auth2Cli_AcctPlayerInfo");
}
void pnAuthClient::onAcctSetPlayerReply(uint32_t, ENetError)
{
    PN_IGNORE("Auth2Cli_AcctSetPlayerReply");
}
void pnAuthClient::onAcctCreateReply(uint32_t, ENetError, const plUuid&)
{
    PN_IGNORE("Auth2Cli_AcctCreateReply");
}
void pnAuthClient::onAcctChangePasswordReply(uint32_t, ENetError)
{
    PN_IGNORE("Auth2Cli_AcctChangePasswordReply");
}
void pnAuthClient::onAcctSetRolesReply(uint32_t, ENetError)
{
    PN_IGNORE("Auth2Cli_AcctSetRolesReply");
}
void pnAuthClient::onAcctSetBillingTypeReply(uint32_t, ENetError)
{
    PN_IGNORE("Auth2Cli_AcctSetBillingTypeReply");
}
void pnAuthClient::onAcctActivateReply(uint32_t, ENetError)
{
    PN_IGNORE("Auth2Cli_AcctActivateReply");
}
void pnAuthClient::onAcctCreateFromKeyReply(uint32_t, ENetError, const plUuid&, const plUuid&)
{
    PN_IGNORE("Auth2Cli_AcctCreateFromKeyReply");
}
void pnAuthClient::onPlayerCreateReply(
    uint32_t, ENetError, unsigned, unsigned, const plString&, const plString&)
{
    PN_IGNORE("Auth2Cli_PlayerCreateReply");
}
void pnAuthClient::onPlayerDeleteReply(uint32_t, ENetError)
{
    PN_IGNORE("Auth2Cli_PlayerDeleteReply");
}
void pnAuthClient::onUpgradeVisitorReply(uint32_t, ENetError)
{
    PN_IGNORE("Auth2Cli_UpgradeVisitorReply");
}
void pnAuthClient::onSetPlayerBanStatusReply(uint32_t, ENetError)
{
    PN_IGNORE("Auth2Cli_SetPlayerBanStatusReply");
}
void pnAuthClient::onChangePlayerNameReply(uint32_t, ENetError)
{
    PN_IGNORE("Auth2Cli_ChangePlayerNameReply");
}
void pnAuthClient::onSendFriendInviteReply(uint32_t, ENetError)
{
    PN_IGNORE("Auth2Cli_SendFriendInviteReply");
}
void pnAuthClient::onVaultNodeCreated(uint32_t, ENetError, unsigned)
{
    PN_IGNORE("Auth2Cli_VaultNodeCreated");
}
// An override should test the result code before using the node, which holds nothing from the
// server after an error.
void pnAuthClient::onVaultNodeFetched(uint32_t, ENetError, const pnVaultNode&)
{
    PN_IGNORE("Auth2Cli_VaultNodeFetched");
}
void pnAuthClient::onVaultNodeChanged(unsigned, const plUuid&)
{
    PN_IGNORE("Auth2Cli_VaultNodeChanged");
}
void pnAuthClient::onVaultNodeDeleted(unsigned)
{
    PN_IGNORE("Auth2Cli_VaultNodeDeleted");
}
void pnAuthClient::onVaultNodeAdded(unsigned, unsigned, unsigned)
{
    PN_IGNORE("Auth2Cli_VaultNodeAdded");
}
void pnAuthClient::onVaultNodeRemoved(unsigned, unsigned)
{
    PN_IGNORE("Auth2Cli_VaultNodeRemoved");
}
void pnAuthClient::onVaultNodeRefsFetched(uint32_t, ENetError, unsigned, const pnVaultNodeRef*)
{
    PN_IGNORE("Auth2Cli_VaultNodeRefsFetched");
}
void pnAuthClient::onVaultInitAgeReply(uint32_t, ENetError, unsigned, unsigned)
{
    PN_IGNORE("Auth2Cli_VaultInitAgeReply");
}
void pnAuthClient::onVaultNodeFindReply(uint32_t, ENetError, unsigned, const unsigned*)
{
    PN_IGNORE("Auth2Cli_VaultNodeFindReply");
}
void pnAuthClient::onVaultSaveNodeReply(uint32_t, ENetError)
{
    PN_IGNORE("Auth2Cli_VaultSaveNodeReply");
}
void pnAuthClient::onVaultAddNodeReply(uint32_t, ENetError)
{
    PN_IGNORE("Auth2Cli_VaultAddNodeReply");
}
void pnAuthClient::onVaultRemoveNodeReply(uint32_t, ENetError)
{
    PN_IGNORE("Auth2Cli_VaultRemoveNodeReply");
}
void pnAuthClient::onAgeReply(uint32_t, ENetError, unsigned, const plUuid&, unsigned, unsigned)
{
    PN_IGNORE("Auth2Cli_AgeReply");
}
void pnAuthClient::onAgeReplyEx(
    uint32_t, ENetError, unsigned, const plUuid&, unsigned, const plString&)
{
    PN_IGNORE("Auth2Cli_AgeReplyEx");
}
void pnAuthClient::onFileListReply(uint32_t, ENetError, unsigned, const pnAuthFileItem*)
{
    PN_IGNORE("Auth2Cli_FileListReply");
}
// The chunk has already been acknowledged when this runs, so an override that fails to store the
// data cannot hold the acknowledgement back.
void pnAuthClient::onFileDownloadChunk(
    uint32_t, ENetError, unsigned, unsigned, unsigned, const unsigned char*)
{
    PN_IGNORE("Auth2Cli_FileDownloadChunk");
}
// Only logs the notice and does not close the connection; an application that wants to react has
// to override it.
void pnAuthClient::onKickedOff(unsigned)
{
    PN_IGNORE("Auth2Cli_KickedOff");
}
void pnAuthClient::onPublicAgeList(uint32_t, ENetError, unsigned, const pnNetAgeInfo*)
{
    PN_IGNORE("Auth2Cli_PublicAgeList");
}
void pnAuthClient::onScoreCreateReply(uint32_t, ENetError, unsigned, unsigned)
{
    PN_IGNORE("Auth2Cli_ScoreCreateReply");
}
void pnAuthClient::onScoreDeleteReply(uint32_t, ENetError)
{
    PN_IGNORE("Auth2Cli_ScoreDeleteReply");
}
// Called only after the whole list has been read successfully, so an override never sees a partial
// one. The same holds for onScoreGetRanksReply and onFileListReply.
void pnAuthClient::onScoreGetScoresReply(uint32_t, ENetError, unsigned, const pnNetGameScore*)
{
    PN_IGNORE("Auth2Cli_ScoreGetScoresReply");
}
void pnAuthClient::onScoreAddPointsReply(uint32_t, ENetError)
{
    PN_IGNORE("Auth2Cli_ScoreAddPointsReply");
}
void pnAuthClient::onScoreTransferPointsReply(uint32_t, ENetError)
{
    PN_IGNORE("Auth2Cli_ScoreTransferPointsReply");
}
void pnAuthClient::onScoreSetPointsReply(uint32_t, ENetError)
{
    PN_IGNORE("Auth2Cli_ScoreSetPointsReply");
}
void pnAuthClient::onScoreGetRanksReply(uint32_t, ENetError, unsigned, const pnNetGameRank*)
{
    PN_IGNORE("Auth2Cli_ScoreGetRanksReply");
}
// Ownership depends on the `deleteMsgs` argument of the constructor: when it is true, Dispatch
// deletes the object after this call and an override must not; when it is false, the override has
// to see to that itself.
void pnAuthClient::onPropagateMessage(plCreatable*)
{
    PN_IGNORE("Auth2Cli_PropagateBuffer");
}
