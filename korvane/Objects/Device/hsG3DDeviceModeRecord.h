#ifndef KORVANE_HSG3DDEVICEMODERECORD_H
#define KORVANE_HSG3DDEVICEMODERECORD_H

#include "Objects/Device/hsG3DDeviceMode.h"
#include "Objects/Device/hsG3DDeviceRecord.h"

class hsStream;

/// The contents of a game's dev_mode.dat: the device record, the display
/// mode and the texture quality. `read` checks every length against the
/// bytes left and throws hsException for a file that is not a device-mode
/// record or is cut short, leaving the record as it was.
class hsG3DDeviceModeRecord {
public:
    /// First word of the file ("DEVM").
    static constexpr uint32_t kMagic = 0x4D564544;

    void read(hsStream* stream);
    void write(hsStream* stream) const;

    const hsG3DDeviceRecord& getDevice() const { return fDevice; }
    void setDevice(const hsG3DDeviceRecord& device) { fDevice = device; }
    const hsG3DDeviceMode& getMode() const { return fMode; }
    void setMode(const hsG3DDeviceMode& mode) { fMode = mode; }
    uint16_t getTextureQuality() const { return fTextureQuality; }
    void setTextureQuality(uint16_t quality) { fTextureQuality = quality; }

private:
    hsG3DDeviceRecord fDevice;
    hsG3DDeviceMode fMode;
    uint16_t fTextureQuality = 0;
};

#endif
