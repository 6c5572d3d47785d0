/*
 * Frames the device and the display mode as one record: a magic word first, the texture quality
 * last.
 */
#include "hsG3DDeviceModeRecord.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

void hsG3DDeviceModeRecord::read(hsStream* stream)
{
    const uint32_t magic = stream->readInt();
    if (magic != kMagic) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Not a device-mode record (first word 0x%08X)", magic).str());
    }
    // The parts are read into locals and assigned after the last read, so an exception part way
    // leaves all three members untouched.
    hsG3DDeviceRecord device;
    device.read(stream);
    hsG3DDeviceMode mode;
    mode.read(stream);
    const uint16_t quality = stream->readShort();
    fDevice = device;
    fMode = mode;
    fTextureQuality = quality;
}

void hsG3DDeviceModeRecord::write(hsStream* stream) const
{
    stream->writeInt(kMagic);
    fDevice.write(stream);
    fMode.write(stream);
    stream->writeShort(fTextureQuality);
}
