#ifndef KORVANE_PLLAYER_H
#define KORVANE_PLLAYER_H

#include "Objects/Surface/plLayerInterface.h"

/// A plain layer of a material.
class plLayer : public plLayerInterface {
    KV_CREATABLE(plLayer, 0x0006, plLayerInterface)

public:
    plLayer() = default;
    plLayer(plLayer&&) = default;
    plLayer& operator=(plLayer&&) = default;
};

/// A layer that only writes depth.
class plLayerDepth : public plLayer {
    KV_CREATABLE(plLayerDepth, 0x0044, plLayer)

public:
    plLayerDepth() = default;
    plLayerDepth(plLayerDepth&&) = default;
    plLayerDepth& operator=(plLayerDepth&&) = default;
};

#endif
