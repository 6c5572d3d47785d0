#ifndef SOURCEPRINTER_H
#define SOURCEPRINTER_H

#include "ASTBlock.h"
#include "ASTNode.h"
#include "PycObject.h"
#include "PycString.h"

#include <cstdio>

class PycCodeFile;

// The source printer writes syntax trees as Python source to the output
// stream. Its state is process-wide and shared with the stack machine and
// the per-code driver, so one decompilation runs at a time.

// The current depth; -1 at start, so a module's statements print at depth 0.
extern int indentLevel;
// Cleared when the tree could not be built or written completely.
extern bool treeComplete;
// A print statement is open on the current line (it ended with a comma).
extern bool printLineOpen;
// A lambda's body is being written inline.
extern bool inLambdaBody;
// A def header has just been written; the body's driver consumes it.
extern bool defHeaderPending;
// The code being written was compiled with unicode_literals: its byte
// strings need the b prefix.
extern bool unicodeLiterals;

// Long lines of the code being written may wrap. Off for a code object
// whose line table shows a line of 255 bytes of code or more: the compiler
// leaves such code unoptimised, and only a long line gives that back.
extern bool wrapLongLines;

// Puts the printer state back to how it is at start-up (a caller does this
// before each file it decompiles).
void resetPrinterState();
// Starts counting what is written to the output stream; past limit bytes
// nothing more is written and the tree is marked incomplete.
void limitOutput(size_t limit);
bool outputFull();

void printNode(NodeRef node, PycCodeFile& file);
void printBlockBody(PycHandle<ASTBlock> block, PycCodeFile& file);
// Writes an operand of a parent expression, in parentheses when Python's
// precedence and associativity need them; rightSide tells which operand it
// is (associativity decides between a - b - c and a - (b - c)).
void printOperand(NodeRef parent, NodeRef child, PycCodeFile& file, bool rightSide = false);
// Above 0 when the child needs parentheses as an operand of the parent.
int comparePrecedence(NodeRef parent, NodeRef child, bool rightSide = false);
void writeIndent(int depth);
void writeLineEnd();
void printConstant(PycHandle<PycObject> object, PycCodeFile& file);
// Writes a string literal: an optional prefix character (0 for none),
// triple quotes when asked.
void printString(PycHandle<PycString> string, char prefix, bool triple, std::FILE* stream);

// The text of a float as Python writes it: the shortest form that reads back
// as the same value, always recognisable as a float (1.0, not 1).
std::string floatText(double value);

#endif
