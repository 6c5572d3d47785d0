/*
 * Holds the keys of two button controls on top of the range kept by the base value control.
 */
#ifndef KORVANE_PFGUIUPDOWNPAIRMOD_H
#define KORVANE_PFGUIUPDOWNPAIRMOD_H

#include "Objects/GUI/pfGUIValueCtrl.h"
#include "Objects/plFieldIO.h"

/// A value set with an up and a down button.
class pfGUIUpDownPairMod : public pfGUIValueCtrl {
    KV_CREATABLE(pfGUIUpDownPairMod, 0x00AF, pfGUIValueCtrl)
    KV_FIELD_OVERRIDES

public:
    plKey getUpControl() const { return fUpControl; }
    // Stores the key as given; nothing here compares it with the down control.
    void setUpControl(plKey key) { fUpControl = key; }

    plKey getDownControl() const { return fDownControl; }
    void setDownControl(plKey key) { fDownControl = key; }

    template <class V> void visitFields(V& v)
    {
        v("UpControl", fUpControl);
        v("DownControl", fDownControl);
    }

private:
    plKey fUpControl;
    plKey fDownControl;
};

#endif
