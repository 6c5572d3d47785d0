#ifndef FILEWRIGHT_DOCUMENTFACTORY_H
#define FILEWRIGHT_DOCUMENTFACTORY_H

#include "QPlasmaDocument.h"

/// A new, empty document of the class that edits `kind`, or null when no
/// editor exists for it (fonts, values outside DocumentKind). The caller owns
/// the result.
QPlasmaDocument* createDocument(DocumentKind kind, QWidget* parent);

#endif
