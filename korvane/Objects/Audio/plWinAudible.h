#ifndef KORVANE_PLWINAUDIBLE_H
#define KORVANE_PLWINAUDIBLE_H

#include "Objects/Audio/plAudible.h"
#include "Objects/plFieldIO.h"

/// The audible of a scene object: its sounds and the scene node they play
/// in. Keyed, not synched.
class plWinAudible : public plAudible {
    KV_CREATABLE(plWinAudible, 0x0014, plAudible)
    KV_FIELD_OVERRIDES

public:
    void clearSounds() { fSounds.clear(); }
    void addSound(plKey sound) { fSounds.push_back(sound); }
    plKey getSceneNode() const { return fSceneNode; }
    void setSceneNode(plKey node) { fSceneNode = node; }

    std::vector<plKey> fSounds;

    template <class V> void visitFields(V& v)
    {
        v("Sounds", fSounds);
        v("SceneNode", fSceneNode);
    }

private:
    plKey fSceneNode;
};

#endif
