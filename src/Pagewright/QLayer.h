#ifndef PAGEWRIGHT_QLAYER_H
#define PAGEWRIGHT_QLAYER_H

#include "QCreatable.h"
#include "Util/hsColorRGBA.h"

class QColorEdit;
class QCreatableLink;
class QDoubleSpinBox;
class QFlagGroup;
class QFloatEdit;
class QMatrix44;
class QSpinBox;
class plLayer;

/// The form of a layer (and of a depth layer): its keys, the five
/// render-state words, transforms, colours and numbers.
class QLayer : public QCreatable {
    Q_OBJECT

public:
    QLayer(plCreatable* obj, QWidget* parent = nullptr);
    void commitEdits() override;

    enum Word { kBlend, kClamp, kShade, kZ, kMisc };
    QFlagGroup* flags(Word word) const;
    QCreatableLink* baseLayerLink() const { return fBaseLayerLink; }
    QCreatableLink* textureLink() const { return fTextureLink; }
    QCreatableLink* vertexShaderLink() const { return fVShaderLink; }
    QCreatableLink* pixelShaderLink() const { return fPShaderLink; }
    QMatrix44* transform() const { return fTransform; }
    QColorEdit* color(int index) const { return fColors[index]; }
    QDoubleSpinBox* opacity() const { return fOpacity; }
    QSpinBox* uvwSource() const { return fUVWSrc; }
    QFloatEdit* lodBias() const { return fLODBias; }
    QFloatEdit* specularPower() const { return fSpecularPower; }

protected slots:
    void setBaseLayer();
    void setTexture();
    void setVShader();
    void setPShader();
    void unsetBaseLayer();
    void unsetTexture();
    void unsetVShader();
    void unsetPShader();

private:
    plLayer* layer() const;

    QCreatableLink* fSynchLink;
    QCreatableLink* fBaseLayerLink;
    QCreatableLink* fTextureLink;
    QCreatableLink* fVShaderLink;
    QCreatableLink* fPShaderLink;
    QFlagGroup* fBlend;
    QFlagGroup* fClampZ;
    QFlagGroup* fZ;
    QFlagGroup* fShade;
    QFlagGroup* fMisc;
    QMatrix44* fTransform;
    QMatrix44* fBumpEnvTransform;
    QColorEdit* fColors[4];
    QDoubleSpinBox* fOpacity;
    QSpinBox* fUVWSrc;
    QFloatEdit* fLODBias;
    QFloatEdit* fSpecularPower;

    // What the spin boxes showed when the form was built, with the values
    // they stand for: an untouched box writes its value back unrounded and
    // unclamped.
    double fShownOpacity;
    float fGivenOpacity;
    int fShownUVWSrc;
    int32_t fGivenUVWSrc;
};

#endif
