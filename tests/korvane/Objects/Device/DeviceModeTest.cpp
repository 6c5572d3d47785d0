// Device-mode records (dev_mode.dat): every field survives a round trip,
// and damaged records are refused without changing the record.

#include "Debug/hsExceptions.h"
#include "Objects/Device/hsG3DDeviceModeRecord.h"
#include "Stream/hsRAMStream.h"

#include <gtest/gtest.h>

namespace {
hsG3DDeviceModeRecord sampleRecord()
{
    hsG3DDeviceRecord device;
    device.fRecordVersion = 11;
    device.fFlags = hsG3DDeviceRecord::kInvalid;
    device.fDeviceType = hsG3DDeviceRecord::kDevTypeDirect3DTnL;
    device.fDriverDesc = "desc";
    device.fDriverName = "drv";
    device.fDriverVersion = "1.2";
    device.fDeviceDesc = "card";
    device.fCaps.set(4);
    device.fCaps.set(32);
    device.fLayersAtOnce = 8;
    device.fMemoryBytes = 268435456;
    device.fZBiasRating = 0.5f;
    device.fFogEndBias = -2.0f;
    device.fAASetting = 2;
    device.fMaxAnisotropicSamples = 16;
    hsG3DDeviceMode mode;
    mode.fFlags = 1;
    mode.fWidth = 1024;
    mode.fHeight = 768;
    mode.fDepth = 32;
    mode.fCanRenderToCubics = true;
    hsG3DDeviceModeRecord record;
    record.setDevice(device);
    record.setMode(mode);
    record.setTextureQuality(75);
    return record;
}

std::vector<uint8_t> bytesOf(const hsG3DDeviceModeRecord& record)
{
    hsRAMStream stream;
    record.write(&stream);
    return stream.buffer();
}
} // namespace

TEST(DeviceModeTest, RoundTripKeepsEveryField)
{
    const std::vector<uint8_t> bytes = bytesOf(sampleRecord());
    hsRAMStream in;
    in.copyFrom(bytes.data(), bytes.size());
    hsG3DDeviceModeRecord record;
    record.read(&in);
    EXPECT_EQ(in.pos(), bytes.size());
    const hsG3DDeviceRecord& device = record.getDevice();
    EXPECT_EQ(device.fRecordVersion, 11u);
    EXPECT_EQ(device.fDeviceType, 4u);
    EXPECT_EQ(device.fDriverVersion, "1.2");
    EXPECT_EQ(device.fDeviceDesc, "card");
    EXPECT_TRUE(device.fCaps.get(32));
    EXPECT_FALSE(device.fCaps.get(3));
    EXPECT_EQ(device.fMemoryBytes, 268435456u);
    EXPECT_FLOAT_EQ(device.fFogEndBias, -2.0f);
    EXPECT_EQ(device.fMaxAnisotropicSamples, 16);
    EXPECT_EQ(record.getMode().fHeight, 768u);
    EXPECT_TRUE(record.getMode().fCanRenderToCubics);
    EXPECT_EQ(record.getTextureQuality(), 75);
    EXPECT_EQ(bytesOf(record), bytes);
}

TEST(DeviceModeTest, DamagedRecordsAreRefused)
{
    const std::vector<uint8_t> good = bytesOf(sampleRecord());
    std::vector<std::vector<uint8_t>> cases;
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    cases.push_back(magic);
    std::vector<uint8_t> hugeString = good;
    hugeString[16] = 0xFF; // the driver description's length
    hugeString[17] = 0xFF;
    cases.push_back(hugeString);
    cases.emplace_back(good.begin(), good.end() - 1);
    cases.emplace_back();
    for (const auto& bytes : cases) {
        hsRAMStream in;
        in.copyFrom(bytes.data(), bytes.size());
        hsG3DDeviceModeRecord record;
        record.setTextureQuality(9);
        EXPECT_THROW(record.read(&in), hsException);
        EXPECT_EQ(record.getTextureQuality(), 9);
    }
}
