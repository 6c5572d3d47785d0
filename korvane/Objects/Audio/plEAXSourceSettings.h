#ifndef KORVANE_PLEAXSOURCESETTINGS_H
#define KORVANE_PLEAXSOURCESETTINGS_H

#include <cstdint>

/// Occlusion values at one end of a soft region's fade.
struct plEAXSourceSoftSettings {
    int16_t fOcclusion = 0;
    float fOcclusionLFRatio = 0.25f;
    float fOcclusionRoomRatio = 1.5f;
    float fOcclusionDirectRatio = 1.0f;
};

/// The environmental-audio settings of a sound. Not a creatable: a block
/// inside plSound (and written there).
class plEAXSourceSettings {
public:
    /// Turns the settings on or off; every value is kept either way.
    void enable(bool on) { fEnabled = on; }

    bool fEnabled = false;
    int16_t fRoom = 0;
    int16_t fRoomHF = 0;
    bool fRoomAuto = true;
    bool fRoomHFAuto = true;
    int16_t fOutsideVolHF = 0;
    float fAirAbsorptionFactor = 1.0f;
    float fRoomRolloffFactor = 0.0f;
    float fDopplerFactor = 0.0f;
    float fRolloffFactor = 0.0f;
    plEAXSourceSoftSettings fSoftStarts;
    plEAXSourceSoftSettings fSoftEnds;
    float fOcclusionSoftValue = 0.0f;

    template <class V> void visitFields(V& v)
    {
        v("Enabled", fEnabled);
        v("Room", fRoom);
        v("RoomHF", fRoomHF);
        v("RoomAuto", fRoomAuto);
        v("RoomHFAuto", fRoomHFAuto);
        v("OutsideVolHF", fOutsideVolHF);
        v("AirAbsorptionFactor", fAirAbsorptionFactor);
        v("RoomRolloffFactor", fRoomRolloffFactor);
        v("DopplerFactor", fDopplerFactor);
        v("RolloffFactor", fRolloffFactor);
        v("OcclusionSoftValue", fOcclusionSoftValue);
        v("SoftStartOcclusion", fSoftStarts.fOcclusion);
        v("SoftStartOcclusionLFRatio", fSoftStarts.fOcclusionLFRatio);
        v("SoftStartOcclusionRoomRatio", fSoftStarts.fOcclusionRoomRatio);
        v("SoftStartOcclusionDirectRatio", fSoftStarts.fOcclusionDirectRatio);
        v("SoftEndOcclusion", fSoftEnds.fOcclusion);
        v("SoftEndOcclusionLFRatio", fSoftEnds.fOcclusionLFRatio);
        v("SoftEndOcclusionRoomRatio", fSoftEnds.fOcclusionRoomRatio);
        v("SoftEndOcclusionDirectRatio", fSoftEnds.fOcclusionDirectRatio);
    }
};

#endif
