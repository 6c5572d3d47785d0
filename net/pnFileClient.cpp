/*
 * Builds the file server's requests as length-prefixed records and turns its replies into
 * callbacks. The socket driver calls Dispatch::dispatch, which reads the 8-byte head, collects the
 * body, checks its length against the id and calls the client's virtual method. Manifest and
 * download replies are also acknowledged from here, with the transaction id and a value taken from
 * the reply. Manifest pieces are gathered per transaction inside the dispatcher, so a new
 * connection starts with none.
 */
#include "pnFileClient.h"

#include "Debug/plDebug.h"
#include "pnDispatcher.h"
#include "pnSocket.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Works at any alignment and host byte order. Each byte is widened before its shift, so a top byte
// of 0x80 or more does not run into the sign bit of an int.
uint32_t getU32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void putU32(std::vector<unsigned char>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// Starts a record with its head. The size is written before the body exists, so the caller must
// append exactly size - 8 bytes: a ping passes 12 and adds 4.
std::vector<unsigned char> frame(uint32_t size, uint32_t id)
{
    std::vector<unsigned char> out;
    out.reserve(size);
    putU32(out, size);
    putU32(out, id);
    return out;
}

// Null marks an id the client does not handle; dispatch reads such a message to its end and
// ignores it.
const char* replyName(uint32_t id)
{
    switch (id) {
    case pnFileClient::kPingReply:
        return "File2Cli_PingReply";
    case pnFileClient::kBuildIdReply:
        return "File2Cli_BuildIdReply";
    case pnFileClient::kBuildIdUpdate:
        return "File2Cli_BuildIdUpdate";
    case pnFileClient::kManifestReply:
        return "File2Cli_ManifestReply";
    case pnFileClient::kFileDownloadReply:
        return "File2Cli_FileDownloadReply";
    }
    return nullptr;
}

// Smallest body that can be decoded without reading past its end. Manifest and download replies
// have five 4-byte words, 20 bytes, before their variable part.
unsigned minimumBody(uint32_t id)
{
    switch (id) {
    case pnFileClient::kPingReply:
    case pnFileClient::kBuildIdUpdate:
        return 4;
    case pnFileClient::kBuildIdReply:
        return 12;
    case pnFileClient::kManifestReply:
    case pnFileClient::kFileDownloadReply:
        return 20;
    }
    return 0;
}

} // namespace

class pnFileClient::Dispatch : public pnDispatcher {
public:
    explicit Dispatch(pnFileClient* client)
        : fClient(client)
    {
    }

