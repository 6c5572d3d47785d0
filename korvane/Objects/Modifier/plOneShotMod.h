/*
 * Holds the settings of a one-shot animation as public fields with defaults; targets and flag bits
 * come from plMultiModifier.
 */
#ifndef KORVANE_PLONESHOTMOD_H
#define KORVANE_PLONESHOTMOD_H

#include "Objects/Modifier/plMultiModifier.h"
#include "Objects/plFieldIO.h"

/// Plays one avatar animation once, after seeking the avatar to its
/// target.
class plOneShotMod : public plMultiModifier {
    KV_CREATABLE(plOneShotMod, 0x0077, plMultiModifier)
    KV_FIELD_OVERRIDES

public:
    const plString& getAnimName() const { return fAnimName; }

    plString fAnimName;
    float fSeekDuration = 0.0f;
    bool fDrivable = false;
    bool fReversable = false;
    bool fSmartSeek = false;
    bool fNoSeek = false;

    // Passes each name with a reference to its field, so one list serves visitors that read the
    // values and visitors that set them.
    template <class V> void visitFields(V& v)
    {
        v("AnimName", fAnimName);
        v("SeekDuration", fSeekDuration);
        v("Drivable", fDrivable);
        v("Reversable", fReversable);
        v("SmartSeek", fSmartSeek);
        v("NoSeek", fNoSeek);
    }
};

#endif
