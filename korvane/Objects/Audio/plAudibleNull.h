/*
 * Gives the audible without sounds its own class index and adds no data.
 */
#ifndef KORVANE_PLAUDIBLENULL_H
#define KORVANE_PLAUDIBLENULL_H

#include "Objects/Audio/plAudible.h"

/// An audible without sounds.
class plAudibleNull : public plAudible {
    KV_CREATABLE(plAudibleNull, 0x0013, plAudible)
};

#endif
