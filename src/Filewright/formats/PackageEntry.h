#ifndef FW_FORMATS_PACKAGEENTRY_H
#define FW_FORMATS_PACKAGEENTRY_H

#include "Objects/Font/plFont.h"
#include "Util/plString.h"

#include <cstdint>
#include <memory>
#include <vector>

/// The kinds of package file.
enum PackageKind {
    kPackagePython = 0, ///< ".pak": compiled modules by name
    kPackageData = 1, ///< "Cursors.dat", "resource.dat": named files
    kPackageFont = 2, ///< ".pfp": engine fonts
};

/// One entry of a package. Copies of an entry share its bytes.
struct PackageEntry {
    /// The stored name (Python and data packages; font packages store none).
    plString name;
    /// Stream position of the entry's size word, or of its font.
    uint32_t offset = 0;
    /// The entry's bytes in Python and data packages; none when empty.
    std::shared_ptr<const std::vector<uint8_t>> data;
    /// The entry's font in a font package.
    plFont font;

    size_t dataSize() const { return data ? data->size() : 0; }
};

#endif
