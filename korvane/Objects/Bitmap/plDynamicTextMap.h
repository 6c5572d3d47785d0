#ifndef KORVANE_PLDYNAMICTEXTMAP_H
#define KORVANE_PLDYNAMICTEXTMAP_H

#include "Objects/Bitmap/plBitmap.h"

/// A texture the engine draws text into at run time: the page stores only
/// its bitmap part, its size in pixels and whether it has an alpha channel.
class plDynamicTextMap : public plBitmap {
    KV_CREATABLE(plDynamicTextMap, 0x00AD, plBitmap)

public:
    plDynamicTextMap() = default;
    plDynamicTextMap(plDynamicTextMap&&) = default;
    plDynamicTextMap& operator=(plDynamicTextMap&&) = default;

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    /// The size in pixels; never negative.
    int32_t fWidth = 0;
    int32_t fHeight = 0;
    bool fHasAlpha = false;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;
};

#endif
