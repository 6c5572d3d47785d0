#ifndef KV_TESTS_TESTCLIENT_H
#define KV_TESTS_TESTCLIENT_H

// A client of the base class for tests: any connection type, replies read
// with a descriptor table and handed to a test callback.

#include "NetTestKit.h"
#include "pnClient.h"
#include "pnDispatcher.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace kit {

/// An owned message for building requests and checking replies.
class Message {
public:
    explicit Message(const pnNetMsg* msg);
    ~Message();
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    msgparm_t* fields() { return fFields; }
    const pnNetMsg* descriptor() const { return fMsg; }
    msgparm_t& operator[](unsigned index) { return fFields[index]; }
    void setString(unsigned index, const std::u16string& text);
    void setUuid(unsigned index, const plUuid& uuid);
    /// Fills the element count at `countIndex` and the data after it.
    void setData(unsigned countIndex, uint32_t count, const Bytes& bytes);

private:
    const pnNetMsg* fMsg;
    msgparm_t* fFields;
};

class TestClient : public pnClient {
public:
    typedef const pnNetMsg* (*Lookup)(unsigned id);
    typedef std::function<void(TestClient&, const pnNetMsg*, msgparm_t*)> Callback;

    TestClient(uint8_t connType, bool threaded, Lookup replies);
    ~TestClient() override;

    using pnClient::nextTransId;
    using pnClient::sendMessage;
    using pnClient::sendRaw;
    using pnClient::setClientInfo;
    using pnClient::setHeaderData;
    using pnClient::setKeyG;
    using pnClient::setKeys;

    void useKeys(const TestKeys& keys) { setKeys(keys.keyX, keys.keyN, keys.littleEndian); }
    /// Called for every reply, on the thread that dispatches it.
    void setCallback(Callback callback) { fCallback = std::move(callback); }

    /// Names of the replies dispatched so far.
    std::vector<std::string> received() const;
    /// Waits until at least `count` replies were dispatched.
    bool waitForReplies(size_t count, int timeoutMs = kWaitMs) const;

protected:
    pnDispatcher* createDispatcher() override;

private:
    class Dispatch;
    void deliver(const pnNetMsg* msg, msgparm_t* fields);

    Lookup fLookup;
    Callback fCallback;
    mutable std::mutex fLock;
    mutable std::condition_variable fChanged;
    std::vector<std::string> fReceived;
};

} // namespace kit

#endif
