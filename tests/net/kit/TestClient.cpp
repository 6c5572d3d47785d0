/*
 * Builds messages from a descriptor and runs a client that records the replies it gets. Dispatch
 * reads a message from the socket through the lookup function and passes it to deliver, which runs
 * the test's callback and then logs the message name under fLock. received and waitForReplies read
 * that log from the test's side.
 */
#include "TestClient.h"

#include "pnSocket.h"

#include <chrono>
#include <cstring>

namespace kit {

Message::Message(const pnNetMsg* msg)
    : fMsg(msg)
    , fFields(NCAllocMessage(msg))
{
}

Message::~Message()
{
    NCFreeMessage(fFields, fMsg);
}

void Message::setString(unsigned index, const std::u16string& text)
{
    delete[] fFields[index].fString;
    fFields[index].fString = plwcsdup(text.c_str());
}

void Message::setUuid(unsigned index, const plUuid& uuid)
{
    uuid.write(static_cast<unsigned char*>(fFields[index].fData));
}

void Message::setData(unsigned countIndex, uint32_t count, const Bytes& bytes)
{
    // The count is stored as given and not derived from the bytes, since it counts elements: three
    // 16-bit elements go with six bytes. Empty bytes leave a null pointer.
    fFields[countIndex].fUint = count;
    delete[] static_cast<unsigned char*>(fFields[countIndex + 1].fData);
    unsigned char* copy = nullptr;
    if (!bytes.empty()) {
        copy = new unsigned char[bytes.size()];
        memcpy(copy, bytes.data(), bytes.size());
    }
    fFields[countIndex + 1].fData = copy;
}

class TestClient::Dispatch : public pnDispatcher {
public:
    explicit Dispatch(TestClient* client)
        : fClient(client)
    {
    }

    bool dispatch(pnSocket* sock) override
    {
        const pnNetMsg* msg = nullptr;
        msgparm_t* fields = ReadMessage(sock, fClient->fLookup, msg);
        if (!fields)
            return false;
        // Frees the fields on every way out, also when the callback throws, so a callback must not
        // keep the pointer.
        struct Release {
            msgparm_t* fields;
            const pnNetMsg* msg;
            ~Release() { NCFreeMessage(fields, msg); }
        } release { fields, msg };
        fClient->deliver(msg, fields);
        return true;
    }

private:
    TestClient* fClient;
};

TestClient::TestClient(uint8_t connType, bool threaded, Lookup replies)
    : pnClient(connType, threaded)
    , fLookup(replies)
{
}

TestClient::~TestClient()
{
    disconnect();
}

pnDispatcher* TestClient::createDispatcher()
{
    return new Dispatch(this);
}

void TestClient::deliver(const pnNetMsg* msg, msgparm_t* fields)
{
    // Runs before fLock is taken, so the callback may call received without a deadlock. The name
    // is added afterwards, so a waiter that sees the count knows the callback has finished.
    if (fCallback)
        fCallback(*this, msg, fields);
    std::lock_guard<std::mutex> guard(fLock);
    fReceived.push_back(msg->fMsgName);
    fChanged.notify_all();
}

std::vector<std::string> TestClient::received() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fReceived;
}

bool TestClient::waitForReplies(size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> guard(fLock);
    return fChanged.wait_for(
        guard, std::chrono::milliseconds(timeoutMs), [&] { return fReceived.size() >= count; });
}

} // namespace kit
