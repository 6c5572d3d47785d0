/*
 * Builds plStateDataRecord objects from descriptors, then checks their defaults, their binary form
 * and their limits. setDescriptor creates the variables, nested records included, and has to come
 * before read, since the descriptor tells what the bytes should hold. A body does not name its
 * descriptor; the separate stream header carries that name and version. Round trips compare the
 * bytes of a second write with the first, and failing reads must leave the record as it was.
 */
#include "Debug/hsExceptions.h"
#include "ResManager/plUoid.h"
#include "SDL/plSDLMgr.h"
#include "SDL/plSDStateVariable.h"
#include "SDL/plStateDataRecord.h"
#include "SampleGame.h"
#include "Stream/hsRAMStream.h"
#include "Vault/plVaultBlob.h"

#include <gtest/gtest.h>

namespace {
// GoogleTest makes a new fixture for each test, so descriptors that one test adds to mgr do not
// reach the others. Records take their layout from descriptors that mgr hands out as plain
// pointers, so mgr should outlive the records that a test builds.
class StateRecordTest : public ::testing::Test {
protected:
    void SetUp() override { SampleGame::LoadDescriptors(mgr); }

    // Gives the body alone, without a stream header, of a record filled with values that differ
    // from the defaults, such as 42 for "count" instead of 7. Tests can therefore tell whether a
    // read took effect.
    std::vector<uint8_t> allTypesBody()
    {
        plStateDataRecord record;
        record.setDescriptor(mgr.GetDescriptor("AllTypes"));
        SampleGame::FillAllTypes(record);
        hsRAMStream S;
        record.write(&S, nullptr);
        return S.buffer();
    }

    plSDLMgr mgr;
};

// The cast is unchecked: use it just for variables whose type is another descriptor, and with a
// name the record has.
plSDStateVariable* nested(plStateDataRecord& record, const char* name)
{
    return static_cast<plSDStateVariable*>(record.findVar(name));
}
}

TEST_F(StateRecordTest, NewRecordsHoldTheDescriptorsDefaults)
{
    plStateDataRecord record;
    record.setDescriptor(mgr.GetDescriptor("AllTypes"));
    ASSERT_EQ(record.getNumVars(), 21u);
    EXPECT_EQ(record.findVar("count")->Int(0), 7);
    EXPECT_EQ(record.findVar("ratio")->Float(0), 0.5f);
    EXPECT_EQ(record.findVar("switches")->getCount(), 4u);
    EXPECT_EQ(record.findVar("switches")->Bool(3), 0);
    EXPECT_EQ(record.findVar("title")->String(0), plString("Relto"));
    EXPECT_EQ(record.findVar("precise")->Double(0), 3.25);
    EXPECT_TRUE(record.findVar("stamp")->Time(0).isNull());
    EXPECT_EQ(record.findVar("level")->Byte(0), 200);
    EXPECT_EQ(record.findVar("offset")->Short(0), -12);
    EXPECT_EQ(record.findVar("spot")->Vector(0), hsVector3(1.5f, 2, -3));
    // An RGB default has three parts, and the missing alpha is filled in as opaque: 1 here, and
    // 255 for the byte colour "lamp" further down.
    EXPECT_EQ(record.findVar("tint")->ColorRGBA(0), hsColorRGBA(1, 0, 0, 1));
    EXPECT_EQ(record.findVar("shade")->ColorRGBA(0), hsColorRGBA(0, 0, 1, 0.5f));
    EXPECT_EQ(record.findVar("turn")->Quat(0), hsQuat(0, 0, 0, 1));
    EXPECT_EQ(record.findVar("lamp")->Color32(0), hsColor32(255, 128, 0, 255));
    EXPECT_EQ(record.findVar("glass")->Color32(0), hsColor32(10, 20, 30, 40));
    // A variable-length variable starts with no elements, while one of fixed count, like "row",
    // has its three records from the beginning.
    EXPECT_EQ(nested(record, "lamps")->getCount(), 0u);
    ASSERT_EQ(nested(record, "row")->getCount(), 3u);
    // Goes down two levels, from porch to its Lamp record and from there to the Bulb inside, to
    // show that nested records get their own descriptors' defaults as well.
    plStateDataRecord* lamp = nested(record, "porch")->Record(0);
    EXPECT_EQ(lamp->findVar("lit")->Bool(0), 1);
    auto* bulb = static_cast<plSDStateVariable*>(lamp->findVar("bulb"));
    EXPECT_EQ(bulb->Record(0)->findVar("watts")->Float(0), 60.0f);
}

