/*
 * Checks the stored form of page locations and of the uoids built on them. A location is six
 * bytes, the same at every version tested, while the class index inside a uoid is translated for
 * the version of the stream. Values that cannot be stored are refused on writing, and uoids
 * without a usable keyed class on reading.
 */
#include "Debug/hsExceptions.h"
#include "ResManager/plLocation.h"
#include "ResManager/plUoid.h"
#include "Stream/hsRAMStream.h"

#include <gtest/gtest.h>

TEST(LocationTest, DefaultIsUnsetAndSettingEitherPartMakesItSet)
{
    plLocation loc;
    EXPECT_FALSE(loc.isValid());
    EXPECT_EQ(loc.toString(), "N/A");
    plLocation page0;
    // Setting one part to 0 also takes the other from unset to 0, which is why both routes give
    // the same location.
    page0.setPageNum(0);
    EXPECT_TRUE(page0.isValid());
    EXPECT_NE(loc, page0);
    plLocation prefix0;
    prefix0.setSeqPrefix(0);
    EXPECT_EQ(prefix0, page0);
}

TEST(LocationTest, EqualityIncludesFlags)
{
    plLocation a(100, 2), b(100, 2);
    EXPECT_EQ(a, b);
    b.setFlags(plLocation::kBuiltIn);
    EXPECT_NE(a, b);
    // Unequal locations must also be ordered, or a sorted container would treat them as one entry.
    EXPECT_TRUE(a < b || b < a);
}

TEST(LocationTest, SixBytesRoundTripAtEveryVersion)
{
    // The list covers both ends of the 16-bit range, negative parts, flags and the unset location,
    // which must come back as unset.
    const plLocation cases[]
        = { plLocation(0, 0), plLocation(77, -1, 0x08), plLocation(-3, -2, 0x1F),
              plLocation(32767, 32767), plLocation(-32768, -32768), plLocation() };
    for (const plLocation& loc : cases) {
        // Written once without a version and read back at several, so the layout cannot depend on
        // the version.
        hsRAMStream out(PlasmaVer::pvUnknown);
        loc.write(&out);
        ASSERT_EQ(out.size(), 6u);
        for (PlasmaVer ver : { PlasmaVer(PlasmaVer::pvUnknown), PlasmaVer(PlasmaVer::MOUL),
                 PlasmaVer(PlasmaVer::EoA), PlasmaVer(PlasmaVer::Universal) }) {
            hsRAMStream in(ver);
            in.copyFrom(out.data(), out.size());
            plLocation back;
            back.read(&in);
            EXPECT_EQ(back, loc) << loc.toString().c_str();
            EXPECT_EQ(back.unparse(), loc.unparse());
        }
    }
}

TEST(LocationTest, PageIdHoldsPrefixHighAndPageLow)
{
    // The prefix fills the upper 16 bits and the page the lower: 0x12 and 0x34 give 0x00120034. A
    // page of -1 becomes 0xFFFF.
    EXPECT_EQ(plLocation(0x12, 0x34).unparse(), 0x00120034u);
    EXPECT_EQ(plLocation(1, -1).unparse(), 0x0001FFFFu);
    EXPECT_EQ(plLocation().unparse(), plLocation::kInvalidPageID);
    EXPECT_EQ(plLocation(77, -2).toString(), "77;-2");
}

TEST(LocationTest, UnstorableLocationsAreRefusedOnWrite)
{
    hsRAMStream S;
    EXPECT_THROW(plLocation(40000, 0).write(&S), hsBadParamException);
    EXPECT_THROW(plLocation(0, -40000).write(&S), hsBadParamException);
    // Both parts fit in 16 bits, yet the pair is refused; packed, it would be 0xFFFFFFFF.
    EXPECT_THROW(plLocation(-1, -1).write(&S), hsBadParamException);
    // The check comes before the first byte goes out, so a refusal leaves no partial location
    // behind.
    EXPECT_EQ(S.size(), 0u);
}

TEST(UoidTest, ClassIndexIsStoredPerVersionAndReadBackUnified)
{
    plUoid uoid(plLocation(5, 1), 0x0001, "Stätue");
    uoid.setID(9);
    uoid.setCloneID(2);
    uoid.setClonePlayerID(3);
    uoid.setLoadMask(plLoadMask(1, 2));
    for (PlasmaVer ver :
        { PlasmaVer(PlasmaVer::Prime), PlasmaVer(PlasmaVer::MOUL), PlasmaVer(PlasmaVer::EoA),
            PlasmaVer(PlasmaVer::HexIsle), PlasmaVer(PlasmaVer::pvUnknown) }) {
        hsRAMStream S(ver);
        uoid.write(&S);
        S.rewind();
        uint8_t loc[6];
        // The six location bytes are skipped to reach the stored class index.
        S.read(6, loc);
        uint16_t stored = S.readShort();
        // Class 1 is expected as 0x601 for MOUL, 0xC01 for EoA, 0x1201 for HexIsle and plain 1 for
        // Prime and the unknown version.
        EXPECT_EQ(stored,
            uint16_t(0x0001
                + (ver == PlasmaVer::MOUL           ? 0x600
                        : ver == PlasmaVer::EoA     ? 0xC00
                        : ver == PlasmaVer::HexIsle ? 0x1200
                                                    : 0)));
        S.rewind();
        plUoid back;
        back.read(&S);
        EXPECT_EQ(back, uoid);
        // Nothing may be left over: a reader that stopped short would misplace whatever follows in
        // a file.
        EXPECT_EQ(S.remaining(), 0u);
    }
}

TEST(UoidTest, KeylessOrUnknownClassIsRefused)
{
    hsRAMStream S(PlasmaVer::PotS);
    // Written by hand, since the record has to carry a class that cannot have a key.
    plLocation(1, 1).write(&S);
    S.writeShort(0x0250); // a keyless creatable
    S.writeInt(0);
    S.writeSafeStr("x");
    S.rewind();
    plUoid uoid;
    EXPECT_THROW(uoid.read(&S), hsBadParamException);
}
