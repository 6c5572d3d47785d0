#ifndef KORVANE_PLMULTISTAGEBEHMOD_H
#define KORVANE_PLMULTISTAGEBEHMOD_H

#include "Objects/Animation/plAnimStage.h"
#include "Objects/Modifier/plSingleModifier.h"

/// An avatar behaviour of several animation stages played in turn, which
/// tells its receivers as the stages advance.
///
/// The behaviour owns its stages: addStage takes a stage over, delStage
/// frees it, and the destructor frees the rest.
class plMultistageBehMod : public plSingleModifier {
    KV_CREATABLE(plMultistageBehMod, 0x00C1, plSingleModifier)

public:
    plMultistageBehMod() = default;
    plMultistageBehMod& operator=(plMultistageBehMod&& other);
    ~plMultistageBehMod() override;

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    /// Appends a stage and takes it over (null is ignored).
    void addStage(plAnimStage* stage);
    /// Frees stage `index` and removes it; an index past the end throws
    /// hsBadParamException.
    void delStage(unsigned int index);
    void clearStages() { plDeleteAll(fStages); }
    void clearReceivers() { fReceivers.clear(); }
    void addReceiver(plKey receiver) { fReceivers.push_back(receiver); }

    bool fFreezePhys = false;
    bool fSmartSeek = false;
    bool fReverseFBControlsOnRelease = false;
    std::vector<plAnimStage*> fStages;
    std::vector<plKey> fReceivers;

    template <class V> void visitFields(V& v)
    {
        v("FreezePhys", fFreezePhys);
        v("SmartSeek", fSmartSeek);
        v("ReverseFBControlsOnRelease", fReverseFBControlsOnRelease);
        v("Receivers", fReceivers);
    }

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;
};

#endif
