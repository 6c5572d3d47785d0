/*
 * Holds a box as two corner vectors that are compared and streamed together; nothing here keeps
 * mins at or below maxs.
 */
#ifndef KORVANE_HSBOUNDS3EXT_H
#define KORVANE_HSBOUNDS3EXT_H

#include "Math/hsVector3.h"

class hsStream;

/// An axis-aligned box: its minimum and maximum corners.
struct hsBounds3Ext {
    hsVector3 mins;
    hsVector3 maxs;

    bool operator==(const hsBounds3Ext& o) const { return mins == o.mins && maxs == o.maxs; }
    bool operator!=(const hsBounds3Ext& o) const { return !(*this == o); }

    void read(hsStream* stream);
    void write(hsStream* stream) const;
};

#endif
