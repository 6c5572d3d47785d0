// The key exchange and the password digests as python3 computes them
// (kit/netref.py), not as the library's own big integers and hash functions
// do: a rule built wrong in the library and in the test kit alike fails here.

#include "PythonReference.h"
#include "NetTestKit.h"
#include "ServerLink.h"

#include "Debug/plDebug.h"
#include "ResManager/plResManager.h"
#include "pnAuthClient.h"
#include "pnGameClient.h"
#include "pnGateKeeperClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using kit::Bytes;
using kit::ByteWriter;

namespace {

// The server's modulus (a 512-bit prime) and private exponent.
const std::string kModulus = "cfe0e58d17de75a36bff2d1fd1400defd9f7f90dd2b2fd528cd7228a043c71c1"
                             "0428cb8412ed4d0d85d22adc032586337c470a4462a55d08b0018f3db335d02f";
const std::string kSecret = "2333c5f57cfefaf789984c30fe89c4718c8d7dd855f9cd4104e5a138faf1fcb0"
                            "e3c8c2feed14d0b84e8fd69c46986be65f7b595904268372d0f965a3852ce1b1";

// Takes its argument by value, so the caller's bytes stay as they are. It bridges the two byte
// orders in use here: python3's hex digits are big-endian, while the client's key on the wire is
// little-endian.
Bytes reversed(Bytes bytes)
{
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

// Passes text to the script as hex digits, so that spaces, non-ASCII bytes and an empty string all
// travel as plain arguments: "pw" becomes "7077".
std::string utf8Hex(const std::string& text)
{
    return kit::hexDigits(Bytes(text.begin(), text.end()));
}

// Widens byte by byte, which is right for ASCII only. The accounts in the tables below keep to
// that; the non-ASCII text is all in passwords, which reach the wire as digests.
std::u16string ascii16(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Sends a ping and returns the bytes it must put on the wire: the auth and
// gatekeeper requests carry a transaction id and an empty payload, the
// game request only the value.
template <class Client> Bytes pingWithTrans(Client& client)
{
    // The transaction id is known only once the request has gone out, so the expected bytes are
    // built after the send.
    uint32_t trans = client.sendPingRequest(0x5150);
    return ByteWriter().u16(0).u32(0x5150).u32(trans).u32(0);
}

Bytes gamePing(pnGameClient& client)
{
    client.sendPingRequest(0x5150);
    return ByteWriter().u16(0).u32(0x5150);
}

const Bytes kPingReplyWithTrans = ByteWriter().u16(0).u32(1).u32(2).u32(0);

// Connects `client` (polled) to a server whose keys python3 made for
// `generator`, takes the server's side of the exchange with python3's
// arithmetic, and checks that a ping crosses both ways under that key.
template <class Client>
void checkKeyExchange(Client& client, unsigned generator, bool littleEndian, Bytes (*ping)(Client&),
    const Bytes& pingReply, const std::string& pingReplyName)
{
    // The script takes its numbers in hex: generator 41 is passed as "29", 73 as "49".
    char gHex[16];
    snprintf(gHex, sizeof(gHex), "%x", generator);
    Bytes keyX = kit::fromHexDigits(kit::pythonReference({ "powmod", gHex, kSecret, kModulus }));
    Bytes keyN = kit::fromHexDigits(kModulus);
    // setKeys gets bare pointers without a length, so a result shorter than 64 bytes (512 bits)
    // has to stop the check here.
    ASSERT_EQ(keyX.size(), 64u);
    // Both numbers are big-endian up to this point and must be turned together, to match the flag
    // given to setKeys.
    if (littleEndian) {
        keyX = reversed(keyX);
        keyN = reversed(keyN);
    }
    client.setKeys(keyX.data(), keyN.data(), littleEndian);

    kit::LogCapture log;
    kit::SocketPair pair;
    kit::ServerEnd end(pair.server);
    // `end` owns the descriptor from here on; clearing the pair's copy keeps it from being closed
    // twice.
    pair.server = -1;
    // Both ends run on this thread, so nobody could answer while connect is running: the seed has
    // to be waiting in the socket beforehand.
    ASSERT_TRUE(end.write(kit::seedReply()));
    ASSERT_EQ(client.connect(pair.takeClient()), kNetSuccess) << log.joined();

    kit::ConnectHeader header;
    ASSERT_TRUE(kit::readConnectHeader(end, header));
    // One type byte, one length byte and the 64-byte key. The length counts the whole message,
    // hence 66 and not 64.
    Bytes message = end.read(66);
    ASSERT_EQ(message.size(), 66u);
    EXPECT_EQ(message[0], 0);
    EXPECT_EQ(message[1], 66);
    // The client's key comes little-endian; it must be a number below N.
    std::string clientKey = kit::hexDigits(reversed(Bytes(message.begin() + 2, message.end())));
    // Hex strings of equal length and case sort like the numbers they spell, so a plain string
    // comparison does for 512-bit values.
    EXPECT_LT(clientKey, kModulus);
    // 126 zeros and "01" spell the number 1 in 128 digits, so a key of 0 or 1 fails.
    EXPECT_GT(clientKey, std::string(126, '0') + "01");

    // The server's side: (g^b)^a mod N, whose first 7 little-endian bytes
    // XOR the seed key RC4 for both directions.
    Bytes shared = reversed(
        kit::fromHexDigits(kit::pythonReference({ "powmod", clientKey, kSecret, kModulus })));
    ASSERT_EQ(shared.size(), 64u);
    uint8_t key[7];
    for (int i = 0; i < 7; ++i)
        key[i] = uint8_t(kit::kTestSeed[i] ^ shared[i]);
    // The handshake up to here is in plain bytes. The key must be set after reading it and before
    // the ping, or the server's cipher stream would not line up with the client's.
    end.setKey(key, sizeof(key));

    EXPECT_TRUE(end.readAvailable(0).empty()); // nothing after the client's key
    Bytes expected = ping(client);
    EXPECT_EQ(kit::hex(end.readAvailable()), kit::hex(expected));
    // The client is polled: the reply has to be in the socket before run looks for it.
    ASSERT_TRUE(end.write(pingReply));
    client.run();
    EXPECT_TRUE(client.isConnected()) << log.joined();
    // No handler is installed for the reply, so the client logs its name and drops it. That line
    // proves the decryption: under a wrong key the message id would come out garbled and this name
    // would not appear.
    EXPECT_TRUE(log.contains("Warning: Ignoring " + pingReplyName)) << log.joined();
}

} // namespace

// The tests below take the script's answers as the truth, so the script is made to check itself as
// well.
TEST(PythonReference, ItsShaAgreesWithHashlibAndThePublishedSha0Examples)
{
    EXPECT_EQ(kit::pythonReference({ "selfcheck" }), "ok");
}

// The first three clients are never told their generator: 41, 73 and 4 go to the server's side
// alone, and the exchange works only if each client uses that same number by itself. Both byte
// orders of the keys are covered.
TEST(PythonReference, KeyExchangeKeysRc4AsTheServerComputesIt)
{
    plResManager mgr;
    {
        SCOPED_TRACE("auth, little-endian keys");
        pnAuthClient client(&mgr, true, false);
        checkKeyExchange<pnAuthClient>(
            client, 41, true, pingWithTrans, kPingReplyWithTrans, "Auth2Cli_PingReply");
    }
    {
        SCOPED_TRACE("game, big-endian keys");
        pnGameClient client(&mgr, true, false);
        checkKeyExchange<pnGameClient>(
            client, 73, false, gamePing, ByteWriter().u16(0).u32(1), "Game2Cli_PingReply");
    }
    {
        SCOPED_TRACE("gatekeeper, little-endian keys");
        pnGateKeeperClient client(false);
        checkKeyExchange<pnGateKeeperClient>(
            client, 4, true, pingWithTrans, kPingReplyWithTrans, "GateKeeper2Cli_PingReply");
    }
    {
        SCOPED_TRACE("auth with a generator of its own, big-endian keys");
        pnAuthClient client(&mgr, true, false);
        // Has to precede the connect inside checkKeyExchange, where the client raises the
        // generator to its own exponent. Had it kept 41, the two sides would derive different keys
        // and the ping check would fail.
        client.setKeyG(7);
        checkKeyExchange<pnAuthClient>(
            client, 7, false, pingWithTrans, kPingReplyWithTrans, "Auth2Cli_PingReply");
    }
}

// One connection serves all rows. The account's form selects the digest: the second group holds
// names without an @ and two particular domains, one of them written with a capital in front, and
// the other addresses belong to the first group.
TEST(PythonReference, LoginRequestsCarryTheDigestOfTheirForm)
{
    struct Case {
        std::string account;
        std::string password;
        // Only `second` is sent in the clear; `first` can show up on the wire only through the
        // digest.
        uint32_t first, second;
    } cases[] = {
        // SHA-0 of the two values and the password digest
        { "someone@example.com", "secret", 7, 8 },
        { "Some.One@Example.COM", "Pass Word", 0x01020304, 0xA0B0C0D0 },
        { "@", "b", 0, 0xFFFFFFFF },
        { "me@example.org", "", 1, 2 },
        { "me@example.org", "p\xC3\xA4sswort \xE2\x82\xAC\xF0\x9F\x98\x80", 5, 6 },
        // SHA-1 of the password's bytes, each word byte-swapped
        { "player", "secret", 7, 8 },
        { "Player@gametap", "Secret", 1, 2 },
        { "kid@magiquest.com", "x", 1, 2 },
        { "player", "p\xC3\xA4sswort \xE2\x82\xAC\xF0\x9F\x98\x80", 3, 4 },
        { "player", "", 3, 4 },
    };
    plResManager mgr;
    pnAuthClient client(&mgr, true, false);
    kit::ServerLink<pnAuthClient> link(client, 41);
    // The keys are made by the link's constructor, so they can be handed over only now, and must
    // be before connect uses them.
    client.setKeys(link.keys.keyX, link.keys.keyN, link.keys.littleEndian);
    ASSERT_EQ(link.connect(), kNetSuccess);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account + " / " + c.password);
        // The two numbers go over in decimal, so 0xFFFFFFFF is passed as "4294967295". The answer
        // is 40 hex digits, which make the 20 raw bytes in the message.
        std::string digest = kit::pythonReference({ "login", utf8Hex(c.account),
            utf8Hex(c.password), std::to_string(c.first), std::to_string(c.second) });
        ASSERT_EQ(digest.size(), 40u);
        uint32_t trans = client.sendAcctLoginRequest(
            c.first, c.second, c.account.c_str(), c.password.c_str(), "token", "os");
        // Reading all that is available also empties the stream, so the next row starts at a
        // message boundary.
        EXPECT_EQ(kit::hex(link.server.readAvailable()),
            kit::hex(ByteWriter()
                         .u16(3)
                         .u32(trans)
                         .u32(c.second)
                         .wstr(ascii16(c.account))
                         .bytes(kit::fromHexDigits(digest))
                         .wstr(u"token")
                         .wstr(u"os")));
    }
}

