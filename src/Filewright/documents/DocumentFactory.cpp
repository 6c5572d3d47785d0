#include "DocumentFactory.h"

#include "QPlasmaTextDoc.h"

// Each document kind adds its class here.
QPlasmaDocument* createDocument(DocumentKind kind, QWidget* parent)
{
    switch (kind) {
    case kDocText:
        return new QPlasmaTextDoc(parent);
    default:
        return nullptr;
    }
}
