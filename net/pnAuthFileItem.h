#ifndef KORVANENET_PNAUTHFILEITEM_H
#define KORVANENET_PNAUTHFILEITEM_H

#include "Util/plString.h"
#include "pnExport.h"

#include <cstdint>

/// One file of the auth server's file list. In the list (UTF-16 units): the
/// name, a 0 unit, the size as two units (high 16 bits first) and one more
/// unit; the list ends at an empty name or with its units.
class PN_EXPORT pnAuthFileItem {
public:
    plString fName;
    uint32_t fSize = 0;
};

#endif