    bool dispatch(pnSocket* sock) override
    {
        unsigned char head[8];
        if (!sock->recvAll(head, sizeof(head)))
            return false;
        uint32_t size = getU32(head);
        uint32_t id = getU32(head + 4);
        const char* name = replyName(id);
        // Must come before the subtraction below, where a size under 8 would wrap to a huge
        // unsigned count.
        if (size < 8 || size > kMaxReplySize) {
            plDebug::Error(
                "Bad size of file server message %s (id %u): %u bytes", name ? name : "", id, size);
            return false;
        }
        // The body grows with the bytes that actually arrive.
        std::vector<unsigned char> body;
        size_t want = size - 8;
        while (body.size() < want) {
            // A body of 150000 bytes is read in pieces of 65536, 65536 and 18928.
            size_t piece = std::min<size_t>(want - body.size(), 64 * 1024);
            size_t have = body.size();
            body.resize(have + piece);
            if (!sock->recvAll(body.data() + have, piece)) {
                // A read cut short by a hang-up is the expected end of a disconnect, so it is not
                // logged as an error.
                if (!sock->hungUp())
                    plDebug::Error("%s (id %u) is truncated: %zu of %zu bytes arrived",
                        name ? name : "File server message", id, have, want);
                return false;
            }
        }
        // The whole body has been consumed by now, so the stream stands at the next head and the
        // connection can go on.
        if (!name)
            return true; // not ours: skipped
        if (body.size() < minimumBody(id)) {
            plDebug::Error("%s is truncated: %zu bytes", name, body.size());
            return false;
        }
        const unsigned char* b = body.data();
        switch (id) {
        case kPingReply:
            fClient->onPingReply(getU32(b));
            break;
        case kBuildIdReply:
            fClient->onBuildIdReply(getU32(b), ENetError(getU32(b + 4)), getU32(b + 8));
            break;
        case kBuildIdUpdate:
            fClient->onBuildIdUpdate(getU32(b));
            break;
        case kFileDownloadReply: {
            uint32_t chunk = getU32(b + 16);
            // The length check above ensures at least 20 bytes, so the subtraction cannot wrap. A
            // body of 120 bytes allows a chunk of up to 100.
            if (chunk > body.size() - 20) {
                plDebug::Error("%s holds a chunk of %u bytes, but only %zu arrived", name, chunk,
                    body.size() - 20);
                return false;
            }
            fClient->onFileDownloadReply(
                getU32(b), ENetError(getU32(b + 4)), getU32(b + 8), getU32(b + 12), chunk, b + 20);
            // Sent after the callback has returned, repeating the reply's transaction id and third
            // word.
            fClient->sendFileDownloadChunkAck(getU32(b), getU32(b + 8));
            break;
        }
        case kManifestReply:
            return manifest(body);
        }
        return true;
    }

private:
    // One manifest being gathered. The count comes from the first reply of the transaction, and
    // the manifest is complete once that many entries are held.
    struct Transfer {
        std::vector<pnFileManifest> entries;
        uint32_t count = 0;
    };

    // Adds one reply's entries to its transaction. With a count of 5, a reply of 3 entries and
    // then one of 2 cause two acknowledgements but a single callback, which gets the result and
    // value of the second reply. A malformed entry discards the transfer and returns false, which
    // ends the connection.
    bool manifest(const std::vector<unsigned char>& body)
    {
        const unsigned char* b = body.data();
        uint32_t trans = getU32(b);
        ENetError result = ENetError(getU32(b + 4));
        uint32_t value = getU32(b + 8);
        auto found = fTransfers.find(trans);
        if (found == fTransfers.end()) {
            found = fTransfers.emplace(trans, Transfer()).first;
            found->second.count = getU32(b + 12);
        }
        Transfer& transfer = found->second;

        // Units are put together from byte pairs, which needs no 16-bit alignment or particular
        // host order. An odd last byte is dropped: 7 bytes after the fixed part give 3 units.
        std::vector<unsigned short> units((body.size() - 20) / 2);
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = uint16_t(b[20 + 2 * i] | (b[21 + 2 * i] << 8));
        const unsigned short* p = units.data();
        const unsigned short* end = p + units.size();
        while (transfer.entries.size() < transfer.count) {
            // A zero unit where an entry would begin also ends the piece; the missing entries are
            // expected in a later reply with the same transaction id.
            if (p >= end || *p == 0)
                break; // the end of this piece
            pnFileManifest entry;
            const unsigned short* next = entry.read(p, end);
            if (!next) {
                plDebug::Error("File2Cli_ManifestReply: entry %zu of %u runs past the end of the "
                               "message or is malformed",
                    transfer.entries.size(), transfer.count);
                fTransfers.erase(found);
                return false;
            }
            transfer.entries.push_back(entry);
            p = next;
        }
        fClient->sendManifestEntryAck(trans, value);
        if (transfer.entries.size() >= transfer.count) {
            // The transfer leaves the map before the callback, so a later reply with this id
            // starts afresh, while the local object keeps the entries alive during the call. A
            // count of 0 completes at once and passes null.
            Transfer done = std::move(transfer);
            fTransfers.erase(found);
            fClient->onManifestReply(trans, result, value, done.count,
                done.entries.empty() ? nullptr : done.entries.data());
        }
        return true;
    }

    pnFileClient* fClient;
    std::map<uint32_t, Transfer> fTransfers; // manifests in progress
};

pnFileClient::pnFileClient(bool threaded)
    : pnClient(kConnTypeCliToFile, threaded)
{
}

