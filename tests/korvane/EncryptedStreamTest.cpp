/*
 * Checks plXteaCipher on known blocks, then plEncryptedStream by writing files of each kind and
 * reading them back. Most tests write with writeEncrypted, open the result with EncDetect, which
 * takes the kind from the file's header, and compare what readAll gives with the original bytes.
 * The order of setKey, open and the first read matters: a key set before the open is checked
 * there, and one set later is checked when data is first needed. Further tests damage header
 * fields, patch files while writing, and misuse the stream.
 */
#include "Debug/hsExceptions.h"
#include "Stream/hsFileStream.h"
#include "Stream/plEncryptedStream.h"
#include "Stream/plXteaCipher.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <random>

namespace {
const uint32_t kUserKey[4] = { 0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210 };
// Differs from kUserKey in the lowest bit of the last word alone, so a check that skipped part of
// the key would let it pass.
const uint32_t kOtherKey[4] = { 0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543211 };

// The same size and seed give the same bytes in each run, because std::mt19937 is fully specified
// by the standard. A failure can therefore be repeated.
std::string pattern(size_t size, unsigned seed = 7)
{
    std::mt19937 gen(seed);
    std::string data(size, '\0');
    for (char& c : data)
        c = char(gen());
    return data;
}

void writeEncrypted(const std::string& path, const std::string& data,
    plEncryptedStream::EncryptionType type, const uint32_t* key = nullptr,
    PlasmaVer version = PlasmaVer::pvUnknown)
{
    plEncryptedStream out(version);
    // The key has to be set before the open, since creating an EncDroid file without one throws.
    if (key)
        out.setKey(key);
    // A failed ASSERT leaves this helper and not the calling test, which runs on and fails again
    // at its own open.
    ASSERT_TRUE(out.open(path, fmCreate, type));
    out.write(data.size(), data.data());
    out.close();
}

// Asks for size() bytes from the current position, so the stream must stand at its start. For an
// empty stream the length is 0 and &data[0] is the string's terminator.
std::string readAll(plEncryptedStream& in)
{
    std::string data(in.size(), '\0');
    in.read(data.size(), &data[0]);
    return data;
}

void overwrite(const std::string& path, size_t offset, const std::string& bytes)
{
    // Opening for both input and output keeps the existing bytes; output alone would empty the
    // file first.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.write(bytes.data(), bytes.size());
}

std::string withByte(std::string file, size_t at, int value)
{
    // The string is a copy, so the caller's bytes stay as they were, and at() throws if the offset
    // lies outside the file.
    file.at(at) = char(value);
    return file;
}

// Reads `path` with EncDetect (and `key` when given) and returns what() of
// the exception the open or the first read raises, or "" when none does.
std::string failureOf(const std::string& path, const uint32_t* key = nullptr)
{
    try {
        plEncryptedStream in;
        if (key)
            in.setKey(key);
        // A refused open gets a text of its own, because "" stands for success.
        if (!in.open(path, fmRead, plEncryptedStream::EncDetect))
            return "open returned false";
        readAll(in);
    } catch (const hsException& e) {
        return e.what();
    }
    return "";
}
} // namespace

TEST(plXteaCipher, MatchesPublishedTestVectors)
{
    const uint32_t zeroKey[4] = { 0, 0, 0, 0 };
    plXteaCipher zero(zeroKey);
    uint32_t v0 = 0, v1 = 0;
    zero.encryptBlock(v0, v1);
    EXPECT_EQ(v0, 0xDEE9D4D8u);
    EXPECT_EQ(v1, 0xF7131ED9u);

    const uint32_t key[4] = { 0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F };
    plXteaCipher cipher(key);
    v0 = 0x41424344;
    v1 = 0x45464748;
    cipher.encryptBlock(v0, v1);
    EXPECT_EQ(v0, 0x497DF3D0u);
    EXPECT_EQ(v1, 0x72612CB5u);
    // Both calls work in place: v0 and v1 still hold the encrypted words here and must come back
    // as the plain ones.
    cipher.decryptBlock(v0, v1);
    EXPECT_EQ(v0, 0x41424344u);
    EXPECT_EQ(v1, 0x45464748u);
}

