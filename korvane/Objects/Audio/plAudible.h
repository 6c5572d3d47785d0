#ifndef KORVANE_PLAUDIBLE_H
#define KORVANE_PLAUDIBLE_H

#include "Objects/hsKeyedObject.h"

/// Base of the audibles, which hold the sounds an audio interface plays.
/// It carries nothing but its key.
class plAudible : public hsKeyedObject {
    KV_CREATABLE(plAudible, 0x0012, hsKeyedObject)
};

#endif
