/*
 * Checks that plUuid writes the same 16 bytes to a buffer and to a stream, prints them as text and
 * reads them back from either.
 */
#include "Stream/hsRAMStream.h"
#include "Util/plString.h"
#include "Util/plUuid.h"

#include <gtest/gtest.h>

#include <vector>

TEST(plUuid, SixteenByteLayoutIsLittleEndianWordsThenBytes)
{
    const uint8_t tail[8] = { 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff };
    plUuid uuid(0x00112233, 0x4455, 0x6677, tail);
    unsigned char bytes[16];
    uuid.write(bytes);
    // The first three words are stored low byte first, so 0x00112233 becomes 33 22 11 00, while
    // the tail keeps its order.
    const std::vector<uint8_t> expected = { 0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88,
        0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff };
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 16), expected);
    EXPECT_EQ(uuid.toString(), "00112233-4455-6677-8899-aabbccddeeff");

    plUuid back;
    EXPECT_TRUE(back.isNull());
    back.read(bytes);
    EXPECT_EQ(back, uuid);
    EXPECT_FALSE(back.isNull());

    hsRAMStream stream;
    uuid.write(&stream);
    EXPECT_EQ(stream.buffer(), expected);
    stream.seek(0);
    plUuid fromStream;
    fromStream.read(&stream);
    EXPECT_EQ(fromStream, uuid);
    EXPECT_NE(fromStream, plUuid());
}
