#ifndef KORVANE_HSG3DDEVICERECORD_H
#define KORVANE_HSG3DDEVICERECORD_H

#include "Util/hsBitVector.h"
#include "Util/plString.h"

#include <cstdint>

class hsStream;

/// The graphics device a game chose: driver texts, ratings, capability
/// bits and the anti-aliasing and anisotropic settings. Part of a
/// device-mode record (dev_mode.dat); layout in docs/formats.md.
class hsG3DDeviceRecord {
public:
    enum Flags { kDiscarded = 0x1, kInvalid = 0x2 };
    enum DeviceType {
        kDevTypeUnknown = 0,
        kDevTypeGlide,
        kDevTypeDirect3D,
        kDevTypeOpenGL,
        kDevTypeDirect3DTnL
    };

    void read(hsStream* stream);
    void write(hsStream* stream) const;

    uint32_t fRecordVersion = 0;
    uint32_t fFlags = 0;
    uint32_t fDeviceType = 0;
    plString fDriverDesc;
    plString fDriverName;
    plString fDriverVersion;
    plString fDeviceDesc;
    hsBitVector fCaps;
    uint32_t fLayersAtOnce = 0;
    uint32_t fMemoryBytes = 0;
    float fZBiasRating = 0.0f;
    float fLODBiasRating = 0.0f;
    float fFogExpApproxStart = 0.0f;
    float fFogExp2ApproxStart = 0.0f;
    float fFogEndBias = 0.0f;
    uint8_t fAASetting = 0;
    uint8_t fMaxAnisotropicSamples = 0;
};

#endif
