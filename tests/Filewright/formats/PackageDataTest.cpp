// Python, data and font packages: their layouts, the kind test, adding
// and extracting entries, and damaged packages.

#include "PackageData.h"
#include "TempDir.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsRAMStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// Copies the characters into a shared, read-only buffer, the form in which an entry holds its
// data. Zero characters inside the text survive, because the string's own length counts and not a
// terminator.
std::shared_ptr<const std::vector<uint8_t>> bytes(const std::string& text)
{
    return std::make_shared<std::vector<uint8_t>>(text.begin(), text.end());
}

PackageEntry entry(const char* name, const std::string& data)
{
    PackageEntry e;
    e.name = name;
    e.data = bytes(data);
    return e;
}

// Takes the package by non-const reference because write() also fills in the offsets of its
// entries, which the layout test reads afterwards.
std::vector<uint8_t> written(PackageData& package)
{
    hsRAMStream stream;
    package.write(&stream);
    return stream.buffer();
}

// The package starts out with its default kind, so the kind and entries seen by the callers come
// from the bytes alone.
PackageData readBack(const std::vector<uint8_t>& data)
{
    hsRAMStream stream;
    stream.copyFrom(data.data(), data.size());
    PackageData package;
    package.read(&stream);
    return package;
}

// Copies four bytes in the host's byte order, so the expected values hold on a little-endian
// machine. memcpy allows unaligned positions such as 25; the caller must keep at + 4 within the
// data.
uint32_t wordAt(const std::vector<uint8_t>& data, size_t at)
{
    uint32_t word;
    std::memcpy(&word, data.data() + at, 4);
    return word;
}

plFont font(const char* name, uint8_t size)
{
    plFont f;
    f.setName(name);
    f.setSize(size);
    // 2 x 4 pixels at 8 bits each need exactly the 8 bytes passed here.
    f.setBitmap(2, 4, 8, std::vector<uint8_t>(8, 1));
    f.addCharacter({ 0, 2, 1, 0, 0 });
    f.addCharacter({ 4, 2, 1, 0, 0 });
    return f;
}
} // namespace

TEST(PackageDataTest, PythonPackageOffsetsAreComputed)
{
    PackageData package;
    package.entries = { entry("a.py", "0123456789"), entry("bc.py", "xyz") };
    // The count takes 4 bytes and the index entries 2 + 4 + 4 and 2 + 5 + 4, so the data starts at
    // 25. The first entry fills 4 + 10 bytes up to 39, the second 4 + 3 up to 46.
    const std::vector<uint8_t> data = written(package);
    ASSERT_EQ(data.size(), 46u);
    EXPECT_EQ(wordAt(data, 0), 2u);
    EXPECT_EQ(package.entries[0].offset, 25u);
    EXPECT_EQ(package.entries[1].offset, 39u);
    EXPECT_EQ(wordAt(data, 4 + 6), 25u); // after the safe string "a.py"
    EXPECT_EQ(wordAt(data, 25), 10u);

    PackageData back = readBack(data);
    EXPECT_EQ(back.kind, kPackagePython);
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_EQ(back.entries[1].name, "bc.py");
    EXPECT_EQ(*back.entries[1].data, *bytes("xyz"));
    EXPECT_EQ(back.entries[0].offset, 25u);
}

TEST(PackageDataTest, DataAndFontPackagesAreToldApart)
{
    PackageData data;
    data.kind = kPackageData;
    data.version = 7;
    data.entries = { entry("cursor.tga", "pixels"), entry("empty", "") };
    std::vector<uint8_t> bytesOut = written(data);
    EXPECT_EQ(wordAt(bytesOut, 0), PackageData::kMagic);
    EXPECT_EQ(wordAt(bytesOut, 4), 7u);
    PackageData back = readBack(bytesOut);
    EXPECT_EQ(back.kind, kPackageData);
    EXPECT_EQ(back.version, 7u);
    EXPECT_EQ(back.entries[0].name, "cursor.tga");
    // Magic, version and count take 12 bytes, the length word of the name 4 and its characters 10,
    // which gives 26.
    EXPECT_EQ(back.entries[0].offset, 26u); // its size word
    EXPECT_EQ(back.entries[1].dataSize(), 0u);

    // A first name with a byte below 32 makes it a font package.
    bytesOut[16] = 9;
    EXPECT_THROW(readBack(bytesOut), hsException); // and it is no font

    PackageData fonts;
    fonts.kind = kPackageFont;
    fonts.entries.resize(2);
    fonts.entries[0].font = font("Sans", 10);
    fonts.entries[1].font = font("Serif", 12);
    PackageData fontsBack = readBack(written(fonts));
    EXPECT_EQ(fontsBack.kind, kPackageFont);
    ASSERT_EQ(fontsBack.entries.size(), 2u);
    EXPECT_EQ(fontsBack.entryName(fontsBack.entries[1]), "Serif-12.p2f");
    EXPECT_EQ(fontsBack.entries[0].offset, 12u);

    // With no entries the word after the count is still read: nothing
    // there reads as a font package.
    PackageData none;
    none.kind = kPackageData;
    EXPECT_EQ(readBack(written(none)).kind, kPackageFont);
}

