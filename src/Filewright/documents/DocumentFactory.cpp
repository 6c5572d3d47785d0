/*
 * Maps a document kind to a new editor object and passes the parent on to its constructor; a kind
 * without a case here gives null, which callers must check.
 */
#include "DocumentFactory.h"

#include "QPlasmaDevModeDat.h"
#include "QPlasmaPakFile.h"
#include "QPlasmaSumFile.h"
#include "QPlasmaTextDoc.h"

// Each document kind adds its class here.
QPlasmaDocument* createDocument(DocumentKind kind, QWidget* parent)
{
    switch (kind) {
    case kDocText:
        return new QPlasmaTextDoc(parent);
    case kDocPackage:
        return new QPlasmaPakFile(parent);
    case kDocDevMode:
        return new QPlasmaDevModeDat(parent);
    case kDocSum:
        return new QPlasmaSumFile(parent);
    default:
        return nullptr;
    }
}
