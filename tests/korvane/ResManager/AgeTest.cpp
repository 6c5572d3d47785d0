/*
 * Checks how an age description is written to and read from its text form, in plain and encrypted
 * files, and how it derives page file names and locations. An age is filled through setters and
 * addPage, saved, and loaded into a second plAgeInfo for comparison. The name follows the file
 * rather than the contents, while the page names and locations are worked out from the age name,
 * the sequence prefix and the version asked for.
 */
#include "TempDir.h"

#include "Debug/hsExceptions.h"
#include "ResManager/plAgeInfo.h"
#include "Stream/plEncryptedStream.h"

#include <gtest/gtest.h>

TEST(AgeTest, FileRoundTripsAndTakesItsNameFromTheFile)
{
    TempDir dir;
    plAgeInfo age;
    // This name is meant to be lost: after reading, the age is called "Grand Spa" after its file.
    age.setAgeName("ignored");
    age.setSeqPrefix(42);
    age.setDayLength(30.25f);
    age.setMaxCapacity(8);
    age.setLingerTime(60);
    age.setReleaseVersion(7);
    age.setStartDateTime(1234);
    age.addPage("Main Hall", 0, 0);
    // The comma parts the fields of a page line, so a name that holds one shows that it is not cut
    // there; the negative number and the flag must come through as well.
    age.addPage("Gärten, oben", -5, plLocation::kLocalOnly);
    std::string path = dir.file("Grand Spa.age");
    age.writeToFile(path);

    plAgeInfo back;
    back.readFromFile(path);
    EXPECT_EQ(back.getAgeName(), "Grand Spa");
    EXPECT_EQ(back.getSeqPrefix(), 42);
    EXPECT_FLOAT_EQ(back.getDayLength(), 30.25f);
    EXPECT_EQ(back.getMaxCapacity(), 8);
    EXPECT_EQ(back.getLingerTime(), 60);
    EXPECT_EQ(back.getReleaseVersion(), 7u);
    EXPECT_EQ(back.getStartDateTime(), 1234u);
    ASSERT_EQ(back.getNumPages(), 2u);
    EXPECT_EQ(back.getPage(1).fName, "Gärten, oben");
    EXPECT_EQ(back.getPage(1).fPageNum, -5);
    // The location is put together from the age's prefix 42 and the page's own number and flags.
    EXPECT_EQ(back.getPageLoc(1, PlasmaVer::PotS), plLocation(42, -5, plLocation::kLocalOnly));
    // The two texts match although the ages are named differently, so the text itself does not
    // carry the age name.
    EXPECT_EQ(back.writeToText(), age.writeToText());
}

TEST(AgeTest, PageFileNamesFollowTheVersionFamily)
{
    plAgeInfo age;
    age.setAgeName("Foo");
    age.setSeqPrefix(3);
    age.addPage("Bar", 1);
    // Prime and MOUL put "_District_" between the age and the page name, whereas EoA and HexIsle
    // use a single underscore.
    EXPECT_EQ(age.getPageFilename(0, PlasmaVer::Prime), "Foo_District_Bar.prp");
    EXPECT_EQ(age.getPageFilename(0, PlasmaVer::MOUL), "Foo_District_Bar.prp");
    EXPECT_EQ(age.getPageFilename(0, PlasmaVer::EoA), "Foo_Bar.prp");
    EXPECT_EQ(age.getPageFilename(0, PlasmaVer::HexIsle), "Foo_Bar.prp");
    ASSERT_EQ(age.getNumCommonPages(PlasmaVer::PotS), 2u);
    EXPECT_EQ(age.getCommonPageFilename(0, PlasmaVer::PotS), "Foo_District_Textures.prp");
    EXPECT_EQ(age.getCommonPageFilename(1, PlasmaVer::EoA), "Foo_BuiltIn.prp");
    // The common pages have fixed negative numbers, -1 for index 0 and -2 for index 1, and the
    // second also carries the built-in flag.
    EXPECT_EQ(age.getCommonPageLoc(0, PlasmaVer::EoA), plLocation(3, -1));
    EXPECT_EQ(age.getCommonPageLoc(1, PlasmaVer::EoA), plLocation(3, -2, plLocation::kBuiltIn));
    // Only one page was added, so index 1 is just past the end and must throw.
    EXPECT_THROW(age.getPage(1), hsBadParamException);
}

TEST(AgeTest, BadLinesNameTheFileAndLine)
{
    using namespace std::string_literals;
    // Each pair is a bad text and a part of the message it must cause. The last text is a
    // std::string literal with the s suffix, because a plain C string would end at the embedded
    // NUL and hide the fault.
    const std::pair<std::string, const char*> cases[] = {
        { "SequencePrefix=100\nnonsense\n", ":2:" },
        { "Page=OnlyName\n", ":1:" },
        { "SequencePrefix=999999\n", "SequencePrefix" },
        { "\nColour=blue\n", "unknown entry" },
        { "Page=X,abc\n", "Page number" },
        // A NUL would cut the page's name short when the age is written.
        { "SequencePrefix=1\nPage=A\0B,0\n"s, ":2: the line holds a NUL" },
    };
    for (const auto& c : cases) {
        plAgeInfo age;
        try {
            age.readFromText(c.first, "test.age");
            ADD_FAILURE() << c.first;
        } catch (const hsBadParamException& e) {
            EXPECT_NE(std::string(e.what()).find(c.second), std::string::npos) << e.what();
            // The name passed to readFromText must come first in the message, at position 0, so
            // that the user can see which file is meant.
            EXPECT_EQ(std::string(e.what()).find("test.age"), 0u);
        }
    }
    plAgeInfo age;
    EXPECT_THROW(age.readFromFile("/nonexistent/x.age"), hsException);
}

TEST(AgeTest, EncryptedAgeFilesReadLikePlainOnes)
{
    TempDir dir;
    plAgeInfo age;
    age.setSeqPrefix(5);
    age.addPage("Main", 0);
    // Both kinds write to the same path, so the second pass replaces the file of the first, and
    // the reader has to find out the kind by itself.
    for (int kind : { plEncryptedStream::EncXtea, plEncryptedStream::EncAes }) {
        std::string path = dir.file("Locked.age");
        age.writeToFile(path, kind);
        EXPECT_TRUE(plEncryptedStream::IsFileEncrypted(path));
        plAgeInfo back;
        back.readFromFile(path);
        // The kind found while reading is remembered in the age, where a caller can get it for
        // writing the file back in the same form.
        EXPECT_EQ(back.getEncryption(), kind);
        EXPECT_EQ(back.getAgeName(), "Locked");
        EXPECT_EQ(back.writeToText(), age.writeToText());
    }

    // A number that names no kind is refused before anything is written.
    for (int kind : { -1, int(plEncryptedStream::EncDetect), 9 }) {
        // EncDetect is a request for reading and names no cipher to write with, so it is refused
        // just like -1 and 9.
        try {
            age.writeToFile(dir.file("Odd.age"), kind);
            ADD_FAILURE() << kind;
        } catch (const hsBadParamException& e) {
            EXPECT_EQ(std::string(e.what()), "Unknown encryption kind " + std::to_string(kind));
        }
    }
    // The listing would also show a stray temporary file, so only the file from the first loop may
    // be there.
    EXPECT_EQ(TempDir::namesIn(dir.path()), std::vector<std::string> { "Locked.age" });
}
