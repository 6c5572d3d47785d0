#ifndef KORVANE_PFGUICONTROLMOD_H
#define KORVANE_PFGUICONTROLMOD_H

#include "Objects/GUI/pfGUIColorScheme.h"
#include "Objects/GUI/pfGUICtrlProcWriteableObject.h"
#include "Objects/Modifier/plSingleModifier.h"

/// The part every GUI control shares: its flags, tag ID and visibility,
/// the handler run when it is used, its own colour scheme (or none: the
/// dialog's), the sounds it plays and the objects it draws with.
///
/// The control flags are the modifier flag vector (`fModFlags`, also
/// reached through `getFlags()`): bits 0-7 are the common flags below,
/// bits 8-31 are unused and kept, and each kind of control keeps its own
/// flags from bit 32 up. The control owns its handler and colour scheme:
/// the setters take the new one over and free the old one.
class pfGUIControlMod : public plSingleModifier {
    KV_CREATABLE(pfGUIControlMod, 0x00A3, plSingleModifier)

public:
    enum Flags {
        kWantsInterest = 0,
        kInheritProcFromDlg = 1,
        kIntangible = 2,
        kXparentBgnd = 3,
        kScaleTextWithResolution = 4,
        kTakesSpecialKeys = 5,
        kHasProxy = 6,
        kBetterHitTesting = 7,
        kDerivedFlagsStart = 32,
    };

    pfGUIControlMod() = default;
    pfGUIControlMod& operator=(pfGUIControlMod&& other);
    ~pfGUIControlMod() override;

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    hsBitVector& getFlags() { return fModFlags; }
    const hsBitVector& getFlags() const { return fModFlags; }

    /// Takes the handler over and frees the previous one; null removes it.
    void setHandler(pfGUICtrlProcWriteableObject* handler);
    /// Takes the scheme over and frees the previous one; null removes it.
    void setColorScheme(pfGUIColorScheme* scheme);
    void setSoundIndices(const std::vector<int>& indices) { fSoundIndices = indices; }

    plKey getDynTextMap() const { return fDynTextMap; }
    void setDynTextMap(plKey key) { fDynTextMap = key; }
    plKey getDynTextLayer() const { return fDynTextLayer; }
    void setDynTextLayer(plKey key) { fDynTextLayer = key; }
    plKey getProxy() const { return fProxy; }
    void setProxy(plKey key) { fProxy = key; }
    plKey getSkin() const { return fSkin; }
    void setSkin(plKey key) { fSkin = key; }

    int32_t fTagID = 0;
    bool fVisible = true;
    pfGUICtrlProcWriteableObject* fHandler = nullptr;
    pfGUIColorScheme* fColorScheme = nullptr;
    std::vector<int32_t> fSoundIndices;

    template <class V> void visitFields(V& v)
    {
        v("TagID", fTagID);
        v("Visible", fVisible);
        v("SoundIndices", fSoundIndices);
        v("DynTextMap", fDynTextMap);
        v("DynTextLayer", fDynTextLayer);
        v("Proxy", fProxy);
        v("Skin", fSkin);
    }

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;

private:
    plKey fDynTextMap;
    plKey fDynTextLayer;
    plKey fProxy;
    plKey fSkin;
};

#endif
