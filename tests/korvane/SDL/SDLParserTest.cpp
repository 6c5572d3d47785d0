/*
 * Drives plSDLMgr from descriptor text to descriptors that can be looked up, and from there to the
 * binary list and back. Good text is checked through the variables it yields; bad text goes
 * through parseError, which turns the exception into a message to compare. A rule runs through the
 * tests: input that fails adds no descriptors. Nested variables link to other descriptors by name,
 * and some tests depend on the order in which those are loaded.
 */
#include "Debug/hsExceptions.h"
#include "SDL/plSDLMgr.h"
#include "SampleGame.h"
#include "Stream/hsRAMStream.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {
typedef plVarDescriptor VD;

// Gives the parser's message for bad text, or "accepted" when nothing was thrown, so that a
// wrongly accepted text shows up as a plain mismatch in the caller. Along the way it checks that
// the failed parse left the fresh manager empty, even if a complete descriptor came before the
// error.
std::string parseError(const std::string& text)
{
    plSDLMgr mgr;
    try {
        mgr.ParseDescriptors(text, "test.sdl");
    } catch (const hsException& err) {
        EXPECT_EQ(mgr.getNumDescriptors(), 0u);
        return err.what();
    }
    return "accepted";
}
}

TEST(plSDLMgr, ReadsEveryTypeWithCountsDefaultsAndOptions)
{
    plSDLMgr mgr;
    SampleGame::LoadDescriptors(mgr);
    plStateDescriptor* all = mgr.GetDescriptor("AllTypes", 3);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->getNumVars(), 21u);
    struct Expect {
        const char* name;
        VD::Type type;
        uint32_t count;
        const char* def;
    };
    // Listed in the order the variables are declared, since they are fetched by index below.
    // Defaults are compared as text, and an empty text stands for none given. A count of 0 marks a
    // variable-length variable, as "lamps" shows.
    const Expect expected[] = {
        { "count", VD::kInt, 1, "7" },
        { "ratio", VD::kFloat, 1, "0.5" },
        { "switches", VD::kBool, 4, "false" },
        { "title", VD::kString, 1, "Relto" },
        { "target", VD::kKey, 1, "nil" },
        { "payload", VD::kCreatable, 1, "" },
        { "precise", VD::kDouble, 1, "3.25" },
        { "stamp", VD::kTime, 1, "" },
        { "level", VD::kByte, 1, "200" },
        { "offset", VD::kShort, 1, "-12" },
        { "dayTime", VD::kAgeTimeOfDay, 1, "" },
        { "heading", VD::kVector3, 1, "(0,1,0)" },
        { "spot", VD::kPoint3, 1, "(1.5,2,-3)" },
        { "tint", VD::kRGB, 1, "(1,0,0)" },
        { "shade", VD::kRGBA, 1, "(0,0,1,0.5)" },
        { "turn", VD::kQuaternion, 1, "(0,0,0,1)" },
        { "lamp", VD::kRGB8, 1, "(255,128,0)" },
        { "glass", VD::kRGBA8, 1, "(10,20,30,40)" },
        { "lamps", VD::kStateDescriptor, 0, "" },
        { "porch", VD::kStateDescriptor, 1, "" },
        { "row", VD::kStateDescriptor, 3, "" },
    };
    for (size_t i = 0; i < all->getNumVars(); ++i) {
        const VD* var = all->get(i);
        EXPECT_EQ(var->getName(), plString(expected[i].name));
        EXPECT_EQ(var->getType(), expected[i].type) << expected[i].name;
        EXPECT_EQ(var->getCount(), expected[i].count) << expected[i].name;
        EXPECT_EQ(var->getDefault(), plString(expected[i].def)) << expected[i].name;
    }
    EXPECT_TRUE(all->findVar("lamps")->isVariableLength());
    EXPECT_EQ(all->findVar("glass")->getDisplayOption(), plString("red"));
    EXPECT_EQ(mgr.GetDescriptor("Neighborhood", 1)->findVar("doorsOpen")->getDefaultOption(),
        plString("VAULT"));
    EXPECT_EQ(mgr.GetDescriptor("Neighborhood", 2)->findVar("motto")->getDefault(),
        plString("Shorah b'shemtee"));
    // Nested variables resolve to their descriptor, and -1 asks for the latest version.
    EXPECT_EQ(all->findVar("row")->getStateDesc(), mgr.GetDescriptor("Lamp", 1));
    EXPECT_EQ(mgr.GetDescriptor("Neighborhood", -1)->getVersion(), 2);
    EXPECT_EQ(mgr.GetDescriptor("Neighborhood", 3), nullptr);
    EXPECT_EQ(mgr.GetDescriptor("Nowhere", -1), nullptr);
}

