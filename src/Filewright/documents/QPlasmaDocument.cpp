/*
 * Keeps the state that documents share, such as file name, dirty flags, encryption kind and key,
 * and opens and saves game files, plain or encrypted. loadGameFile lets openGameFile choose the
 * stream, hands it to the caller's read function and adopts the kind and key only if that
 * succeeds. saveGameFile goes the other way through createGameFile. Neither updates the name or
 * the dirty flags; the base loadFile and saveTo do that.
 */
#include "QPlasmaDocument.h"

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "KeyPrompt.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsSafeFileWriter.h"
#include "StringConvert.h"

#include <algorithm>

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
    // fPersistDirty turns maybeClean into a no-op, so the document stays dirty until a load or
    // save resets the flag.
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
    // The qualified call matters: a virtual one would run a subclass's loadFile and read the file
    // just written.
    return QPlasmaDocument::loadFile(filename);
}

void QPlasmaDocument::makeDirty()
{
    // The signal marks the change from clean to dirty, so repeated edits emit it once.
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

// Null means that the user cancelled the key prompt; a file that cannot be opened throws instead.
std::unique_ptr<hsStream> QPlasmaDocument::openGameFile(
    const QString& filename, plEncryptedStream::EncryptionType& found, uint32_t typedKey[4])
{
    const plString path = toPlString(filename);
    found = plEncryptedStream::EncNone;
    if (!plEncryptedStream::IsFileEncrypted(path)) {
        auto file = std::make_unique<hsFileStream>(PlasmaVer::MOUL);
        if (!file->open(path, fmRead))
            throw hsFileException(__FILE__, __LINE__, "cannot open it");
        return file;
    }
    auto encrypted = std::make_unique<plEncryptedStream>(PlasmaVer::Prime);
    if (!encrypted->open(path, fmRead, plEncryptedStream::EncDetect))
        throw hsFileException(__FILE__, __LINE__, "cannot open it");
    found = encrypted->getEncType();
    switch (found) {
    case plEncryptedStream::EncDroid:
        std::copy(key(), key() + 4, typedKey);
        // The key goes into typedKey and not into the document, whose own key must survive a
        // cancelled prompt or a failed read.
        if (!promptKey(this, typedKey)) {
            encrypted->close();
            return nullptr;
        }
        encrypted->setKey(typedKey);
        break;
    case plEncryptedStream::EncAes:
        encrypted->setVer(PlasmaVer::EoA);
        break;
    case plEncryptedStream::EncXtea:
        break;
    default:
        found = encryption(); // nothing known was found: keep the kind
        break;
    }
    return encrypted;
}

std::unique_ptr<hsStream> QPlasmaDocument::createGameFile(hsSafeFileWriter& out) const
{
    const plEncryptedStream::EncryptionType kind = encryption();
    if (kind == plEncryptedStream::EncNone) {
        auto file = std::make_unique<hsFileStream>(PlasmaVer::MOUL);
        if (!out.openStream(*file))
            throw hsFileException(__FILE__, __LINE__, "cannot create it");
        return file;
    }
    auto encrypted = std::make_unique<plEncryptedStream>(PlasmaVer::Prime);
    plEncryptedStream::EncryptionType openKind = kind;
    if (kind == plEncryptedStream::EncDroid)
        encrypted->setKey(key());
    else if (kind == plEncryptedStream::EncAes)
        encrypted->setVer(PlasmaVer::EoA);
    else if (kind != plEncryptedStream::EncXtea)
        openKind = plEncryptedStream::EncNone;
    if (!encrypted->open(out, openKind))
        throw hsFileException(__FILE__, __LINE__, "cannot create it");
    return encrypted;
}

namespace {
bool keyIsSet(const uint32_t* key)
{
    return key[0] || key[1] || key[2] || key[3];
}
} // namespace

bool QPlasmaDocument::loadGameFile(
    const QString& filename, const char* errorPrefix, const std::function<bool(hsStream*)>& read)
{
    std::unique_ptr<hsStream> stream;
    plEncryptedStream::EncryptionType found = plEncryptedStream::EncNone;
    uint32_t typedKey[4] = { 0, 0, 0, 0 };
    try {
        stream = openGameFile(filename, found, typedKey);
        if (!stream)
            return false;
    } catch (const std::exception& error) {
        plDebug::Error("%s %s: %s", errorPrefix, filename.toUtf8().constData(), error.what());
        return false;
    }

    // Runs outside the try blocks, so read must handle its own exceptions and report failure by
    // returning false.
    const bool done = read(stream.get());
    try {
        stream->close();
    } catch (const std::exception&) {
        // Closing a stream that was only read cannot lose data.
    }
    if (!done)
        return false;
    // A successful read is the sign that the key was right, so only now does it become the
    // document's key and the one offered next time.
    if (found == plEncryptedStream::EncDroid) {
        std::copy(typedKey, typedKey + 4, keyWords());
        rememberKey(typedKey);
    }
    // setEncryption would not do here, as it marks the document dirty.
    setLoadedEncryption(found);
    return true;
}

bool QPlasmaDocument::saveGameFile(
    const QString& filename, const char* errorPrefix, const std::function<bool(hsStream*)>& write)
{
    bool typed = false;
    // Saving over the document's own file reuses a key that is set; saving under another name asks
    // for one.
    if (encryption() == plEncryptedStream::EncDroid
        && !(filename == this->filename() && keyIsSet(key()))) {
        if (!promptKey(this, keyWords()))
            return false;
        typed = true;
    }

    // The new file replaces the old one only when complete, so a failed save
    // never destroys what was there.
    try {
        hsSafeFileWriter out(toPlString(filename));
        out.setSyncOnCommit(true);
        std::unique_ptr<hsStream> stream = createGameFile(out);
        // A false result leaves without a commit. The stream is declared after the writer, so it
        // is destroyed first.
        if (!write(stream.get()))
            return false;
        // The stream must be closed before the commit, so that the finished file is what replaces
        // the old one; if closing throws, the commit is skipped.
        stream->close();
        out.commit();
    } catch (const std::exception& error) {
        plDebug::Error("%s %s: %s", errorPrefix, filename.toUtf8().constData(), error.what());
        return false;
    }
    // Remembered only now that a file holds it.
    if (typed)
        rememberKey(key());
    return true;
}
