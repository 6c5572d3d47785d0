/*
 * Checks the parameters of a Python file modifier: copying them, sorting value types into groups,
 * and writing and reading them. A parameter's value type decides which of its value fields is
 * meaningful, and both the binary and the PRC form depend on that choice. Types outside the known
 * range must be refused by the reader, the parser and the writer alike.
 */
#include "ObjectRoundTrip.h"

#include "Objects/Python/plPythonFileMod.h"

using namespace kvtest;

TEST(PythonTest, ParametersAreCopyableValuesOfEveryGroup)
{
    plResManager mgr;
    plKey key = mgr.resolveUoid(plUoid(plLocation(4, 0), 1, "Door"));
    plPythonParameter a;
    a.fID = 9;
    a.fValueType = plPythonParameter::kResponder;
    a.fObjKey = key;
    plPythonParameter b(a);
    plPythonParameter c;
    c = b;
    EXPECT_EQ(c.fObjKey, key);
    EXPECT_EQ(c.fID, 9u);

    // Types 0 and 26 carry no value, and 27 is the first number past the known types.
    EXPECT_EQ(plPythonParameter::GroupOf(0), plPythonParameter::kGroupNone);
    EXPECT_EQ(plPythonParameter::GroupOf(26), plPythonParameter::kGroupNone);
    for (uint32_t t : { 1, 2, 3 })
        EXPECT_EQ(plPythonParameter::GroupOf(t), plPythonParameter::kGroupNumber) << t;
    for (uint32_t t : { 4, 13, 23, 24 })
        EXPECT_EQ(plPythonParameter::GroupOf(t), plPythonParameter::kGroupText) << t;
    for (uint32_t t : { 5, 12, 14, 22, 25 })
        EXPECT_EQ(plPythonParameter::GroupOf(t), plPythonParameter::kGroupKey) << t;
    EXPECT_EQ(plPythonParameter::GroupOf(27), plPythonParameter::kGroupUnknown);

    plPythonFileMod mod;
    mod.addParameter(a);
    mod.addParameter(c);
    EXPECT_EQ(mod.fParameters.size(), 2u);
    mod.clearParameters();
    EXPECT_TRUE(mod.fParameters.empty());
    mod.addReceiver(key);
    EXPECT_EQ(mod.fReceivers, std::vector<plKey> { key });
    mod.clearReceivers();
    EXPECT_TRUE(mod.fReceivers.empty());
    EXPECT_EQ(plPythonFileMod::Convert(&mod, true), &mod);
}

TEST(PythonTest, ABooleanWrittenOverAnotherViewKeepsOnlyTheBool)
{
    // The number views share 32 bits: a bool set over a float still writes
    // 1, not the float's bits.
    plResManager mgr;
    plPythonParameter p;
    p.fValueType = plPythonParameter::kBoolean;
    // 1.5f has the bits 0x3FC00000, and the bool set next need not overwrite all four bytes. If
    // write copied the shared 32 bits, q would read back 1069547520 instead of 0.
    p.fFloatValue = 1.5f;
    p.fBoolValue = false;
    hsRAMStream S;
    p.write(&S, &mgr);
    plPythonParameter q;
    // Writing leaves the stream at its end, so it must be rewound before the read.
    S.rewind();
    q.read(&S, &mgr);
    EXPECT_EQ(q.fIntValue, 0);
}

TEST(PythonTest, BadBodiesAndPrcFail)
{
    plResManager mgr;
    // Synched part, multi-modifier part, file name and receivers.
    auto head = [] {
        Bytes b;
        // These 22 bytes end with the empty receiver list, so the next word is the parameter
        // count.
        b.u32(0).u16(0).u16(0).u32(0).u32(0).u16(0).u32(0);
        return b;
    };
    Bytes huge = head();
    huge.u32(0x10000000);
    expectReadFails(162, huge.data, mgr, "Python parameter");
    Bytes unknown = head();
    // One parameter with ID 7 and value type 99. The type must be refused, as it decides how the
    // following bytes are read.
    unknown.u32(1).u32(7).u32(99).u32(0);
    expectReadFails(162, unknown.data, mgr, "unknown value type 99");

    plPythonFileMod mod;
    mod.init("xScript");
    mod.fFilename = "xScript";
    // The cases are an unknown type, a key type without its plKey element, 4294967296 (one more
    // than 32 bits hold), a Value on type 26, which takes none, and a wrong element name.
    const struct {
        const char* text;
        const char* needle;
    } cases[] = {
        { "<plPythonFileMod><Parameters><Parameter ID=\"1\" Type=\"27\"/></Parameters>"
          "</plPythonFileMod>",
            "27" },
        { "<plPythonFileMod><Parameters><Parameter ID=\"1\" Type=\"5\"/></Parameters>"
          "</plPythonFileMod>",
            "plKey" },
        { "<plPythonFileMod><Parameters><Parameter ID=\"1\" Type=\"1\" Value=\"4294967296\"/>"
          "</Parameters></plPythonFileMod>",
            "32 bits" },
        { "<plPythonFileMod><Parameters><Parameter ID=\"1\" Type=\"26\" Value=\"x\"/>"
          "</Parameters></plPythonFileMod>",
            "no Value" },
        { "<plPythonFileMod><Parameters><Param/></Parameters></plPythonFileMod>", "Param" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expectParseFails(&mod, c.text, mgr, c.needle);
    }
    EXPECT_EQ(mod.fFilename, "xScript");

    plPythonParameter bad;
    // The type is set directly in the field, so write itself has to catch it.
    bad.fValueType = 40;
    hsRAMStream S;
    EXPECT_THROW(bad.write(&S, &mgr), hsBadParamException);
}