TEST(plEncryptedStream, EveryKindRoundTripsByteForByte)
{
    TempDir dir;
    // A null key means that setKey isn't called. The block size feeds the expected file size
    // below.
    const struct {
        plEncryptedStream::EncryptionType type;
        const uint32_t* key;
        size_t block;
    } kinds[] = {
        { plEncryptedStream::EncNone, nullptr, 1 },
        { plEncryptedStream::EncXtea, nullptr, 8 },
        { plEncryptedStream::EncXtea, kUserKey, 8 },
        { plEncryptedStream::EncAes, nullptr, 16 },
        { plEncryptedStream::EncDroid, kUserKey, 16 },
    };
    // The sizes lie just below, on and just above the block sizes 8 and 16 and the 65536 mark. 0
    // gives a file with a header and no data.
    const size_t sizes[] = { 0, 1, 7, 8, 9, 15, 16, 17, 65535, 65536, 65537, 300001 };
    for (const auto& kind : kinds) {
        for (size_t size : sizes) {
            SCOPED_TRACE(testing::Message() << "kind " << kind.type << (kind.key ? " with key" : "")
                                            << ", " << size << " bytes");
            std::string path = dir.file("data.bin");
            std::string data = pattern(size, unsigned(size));
            writeEncrypted(path, data, kind.type, kind.key);

            bool encrypted = kind.type != plEncryptedStream::EncNone;
            EXPECT_EQ(plEncryptedStream::IsFileEncrypted(path), encrypted);
            // Rounds up to whole blocks: 17 bytes in blocks of 16 give 32, so the file has 24 + 32
            // = 56 bytes.
            size_t padded = (size + kind.block - 1) / kind.block * kind.block;
            EXPECT_EQ(std::filesystem::file_size(path), encrypted ? 24 + padded : size);
            if (encrypted && size > 0) {
                // Looks for the first 16 plain bytes, or fewer, anywhere in the file. For size 1
                // that is a single byte that could turn up by chance, so the check leans on the
                // fixed seed.
                EXPECT_EQ(TempDir::read(path).find(data.substr(0, std::min<size_t>(size, 16))),
                    std::string::npos);
            }

            plEncryptedStream in;
            if (kind.key)
                in.setKey(kind.key);
            ASSERT_TRUE(in.open(path, fmRead, plEncryptedStream::EncDetect));
            EXPECT_EQ(in.getEncType(), kind.type);
            EXPECT_EQ(in.size(), size);
            // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both buffers on a
            // failure.
            EXPECT_TRUE(readAll(in) == data);
            EXPECT_TRUE(in.eof());
            EXPECT_THROW(in.readByte(), hsEOFException);
            in.close();
        }
    }
}

TEST(plEncryptedStream, ReadsAndSeeksAnywhereInPlainTerms)
{
    TempDir dir;
    // 208953 bytes: three full stretches of 65536 and a partial one.
    std::string data = pattern(3 * 65536 + 12345);
    for (auto type : { plEncryptedStream::EncXtea, plEncryptedStream::EncAes }) {
        SCOPED_TRACE(type);
        std::string path = dir.file("seek.bin");
        writeEncrypted(path, data, type);
        plEncryptedStream in;
        ASSERT_TRUE(in.open(path, fmRead, plEncryptedStream::EncDetect));
        std::mt19937 gen(3);
        for (int i = 0; i < 300; ++i) {
            uint32_t at = gen() % data.size();
            // Small reads, reads across chunk ends, and large reads through the direct path.
            size_t length = (i % 3 == 0) ? gen() % 200000 : gen() % 40;
            // Clips the read to what is left: at offset 208950 it gets at most 3 bytes, so it can
            // reach the end but not pass it.
            length = std::min<size_t>(length, data.size() - at);
            in.seek(at);
            std::string got(length, '\0');
            in.read(length, &got[0]);
            ASSERT_TRUE(got == data.substr(at, length)) << "at " << at << " length " << length;
            EXPECT_EQ(in.pos(), at + length);
        }
        // The end itself is a valid position; one byte further throws.
        in.seek(uint32_t(data.size()));
        EXPECT_TRUE(in.eof());
        EXPECT_THROW(in.seek(uint32_t(data.size() + 1)), hsEOFException);
        // Offset 10 lies inside a cipher block for both kinds, so the stream has to decrypt from
        // the block's start. readInt joins bytes 10 to 13 low byte first.
        in.seek(10);
        EXPECT_EQ(in.readInt(),
            uint32_t(uint8_t(data[10])) | (uint32_t(uint8_t(data[11])) << 8)
                | (uint32_t(uint8_t(data[12])) << 16) | (uint32_t(uint8_t(data[13])) << 24));
    }
}

