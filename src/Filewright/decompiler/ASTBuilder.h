#ifndef ASTBUILDER_H
#define ASTBUILDER_H

#include "ASTNode.h"
#include "ASTNodeList.h"
#include "PycCode.h"

#include <vector>

class PycCodeFile;

// Turns the bytecode of one code object into a statement tree by simulating
// the interpreter's value stack with syntax-tree nodes. Sets treeComplete
// to false when it met an instruction or a construct it could not rebuild
// exactly; the statements gathered until then are still returned.
PycHandle<ASTNodeList> buildAst(PycHandle<PycCode> code, PycCodeFile& file);

// Decompiles one code object and writes its source to the output stream at
// the current indentation; an incomplete result ends with the line
// "# WARNING: Codeloom incomplete". The printer calls it again for every
// nested function, lambda and class body.
void decompileCode(PycHandle<PycCode> code, PycCodeFile& file);

// The target list of a tuple parameter (def f(a, (b, c))) whose hidden name
// is the variable at index; nullNode when the code does not unpack it.
NodeRef tupleParameter(PycHandle<PycCode> code, PycCodeFile& file, int index);

// The parameters of a function of Python 1.0 to 1.4 that unpacks its
// arguments itself at the start of its body: the targets in their order
// (names and tuples) and the name of the rest parameter (*rest) or nullNode.
struct UnpackedArguments {
    bool found = false;
    std::vector<NodeRef> targets;
    NodeRef rest;
};
UnpackedArguments unpackedArguments(PycHandle<PycCode> code, PycCodeFile& file);

#endif