TEST(plSDLMgr, ResolvesNestedDescriptorsReadFromLaterFiles)
{
    plSDLMgr mgr;
    mgr.ParseDescriptors(SampleGame::DescriptorText("AllTypes.sdl"), "AllTypes.sdl");
    // Parsing succeeds though Lamp is not known yet; the variable merely has no descriptor to
    // point to.
    VD* lamps = mgr.GetDescriptor("AllTypes")->findVar("lamps");
    EXPECT_EQ(lamps->getStateDesc(), nullptr);
    mgr.ParseDescriptors(SampleGame::DescriptorText("Lamp.sdl"), "Lamp.sdl");
    // The same pointer, taken before the second parse, now sees the link: loading a later file
    // completes the existing variables in place and does not replace them.
    EXPECT_EQ(lamps->getStateDesc(), mgr.GetDescriptor("Lamp"));
}

TEST(plSDLMgr, BadDescriptorTextNamesTheFileAndLineAndAddsNothing)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        { "STATEDESC A\n{\n VAR INT x[1]\n}\n", "test.sdl:1: STATEDESC A has no VERSION" },
        { "STATEDESC A\n{\n VERSION 1\n VAR WIDGET x[1]\n}\n",
            "test.sdl:4: unknown variable type" },
        { "STATEDESC A { VERSION 1\n VAR INT x[0] }", "test.sdl:2: the element count" },
        { "STATEDESC A { VERSION 1\n VAR INT x[70000] }", "test.sdl:2: the element count" },
        { "STATEDESC A { VERSION 1\n VAR INT x[two] }", "test.sdl:2: the element count" },
        { "STATEDESC A { VERSION 1\n VAR INT x[1]\n", "test.sdl:1: STATEDESC A is not closed" },
        { "STATEDESC A { VERSION 1\n VAR STRING32 s[1] DEFAULT=\"open\n}", "unterminated quoted" },
        { "STATEDESC A { VERSION 1\n VAR INT x[1] DEFAULT=abc }", "test.sdl:2: Variable x" },
        { "STATEDESC A { VERSION 1\n VAR BYTE x[1] DEFAULT=300 }", "not a default of type BYTE" },
        { "STATEDESC A { VERSION 1\n VAR VECTOR3 v[1] DEFAULT=(1,2) }", "of type VECTOR3" },
        { "STATEDESC A { VERSION 1\n VAR BOOL b[1] DEFAULT=maybe }", "of type BOOL" },
        { "STATEDESC A { VERSION 1\n VAR $B b[1] DEFAULT=1 }", "(nested record)" },
        { "STATEDESC A { VERSION 1\n VAR INT x[1]\n VAR BOOL x[2] }",
            "declares the variable x twice" },
        { "STATEDESC A { VERSION 1 }\nSTATEDESC A { VERSION 1 }",
            "test.sdl:2: A version 1 is described twice" },
        { "STATEDESC A { VERSION 1 VAR INT x[1] COLOUR=red }", "unknown option" },
        { "STATEDESC A { VERSION 70000 }", "not a version from 0 to 65535" },
        { "STATEDESC A { VERSION 1 VAR INT x[1] } @", "unexpected character '@'" },
        { "VAR INT x[1]", "test.sdl:1: expected STATEDESC" },
    };
    for (const Case& c : cases) {
        std::string message = parseError(c.text);
        // Looks for a part of the message, because several cases list just the wording that
        // matters and not the file and line.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.text << "\n -> " << message;
    }
}

TEST(plSDLMgr, AcceptsCommentsQuotesTuplesAndAnyKeywordCase)
{
    plSDLMgr mgr;
    // Both comment styles, # and //, run to the end of the line. Spaces inside a tuple are
    // dropped, so "( 0.5 , 1, 0 ,1 )" is kept as "(0.5,1,0,1)", and a backslash before a quote
    // puts the quote into the string instead of ending it.
    mgr.ParseDescriptors("# top\nstatedesc Tiny // named\n{\n  version 4\n"
                         "  var rgba c[2] default=( 0.5 , 1, 0 ,1 ) displayoption=hidden\n"
                         "  var string32 s[] default=\"say \\\"hi\\\"\"\n}\n",
        "tiny.sdl");
    plStateDescriptor* tiny = mgr.GetDescriptor("Tiny", 4);
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->findVar("c")->getDefault(), plString("(0.5,1,0,1)"));
    EXPECT_EQ(tiny->findVar("s")->getDefault(), plString("say \"hi\""));
    EXPECT_TRUE(tiny->findVar("s")->isVariableLength());
}

TEST(plSDLMgr, SkipsAByteOrderMarkAtTheStartOnly)
{
    plSDLMgr mgr;
    // The three bytes are the UTF-8 byte order mark. The last hex escape ends before the S because
    // S is not a hex digit; a text starting with a letter from A to F would have to be split into
    // two literals.
    mgr.ParseDescriptors("\xEF\xBB\xBFSTATEDESC Marked { VERSION 1 VAR INT x[1] }", "marked.sdl");
    EXPECT_TRUE(mgr.GetDescriptor("Marked", 1));
    // Anywhere else it is a stray byte, named by its value.
    EXPECT_EQ(
        parseError("STATEDESC A { VERSION 1 }\n\xEF\xBB\xBF"), "test.sdl:2: unexpected byte 0xEF");
    EXPECT_EQ(parseError("\xEF\xBB\xBF\xEF\xBB\xBFSTATEDESC A { VERSION 1 }"),
        "test.sdl:1: unexpected byte 0xEF");
}