TEST_F(StateRecordTest, RoundTripsEveryTypeExactly)
{
    const std::vector<uint8_t> body = allTypesBody();
    hsRAMStream S;
    S.copyFrom(body.data(), body.size());
    plStateDataRecord back;
    back.setDescriptor(mgr.GetDescriptor("AllTypes"));
    back.read(&S, nullptr);
    EXPECT_TRUE(S.eof());
    EXPECT_EQ(back.findVar("count")->Int(0), 42);
    // Exact comparison is right here: the float's bits are stored and read back without any
    // conversion through text.
    EXPECT_EQ(back.findVar("ratio")->Float(0), 0.1f);
    EXPECT_EQ(back.findVar("switches")->Bool(2), 1);
    EXPECT_EQ(back.findVar("title")->String(0), plString("Ae'gura"));
    const plUoid& key = back.findVar("target")->Uoid(0);
    EXPECT_EQ(key.getName(), plString("Lamp01"));
    EXPECT_EQ(key.getType(), 1);
    EXPECT_EQ(key.getLocation().getSeqPrefix(), 100);
    EXPECT_EQ(back.findVar("payload")->Creatable(0), (std::vector<uint8_t> { 1, 2, 3 }));
    EXPECT_EQ(back.findVar("precise")->Double(0), 2.718281828459045);
    EXPECT_EQ(back.findVar("stamp")->Time(0), plUnifiedTime(1234567890, 250000));
    // The lowest 16-bit value, which would come back as 32768 if the sign were lost.
    EXPECT_EQ(back.findVar("offset")->Short(0), -32768);
    EXPECT_EQ(back.findVar("dayTime")->AgeTime(), plUnifiedTime(3600, 0));
    EXPECT_EQ(back.findVar("glass")->Color32(0), hsColor32(1, 2, 3, 4));
    ASSERT_EQ(nested(back, "lamps")->getCount(), 2u);
    EXPECT_EQ(nested(back, "lamps")->Record(1)->findVar("lit")->Bool(0), 0);
    auto* bulb = static_cast<plSDStateVariable*>(nested(back, "row")->Record(2)->findVar("bulb"));
    EXPECT_EQ(bulb->Record(0)->findVar("watts")->Float(0), 100.0f);

    hsRAMStream again;
    back.write(&again, nullptr);
    // Covers the variables not looked at one by one above, such as "heading" and "tint".
    EXPECT_EQ(again.buffer(), body);
}

TEST_F(StateRecordTest, ATimeOfDayOfManyElementsReadsBack)
{
    // Its elements take no bytes: a count larger than what follows it in
    // the stream is still a record that was written whole.
    plSDLMgr own;
    own.ParseDescriptors("STATEDESC Clock { VERSION 1 VAR AGETIMEOFDAY dayTime[28417] }\n",
        "Clock.sdl");
    plStateDataRecord record;
    record.setDescriptor(own.GetDescriptor("Clock"));
    hsRAMStream first;
    record.write(&first, nullptr);
    first.rewind();
    plStateDataRecord back;
    back.setDescriptor(own.GetDescriptor("Clock"));
    // A reader that refused any count larger than the bytes left would reject this record. Such a
    // check has to depend on the element type, since for ints it is needed, as the 60000 case in
    // HugeAndSelfNestingRecordsFailCleanly shows.
    back.read(&first, nullptr);
    EXPECT_TRUE(first.eof());
    hsRAMStream second;
    back.write(&second, nullptr);
    EXPECT_EQ(second.buffer(), first.buffer());
}

TEST_F(StateRecordTest, KeysThatNameNoObjectWriteAsTheEmptyKey)
{
    // A record built from defaults holds keys of no object (class 0x8000):
    // they write as the empty key and read back as one, at every version.
    for (PlasmaVer ver : { PlasmaVer::PotS, PlasmaVer::MOUL }) {
        plStateDataRecord fresh;
        fresh.setDescriptor(mgr.GetDescriptor("AllTypes"));
        hsRAMStream S(ver);
        ASSERT_NO_THROW(fresh.write(&S, nullptr));
        S.rewind();
        plStateDataRecord back;
        back.setDescriptor(mgr.GetDescriptor("AllTypes"));
        back.read(&S, nullptr);
        EXPECT_TRUE(S.eof());
        EXPECT_EQ(back.findVar("target")->Uoid(0), plUoid());

        // One of no class that has a name and page keeps them.
        plUoid orphan(plLocation(100, 3), plUoid::kNoType, "Orphan");
        back.findVar("target")->Uoid(0) = orphan;
        hsRAMStream again(ver);
        back.write(&again, nullptr);
        again.rewind();
        // The record already holds values from its defaults, so this also shows that a read
        // replaces what was there, the empty key included.
        fresh.read(&again, nullptr);
        EXPECT_EQ(fresh.findVar("target")->Uoid(0), orphan);
    }

    // The empty key: no page, class 0x8000, no ID, no name.
    hsRAMStream empty(PlasmaVer::MOUL);
    plUoid().writeMaybeEmpty(&empty);
    const std::vector<uint8_t> bytes = empty.buffer();
    // The whole key takes 24 bytes, of which the first 14 are compared. The class is stored low
    // byte first, so 0x8000 appears as 0x00, 0x80 at offsets 6 and 7.
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 14),
        (std::vector<uint8_t> { 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0x00, 0x80, 0, 0, 0, 0, 0, 0 }));
    // Where a key must name an object (pages), it is still refused.
    EXPECT_THROW(plUoid().write(&empty), hsBadParamException);
    // Goes back to the 24 bytes of the empty key, which the strict read must refuse just as the
    // strict write did.
    empty.rewind();
    plUoid key;
    EXPECT_THROW(key.read(&empty), hsBadParamException);
}