TEST(plEncryptedStream, DetectOpensKeyBasedFileWithoutItsKey)
{
    TempDir dir;
    std::string path = dir.file("secret.dat");
    std::string data = pattern(1000);
    writeEncrypted(path, data, plEncryptedStream::EncDroid, kUserKey);

    plEncryptedStream in;
    ASSERT_TRUE(in.open(path, fmRead, plEncryptedStream::EncDetect));
    EXPECT_EQ(in.getEncType(), plEncryptedStream::EncDroid);
    // The header keeps the true size, not the padded 1008, and gives it before a key is known.
    EXPECT_EQ(in.size(), 1000u);
    std::string message;
    try {
        // The failed read must leave the stream usable and at position 0, since readAll below
        // takes the whole file from it.
        in.readByte();
    } catch (const hsException& e) {
        message = e.what();
    }
    EXPECT_NE(message.find("No key"), std::string::npos) << message;
    in.setKey(kUserKey); // after the open, before the data is needed
    EXPECT_TRUE(readAll(in) == data);
}

TEST(plEncryptedStream, WrongKeyRaisesInsteadOfGivingGarbage)
{
    TempDir dir;
    std::string droid = dir.file("droid.dat"), xtea = dir.file("xtea.dat");
    writeEncrypted(droid, "the key-based secret", plEncryptedStream::EncDroid, kUserKey);
    writeEncrypted(xtea, "custom xtea", plEncryptedStream::EncXtea, kUserKey);

    // A key set before the open is checked at the open.
    plEncryptedStream early;
    early.setKey(kOtherKey);
    EXPECT_THROW(early.open(droid, fmRead, plEncryptedStream::EncDetect), hsException);
    // A failed key check at the open leaves the stream closed.
    EXPECT_FALSE(early.isOpen());

    EXPECT_NE(failureOf(droid, kOtherKey).find("Wrong key"), std::string::npos);
    EXPECT_NE(failureOf(xtea).find("Wrong key"), std::string::npos); // the built-in key
    EXPECT_NE(failureOf(xtea, kOtherKey).find(xtea), std::string::npos);

    // A key set after the open replaces the built-in one before the first read.
    plEncryptedStream late;
    ASSERT_TRUE(late.open(xtea, fmRead, plEncryptedStream::EncDetect));
    late.setKey(kUserKey);
    EXPECT_EQ(readAll(late), "custom xtea");
    // After a full read with the right key, a changed key has to be checked anew. The bytes
    // decrypted before must not be handed out again.
    late.setKey(kOtherKey);
    late.rewind();
    EXPECT_THROW(late.readByte(), hsException);
}

TEST(plEncryptedStream, AesIgnoresKeysAndEveryKindIsDeterministic)
{
    TempDir dir;
    std::string data = pattern(5000);
    writeEncrypted(dir.file("plain-key.aes"), data, plEncryptedStream::EncAes);
    writeEncrypted(dir.file("user-key.aes"), data, plEncryptedStream::EncAes, kUserKey);
    EXPECT_EQ(TempDir::read(dir.file("plain-key.aes")), TempDir::read(dir.file("user-key.aes")));
    // An empty result means that the open and the read both worked, although a foreign key was
    // set.
    EXPECT_EQ(failureOf(dir.file("plain-key.aes"), kOtherKey), "");

    writeEncrypted(dir.file("a.xtea"), data, plEncryptedStream::EncXtea);
    writeEncrypted(dir.file("b.xtea"), data, plEncryptedStream::EncXtea);
    writeEncrypted(dir.file("c.xtea"), data, plEncryptedStream::EncXtea, kUserKey);
    // Equal files from two writes show that no random or time-based value goes into them.
    EXPECT_EQ(TempDir::read(dir.file("a.xtea")), TempDir::read(dir.file("b.xtea")));
    EXPECT_NE(TempDir::read(dir.file("a.xtea")), TempDir::read(dir.file("c.xtea")));
    writeEncrypted(dir.file("a.droid"), data, plEncryptedStream::EncDroid, kUserKey);
    writeEncrypted(dir.file("b.droid"), data, plEncryptedStream::EncDroid, kOtherKey);
    EXPECT_NE(TempDir::read(dir.file("a.droid")), TempDir::read(dir.file("b.droid")));
}

TEST(plEncryptedStream, CipherDoesNotDependOnTheStreamVersion)
{
    TempDir dir;
    std::string path = dir.file("pak.dat");
    writeEncrypted(path, "package bytes", plEncryptedStream::EncAes, nullptr, PlasmaVer::EoA);
    // Three versions meet here: written as EoA, opened as Prime, set back to EoA. The kind found
    // at the open has to hold through the change.
    plEncryptedStream in(PlasmaVer::Prime);
    ASSERT_TRUE(in.open(path, fmRead, plEncryptedStream::EncDetect));
    in.setVer(PlasmaVer::EoA); // after the open, before the first read
    EXPECT_EQ(readAll(in), "package bytes");
}

