/*
 * Checks the path rules for checksum entries and the reading of yes-or-no answers, calling the
 * functions directly with no tool process. Path cases are tables of input and expected text. The
 * lookup test uses real files and takes its prefix from parentFolder, so it relies on that
 * function too. Answers are read from an in-memory stream.
 */
#include "SumPaths.h"
#include "SumPrompt.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(SumPaths, StoredPathOfAnInsertedFile)
{
    struct Case {
        const char* path;
        bool oldFormat;
        const char* stored;
    } cases[] = {
        { "city.prp", false, "dat\\city.prp" },
        { "game/dat/city.prp", false, "dat\\city.prp" },
        { "game\\dat\\city.prp", true, "city.prp" },
        { "drums.ogg", false, "sfx\\drums.ogg" },
        { "drums.ogg", true, "sfx/drums.ogg" },
        { "voice.wav", false, "sfx\\voice.wav" },
        { "UruExplorer.exe", false, "UruExplorer.exe" },
        { "a.dll", true, "a.dll" },
        { "a.map", false, "a.map" },
        { "a.pdb", false, "a.pdb" },
        { "city.sdl", false, "SDL\\city.sdl" },
        { "python.pak", true, "Python/python.pak" },
        { "water.fx", false, "fx\\water.fx" },
        { "city.age", true, "dat/city.age" },
        { "city.PRP", true, "dat/city.PRP" }, // suffixes compare exactly
        { "README", false, "dat\\README" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(sumEntryPath(c.path, c.oldFormat), plString(c.stored))
            << c.path << (c.oldFormat ? " (old)" : "");
}

TEST(SumPaths, ParentFolder)
{
    struct Case {
        const char* path;
        const char* parent;
    } cases[] = {
        { "", "..\\" },
        { "game.sum", "" },
        { "dat\\game.sum", "dat\\" },
        { "dat/game.sum", "dat\\" },
        { "dat\\", "" },
        { "game\\dat\\", "game\\" },
        { "\\srv\\game\\dat\\x.sum", "\\srv\\game\\dat\\" },
        { "/srv/game/x.sum", "\\srv\\game\\" },
        { "\\x.sum", "\\" },
        { "\\", "\\" },
        { "C:\\", "C:\\" },
        { "C:\\Uru\\", "C:\\" },
        { ".\\", "..\\" },
        { "..\\", "..\\..\\" },
        { "game\\..\\", "game\\..\\..\\" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(parentFolder(c.path), plString(c.parent)) << '"' << c.path << '"';
}

TEST(SumPaths, LocatesEntryFilesBelowThePrefixThenItsParent)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "game/dat");
    dir.write("game/dat/city.prp", "x");
    plString game = plString(dir.path().string()) + "/game/";
    plString datFolder = parentFolder(game + "dat/game.sum");

    EXPECT_EQ(locateSumEntryFile("dat\\city.prp", game), game + "dat\\city.prp");
    // From inside dat, "dat\dat\city.prp" is missing; the game folder has it.
    EXPECT_EQ(
        locateSumEntryFile("dat/city.prp", datFolder), parentFolder(datFolder) + "dat\\city.prp");
    // The file is missing below the prefix and below its parent, and an empty string reports that.
    EXPECT_TRUE(locateSumEntryFile("dat\\other.prp", datFolder).empty());
}

namespace {
// Answers read from `input`, one question after another.
std::vector<bool> answers(const std::string& input, int questions)
{
    // Mode r only reads the buffer, so casting away const does no harm. The input must outlive the
    // stream.
    FILE* file = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
    if (input.empty())
        file = fopen("/dev/null", "r");
    std::vector<bool> result;
    // The questions share one stream, so text left over from one answer would spill into the next.
    for (int i = 0; i < questions; ++i)
        result.push_back(readYesAnswer(file));
    fclose(file);
    return result;
}
} // namespace

TEST(SumPrompt, OnlyAWholeLineOfYIsYes)
{
    struct Case {
        std::string input;
        std::vector<bool> expected;
    } cases[] = {
        { "y\n", { true } },
        { "Y\n", { true } },
        { "y\r\n", { true } },
        { "yes\n", { false } },
        { " y\n", { false } },
        { "n\ny\n", { false, true } },
        { "", { false, false } },
        { "y", { false } }, // the input ended before the line did
        // The rest of an over-long line never answers the next question.
        { std::string(255, 'x') + "y\nn\n", { false, false } },
        { std::string(1000, 'y') + "\ny\n", { false, true } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(answers(c.input, int(c.expected.size())), c.expected) << c.input.substr(0, 20);
}
