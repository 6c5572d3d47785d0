#ifndef KORVANENET_PNFILECLIENT_H
#define KORVANENET_PNFILECLIENT_H

#include "pnClient.h"
#include "pnFileManifest.h"

/// Client of the file server, which hands out build ids, manifests and file
/// contents over an unencrypted connection of fixed little-endian records:
/// u32 total size (counting these 8 bytes), u32 message id, the body.
///
/// An application derives from it, overrides the callbacks (whose own bodies
/// log that the reply is ignored), sets its client information and connects.
/// A derived class of a threaded client calls `disconnect` in its own
/// destructor. Manifests that arrive in several replies are collected until
/// the last entry is in; `onManifestReply` then gets them all.
class PN_EXPORT pnFileClient : public pnClient {
public:
    /// Message ids of both directions.
    enum {
        kPingRequest = 0,
        kBuildIdRequest = 10,
        kManifestRequest = 20,
        kFileDownloadRequest = 21,
        kManifestEntryAck = 22,
        kFileDownloadChunkAck = 23,
        kPingReply = 0,
        kBuildIdReply = 10,
        kBuildIdUpdate = 11,
        kManifestReply = 20,
        kFileDownloadReply = 21,
    };
    /// Largest reply accepted; a larger size is hostile or corrupt.
    static const uint32_t kMaxReplySize = 16u * 1024 * 1024;

    explicit pnFileClient(bool threaded = true);
    ~pnFileClient() override;

    /// The two header values and the client UUID (call before connect).
    void setClientInfo(unsigned first, unsigned second, const plUuid& uuid);

    void sendPingRequest(unsigned pingValue);
    /// Each returns the transaction id. Texts longer than 259 units are cut.
    uint32_t sendBuildIdRequest();
    uint32_t sendManifestRequest(const plString& text, unsigned value);
    uint32_t sendFileDownloadRequest(const plString& text, unsigned value);

    virtual void onPingReply(unsigned pingValue);
    virtual void onBuildIdReply(uint32_t transId, ENetError result, unsigned buildId);
    virtual void onBuildIdUpdate(unsigned buildId);
    /// `entries` (`count` of them) live for the call only.
    virtual void onManifestReply(uint32_t transId, ENetError result, unsigned value, unsigned count,
        const pnFileManifest* entries);
    /// `data` holds `fifth` bytes (the chunk); it lives for the call only.
    /// A reply whose data is shorter than its fifth value is refused.
    virtual void onFileDownloadReply(uint32_t transId, ENetError result, unsigned value,
        unsigned fourth, unsigned fifth, const unsigned char* data);

protected:
    pnDispatcher* createDispatcher() override;

private:
    class Dispatch;
    uint32_t sendTextRequest(uint32_t id, const plString& text, unsigned value);
    void sendManifestEntryAck(uint32_t transId, unsigned value);
    void sendFileDownloadChunkAck(uint32_t transId, unsigned value);
    void sendAck(uint32_t id, uint32_t transId, unsigned value);
};

#endif