TEST_F(StateRecordTest, StreamHeadersReadTheSameAtEveryVersionAndMayCarryAnObject)
{
    plUoid object(plLocation(7, 2), 1, "AgeSDLHook");
    for (uint32_t ver : { 0u, uint32_t(PlasmaVer::PotS) }) {
        hsRAMStream S(ver);
        // Three headers are written back to back, so a reader that takes one byte too many or too
        // few spoils the next header or misses the end.
        plStateDataRecord::WriteStreamHeader(&S, "Harbor", 9, nullptr);
        plStateDataRecord::WriteStreamHeader(&S, "Door", 65535, &object);
        plStateDataRecord::WriteStreamHeader(&S, "Lamp", 1, &object);
        S.rewind();
        plString name;
        int version = -1;
        plStateDataRecord::ReadStreamHeader(&S, name, version, nullptr);
        EXPECT_EQ(name, plString("Harbor"));
        EXPECT_EQ(version, 9);
        plUoid read;
        plStateDataRecord::ReadStreamHeader(&S, name, version, &read);
        // The highest version a descriptor can have. It would come back as -1 if the stored 16
        // bits were taken as signed.
        EXPECT_EQ(version, 65535);
        EXPECT_EQ(read, object);
        // Without a place for the object it is skipped.
        plStateDataRecord::ReadStreamHeader(&S, name, version, nullptr);
        EXPECT_EQ(name, plString("Lamp"));
        EXPECT_TRUE(S.eof());
    }
    hsRAMStream bad;
    bad.writeShort(0x0001);
    bad.writeSafeStr("X");
    bad.writeShort(1);
    bad.rewind();
    plString name;
    int version;
    EXPECT_THROW(plStateDataRecord::ReadStreamHeader(&bad, name, version, nullptr), hsException);
    // 70000 does not fit in 16 bits. Cut down without a check, it would be written as 70000 -
    // 65536 = 4464 and name a different version.
    EXPECT_THROW(
        plStateDataRecord::WriteStreamHeader(&bad, "X", 70000, nullptr), hsBadParamException);
}

TEST_F(StateRecordTest, CorruptRecordsAreRejectedAndLeaveTheRecordAlone)
{
    const std::vector<uint8_t> body = allTypesBody();
    // Each input gets a new record, whose "count" is 7 by default while the good body stores 42.
    // Seeing 7 after the failure shows that the values read before the error were not kept.
    auto expectRejected = [&](const std::vector<uint8_t>& bytes, const std::string& what) {
        hsRAMStream S;
        S.copyFrom(bytes.data(), bytes.size());
        plStateDataRecord record;
        record.setDescriptor(mgr.GetDescriptor("AllTypes"));
        EXPECT_THROW(record.read(&S, nullptr), hsException) << what;
        EXPECT_EQ(record.findVar("count")->Int(0), 7) << what;
    };
    // Unlike the coarser steps in other tests, this tries all lengths short of the full one, down
    // to a body that lacks just its last byte.
    for (size_t cut = 0; cut < body.size(); ++cut)
        expectRejected(std::vector<uint8_t>(body.begin(), body.begin() + cut), "cut");

    std::vector<uint8_t> bytes = body;
    // The low byte of the four-byte count at the start. The descriptor has 21 variables, and a
    // body that claims 20 is refused, not filled up with defaults.
    bytes[0] = 20; // variable count
    expectRejected(bytes, "variable count");
    bytes = body;
    bytes[4] = 1; // first variable stored as a float
    expectRejected(bytes, "type");
    bytes = body;
    bytes[5] = 2; // fixed count 1 stored as 2
    expectRejected(bytes, "fixed count");
}