TEST(PackageDataTest, DamagedPackagesAreRefusedAndKeepTheContents)
{
    PackageData good;
    good.entries = { entry("a.py", "0123456789"), entry("bc.py", "xyz") };
    const std::vector<uint8_t> data = written(good);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> hugeCount = data;
    // Setting the top byte turns the count 2 into 0x7F000002, far more entries than 46 bytes can
    // hold.
    hugeCount[3] = 0x7F;
    std::vector<uint8_t> badOffset = data;
    // The first entry's offset word starts at byte 10, so its top byte turns 25 into 0x7F000019.
    badOffset[10 + 3] = 0x7F;
    // Twelve bytes end in the middle of that same offset word.
    std::vector<uint8_t> cutIndex(data.begin(), data.begin() + 12);
    std::vector<uint8_t> hugeData = { 0x0D, 0xF0, 0xBC, 0xCB, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
        'a', 0xFF, 0xFF, 0xFF, 0x7F };
    const Case cases[] = {
        { "huge count", hugeCount },
        { "offset outside", badOffset },
        { "cut index", cutIndex },
        { "huge data entry", hugeData },
    };
    for (const Case& c : cases) {
        hsRAMStream stream;
        stream.copyFrom(c.bytes.data(), c.bytes.size());
        // Reading into a filled copy shows that a refused read keeps the old entries, and a new
        // copy per case keeps the cases independent.
        PackageData package = good;
        EXPECT_THROW(package.read(&stream), hsException) << c.what;
        EXPECT_EQ(package.entries.size(), 2u) << c.what;
    }

    // A Python package whose last entry runs past the end is cut short.
    std::vector<uint8_t> cut(data.begin(), data.end() - 1);
    // The size word of the last entry still says 3, but only two bytes follow it.
    PackageData shortened = readBack(cut);
    EXPECT_EQ(*shortened.entries[1].data, *bytes("xy"));
}

TEST(PackageDataTest, AddingAndExtractingEntries)
{
    TempDir dir;
    // The blob is 1 + 16 + 1 + 4 = 22 bytes long with its "s" at index 17, which leads extraction
    // to kPyc23Magic.
    const std::string blob = std::string("c") + std::string(16, '\0') + "s" + "code";
    // The length 8 must be given, since the header contains zero bytes that would end a plain
    // literal early.
    const std::string pyc = dir.write("x.pyc", std::string("\x3B\xF2\x0D\x0A\0\0\0\0", 8) + blob);
    dir.write("y.pyc", "short");

    PackageData package;
    package.entries = { entry("x.py", "old"), entry("z.py", "z") };
    package.addFile(pyc.c_str());
    package.addFile(dir.file("y.pyc").c_str());
    ASSERT_EQ(package.entries.size(), 3u);
    EXPECT_EQ(package.entries[0].name, "z.py");
    EXPECT_EQ(package.entries[1].name, "x.py"); // replaced, now at the end
    // Adding drops the 8 header bytes. The 5 bytes of y.pyc are fewer than a header, so its entry
    // ends up empty.
    EXPECT_EQ(*package.entries[1].data, *bytes(blob));
    EXPECT_EQ(package.entries[2].dataSize(), 0u);

    package.extractEntry(package.entries[1], dir.file("out.pyc").c_str());
    // Extraction puts a header back in front of the blob, and with a zero time it matches the
    // added file byte for byte.
    EXPECT_EQ(TempDir::read(dir.file("out.pyc")), TempDir::read(pyc));

    bool known = true;
    // Nine bytes end at index 8, so there is no "s" at 9 or 17 to go by: the result falls back to
    // kPyc23Magic and known is cleared. The next call must set it again.
    std::vector<uint8_t> nine(9, 's');
    EXPECT_EQ(PackageData::pycMagicFor(nine, &known), PackageData::kPyc23Magic);
    EXPECT_FALSE(known);
    std::vector<uint8_t> old(12, 0);
    old[9] = 's';
    EXPECT_EQ(PackageData::pycMagicFor(old, &known), PackageData::kPyc22Magic);
    EXPECT_TRUE(known);

    PackageData data;
    data.kind = kPackageData;
    data.addFile(dir.write("c.tga", "TGA").c_str());
    EXPECT_EQ(data.entries[0].name, "c.tga");
    EXPECT_EQ(*data.entries[0].data, *bytes("TGA"));
    EXPECT_THROW(data.addFile(dir.file("missing").c_str()), hsException);

    PackageData fonts;
    fonts.kind = kPackageFont;
    fonts.entries.resize(1);
    fonts.entries[0].font = font("Sans", 10);
    fonts.extractEntry(fonts.entries[0], dir.file("Sans.p2f").c_str());
    fonts.entries.insert(fonts.entries.begin(), PackageEntry());
    fonts.entries[0].font = font("Other", 9);
    // The file is called Sans.p2f but the entry Sans-10.p2f, so the old entry is matched by what
    // the font says of itself. It is replaced and moves to the end.
    fonts.addFile(dir.file("Sans.p2f").c_str());
    ASSERT_EQ(fonts.entries.size(), 2u);
    EXPECT_EQ(fonts.entryName(fonts.entries[1]), "Sans-10.p2f");
}
