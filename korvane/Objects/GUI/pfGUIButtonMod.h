/*
 * Adds to the base control two lists of animation keys, each with an animation name, a notify
 * setting and a draggable key. The members are plain data, and visitFields is the one list of them
 * that a visitor walks.
 */
#ifndef KORVANE_PFGUIBUTTONMOD_H
#define KORVANE_PFGUIBUTTONMOD_H

#include "Objects/GUI/pfGUIControlMod.h"
#include "Objects/plFieldIO.h"

/// A push button: the animations it plays when pressed and when the mouse
/// is over it, and when it notifies.
class pfGUIButtonMod : public pfGUIControlMod {
    KV_CREATABLE(pfGUIButtonMod, 0x00A1, pfGUIControlMod)
    KV_FIELD_OVERRIDES

public:
    // fNotifyType holds this as a plain int32_t, so a number outside the three values is kept
    // unchanged.
    enum NotifyType : int32_t { kNotifyOnUp = 0, kNotifyOnDown = 1, kNotifyOnUpAndDown = 2 };

    plKey getDraggable() const { return fDraggable; }
    void setDraggable(plKey key) { fDraggable = key; }

    void clearAnimationKeys() { fAnimationKeys.clear(); }
    // Appends without looking for duplicates; clear the list first to replace it.
    void addAnimationKey(plKey key) { fAnimationKeys.push_back(key); }
    void clearMouseOverKeys() { fMouseOverKeys.clear(); }
    void addMouseOverKey(plKey key) { fMouseOverKeys.push_back(key); }

    std::vector<plKey> fAnimationKeys;
    plString fAnimName;
    std::vector<plKey> fMouseOverKeys;
    plString fMouseOverAnimName;
    int32_t fNotifyType = kNotifyOnUp;

    // Reading and writing through this one list keeps their order alike, so moving a line changes
    // the layout for both.
    template <class V> void visitFields(V& v)
    {
        v("AnimationKeys", fAnimationKeys);
        v("AnimName", fAnimName);
        v("MouseOverKeys", fMouseOverKeys);
        v("MouseOverAnimName", fMouseOverAnimName);
        v("NotifyType", fNotifyType);
        v("Draggable", fDraggable);
    }

private:
    plKey fDraggable;
};

#endif
