// Device-mode records (dev_mode.dat): every field survives a round trip,
// and damaged records are refused without changing the record.

#include "Debug/hsExceptions.h"
#include "Objects/Device/hsG3DDeviceModeRecord.h"
#include "SampleAge.h"
#include "Stream/hsRAMStream.h"

#include <gtest/gtest.h>

namespace {
// Writes the record to a memory stream and returns a copy of its bytes. One test uses the result
// as the baseline to compare with, the other as a valid image to damage.
std::vector<uint8_t> bytesOf(const hsG3DDeviceModeRecord& record)
{
    hsRAMStream stream;
    record.write(&stream);
    return stream.buffer();
}
} // namespace

TEST(DeviceModeTest, RoundTripKeepsEveryField)
{
    const std::vector<uint8_t> bytes = bytesOf(SampleDeviceModeRecord());
    hsRAMStream in;
    in.copyFrom(bytes.data(), bytes.size());
    hsG3DDeviceModeRecord record;
    record.read(&in);
    // The read has to use up exactly what the write produced; a field missed or read twice would
    // leave the position off the end.
    EXPECT_EQ(in.pos(), bytes.size());
    const hsG3DDeviceRecord& device = record.getDevice();
    EXPECT_EQ(device.fRecordVersion, 11u);
    EXPECT_EQ(device.fDeviceType, unsigned(hsG3DDeviceRecord::kDevTypeOpenGL));
    EXPECT_EQ(device.fDriverVersion, "4.5 (Core)");
    EXPECT_EQ(device.fDeviceDesc, "Sample Cove Renderer — ü");
    // Bit 33 lies beyond the first 32 bits, so the capability set has to survive with more than
    // one 32-bit word's worth of flags.
    EXPECT_TRUE(device.fCaps.get(33));
    EXPECT_FALSE(device.fCaps.get(3));
    EXPECT_EQ(device.fMemoryBytes, 536870912u);
    EXPECT_FLOAT_EQ(device.fFogEndBias, -3.0f);
    EXPECT_EQ(device.fMaxAnisotropicSamples, 16);
    EXPECT_EQ(record.getMode().fHeight, 720u);
    EXPECT_TRUE(record.getMode().fCanRenderToCubics);
    EXPECT_EQ(record.getTextureQuality(), 2);
    // Writing the copy again and comparing bytes also covers the written fields that have no check
    // of their own above.
    EXPECT_EQ(bytesOf(record), bytes);
}

TEST(DeviceModeTest, DamagedRecordsAreRefused)
{
    const std::vector<uint8_t> good = bytesOf(SampleDeviceModeRecord());
    std::vector<std::vector<uint8_t>> cases;
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    cases.push_back(magic);
    std::vector<uint8_t> hugeString = good;
    hugeString[16] = 0xFF; // the driver description's length
    hugeString[17] = 0xFF;
    cases.push_back(hugeString);
    // One byte short at the end, then no bytes at all.
    cases.emplace_back(good.begin(), good.end() - 1);
    cases.emplace_back();
    for (const auto& bytes : cases) {
        hsRAMStream in;
        in.copyFrom(bytes.data(), bytes.size());
        hsG3DDeviceModeRecord record;
        // The sample carries quality 2, so 9 marks the record as untouched: a read that assigned
        // this field before refusing the input would show here.
        record.setTextureQuality(9);
        EXPECT_THROW(record.read(&in), hsException);
        EXPECT_EQ(record.getTextureQuality(), 9);
    }
}
