/*
 * Keeps three lists of keys, for text maps, layers and materials, which callers fill one key at a
 * time and visitFields presents for loading and saving.
 */
#ifndef KORVANE_PFGUIDYNDISPLAYCTRL_H
#define KORVANE_PFGUIDYNDISPLAYCTRL_H

#include "Objects/GUI/pfGUIControlMod.h"
#include "Objects/plFieldIO.h"

/// A control that draws into dynamic text maps, layers and materials.
class pfGUIDynDisplayCtrl : public pfGUIControlMod {
    KV_CREATABLE(pfGUIDynDisplayCtrl, 0x00BD, pfGUIControlMod)
    KV_FIELD_OVERRIDES

public:
    void clearTextMaps() { fTextMaps.clear(); }
    void addTextMap(plKey key) { fTextMaps.push_back(key); }
    void clearLayers() { fLayers.clear(); }
    void addLayer(plKey key) { fLayers.push_back(key); }
    void clearMaterials() { fMaterials.clear(); }
    void addMaterial(plKey key) { fMaterials.push_back(key); }

    // The three lists are independent: clearing or adding to one leaves the others alone, and
    // nothing here keeps their lengths equal.
    std::vector<plKey> fTextMaps;
    std::vector<plKey> fLayers;
    std::vector<plKey> fMaterials;

    template <class V> void visitFields(V& v)
    {
        v("TextMaps", fTextMaps);
        v("Layers", fLayers);
        v("Materials", fMaterials);
    }
};

#endif
