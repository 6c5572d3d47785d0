#ifndef KORVANE_PLSPAWNMODIFIER_H
#define KORVANE_PLSPAWNMODIFIER_H

#include "Objects/Modifier/plMultiModifier.h"
#include "Objects/plFieldIO.h"

/// Marks its targets as places where avatars appear. No fields of its own.
class plSpawnModifier : public plMultiModifier {
    KV_CREATABLE(plSpawnModifier, 0x003D, plMultiModifier)

public:
};

#endif
