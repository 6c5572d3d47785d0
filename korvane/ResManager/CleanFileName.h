#ifndef KORVANE_CLEANFILENAME_H
#define KORVANE_CLEANFILENAME_H

#include "Util/plString.h"

/// An object name made safe as a file name: each of \ / : * ? " < > | and
/// every control character (below 0x20, and 0x7F) becomes '_', and a name
/// that is only "." or ".." becomes "_" or "__". With `allowPathChars`,
/// '/' and '\' are kept (for names that are meant as relative paths).
plString CleanFileName(const plString& name, bool allowPathChars = false);

#endif
