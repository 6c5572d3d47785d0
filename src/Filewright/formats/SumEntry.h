#ifndef FW_FORMATS_SUMENTRY_H
#define FW_FORMATS_SUMENTRY_H

#include "Util/plMD5Hash.h"
#include "Util/plString.h"

#include <cstdint>

/// One line of a sum file: a game file, its MD5 digest and its modification time.
struct SumEntry {
    /// Relative to the game folder as the game expects it, with '\' separators
    /// (for example "dat\\city.age").
    plString path;
    /// MD5 of the file's whole content.
    plMD5Hash digest;
    /// Seconds since 1970-01-01 00:00 UTC. The file keeps only the low 32 bits,
    /// so the high half is 0 after reading and after every update.
    uint64_t timestamp = 0;
    /// A word with no meaning to this system, written back exactly as read.
    uint32_t extra = 0;
};

#endif