TEST(plSDLMgr, RejectedLongValuesAreQuotedOnlyInPart)
{
    // Builds a tuple of 200000 zeros: "(0" gives 2 characters, 199999 times ",0" gives 399998, and
    // the bracket makes 400001. The message must give that length but quote just the beginning.
    std::string tuple = "(0";
    for (int i = 1; i < 200000; ++i)
        tuple += ",0";
    tuple += ")";
    std::string accents;
    // Each round adds one accented letter of two bytes, 100 letters in 200 bytes. The limit counts
    // characters, so 80 of them, or 160 bytes, are quoted and the length is given as 100. Cutting
    // at 80 bytes would show half as many, and an odd byte limit would split a letter.
    for (int i = 0; i < 100; ++i)
        accents += "\xC3\xA9";
    struct Case {
        std::string text;
        std::string message;
    };
    // Values over 80 characters are cut there and followed by dots and their full length; the
    // short "(1,2)" in the last case is quoted whole, with neither.
    const Case cases[] = {
        { "STATEDESC A { VERSION 1 VAR VECTOR3 v[1] DEFAULT=" + tuple + " }",
            "test.sdl:1: Variable v: \"(" + tuple.substr(1, 79) + "...\" ("
                + std::to_string(tuple.size()) + " characters) is not a default of type VECTOR3" },
        { "STATEDESC A { VERSION 1 VAR STRING32 s[1] }\nSTATEDESC B { VERSION 1 VAR INT x[1] "
          "DEFAULT=\""
                + accents + "\" }",
            "test.sdl:2: Variable x: \"" + accents.substr(0, 160)
                + "...\" (100 characters) is "
                  "not a default of type INT" },
        { "STATEDESC A { VERSION " + std::string(100, '7') + " }",
            "test.sdl:1: \"" + std::string(80, '7')
                + "...\" (100 characters) is not a version "
                  "from 0 to 65535" },
        { "STATEDESC A { VERSION 1 VAR INT x[1] DEFAULT=(1,2) }",
            "test.sdl:1: Variable x: \"(1,2)\" is not a default of type INT" },
    };
    // Compares the complete message, unlike the test above, because where the cut falls and what
    // follows it are the point here.
    for (const Case& c : cases)
        EXPECT_EQ(parseError(c.text), c.message);
}

TEST(plSDLMgr, ReadsFilesAndRefusesADescriptorLoadedTwice)
{
    TempDir dir;
    std::string path = dir.write("Lamp.sdl", SampleGame::DescriptorText("Lamp.sdl"));
    plSDLMgr mgr;
    mgr.ReadDescriptors(path);
    EXPECT_EQ(mgr.getNumDescriptors(), 2u);
    // A try block instead of EXPECT_THROW, since the message is checked too. ADD_FAILURE is
    // reached when the second read wrongly succeeds.
    try {
        mgr.ReadDescriptors(path);
        ADD_FAILURE() << "read twice";
    } catch (const hsException& err) {
        EXPECT_NE(
            std::string(err.what()).find("Bulb version 1 is already loaded"), std::string::npos)
            << err.what();
    }
    // The refused second read neither added to nor removed the two descriptors from the first.
    EXPECT_EQ(mgr.getNumDescriptors(), 2u);
    EXPECT_THROW(mgr.ReadDescriptors(dir.file("missing.sdl")), hsFileException);
    mgr.ClearDescriptors();
    EXPECT_EQ(mgr.GetDescriptor("Lamp"), nullptr);
}

TEST(plSDLMgr, BinaryDescriptorListRoundTripsAndRejectsBadData)
{
    plSDLMgr mgr;
    SampleGame::LoadDescriptors(mgr);
    hsRAMStream S;
    mgr.write(&S);
    S.rewind();
    plSDLMgr back;
    back.read(&S);
    // The reader must use exactly what was written; bytes left over would put anything stored
    // behind the list out of step.
    EXPECT_TRUE(S.eof());
    ASSERT_EQ(back.getNumDescriptors(), mgr.getNumDescriptors());
    hsRAMStream again;
    back.write(&again);
    // Writing the copy again and comparing bytes covers all that the format stores without a check
    // for each field.
    EXPECT_EQ(again.buffer(), S.buffer());
    // Links between descriptors have to be made again after a binary read, and must lead to the
    // copy's own Lamp, not to the one in the manager that was written.
    EXPECT_EQ(back.GetDescriptor("AllTypes")->findVar("porch")->getStateDesc(),
        back.GetDescriptor("Lamp"));

    const std::vector<uint8_t> bytes = S.buffer();
    // Tries every seventh length from 0 up. Even the empty stream must throw and not pass as a
    // list of no descriptors.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        hsRAMStream T;
        T.copyFrom(bytes.data(), cut);
        plSDLMgr bad;
        EXPECT_THROW(bad.read(&T), hsException) << cut;
        EXPECT_EQ(bad.getNumDescriptors(), 0u);
    }
}
