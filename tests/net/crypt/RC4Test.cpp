/*
 * Checks the RC4 stream cipher against published vectors and, where available, against OpenSSL.
 * RC4 XORs a key stream into the data, so the same operation encrypts and decrypts, and the result
 * depends on how much of the stream a cipher object has already used. The one-shot helper
 * therefore makes a new object per call, while the continuity test keeps one object across two
 * calls.
 */
#include "crypt/pnRC4.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

// Reads two digits at a time and steps over spaces, so "0a 1b" gives 0x0a and 0x1b. A single digit
// left at the end is ignored, because the loop needs two characters.
Bytes fromHex(const std::string& text)
{
    Bytes out;
    for (size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(uint8_t(std::stoul(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

Bytes encrypt(const Bytes& key, const Bytes& plain)
{
    // A new cipher starts at the first key stream byte, which makes results for the same key
    // comparable.
    pnRC4 cipher(key.data(), key.size());
    Bytes out(plain.size());
    cipher.crypt(plain.data(), out.data(), plain.size());
    return out;
}

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

} // namespace

TEST(pnRC4, MatchesPublishedVectors)
{
    EXPECT_EQ(encrypt(bytesOf("Key"), bytesOf("Plaintext")), fromHex("bbf316e8d940af0ad3"));
    EXPECT_EQ(encrypt(bytesOf("Wiki"), bytesOf("pedia")), fromHex("1021bf0420"));
    EXPECT_EQ(encrypt(bytesOf("Secret"), bytesOf("Attack at dawn")),
        fromHex("45a01f645fc35b383552544b9bf5"));

    // RFC 6229 key streams at offsets 0 and 16; the 56-bit key has the
    // length the servers' key exchange produces.
    Bytes stream40 = encrypt(fromHex("0102030405"), Bytes(32, 0));
    // Encrypting zeros yields the bare key stream, since XOR with 0 changes nothing. The 32 bytes
    // cover both offsets.
    EXPECT_EQ(stream40,
        fromHex("b2396305f03dc027ccc3524a0a1118a8"
                "6982944f18fc82d589c403a47a0d0919"));
    Bytes stream56 = encrypt(fromHex("01020304050607"), Bytes(32, 0));
    EXPECT_EQ(stream56,
        fromHex("293f02d47f37c9b633f2af5285feb46b"
                "e620f1390d19bd84e2e0fd752031afc1"));
}

TEST(pnRC4, StateRunsOnAcrossCalls)
{
    Bytes key = fromHex("01020304050607");
    Bytes plain = bytesOf("abcdefgh");
    pnRC4 split(key.data(), key.size());
    Bytes out(8);
    split.crypt(plain.data(), out.data(), 3);
    // This call has to go on at key stream byte 3. Starting over at byte 0 would give a different
    // result from encrypting the 8 bytes at once.
    split.crypt(plain.data() + 3, out.data() + 3, 5);
    EXPECT_EQ(out, encrypt(key, plain));

    // In place, and back again with a fresh state.
    Bytes data = plain;
    // Decryption needs its own object: after the first call a stands at stream byte 8 and could
    // not undo what it did.
    pnRC4 a(key.data(), key.size()), b(key.data(), key.size());
    a.crypt(data.data(), data.data(), data.size());
    EXPECT_NE(data, plain);
    b.crypt(data.data(), data.data(), data.size());
    EXPECT_EQ(data, plain);
}

// Our cipher stands in for OpenSSL's, which OpenSSL 3 keeps in its legacy
// provider; where that provider is installed both must agree.
TEST(pnRC4, AgreesWithOpenSslLegacyProvider)
{
    // A separate library context keeps the legacy provider away from the default one that other
    // code in the process uses.
    OSSL_LIB_CTX* context = OSSL_LIB_CTX_new();
    ASSERT_NE(context, nullptr);
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(context, "legacy");
    EVP_CIPHER* rc4 = legacy ? EVP_CIPHER_fetch(context, "RC4", nullptr) : nullptr;
    if (!rc4) {
        // GTEST_SKIP() leaves the function, so the provider and the context have to be released
        // before it.
        if (legacy)
            OSSL_PROVIDER_unload(legacy);
        OSSL_LIB_CTX_free(context);
        GTEST_SKIP() << "OpenSSL's legacy provider is not available";
    }

    Bytes key = fromHex("a1b2c3d4e5f607");
    Bytes plain(1000);
    // The pattern runs 3, 10, 17 and so on, modulo 256. At 1000 bytes the cipher's 8-bit index
    // wraps round several times.
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = uint8_t(i * 7 + 3);
    Bytes expected(plain.size());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int length = 0;
    // The cipher is selected without a key first, because RC4 defaults to 16 key bytes. The length
    // must be set to 7 before the key is passed, or OpenSSL would read beyond the vector.
    ASSERT_TRUE(EVP_EncryptInit_ex2(ctx, rc4, nullptr, nullptr, nullptr));
    ASSERT_TRUE(EVP_CIPHER_CTX_set_key_length(ctx, int(key.size())));
    ASSERT_TRUE(EVP_EncryptInit_ex2(ctx, nullptr, key.data(), nullptr, nullptr));
    // A stream cipher holds back no partial block, so this one call delivers all 1000 bytes.
    ASSERT_TRUE(EVP_EncryptUpdate(ctx, expected.data(), &length, plain.data(), int(plain.size())));
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(rc4);
    OSSL_PROVIDER_unload(legacy);
    OSSL_LIB_CTX_free(context);

    EXPECT_EQ(encrypt(key, plain), expected);
}