pnFileClient::~pnFileClient()
{
    // Has to happen while this class's part of the object still exists, because the dispatcher
    // calls its methods from the reader thread.
    disconnect();
}

// performConnect calls this with fLock held, so it must not send or call isConnected, which take
// the same lock. The base class deletes the result in release.
pnDispatcher* pnFileClient::createDispatcher()
{
    return new Dispatch(this);
}

void pnFileClient::setClientInfo(unsigned first, unsigned second, const plUuid& uuid)
{
    // The first header value is fixed at 0 here; the caller's two become the second and third.
    pnClient::setClientInfo(0, first, second, uuid);
}

void pnFileClient::sendPingRequest(unsigned pingValue)
{
    std::vector<unsigned char> out = frame(12, kPingRequest);
    putU32(out, pingValue);
    sendRaw(out.data(), unsigned(out.size()));
}

uint32_t pnFileClient::sendBuildIdRequest()
{
    uint32_t trans = nextTransId();
    std::vector<unsigned char> out = frame(12, kBuildIdRequest);
    putU32(out, trans);
    sendRaw(out.data(), unsigned(out.size()));
    return trans;
}

uint32_t pnFileClient::sendManifestRequest(const plString& text, unsigned value)
{
    return sendTextRequest(kManifestRequest, text, value);
}

uint32_t pnFileClient::sendFileDownloadRequest(const plString& text, unsigned value)
{
    return sendTextRequest(kFileDownloadRequest, text, value);
}

// Shared by the manifest and download requests. The record has a fixed size: 8 bytes of head, 4 of
// transaction id, 260 * 2 of text and 4 of value make 536.
uint32_t pnFileClient::sendTextRequest(uint32_t id, const plString& text, unsigned value)
{
    uint32_t trans = nextTransId();
    std::vector<unsigned char> out = frame(536, id);
    putU32(out, trans);
    std::u16string units = text.wstr();
    for (size_t i = 0; i < 260; ++i) {
        // The last of the 260 units is always zero, so even a cut text is terminated. A text of 3
        // units is followed by 257 zeros.
        char16_t unit = i < units.size() && i < 259 ? units[i] : u'\0';
        out.push_back(uint8_t(unit));
        out.push_back(uint8_t(unit >> 8));
    }
    putU32(out, value);
    sendRaw(out.data(), unsigned(out.size()));
    return trans;
}

void pnFileClient::sendManifestEntryAck(uint32_t transId, unsigned value)
{
    sendAck(kManifestEntryAck, transId, value);
}

void pnFileClient::sendFileDownloadChunkAck(uint32_t transId, unsigned value)
{
    sendAck(kFileDownloadChunkAck, transId, value);
}

void pnFileClient::sendAck(uint32_t id, uint32_t transId, unsigned value)
{
    std::vector<unsigned char> out = frame(16, id);
    putU32(out, transId);
    putU32(out, value);
    sendRaw(out.data(), unsigned(out.size()));
}

// Like the other default callbacks, this only logs. Acknowledgements come from the dispatcher, so
// they do not depend on a subclass overriding anything.
void pnFileClient::onPingReply(unsigned)
{
    plDebug::Warning("Warning: Ignoring File2Cli_PingReply");
}

void pnFileClient::onBuildIdReply(uint32_t, ENetError, unsigned)
{
    plDebug::Warning("Warning: Ignoring File2Cli_BuildIdReply");
}

void pnFileClient::onBuildIdUpdate(unsigned)
{
    plDebug::Warning("Warning: Ignoring File2Cli_BuildIdUpdate");
}

void pnFileClient::onManifestReply(uint32_t, ENetError, unsigned, unsigned, const pnFileManifest*)
{
    plDebug::Warning("Warning: Ignoring File2Cli_ManifestReply");
}

void pnFileClient::onFileDownloadReply(
    uint32_t, ENetError, unsigned, unsigned, unsigned, const unsigned char*)
{
    plDebug::Warning("Warning: Ignoring File2Cli_FileDownloadReply");
}
