/*
 * Holds the data shared by the layer classes and names most of it in visitFields, which the binary
 * and the text methods both use. The four keys are private with accessors, and the rest is public.
 * The two transforms stay outside visitFields and are streamed on their own.
 */
#ifndef KORVANE_PLLAYERINTERFACE_H
#define KORVANE_PLLAYERINTERFACE_H

#include "Math/hsMatrix44.h"
#include "Objects/plSynchedObject.h"
#include "Util/hsColorRGBA.h"

/// A layer's surface description: its texture and shaders, the layer
/// under it, the transforms and colours, and the five render-state words
/// (blend, clamp, shade, Z, misc).
class plLayerInterface : public plSynchedObject {
    KV_CREATABLE(plLayerInterface, 0x0041, plSynchedObject)

public:
    plLayerInterface() = default;
    // With the moves declared the implicit copies are gone, so a layer can be moved but not
    // copied.
    plLayerInterface(plLayerInterface&&) = default;
    plLayerInterface& operator=(plLayerInterface&&) = default;

    plKey getUnderLay() const { return fUnderLay; }
    plKey getTexture() const { return fTexture; }
    plKey getVertexShader() const { return fVertexShader; }
    plKey getPixelShader() const { return fPixelShader; }
    void setUnderLay(plKey key) { fUnderLay = std::move(key); }
    void setTexture(plKey key) { fTexture = std::move(key); }
    void setVertexShader(plKey key) { fVertexShader = std::move(key); }
    void setPixelShader(plKey key) { fPixelShader = std::move(key); }

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    // Visitors meet the fields in the order of these calls, not of the declarations below, so
    // reordering the calls changes the binary layout while reordering the members does not. A new
    // member must be added here to be saved with the others.
    template <class V> void visitFields(V& v)
    {
        v("UnderLay", fUnderLay);
        v("Texture", fTexture);
        v("VertexShader", fVertexShader);
        v("PixelShader", fPixelShader);
        v("BlendFlags", fBlendFlags);
        v("ClampFlags", fClampFlags);
        v("ShadeFlags", fShadeFlags);
        v("ZFlags", fZFlags);
        v("MiscFlags", fMiscFlags);
        v("Preshade", fPreshade);
        v("Runtime", fRuntime);
        v("Ambient", fAmbient);
        v("Specular", fSpecular);
        v("Opacity", fOpacity);
        v("UVWSrc", fUVWSrc);
        v("LODBias", fLODBias);
        v("SpecularPower", fSpecularPower);
    }

    // A further matrix would need its own lines in read, write, IPrcWrite and IPrcParse, as these
    // two have.
    hsMatrix44 fTransform;
    hsMatrix44 fBumpEnvTransform;
    hsColorRGBA fPreshade;
    hsColorRGBA fRuntime;
    hsColorRGBA fAmbient;
    hsColorRGBA fSpecular;
    float fOpacity = 1.0f;
    /// The UVW channel; only the set number, upper bits zero.
    int32_t fUVWSrc = 0;
    float fLODBias = 0.0f;
    float fSpecularPower = 1.0f;
    uint32_t fBlendFlags = 0;
    uint32_t fClampFlags = 0;
    uint32_t fShadeFlags = 0;
    uint32_t fZFlags = 0;
    uint32_t fMiscFlags = 0;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;

private:
    plKey fUnderLay;
    plKey fTexture;
    plKey fVertexShader;
    plKey fPixelShader;
};

#endif
