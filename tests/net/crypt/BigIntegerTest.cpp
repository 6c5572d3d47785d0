/*
 * Checks the big integer class that the key exchange computes with: conversion to and from bytes
 * in both orders, arithmetic, comparison and copying. Values wider than 32 bits enter through a
 * byte-array helper, and results are compared either as numbers or as padded byte strings with
 * guard bytes around them. The inputs sit mostly at the edges, such as a carry past 32 bits, a
 * zero divisor, a buffer that is too short and a result below zero.
 */
#include "crypt/pnBigInteger.h"

#include "Debug/hsExceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Builds a value that may need more than 32 bits by handing over its bytes lowest first. For
// 0x100000000 they are 0, 0, 0, 0, 1, 0, 0, 0.
pnBigInteger fromU64(uint64_t value)
{
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = uint8_t(value >> (8 * i));
    return pnBigInteger(bytes, 8, true);
}

std::vector<uint8_t> data(const pnBigInteger& value, unsigned length, bool littleEndian)
{
    std::vector<uint8_t> out(length + 2, 0xEE); // guard bytes on both sides
    // Writing starts one byte in, so for a length of 4 the vector has 6 bytes, and the first and
    // last must still be 0xEE afterwards.
    value.getData(out.data() + 1, length, littleEndian);
    return out;
}

} // namespace

TEST(pnBigInteger, ByteFormsArePaddedToTheRequestedLength)
{
    EXPECT_EQ(data(pnBigInteger(1), 4, true), (std::vector<uint8_t> { 0xEE, 1, 0, 0, 0, 0xEE }));
    EXPECT_EQ(data(pnBigInteger(1), 4, false), (std::vector<uint8_t> { 0xEE, 0, 0, 0, 1, 0xEE }));
    // Zero has no significant bytes, yet the requested length is still filled.
    EXPECT_EQ(data(pnBigInteger(0), 2, true), (std::vector<uint8_t> { 0xEE, 0, 0, 0xEE }));

    // A 64-byte little-endian value whose top byte is 0 keeps every byte in place.
    std::vector<uint8_t> bytes(64);
    for (int i = 0; i < 63; ++i)
        bytes[i] = uint8_t(i + 1);
    pnBigInteger value(bytes.data(), 64, true);
    // The top byte is 0 and does not count as significant. getData() has to put it back at the
    // high end, or a fixed 64-byte field would come out shifted.
    EXPECT_EQ(value.getByteSize(), 63u);
    std::vector<uint8_t> out(64, 0xEE);
    value.getData(out.data(), 64, true);
    EXPECT_EQ(out, bytes);

    // Big-endian input is read as written.
    const unsigned char be[] = { 0x01, 0x02, 0x03 };
    EXPECT_TRUE(pnBigInteger(be, 3, false) == 0x010203u);
    EXPECT_TRUE(pnBigInteger(be, 3, true) == 0x030201u);
}

TEST(pnBigInteger, GetDataNeverWritesPastTheBuffer)
{
    pnBigInteger value = fromU64(0x1122334455667788ull);
    // A buffer that is too short receives the lowest bytes, in either order: three bytes of
    // 0x1122334455667788 are 0x66, 0x77 and 0x88.
    EXPECT_EQ(data(value, 3, false), (std::vector<uint8_t> { 0xEE, 0x66, 0x77, 0x88, 0xEE }));
    EXPECT_EQ(data(value, 3, true), (std::vector<uint8_t> { 0xEE, 0x88, 0x77, 0x66, 0xEE }));
    value.getData(nullptr, 8, true); // nothing to write into
    unsigned char untouched = 0xEE;
    value.getData(&untouched, 0, true);
    EXPECT_EQ(untouched, 0xEE);
}

TEST(pnBigInteger, RandomValuesHaveExactlyTheBitsAsked)
{
    for (int i = 0; i < 8; ++i) {
        pnBigInteger value = pnBigInteger::Random(512);
        EXPECT_EQ(value.getBitSize(), 512u);
        // Bit 511 is the top bit of a 512-bit number. Having it set means the value fills all 64
        // bytes.
        EXPECT_TRUE(value.getBit(511));
    }
    // Two equal draws of 512 bits are too unlikely to matter, so equality would mean that the
    // generator repeats itself.
    EXPECT_NE(pnBigInteger::Random(512), pnBigInteger::Random(512));
}

