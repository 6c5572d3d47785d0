/*
 * Declares a bitmap made of six mipmaps held by value, which are read, written and parsed in the
 * order of the Face enumerators.
 */
#ifndef KORVANE_PLCUBICENVIRONMAP_H
#define KORVANE_PLCUBICENVIRONMAP_H

#include "Objects/Bitmap/plMipmap.h"

/// An environment map: six keyless mipmap faces, stored left, right,
/// front, back, top, bottom.
class plCubicEnvironmap : public plBitmap {
    KV_CREATABLE(plCubicEnvironmap, 0x0005, plBitmap)

public:
    // The faces count from 0 to 5, which makes kNumFaces 6.
    enum Face { kLeftFace, kRightFace, kFrontFace, kBackFace, kTopFace, kBottomFace, kNumFaces };

    plCubicEnvironmap() = default;
    plCubicEnvironmap(plCubicEnvironmap&&) = default;
    plCubicEnvironmap& operator=(plCubicEnvironmap&&) = default;

    // An index of 6 or more gives null; the face stays owned by this object.
    plMipmap* getFace(size_t face) { return face < kNumFaces ? &fFaces[face] : nullptr; }

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    plMipmap fFaces[kNumFaces];

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;
};

#endif
