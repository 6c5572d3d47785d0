#ifndef ASTCONTAINERBLOCK_H
#define ASTCONTAINERBLOCK_H

#include "ASTBlock.h"

// A whole try statement: its statements are the try, except, else and finally
// blocks. The offsets say where the finally part and the handlers start
// (0 when the statement has no such part).
class ASTContainerBlock : public ASTBlock {
public:
    ASTContainerBlock(int finallyOffset, int exceptOffset)
        : ASTBlock(BLK_CONTAINER)
        , finallyOffset(finallyOffset)
        , exceptOffset(exceptOffset)
    {
    }

    int finallyOffset;
    int exceptOffset;
};

#endif
