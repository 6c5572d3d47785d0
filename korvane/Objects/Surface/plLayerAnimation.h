/*
 * Defines the chain of animated layer classes. The base owns up to six controllers,
 * plLayerAnimation embeds a time converter, and the classes derived from it add a link, a movie
 * name or a variable name. A class with data of its own overrides the four streaming methods; its
 * read, write and IPrcWrite start with the parent's version, so data is stored from the base
 * outwards.
 */
#ifndef KORVANE_PLLAYERANIMATION_H
#define KORVANE_PLLAYERANIMATION_H

#include "Objects/Animation/plAnimTimeConvert.h"
#include "Objects/Animation/plController.h"
#include "Objects/Surface/plLayerInterface.h"

#include <memory>

/// A layer whose colours, opacity and transform are animated by
/// controllers (each owned, or none).
class plLayerAnimationBase : public plLayerInterface {
    KV_CREATABLE(plLayerAnimationBase, 0x00EF, plLayerInterface)

public:
    plLayerAnimationBase() = default;
    // Declaring only the move assignment leaves the class without copy or move construction;
    // contents can still be moved into an existing object, controllers included.
    plLayerAnimationBase& operator=(plLayerAnimationBase&&) = default;

    // Lends a pointer that the layer still owns: it is null for an empty slot and dangles once the
    // slot is set, loaded or parsed again.
    plController* getPreshadeCtl() const { return fPreshadeCtl.get(); }
    plController* getRuntimeCtl() const { return fRuntimeCtl.get(); }
    plController* getAmbientCtl() const { return fAmbientCtl.get(); }
    plController* getSpecularCtl() const { return fSpecularCtl.get(); }
    plController* getOpacityCtl() const { return fOpacityCtl.get(); }
    plController* getTransformCtl() const { return fTransformCtl.get(); }
    /// Each setter takes the controller over (null removes it) and frees the previous one.
    void setPreshadeCtl(plController* ctl) { fPreshadeCtl.reset(ctl); }
    // The pointer must have no other owner and must not be the one already held, since reset
    // deletes the old object.
    void setRuntimeCtl(plController* ctl) { fRuntimeCtl.reset(ctl); }
    void setAmbientCtl(plController* ctl) { fAmbientCtl.reset(ctl); }
    void setSpecularCtl(plController* ctl) { fSpecularCtl.reset(ctl); }
    void setOpacityCtl(plController* ctl) { fOpacityCtl.reset(ctl); }
    void setTransformCtl(plController* ctl) { fTransformCtl.reset(ctl); }

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;

private:
    // Gives the slot for a controller's element name, or null for an unknown name. It hands out
    // writable access and so is not const; the const writers list the members themselves.
    std::unique_ptr<plController>* controller(const plString& name);

    // The six are declared in the order in which they are saved.
    std::unique_ptr<plController> fPreshadeCtl;
    std::unique_ptr<plController> fRuntimeCtl;
    std::unique_ptr<plController> fAmbientCtl;
    std::unique_ptr<plController> fSpecularCtl;
    std::unique_ptr<plController> fOpacityCtl;
    std::unique_ptr<plController> fTransformCtl;
};

/// An animated layer with its own (embedded) time converter.
class plLayerAnimation : public plLayerAnimationBase {
    KV_CREATABLE(plLayerAnimation, 0x0043, plLayerAnimationBase)

public:
    plLayerAnimation() = default;
    plLayerAnimation& operator=(plLayerAnimation&&) = default;

    // Gives direct access to the embedded converter, so changes made through it alter the layer.
    plAnimTimeConvert& getTimeConvert() { return fTimeConvert; }

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    // Held by value, so the layer has a converter from the start and there is no null case.
    plAnimTimeConvert fTimeConvert;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;
};

/// The animation a linking book plays: the link it follows and whether it leaves the age.
class plLayerLinkAnimation : public plLayerAnimation {
    KV_CREATABLE(plLayerLinkAnimation, 0x008E, plLayerAnimation)

public:
    plLayerLinkAnimation() = default;
    plLayerLinkAnimation& operator=(plLayerLinkAnimation&&) = default;

    plKey getLinkKey() const { return fLinkKey; }
    void setLinkKey(plKey key) { fLinkKey = std::move(key); }

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    // Stays true until loading or a caller changes it.
    bool fLeavingAge = true;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;

private:
    plKey fLinkKey;
};

/// A layer that plays a movie file.
class plLayerMovie : public plLayerAnimation {
    KV_CREATABLE(plLayerMovie, 0x0045, plLayerAnimation)

public:
    plLayerMovie() = default;
    plLayerMovie& operator=(plLayerMovie&&) = default;

    const plString& getMovieName() const { return fMovieName; }

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    // Saved after all the data of plLayerAnimation.
    plString fMovieName;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;
};

// A movie layer with its own class id and no data of its own, so its saved body has the same
// layout as that of plLayerMovie.
class plLayerBink : public plLayerMovie {
    KV_CREATABLE(plLayerBink, 0x0046, plLayerMovie)

public:
    plLayerBink() = default;
    plLayerBink& operator=(plLayerBink&&) = default;
};

// Like plLayerBink, differs from plLayerMovie only in type and class id.
class plLayerAVI : public plLayerMovie {
    KV_CREATABLE(plLayerAVI, 0x0047, plLayerMovie)

public:
    plLayerAVI() = default;
    plLayerAVI& operator=(plLayerAVI&&) = default;
};

/// A layer animated from a state-description variable.
class plLayerSDLAnimation : public plLayerAnimation {
    KV_CREATABLE(plLayerSDLAnimation, 0x00F0, plLayerAnimation)

public:
    plLayerSDLAnimation() = default;
    plLayerSDLAnimation& operator=(plLayerSDLAnimation&&) = default;

    const plString& getVarName() const { return fVarName; }

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    // Only the name is stored; this class neither looks the variable up nor reads its value.
    plString fVarName;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;
};

#endif
