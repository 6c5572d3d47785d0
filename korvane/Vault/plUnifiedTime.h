#ifndef KORVANE_PLUNIFIEDTIME_H
#define KORVANE_PLUNIFIEDTIME_H

#include <cstdint>

class hsStream;

/// A point in time: seconds since 1970 (UTC) and microseconds. The zero
/// time (both parts 0) stands for "not set".
class plUnifiedTime {
public:
    plUnifiedTime() = default;
    plUnifiedTime(uint64_t secs, uint32_t micros)
        : fSecs(secs)
        , fMicros(micros)
    {
    }

    uint64_t getSecs() const { return fSecs; }
    uint32_t getMicros() const { return fMicros; }
    void setSecs(uint64_t secs) { fSecs = secs; }
    void setMicros(uint32_t micros) { fMicros = micros; }
    bool isNull() const { return fSecs == 0 && fMicros == 0; }

    bool operator==(const plUnifiedTime& other) const
    {
        return fSecs == other.fSecs && fMicros == other.fMicros;
    }
    bool operator!=(const plUnifiedTime& other) const { return !(*this == other); }

    /// Twelve bytes: u64 seconds, u32 microseconds.
    void read(hsStream* S);
    void write(hsStream* S) const;

private:
    uint64_t fSecs = 0;
    uint32_t fMicros = 0;
};

#endif
