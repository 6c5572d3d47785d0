#ifndef KORVANE_HSG3DDEVICEMODE_H
#define KORVANE_HSG3DDEVICEMODE_H

#include <cstdint>

class hsStream;

/// A display mode of a device-mode record: size, colour depth (0 for a
/// window) and whether cube maps can be rendered to.
class hsG3DDeviceMode {
public:
    void read(hsStream* stream);
    void write(hsStream* stream) const;

    uint32_t fFlags = 0;
    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
    uint32_t fDepth = 0;
    bool fCanRenderToCubics = false;
};

#endif
