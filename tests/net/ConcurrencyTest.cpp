// Several application threads send while the owner connects, reconnects and
// disconnects, and the reader thread (or the owner's polling) dispatches the
// replies. Built in the thread-sanitizer tree too, where any data race fails
// the test.

#include "NetTestKit.h"
#include "ServerLink.h"

#include "Debug/plDebug.h"
#include "ResManager/plResManager.h"
#include "pnAuthClient.h"

#include <sys/socket.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using kit::Bytes;
using kit::ByteWriter;

namespace {

const size_t kPingRequestSize = 2 + 4 + 4 + 4; // id, value, trans, empty count
const unsigned kReplies = 200; // per connection

class CountingAuthClient : public pnAuthClient {
public:
    CountingAuthClient(plResManager* mgr, bool threaded)
        : pnAuthClient(mgr, true, threaded)
    {
    }
    ~CountingAuthClient() override { disconnect(); }

    void onPingReply(uint32_t, unsigned) override
    {
        std::lock_guard<std::mutex> guard(fLock);
        ++fPings;
        fChanged.notify_all();
    }

    unsigned pings()
    {
        std::lock_guard<std::mutex> guard(fLock);
        return fPings;
    }

    bool waitForPings(unsigned count)
    {
        std::unique_lock<std::mutex> guard(fLock);
        return fChanged.wait_for(
            guard, std::chrono::milliseconds(kit::kWaitMs), [&] { return fPings >= count; });
    }

private:
    std::mutex fLock;
    std::condition_variable fChanged;
    unsigned fPings = 0;
};

// One connection's server: the handshake, then a reply to each of the
// first ping requests, reading on until the client goes away. Anything but whole ping requests in
// the deciphered stream (cipher text of two senders interleaved) is noted.
class PingServer {
public:
    PingServer(const kit::TestKeys& keys)
        : fEnd(fPair.server)
        , fThread([this, &keys] { serve(keys); })
    {
        fPair.server = -1; // owned by fEnd
    }

    ~PingServer()
    {
        if (fThread.joinable()) { // a failed test: end the script
            ::shutdown(fEnd.handle(), SHUT_RDWR);
            fThread.join();
        }
    }

    int takeClient() { return fPair.takeClient(); }

    bool waitForRequests(unsigned count)
    {
        std::unique_lock<std::mutex> guard(fLock);
        return fChanged.wait_for(
            guard, std::chrono::milliseconds(kit::kWaitMs), [&] { return fRequests >= count; });
    }

    void join() { fThread.join(); }
    bool garbled() const { return fGarbled; }

private:
    void serve(const kit::TestKeys& keys)
    {
        if (!kit::serveHandshake(fEnd, keys))
            return;
        Bytes pending;
        for (;;) {
            Bytes got = fEnd.readAvailable();
            if (got.empty())
                return; // closed
            pending.insert(pending.end(), got.begin(), got.end());
            size_t used = 0;
            for (; pending.size() - used >= kPingRequestSize; used += kPingRequestSize) {
                const uint8_t* r = pending.data() + used;
                if (r[0] != 0 || r[1] != 0 || r[10] || r[11] || r[12] || r[13]) {
                    fGarbled = true;
                    return;
                }
                // The reply carries the request's value and transaction id.
                // Replies stop after a while, so that a polling owner can
                // catch up with a flood of them.
                if (fRequests < kReplies)
                    fEnd.write(ByteWriter().u16(0).bytes(r + 2, 8).u32(0));
                std::lock_guard<std::mutex> guard(fLock);
                ++fRequests;
                fChanged.notify_all();
            }
            pending.erase(pending.begin(), pending.begin() + long(used));
        }
    }

    kit::SocketPair fPair;
    kit::ServerEnd fEnd;
    std::mutex fLock;
    std::condition_variable fChanged;
    unsigned fRequests = 0;
    std::atomic<bool> fGarbled { false };
    std::thread fThread;
};

// Keeps every error line but those that senders get for sending while the
// client is not connected (which are many, and expected).
class ErrorSink {
public:
    ErrorSink()
    {
        plDebug::SetCaptureSink([this](int level, const std::string& line) {
            if (level == plDebug::kErrors
                && line != "Cannot send Cli2Auth_PingRequest: not connected")
                fOthers.push_back(line); // under the log's lock
        });
    }
    ~ErrorSink() { plDebug::SetCaptureSink(nullptr); }

    /// Stops collecting and returns the other error lines.
    std::string finish()
    {
        plDebug::SetCaptureSink(nullptr);
        std::string out;
        for (const std::string& line : fOthers)
            out += line + "\n";
        return out;
    }

private:
    std::vector<std::string> fOthers;
};

} // namespace

TEST(pnClient, SendersOnSeveralThreadsWhileTheOwnerConnectsAndDisconnects)
{
    const int kSenders = 4, kRounds = 8;
    for (bool threaded : { true, false }) {
        SCOPED_TRACE(threaded ? "threaded" : "polled");
        kit::TestKeys keys(41);
        plResManager mgr;
        CountingAuthClient client(&mgr, threaded);
        client.setClientInfo(1, 2, 3, kit::testUuid(0));
        client.setKeys(keys.keyX, keys.keyN, keys.littleEndian);
        ErrorSink errors;

        std::atomic<bool> stop { false };
        std::vector<std::thread> senders;
        for (int t = 0; t < kSenders; ++t) {
            senders.emplace_back([&, t] {
                for (unsigned i = 0; !stop; ++i) {
                    client.sendPingRequest(unsigned(t) << 24 | i);
                    client.isConnected();
                }
            });
        }

        std::vector<std::unique_ptr<PingServer>> servers;
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            servers.emplace_back(new PingServer(keys));
            PingServer& server = *servers.back();
            unsigned pingsBefore = client.pings();
            // Every other round connects over the connection still up.
            ENetError connected = client.connect(server.takeClient());
            EXPECT_EQ(connected, kNetSuccess);
            if (connected != kNetSuccess)
                break;
            EXPECT_TRUE(server.waitForRequests(20));
            if (threaded) {
                EXPECT_TRUE(client.waitForPings(pingsBefore + 5));
            } else {
                auto deadline
                    = std::chrono::steady_clock::now() + std::chrono::milliseconds(kit::kWaitMs);
                while (client.pings() < pingsBefore + 5 && client.isConnected()
                    && std::chrono::steady_clock::now() < deadline)
                    client.run();
                EXPECT_GE(client.pings(), pingsBefore + 5);
            }
            EXPECT_TRUE(client.isConnected());
            if (round % 2)
                client.disconnect();
        }
        client.disconnect();
        stop = true;
        for (std::thread& sender : senders)
            sender.join();
        for (std::unique_ptr<PingServer>& server : servers) {
            server->join();
            EXPECT_FALSE(server->garbled());
        }
        EXPECT_EQ(errors.finish(), "");
    }
}
