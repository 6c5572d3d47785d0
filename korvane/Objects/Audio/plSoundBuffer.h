/*
 * Pairs a sound file's name with flags and a WAV format block, and lists them all in visitFields
 * for storage. The samples themselves are not held here.
 */
#ifndef KORVANE_PLSOUNDBUFFER_H
#define KORVANE_PLSOUNDBUFFER_H

#include "Objects/hsKeyedObject.h"
#include "Objects/plFieldIO.h"

/// The format block of a WAV file.
struct plWAVHeader {
    enum FormatTag : uint16_t { kInvalid = 0, kPCM = 1 };

    uint16_t fFormatTag = kPCM;
    uint16_t fNumChannels = 1;
    uint32_t fNumSamplesPerSec = 22050;
    // Follows from the fields around it: 22050 samples of 2 bytes make 44100.
    uint32_t fAvgBytesPerSec = 44100;
    // One channel of 16 bits takes 1 * 16 / 8 = 2 bytes.
    uint16_t fBlockAlign = 2;
    uint16_t fBitsPerSample = 16;
};

/// A sound's data: the sound file it comes from and its format.
class plSoundBuffer : public hsKeyedObject {
    KV_CREATABLE(plSoundBuffer, 0x0029, hsKeyedObject)
    KV_FIELD_OVERRIDES

public:
    // Bits to combine in fFlags: 0x01 | 0x10 = 0x11 sets the first and last.
    enum Flags : uint32_t {
        kIsExternal = 0x01,
        kAlwaysExternal = 0x02,
        kOnlyLeftChannel = 0x04,
        kOnlyRightChannel = 0x08,
        kStreamCompressed = 0x10,
    };

    const plString& getFileName() const { return fFileName; }

    uint32_t fFlags = 0;
    plWAVHeader fHeader;
    plString fFileName;

    template <class V> void visitFields(V& v)
    {
        v("Flags", fFlags);
        v("FileName", fFileName);
        v("FormatTag", fHeader.fFormatTag);
        v("Channels", fHeader.fNumChannels);
        v("SamplesPerSec", fHeader.fNumSamplesPerSec);
        v("AvgBytesPerSec", fHeader.fAvgBytesPerSec);
        v("BlockAlign", fHeader.fBlockAlign);
        v("BitsPerSample", fHeader.fBitsPerSample);
    }
};

#endif
