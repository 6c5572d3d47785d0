/*
 * Maps a block type to its keyword by table index, so the texts must keep the order of
 * ASTBlock::BlockType.
 */
#include "ASTBlock.h"

const char* blockTypeText(int blockType)
{
    static const char* const texts[ASTBlock::BLK_TYPE_COUNT] = {
        "",
        "if",
        "else",
        "elif",
        "try",
        "CONTAINER",
        "except",
        "finally",
        "while",
        "for",
        "with",
    };
    return blockType >= 0 && blockType < ASTBlock::BLK_TYPE_COUNT ? texts[blockType] : "<BAD>";
}