TEST(plEncryptedStream, PlainFilesPassThroughUntouched)
{
    TempDir dir;
    std::string path = dir.write("plain.sum", "KVE"); // shorter than the signature
    EXPECT_FALSE(plEncryptedStream::IsFileEncrypted(path));
    plEncryptedStream in;
    ASSERT_TRUE(in.open(path, fmRead, plEncryptedStream::EncDetect));
    EXPECT_EQ(in.getEncType(), plEncryptedStream::EncNone);
    EXPECT_EQ(readAll(in), "KVE");
    in.close();

    path = dir.write("text.txt", "Plain text\r\n");
    ASSERT_TRUE(in.open(path, fmRead, plEncryptedStream::EncDetect));
    // "Plain " is 6 bytes long, so the read starts at the "t" of "text".
    in.seek(6);
    EXPECT_EQ(in.readStr(4), plString("text"));
    in.close();

    writeEncrypted(dir.file("none.txt"), "as is", plEncryptedStream::EncNone);
    // EncNone writes no header: the file is the data and nothing else.
    EXPECT_EQ(TempDir::read(dir.file("none.txt")), "as is");
}

TEST(plEncryptedStream, WritersMaySeekBackBeforeClosing)
{
    TempDir dir;
    std::string path = dir.file("patched.dat");
    plEncryptedStream out;
    ASSERT_TRUE(out.open(path, fmWrite, plEncryptedStream::EncXtea));
    out.writeInt(0);
    out.writeStr("body of the file");
    out.seek(0);
    // The first 8-byte block holds this number and the first four letters of the text, so
    // rewriting it must keep those letters.
    out.writeInt(0xCAFEF00D);
    // 4 bytes of number and 16 of text; seeking back and overwriting doesn't shorten the stream.
    EXPECT_EQ(out.size(), 20u);
    EXPECT_THROW(out.readByte(), hsFileException);
    out.close();

    plEncryptedStream in;
    ASSERT_TRUE(in.open(path, fmRead, plEncryptedStream::EncDetect));
    EXPECT_EQ(in.readInt(), 0xCAFEF00Du);
    EXPECT_EQ(in.readStr(16), plString("body of the file"));
}

// The same writes go to the stream and to a plain string. Size and position are compared after
// each step, the contents once the file is closed and read again.
TEST(plEncryptedStream, WritesInAnyOrderMatchAModel)
{
    TempDir dir;
    for (auto type : { plEncryptedStream::EncXtea, plEncryptedStream::EncAes }) {
        SCOPED_TRACE(type);
        std::string path = dir.file("model.dat"), model;
        std::mt19937 gen(11);
        plEncryptedStream out;
        ASSERT_TRUE(out.open(path, fmCreate, type));
        for (int step = 0; step < 30; ++step) {
            // Mostly appends, small and large (past the streaming threshold);
            // now and then a seek back into blocks already in the file.
            uint32_t at = uint32_t(model.size());
            // Steps 3, 7, 11 and so on write at a random earlier offset; the others append.
            if (step % 4 == 3 && !model.empty())
                at = gen() % uint32_t(model.size());
            // Steps 0, 5, 10 and so on write at least 1 MiB, the rest below 3000 bytes. Step 15
            // meets both conditions and makes a large write after a seek back.
            size_t length = step % 5 == 0 ? (1 << 20) + gen() % 100000 : gen() % 3000;
            std::string piece = pattern(length, unsigned(step));
            out.seek(at);
            out.write(piece.size(), piece.data());
            // With the model grown first, replace swaps equal lengths and moves nothing behind
            // them: 500 bytes at 2900 in a model of 3000 grow it to 3400.
            if (at + length > model.size())
                model.resize(at + length);
            model.replace(at, length, piece);
            ASSERT_EQ(out.size(), model.size());
            ASSERT_EQ(out.pos(), at + length);
        }
        out.close();

        plEncryptedStream in;
        ASSERT_TRUE(in.open(path, fmRead, plEncryptedStream::EncDetect));
        EXPECT_TRUE(readAll(in) == model);
    }
}

