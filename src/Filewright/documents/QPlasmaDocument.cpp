#include "QPlasmaDocument.h"

QPlasmaDocument::QPlasmaDocument(DocumentKind kind, QWidget* parent)
    : QWidget(parent)
    , fKind(kind)
{
}

void QPlasmaDocument::setEncryption(plEncryptedStream::EncryptionType type)
{
    fEncryption = type;
    makePersistentDirty();
}

void QPlasmaDocument::makePersistentDirty()
{
    makeDirty();
    fPersistDirty = true;
}

bool QPlasmaDocument::loadFile(const QString& filename)
{
    fFilename = filename;
    fPersistDirty = false;
    fNeverWritten = false;
    makeClean();
    return true;
}

bool QPlasmaDocument::saveTo(const QString& filename)
{
    return QPlasmaDocument::loadFile(filename);
}

void QPlasmaDocument::makeDirty()
{
    if (!fDirty) {
        fDirty = true;
        emit becameDirty();
    }
}

void QPlasmaDocument::makeClean()
{
    if (fDirty) {
        fDirty = false;
        emit becameClean();
    }
}

void QPlasmaDocument::maybeClean()
{
    if (!fPersistDirty)
        makeClean();
}
