#ifndef KORVANE_PLSCENENODE_H
#define KORVANE_PLSCENENODE_H

#include "Objects/hsKeyedObject.h"

#include <vector>

/// The root of a page's scene: the scene objects it holds and the pool of
/// other objects (materials, drawables...) that they use.
class plSceneNode : public hsKeyedObject {
    KV_CREATABLE(plSceneNode, 0x0000, hsKeyedObject)

public:
    plSceneNode() = default;
    plSceneNode(plSceneNode&&) = default;
    plSceneNode& operator=(plSceneNode&&) = default;

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    std::vector<plKey> fSceneObjects;
    std::vector<plKey> fPoolObjects;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;
};

#endif