TEST(plEncryptedStream, DamagedFilesRaiseNamedErrors)
{
    TempDir dir;
    std::string good = dir.file("good.dat");
    writeEncrypted(good, pattern(100), plEncryptedStream::EncAes);
    const std::string original = TempDir::read(good);
    // A 24-byte header and 100 bytes padded to seven blocks of 16. The offsets in the cases below
    // rely on this layout.
    ASSERT_EQ(original.size(), 24u + 112u);

    // Each damage function gets its own copy of the good file. By offset, byte 4 is the version, 5
    // the kind, 6 reserved, 8 to 15 the size, and 20 belongs to the check value. A size of 99 pads
    // to 112 just as 100 does, so the file length fits and the check value has to expose it.
    // Rounding up the huge size would overflow 64 bits, yet it must be reported as truncated.
    const struct {
        const char* what;
        std::function<std::string(std::string)> damage;
        const char* expected;
    } cases[] = {
        { "header cut short", [](std::string f) { return f.substr(0, 10); }, "truncated" },
        { "data cut short", [](std::string f) { return f.substr(0, f.size() - 1); }, "truncated" },
        { "no data at all", [](std::string f) { return f.substr(0, 24); }, "truncated" },
        { "trailing bytes", [](std::string f) { return f + "x"; }, "damaged" },
        { "unknown version", [](std::string f) { return withByte(f, 4, 9); }, "format version 9" },
        { "unknown kind", [](std::string f) { return withByte(f, 5, 7); },
            "unknown encryption kind 7" },
        { "reserved bytes", [](std::string f) { return withByte(f, 6, 1); }, "damaged header" },
        { "huge size", [](std::string f) { return f.replace(8, 8, 8, '\xFF'); }, "truncated" },
        { "size within the padding", [](std::string f) { return withByte(f, 8, 99); },
            "damaged header" },
        { "check value", [](std::string f) { return withByte(f, 20, f.at(20) ^ 1); },
            "damaged header" },
        { "last block", [](std::string f) { return withByte(f, f.size() - 1, f.back() ^ 0x55); },
            "padding" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir.write("bad.dat", c.damage(original));
        // The damage spares the first four bytes, so the file still counts as encrypted and isn't
        // passed through as plain.
        EXPECT_TRUE(plEncryptedStream::IsFileEncrypted(path));
        std::string message = failureOf(path);
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_NE(message.find(path), std::string::npos) << message;
    }

    // A key-based file whose size field lies within the padding fails the key check.
    std::string droid = dir.file("droid.dat");
    writeEncrypted(droid, pattern(100), plEncryptedStream::EncDroid, kUserKey);
    // Lowers the size from 100 to 97. Both pad to 112, so the file length gives nothing away.
    overwrite(droid, 8, std::string(1, char(97)));
    EXPECT_NE(failureOf(droid, kUserKey).find("Wrong key"), std::string::npos);
}

TEST(plEncryptedStream, MisuseAndMissingFilesAreReported)
{
    TempDir dir;
    plEncryptedStream s;
    EXPECT_FALSE(s.open(dir.file("missing.dat"), fmRead, plEncryptedStream::EncDetect));
    EXPECT_THROW(s.readByte(), hsFileException);
    EXPECT_THROW(s.size(), hsFileException);
    // Unlike open, which returns false for a missing file, this call has no way to report it but
    // to throw.
    EXPECT_THROW(plEncryptedStream::IsFileEncrypted(dir.file("missing.dat")), hsFileException);
    EXPECT_FALSE(s.open(dir.file("no/such/folder/x.dat"), fmCreate, plEncryptedStream::EncAes));

    std::string path = dir.file("out.dat");
    EXPECT_THROW(s.open(path, fmReadWrite, plEncryptedStream::EncAes), hsBadParamException);
    EXPECT_THROW(s.open(path, fmCreate, plEncryptedStream::EncDetect), hsBadParamException);
    // This kind needs a key to write, and none has been set on s.
    EXPECT_THROW(s.open(path, fmCreate, plEncryptedStream::EncDroid), hsBadParamException);
    EXPECT_THROW(s.open(path, fmCreate, 9), hsBadParamException);

    // The numeric form of the kind works as the enumerator does.
    ASSERT_TRUE(s.open(path, fmCreate, 2));
    s.writeStr("numbers");
    // 7 bytes are written, so 100 lies past the end; a writer can go back but not leave a gap.
    EXPECT_THROW(s.seek(100), hsEOFException);
    s.close();
    ASSERT_TRUE(s.open(path, fmRead, 4));
    EXPECT_EQ(s.getEncType(), plEncryptedStream::EncAes);
    EXPECT_THROW(s.writeByte(1), hsFileException);
}