// Creating an account, changing its password and creating one from a key must all carry the same
// digest. It depends on account and password alone, so one call to the script serves three
// requests; an empty account and an empty password are among the rows.
TEST(PythonReference, AccountRequestsCarryThePasswordDigest)
{
    struct Case {
        std::string account;
        std::string password;
    } cases[] = {
        { "Acct@Example.ORG", "pw" },
        { "a", "b" },
        { "player", "p\xC3\xA4sswort \xF0\x9F\x98\x80" },
        { "", "pw" },
        { "player", "" },
    };
    plResManager mgr;
    pnAuthClient client(&mgr, true, false);
    kit::ServerLink<pnAuthClient> link(client, 41);
    client.setKeys(link.keys.keyX, link.keys.keyN, link.keys.littleEndian);
    ASSERT_EQ(link.connect(), kNetSuccess);
    // A fixed id with recognisable bytes: seed 3 makes its first word 0xA0A1A2A6.
    const plUuid key = kit::testUuid(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account + " / " + c.password);
        Bytes digest = kit::fromHexDigits(
            kit::pythonReference({ "password", utf8Hex(c.account), utf8Hex(c.password) }));
        ASSERT_EQ(digest.size(), 20u);
        const plString account = c.account.c_str();
        const plString password = c.password.c_str();

        uint32_t trans = client.sendAcctCreateRequest(account, password, 5, 6);
        EXPECT_EQ(kit::hex(link.server.readAvailable()),
            kit::hex(ByteWriter()
                         .u16(7)
                         .u32(trans)
                         .wstr(ascii16(c.account))
                         .bytes(digest)
                         .u32(5)
                         .u32(6)));
        trans = client.sendAcctChangePasswordRequest(account, password);
        EXPECT_EQ(kit::hex(link.server.readAvailable()),
            kit::hex(ByteWriter().u16(8).u32(trans).wstr(ascii16(c.account)).bytes(digest)));
        trans = client.sendAcctCreateFromKeyRequest(account, password, key, 9);
        EXPECT_EQ(kit::hex(link.server.readAvailable()),
            kit::hex(ByteWriter()
                         .u16(12)
                         .u32(trans)
                         .wstr(ascii16(c.account))
                         .bytes(digest)
                         .uuid(key)
                         .u32(9)));
    }
}