TEST(pnBigInteger, Arithmetic)
{
    EXPECT_TRUE(pnBigInteger(3).PowMod(pnBigInteger(4), pnBigInteger(5)) == 1u);
    EXPECT_TRUE(pnBigInteger(2).PowMod(pnBigInteger(10), pnBigInteger(1000)) == 24u);

    pnBigInteger remainder;
    pnBigInteger quotient = pnBigInteger(100).DivMod(pnBigInteger(7), remainder);
    EXPECT_TRUE(quotient == 14u);
    EXPECT_TRUE(remainder == 2u);

    pnBigInteger value(0xFFFFFFFFu);
    // The sum no longer fits 32 bits, so this checks the carry. The subtraction further down
    // checks the matching borrow.
    value += 1u;
    EXPECT_EQ(value, fromU64(0x100000000ull));
    EXPECT_TRUE(value * 3u == fromU64(0x300000000ull));
    EXPECT_TRUE((value << 4) == fromU64(0x1000000000ull));
    EXPECT_TRUE((value >> 31) == 2u);
    EXPECT_TRUE(value / 16u == 0x10000000u);
    // 2^32 mod 7 is 4.
    EXPECT_TRUE(value % 7u == uint32_t(0x100000000ull % 7));
    value -= 1u;
    EXPECT_TRUE(value == 0xFFFFFFFFu);
    ++value;
    --value;
    EXPECT_TRUE(value == 0xFFFFFFFFu);

    pnBigInteger bits;
    bits.setBit(70, true);
    // Bits count from 0, so bit 70 as the highest one gives a size of 71.
    EXPECT_EQ(bits.getBitSize(), 71u);
    bits.setBit(70, false);
    EXPECT_TRUE(bits == 0u);
    bits.setBit(200, false); // clearing a bit that is not there changes nothing
    EXPECT_TRUE(bits == 0u);

    pnBigInteger small(5);
    // 5 - 7 gives -2 instead of wrapping around as unsigned arithmetic would, and the sign must
    // also count in comparisons with unsigned values.
    small -= 7u;
    EXPECT_TRUE(small.isNegative());
    EXPECT_TRUE(small < 0u);
    EXPECT_FALSE(small == 0u);
}

TEST(pnBigInteger, RefusesDivisionByZero)
{
    pnBigInteger remainder;
    EXPECT_THROW(pnBigInteger(5) / 0u, hsBadParamException);
    EXPECT_THROW(pnBigInteger(5) % pnBigInteger(0), hsBadParamException);
    // A default-constructed number counts as zero here, both as a divisor and as the modulus
    // below.
    EXPECT_THROW(pnBigInteger(5).DivMod(pnBigInteger(), remainder), hsBadParamException);
    EXPECT_THROW(pnBigInteger(5).PowMod(pnBigInteger(2), pnBigInteger()), hsBadParamException);
}

TEST(pnBigInteger, ComparesWithUnsignedCorrectlyForEvery64BitValue)
{
    // Several values share their low 32 bits with an entry of the second list: 0x100000005 with 5,
    // 0x1FFFFFFFF with 0xFFFFFFFF. A comparison that looked at the low word alone would call them
    // equal. Those with bit 63 set must still count as positive.
    const uint64_t values[] = { 0, 1, 5, 0x7FFFFFFF, 0xFFFFFFFE, 0xFFFFFFFF, 0x100000000ull,
        0x100000005ull, 0x1FFFFFFFFull, 0x8000000000000000ull, 0xFFFFFFFFFFFFFFFFull };
    const uint32_t others[] = { 0, 1, 5, 0x7FFFFFFF, 0xFFFFFFFE, 0xFFFFFFFF };
    for (uint64_t v : values) {
        pnBigInteger big = fromU64(v);
        for (uint32_t u : others) {
            SCOPED_TRACE(testing::Message() << v << " vs " << u);
            EXPECT_EQ(big == u, v == u);
            EXPECT_EQ(big != u, v != u);
            EXPECT_EQ(big < u, v < u);
            EXPECT_EQ(big <= u, v <= u);
            EXPECT_EQ(big > u, v > u);
            EXPECT_EQ(big >= u, v >= u);
            // The same pairs go through the comparison of two big integers, which has to agree
            // with the one against a plain unsigned value.
            pnBigInteger other(u);
            EXPECT_EQ(big < other, v < u);
            EXPECT_EQ(big >= other, v >= u);
            EXPECT_EQ(big == other, v == u);
        }
    }
}

TEST(pnBigInteger, CopiesAreIndependent)
{
    pnBigInteger a(7);
    pnBigInteger b(a);
    // Changing the copy must leave the source at 7, which would fail if both shared one number.
    b += 1u;
    EXPECT_TRUE(a == 7u);
    a = b;
    EXPECT_TRUE(a == 8u);
    a = a; // self-assignment keeps the value
    EXPECT_TRUE(a == 8u);
    a = 3u;
    a.set(pnBigInteger(9));
    EXPECT_TRUE(a == 9u);
}
