#ifndef KORVANE_PLBITMAP_H
#define KORVANE_PLBITMAP_H

#include "Objects/hsKeyedObject.h"

/// Base of the texture classes: pixel size, colour space, flags and the
/// compression of the image data.
class plBitmap : public hsKeyedObject {
    KV_CREATABLE(plBitmap, 0x0003, hsKeyedObject)

public:
    enum Compression : uint8_t { kUncompressed = 0, kDirectXCompression = 1, kJPEGCompression = 2 };
    enum DXType : uint8_t { kDXT1 = 1, kDXT3 = 3, kDXT5 = 5 };
    /// The pixel format of uncompressed data.
    enum UncompressedType : uint8_t {
        kRGB8888 = 0,
        kRGB4444 = 1,
        kRGB1555 = 2,
        kInten8 = 3,
        kAInten88 = 4,
    };

    /// Names of the colour spaces, indexed by fSpace; null entries name none.
    static const char* const kSpaceNames[];
    static const size_t kNumSpaceNames;

    plBitmap() = default;
    plBitmap(plBitmap&&) = default;
    plBitmap& operator=(plBitmap&&) = default;

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    uint8_t fPixelSize = 32;
    uint8_t fSpace = 0;
    uint16_t fFlags = 0;
    uint8_t fCompressionType = kUncompressed;
    /// For DXT the DX type, otherwise the uncompressed pixel format.
    uint8_t fSubType = kRGB8888;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;
};

#endif
