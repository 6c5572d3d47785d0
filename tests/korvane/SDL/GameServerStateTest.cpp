/*
 * Reads whole saved states through plNetGameServerState and checks what they hold, that they write
 * back byte for byte, and that bad input changes nothing. SampleGame puts sample save files in a
 * temporary folder; fileBytes loads them raw, and readState feeds bytes to a state through a RAM
 * stream at PlasmaVer::PotS. A state has its own descriptor manager, filled by the read, so the
 * tests load no descriptors first.
 */
#include "Debug/hsExceptions.h"
#include "SDL/plNetGameServerState.h"
#include "SampleGame.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsRAMStream.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {
std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::string text = TempDir::read(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

void readState(plNetGameServerState& state, const std::vector<uint8_t>& bytes)
{
    hsRAMStream S(PlasmaVer::PotS);
    S.copyFrom(bytes.data(), bytes.size());
    state.read(&S);
}
}

TEST(plNetGameServerState, ReadsTheSampleStatesWithTheirOwnDescriptors)
{
    TempDir dir;
    SampleGame::Write(dir.path().string());
    const std::string path = dir.file("sav/4D7946/current/Harbor_1.sav");
    plNetGameServerState state;
    hsFileStream file(PlasmaVer::PotS);
    ASSERT_TRUE(file.open(path, fmRead));
    state.read(&file);
    file.close();
    ASSERT_EQ(state.numRecords(), 3u);
    EXPECT_EQ(state.getObject(0).getName(), plString("Lamp01"));
    EXPECT_EQ(state.getObject(1).getName(), plString("AgeSDLHook"));
    EXPECT_EQ(state.getRecord(1)->getDescriptor()->getName(), plString("Harbor"));
    EXPECT_EQ(state.getRecord(1)->findVar("tide")->Int(0), 1);
    EXPECT_TRUE(state.getSDLMgr()->GetDescriptor("Door", 1));
    EXPECT_THROW(state.getObject(3), hsBadParamException);

    // Written again, the state gives the same bytes.
    hsRAMStream out(PlasmaVer::PotS);
    state.write(&out);
    EXPECT_EQ(out.buffer(), fileBytes(path));

    // A saved state with no records at all is valid input and must not be taken for a damaged one.
    plNetGameServerState empty;
    readState(empty, fileBytes(dir.file("sav/4D7946/current/My_Age_7.sav")));
    EXPECT_EQ(empty.numRecords(), 0u);
}

TEST(plNetGameServerState, CorruptStatesAreRejectedAndLeaveTheStateAlone)
{
    TempDir dir;
    SampleGame::Write(dir.path().string());
    const std::vector<uint8_t> good = fileBytes(dir.file("sav/4D7946/current/Harbor_1.sav"));

    plNetGameServerState state;
    readState(state, good);
    // One state, loaded with good data, is reused for all the bad inputs. Three records and the
    // Harbor descriptor must still be there after each failure, so a read may not replace anything
    // before the whole input has proved good.
    auto expectRejected = [&](const std::vector<uint8_t>& bytes, const std::string& what) {
        EXPECT_THROW(readState(state, bytes), hsException) << what;
        EXPECT_EQ(state.numRecords(), 3u) << what;
        EXPECT_TRUE(state.getSDLMgr()->GetDescriptor("Harbor")) << what;
    };
    // Starts with an empty input and goes up in steps of three bytes; the full length is never
    // reached, so all of these must fail.
    for (size_t cut = 0; cut < good.size(); cut += 3)
        expectRejected(std::vector<uint8_t>(good.begin(), good.begin() + cut), "cut");
    std::vector<uint8_t> bytes = good;
    bytes[0] = 'X';
    expectRejected(bytes, "signature");
    bytes = good;
    // Data left over after a complete state counts as damage as well, not as something to ignore.
    bytes.push_back(0);
    expectRejected(bytes, "trailing byte");
    bytes = good;
    bytes[8] = 0; // no descriptors: every record names an unknown one
    bytes[9] = bytes[10] = bytes[11] = 0;
    expectRejected(bytes, "descriptor count");
}

TEST(plNetGameServerState, RecordsNeedADescriptor)
{
    plNetGameServerState state;
    // The record was never given a descriptor, so its variables have no known layout.
    EXPECT_THROW(state.addRecord(plUoid(), new plStateDataRecord), hsBadParamException);
    EXPECT_EQ(state.numRecords(), 0u);
}
