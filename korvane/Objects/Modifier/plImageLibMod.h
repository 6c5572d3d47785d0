#ifndef KORVANE_PLIMAGELIBMOD_H
#define KORVANE_PLIMAGELIBMOD_H

#include "Objects/Modifier/plSingleModifier.h"
#include "Objects/plFieldIO.h"

/// Keeps a library of images (mipmaps) loaded for scripts to use.
class plImageLibMod : public plSingleModifier {
    KV_CREATABLE(plImageLibMod, 0x0122, plSingleModifier)
    KV_FIELD_OVERRIDES

public:
    void clearImages() { fImages.clear(); }
    void addImage(plKey image) { fImages.push_back(image); }

    std::vector<plKey> fImages;

    template <class V> void visitFields(V& v) { v("Images", fImages); }
};

#endif
