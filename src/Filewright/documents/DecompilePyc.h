#ifndef FILEWRIGHT_DECOMPILEPYC_H
#define FILEWRIGHT_DECOMPILEPYC_H

#include <QString>

class QWidget;

/// One answer for every file an extract run would replace.
enum OverwriteState {
    kOverwriteAsk = 0,
    kOverwriteReplaceAll = 1,
    kOverwriteKeepAll = 2,
};

/// The source file written beside a compiled one: "x.pyc" gives "x.py"; a
/// name without a lower-case ".pyc" ending gets ".py" in place of its
/// extension, so the compiled file itself is never overwritten.
QString sourcePathFor(const QString& pycPath);

/// Writes the Python source of a compiled file beside it (sourcePathFor).
/// An existing source file is replaced only when the user agrees (with
/// "Yes to All" / "No to All" when `state` is given, which then holds the
/// answer for the rest of the run). False, after a message, when the file
/// is no compiled Python or the source cannot be written; true also when
/// the user kept an existing source.
bool decompilePyc(QWidget* parent, const QString& pycPath, OverwriteState* state);

#endif
