#ifndef KORVANE_PFGUIDIALOGMOD_H
#define KORVANE_PFGUIDIALOGMOD_H

#include "Objects/GUI/pfGUIColorScheme.h"
#include "Objects/Modifier/plSingleModifier.h"

/// A GUI dialog: its name, tag and version, its controls, its colour
/// scheme (always present, embedded) and the objects that draw it and
/// receive its events. Dialog flags are the modifier flag vector
/// (`fModFlags`): bit kModal (0).
class pfGUIDialogMod : public plSingleModifier {
    KV_CREATABLE(pfGUIDialogMod, 0x0098, plSingleModifier)

public:
    enum Flags { kModal = 0, kDerivedFlagsStart = 32 };
    /// The size of the name field, its zero terminator included.
    static constexpr size_t kNameSize = 128;

    pfGUIDialogMod() = default;

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    /// The name, read no further than the field's 128 bytes.
    plString getName() const;
    /// Stores the name, cut to 127 bytes (at a character boundary).
    void setName(const plString& name);

    void clearControls() { fControls.clear(); }
    void addControl(plKey control) { fControls.push_back(control); }
    plKey getRenderMod() const { return fRenderMod; }
    void setRenderMod(plKey key) { fRenderMod = key; }
    plKey getProcReceiver() const { return fProcReceiver; }
    void setProcReceiver(plKey key) { fProcReceiver = key; }
    plKey getSceneNode() const { return fSceneNode; }
    void setSceneNode(plKey key) { fSceneNode = key; }

    char fName[kNameSize] = {};
    int32_t fTagID = 0;
    int32_t fVersion = 0;
    pfGUIColorScheme fColorScheme;
    std::vector<plKey> fControls;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;

private:
    // The plain fields; the name is handled apart.
    struct Fields;

    plKey fRenderMod;
    plKey fProcReceiver;
    plKey fSceneNode;
};

#endif
