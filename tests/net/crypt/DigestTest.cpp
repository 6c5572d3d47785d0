/*
 * Checks the SHA-0 and SHA-1 digests, their text form, and the login digests built on them. The
 * hash functions are compared with published vectors first. The password tests then assemble the
 * expected input bytes by hand and hash them with the same SHA-0, so they test what goes into the
 * hash and in which order. The final test checks which account names get which kind of login
 * digest.
 */
#include "crypt/pnSha1.h"

#include "Debug/hsExceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The length is passed separately, so the string's terminator is not hashed.
std::string sha0Hex(const std::string& text)
{
    return pnSha1Hash::Sha0(text.data(), unsigned(text.size())).toString().str();
}

std::string sha1Hex(const std::string& text)
{
    return pnSha1Hash::Sha1(text.data(), unsigned(text.size())).toString().str();
}

// UTF-16LE bytes of ASCII text.
std::vector<uint8_t> utf16(const std::string& text)
{
    std::vector<uint8_t> out;
    for (char c : text) {
        out.push_back(uint8_t(c));
        out.push_back(0);
    }
    return out;
}

pnSha1Hash sha0(const std::vector<uint8_t>& bytes)
{
    return pnSha1Hash::Sha0(bytes.data(), unsigned(bytes.size()));
}

} // namespace

TEST(pnSha1Hash, Sha0MatchesTheFirstFipsEditionVectors)
{
    // The three examples of the first FIPS 180 edition; the second ends 56
    // bytes into a block, so its padding spills into a second block, and the
    // third is a whole number of blocks.
    EXPECT_EQ(sha0Hex("abc"), "0164b8a914cd2a5e74c4f7ff082c4d97f1edf880");
    EXPECT_EQ(sha0Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
        "d2516ee1acfa5baf33dfc1c471e438449ef134c8");
    // 1,000,000 bytes are 15625 blocks of 64, so the padding needs a block of its own.
    EXPECT_EQ(sha0Hex(std::string(1000000, 'a')), "3232affa48628a26653b5aaa44541fd90d690603");
    EXPECT_EQ(sha0Hex(""), "f96cea198ad1dd5617ac084a3d92c6107708c0ef");
}

TEST(pnSha1Hash, Sha1MatchesPublishedVectors)
{
    // SHA-1 differs from SHA-0 by a one-bit rotation in the message schedule. Using the same
    // messages for both shows at once if the rotation is missing or applied to the wrong one.
    EXPECT_EQ(sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(sha1Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
        "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
}

TEST(pnSha1Hash, TextFormKeepsDigestByteOrder)
{
    unsigned char bytes[20];
    for (int i = 0; i < 20; ++i)
        bytes[i] = uint8_t(i);
    pnSha1Hash hash = pnSha1Hash::FromBytes(bytes);
    EXPECT_EQ(hash.fHash[0], 0x03020100u); // first byte is the lowest of the first word
    EXPECT_EQ(hash.toString(), "000102030405060708090a0b0c0d0e0f10111213");

    pnSha1Hash back;
    back.fromString(hash.toString());
    EXPECT_EQ(back, hash);
    // Upper-case digits are accepted on input, although toString() writes lower case.
    back.fromString("000102030405060708090A0B0C0D0E0F10111213");
    EXPECT_EQ(back, hash);

    // The swap reverses the bytes inside each of the five words and keeps the order of the words:
    // 00 01 02 03 becomes 03 02 01 00.
    hash.swapBytes();
    EXPECT_EQ(hash.toString(), "03020100070605040b0a09080f0e0d0c13121110");
}

TEST(pnSha1Hash, FromStringRefusesAnythingButFortyHexDigits)
{
    // One digit too few, one too many, a letter past f in the last place, and no text at all.
    const char* bad[] = {
        "000102030405060708090a0b0c0d0e0f1011121", // 39
        "000102030405060708090a0b0c0d0e0f101112131", // 41
        "000102030405060708090a0b0c0d0e0f1011121g",
        "",
    };
    for (const char* text : bad) {
        pnSha1Hash hash;
        try {
            hash.fromString(text);
            // Reached when nothing was thrown. The failure is recorded and the loop goes on to the
            // remaining strings.
            ADD_FAILURE() << "accepted " << text;
        } catch (const hsBadParamException& ex) {
            EXPECT_STREQ(ex.what(), "Invalid SHA1 string");
        }
    }
}

TEST(NCHashPassword, HashesPasswordThenLowerCaseAccountWithTheLastUnitsZeroed)
{
    // "Ab" + "Me@X" -> units "A", 0, then "me@", 0.
    std::vector<uint8_t> expected = utf16("A");
    // One zero UTF-16 unit stands where 'b' was, so the last letter is replaced and the length
    // stays at two units.
    expected.insert(expected.end(), { 0, 0 });
    std::vector<uint8_t> name = utf16("me@");
    expected.insert(expected.end(), name.begin(), name.end());
    expected.insert(expected.end(), { 0, 0 });
    // The account is the first argument but the second part of the hashed data. Its upper-case M
    // is hashed as m, while the password keeps its case.
    EXPECT_EQ(NCHashPassword("Me@X", "Ab"), sha0(expected));

    // One letter each: four zero bytes.
    EXPECT_EQ(NCHashPassword("a", "b"), sha0({ 0, 0, 0, 0 }));
    // An empty part contributes nothing.
    EXPECT_EQ(NCHashPassword("", "pw"), sha0({ 'p', 0, 0, 0 }));
    // With both parts empty the result is the digest of no bytes at all.
    EXPECT_EQ(NCHashPassword("", ""), sha0({}));
}

TEST(NCHashPassword, LoginInfoHashesBothValuesBeforeThePasswordDigest)
{
    pnSha1Hash password = NCHashPassword("me@x.com", "secret");
    // The fourth argument, 0x12345678, comes first and the third, 0x01020304, second, both with
    // the low byte first. The 20 digest bytes follow, which makes 28.
    std::vector<uint8_t> expected = { 0x78, 0x56, 0x34, 0x12, 0x04, 0x03, 0x02, 0x01 };
    unsigned char digest[20];
    password.copyTo(digest);
    expected.insert(expected.end(), digest, digest + 20);
    EXPECT_EQ(NCHashLoginInfo("me@x.com", "secret", 0x01020304, 0x12345678), sha0(expected));
}

TEST(NCHashPassword, LoginDigestFormDependsOnTheAccountName)
{
    // The plain form is the SHA-1 of the password alone with the bytes of each word swapped, so
    // neither the account nor the two numbers enter it.
    pnSha1Hash plain = pnSha1Hash::Sha1("secret", 6);
    plain.swapBytes();
    // A name without an @ and the two domains in the second and third rows give the plain form.
    // Other names with an @ get the salted SHA-0 form, even one as short as "a@b".
    struct Case {
        const char* account;
        bool sha0Form;
    } cases[] = {
        { "player", false },
        { "player@gametap", false },
        { "someone@magiquest.com", false },
        { "someone@example.com", true },
        { "a@b", true },
    };
    for (const Case& c : cases) {
        pnSha1Hash digest = NCLoginDigest(c.account, "secret", 7, 9);
        pnSha1Hash expected = c.sha0Form ? NCHashLoginInfo(c.account, "secret", 7, 9) : plain;
        EXPECT_EQ(digest, expected) << c.account;
    }
}
