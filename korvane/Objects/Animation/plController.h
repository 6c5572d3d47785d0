#ifndef KORVANE_PLCONTROLLER_H
#define KORVANE_PLCONTROLLER_H

#include "Objects/plFieldIO.h"

#include <memory>

/// Base of the animation controllers, which give a value (a scalar, a
/// position, a rotation, a transform ...) for each point of an animation.
/// Unkeyed; owned by the object they animate. Abstract.
///
/// A controller either holds keyframes itself (plKeyframeController) or is
/// built of sub-controllers held in numbered slots, each of a required
/// class (the simple, compound and transform controllers). The controller
/// owns its sub-controllers.
class plController : public plCreatable {
    KV_CREATABLE(plController, 0x022A, plCreatable)

public:
    plController() = default;

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    /// The number of sub-controller slots (0 for keyframe controllers).
    size_t getNumControllers() const { return fSlots.size(); }
    /// Sub-controller `slot`, or null when the slot is empty.
    plController* getController(size_t slot) const;
    /// Puts a controller in `slot`, taking it over and freeing the one it
    /// replaces; null empties the slot. A slot past the end or a controller
    /// of the wrong class throws hsBadParamException, and the caller keeps
    /// the controller.
    void setController(size_t slot, plController* ctl);
    /// The slot's PRC element name and the class its controller must be.
    virtual const char* SlotName(size_t) const { return ""; }
    virtual short SlotClass(size_t) const { return kClassIndex; }

protected:
    explicit plController(size_t slots)
        : fSlots(slots)
    {
    }

    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;

private:
    std::vector<std::unique_ptr<plController>> fSlots;
};

#endif
