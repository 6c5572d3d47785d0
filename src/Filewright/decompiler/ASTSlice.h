#ifndef ASTSLICE_H
#define ASTSLICE_H

#include "ASTBinary.h"

// A slice inside a subscript; the operator field holds which bounds are
// present (bit 1 the lower, bit 2 the upper bound).
class ASTSlice : public ASTBinary {
public:
    enum SliceKind { SLICE0 = 0, SLICE1 = 1, SLICE2 = 2, SLICE3 = 3 };

    ASTSlice(int sliceKind, NodeRef lower, NodeRef upper)
        : ASTBinary(NODE_SLICE, std::move(lower), std::move(upper), sliceKind)
    {
    }
};

#endif
