#ifndef FILEWRIGHT_SCIFOLDING_H
#define FILEWRIGHT_SCIFOLDING_H

class QsciScintilla;

/// Folds (expand false) or unfolds (expand true) every fold point of the
/// editor at every level, not only the top one. The whole text is styled
/// first so that every line has its fold level.
void foldAllLevels(QsciScintilla* editor, bool expand);

#endif
