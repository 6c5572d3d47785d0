#ifndef SUMTOOL_SUMPROMPT_H
#define SUMTOOL_SUMPROMPT_H

#include <cstdio>

/// Reads one answer to a yes-or-no question from `input`: the whole line is
/// consumed, so nothing of it answers a later question, and at most its first
/// 255 characters are kept. Only "y" or "Y" followed by the line end (a
/// "\r\n" line end included) is yes; anything else, and the end of input, is no.
bool readYesAnswer(FILE* input);

#endif
