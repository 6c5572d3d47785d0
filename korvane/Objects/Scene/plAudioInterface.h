#ifndef KORVANE_PLAUDIOINTERFACE_H
#define KORVANE_PLAUDIOINTERFACE_H

#include "Objects/Scene/plObjInterface.h"
#include "Objects/plFieldIO.h"

/// The interface through which a scene object plays sounds: its audible.
/// Property bit 0 disables it.
class plAudioInterface : public plObjInterface {
    KV_CREATABLE(plAudioInterface, 0x0011, plObjInterface)
    KV_FIELD_OVERRIDES

public:
    enum Props { kDisable = 0 };

    plKey getAudible() const { return fAudible; }
    void setAudible(plKey audible) { fAudible = std::move(audible); }

    template <class V> void visitFields(V& v) { v("Audible", fAudible); }

private:
    plKey fAudible;
};

#endif