TEST_F(StateRecordTest, HugeAndSelfNestingRecordsFailCleanly)
{
    // Loop holds one of itself, so building its defaults would never end. Grid ends, but at 1000 x
    // 1000 x 1000 ints, a billion values from a few lines of text. Tree also refers to itself, yet
    // starts with no kids and so can be built; there the depth comes from the data. The parser
    // accepts them all, and the limits apply when a record is made or read.
    mgr.ParseDescriptors("STATEDESC Tree { VERSION 1 VAR $Tree kids[] }\n"
                         "STATEDESC Loop { VERSION 1 VAR $Loop me[1] }\n"
                         "STATEDESC Cell { VERSION 1 VAR INT v[1000] }\n"
                         "STATEDESC Row { VERSION 1 VAR $Cell cells[1000] }\n"
                         "STATEDESC Grid { VERSION 1 VAR $Row rows[1000] }\n"
                         "STATEDESC Many { VERSION 1 VAR INT v[] }\n",
        "limits.sdl");
    plStateDataRecord record;
    EXPECT_THROW(record.setDescriptor(mgr.GetDescriptor("Loop")), hsBadParamException);
    EXPECT_THROW(record.setDescriptor(mgr.GetDescriptor("Grid")), hsBadParamException);

    // Forty records nested in each other: deeper than records may nest.
    hsRAMStream deep;
    // Each round writes a record of one variable, "kids", with one element: the record that the
    // next round writes.
    for (int i = 0; i < 40; ++i) {
        deep.writeInt(1);
        deep.writeByte(plVarDescriptor::kStateDescriptor);
        deep.writeInt(1);
    }
    // The innermost record has no kids, which makes the data complete. The depth is then the sole
    // reason to refuse it, not a sudden end of the stream.
    deep.writeInt(1);
    deep.writeByte(plVarDescriptor::kStateDescriptor);
    deep.writeInt(0);
    deep.rewind();
    // The two refused calls above must leave the record usable, for it is given another descriptor
    // here.
    record.setDescriptor(mgr.GetDescriptor("Tree"));
    EXPECT_THROW(record.read(&deep, nullptr), hsBadParamException);

    // A variable-length count far beyond the data.
    hsRAMStream many;
    many.writeInt(1);
    many.writeByte(plVarDescriptor::kInt);
    // 60000 ints would need 240000 bytes and none follow. The count has to be refused as a bad
    // value.
    many.writeInt(60000);
    many.rewind();
    record.setDescriptor(mgr.GetDescriptor("Many"));
    EXPECT_THROW(record.read(&many, nullptr), hsBadParamException);
}

TEST_F(StateRecordTest, AccessorsCheckTypeAndIndex)
{
    plStateDataRecord record;
    record.setDescriptor(mgr.GetDescriptor("AllTypes"));
    plStateVariable* count = record.findVar("count");
    EXPECT_THROW(count->Float(0), hsBadParamException);
    EXPECT_THROW(count->Int(1), hsBadParamException);
    // "count" is declared with a fixed size of one, and a record may not depart from its
    // descriptor.
    EXPECT_THROW(count->setCount(2), hsBadParamException);
    EXPECT_THROW(count->AgeTime(), hsBadParamException);
    // The 21 variables have the indices 0 to 20, so 21 is the first one out of range.
    EXPECT_THROW(record.get(21), hsBadParamException);
    // "lamps" is empty by default, so even index 0 is out of range.
    EXPECT_THROW(nested(record, "lamps")->Record(0), hsBadParamException);
    // An unknown name is an ordinary answer and gives a null pointer, whereas a bad index throws.
    // Callers must check before they use the result.
    EXPECT_EQ(record.findVar("nothing"), nullptr);
    // Points and vectors share one accessor, as do the two float colours.
    EXPECT_NO_THROW(record.findVar("spot")->Vector(0));
    EXPECT_NO_THROW(record.findVar("shade")->ColorRGBA(0));
}

TEST_F(StateRecordTest, NestedRecordsOfAnUnloadedDescriptorCannotBeMade)
{
    // A manager of its own is needed because the fixture's already has Lamp loaded. Parsing
    // AllTypes by itself is allowed; the failure comes when a record must create its nested Lamp
    // records.
    plSDLMgr alone;
    alone.ParseDescriptors(SampleGame::DescriptorText("AllTypes.sdl"), "AllTypes.sdl");
    plStateDataRecord record;
    try {
        record.setDescriptor(alone.GetDescriptor("AllTypes"));
        ADD_FAILURE() << "built a record without its nested descriptor";
    } catch (const hsException& err) {
        EXPECT_NE(std::string(err.what()).find("Lamp is not loaded"), std::string::npos)
            << err.what();
    }
}
