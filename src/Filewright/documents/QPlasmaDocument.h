#ifndef FILEWRIGHT_QPLASMADOCUMENT_H
#define FILEWRIGHT_QPLASMADOCUMENT_H

#include "Stream/plEncryptedStream.h"

#include <QIcon>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class hsSafeFileWriter;

/// What a file is edited as; the main window picks it from the file's
/// extension or name.
enum DocumentKind {
    kDocText = 0,
    kDocFont = 1, ///< no editor exists for fonts
    kDocPackage = 2,
    kDocSum = 3,
    kDocDevMode = 4,
};

/// Base of every document of Filewright's main window, one per tab.
///
/// It holds the document's kind, its file name, the encryption kind and key
/// with which its file is read and written, and the dirty state. The main
/// window talks to a document only through the signals and the virtual
/// operations declared here.
///
/// Dirty state: `makeDirty` and `makeClean` set and clear it. A change that
/// undo cannot take back (a new encryption or text encoding) also sets the
/// persistent flag, which keeps `maybeClean` (the editor's "back at the saved
/// state" notice) from cleaning the document until it is saved.
///
/// A kind's `loadFile` and `saveTo` do their own reading or writing and, on
/// success only, end with the base step, which records the path and cleans
/// the document. They catch every library exception, log it and return false.
class QPlasmaDocument : public QWidget {
    Q_OBJECT

public:
    QPlasmaDocument(DocumentKind kind, QWidget* parent);

    DocumentKind kind() const { return fKind; }
    plEncryptedStream::EncryptionType encryption() const { return fEncryption; }
    /// The four words of the key of key-based (EncDroid) files.
    const uint32_t* key() const { return fKey; }
    QString filename() const { return fFilename; }
    bool isDirty() const { return fDirty; }
    bool isPersistentDirty() const { return fPersistDirty; }

    /// Sets the kind the file is written with; the document becomes dirty
    /// until it is saved.
    void setEncryption(plEncryptedStream::EncryptionType type);

    /// A document made by New gets a bare file name and has no file yet; it
    /// is only ever saved through Save As, never into the working folder.
    void setUnwrittenName(const QString& name)
    {
        fFilename = name;
        fNeverWritten = true;
    }
    bool isNeverWritten() const { return fNeverWritten; }
    /// Whether Save must ask for a path (never written, or read-only).
    virtual bool mustSaveAs() const { return fNeverWritten; }

    virtual bool canCut() const { return false; }
    virtual bool canCopy() const { return false; }
    virtual bool canPaste() const { return false; }
    virtual bool canDelete() const { return false; }
    virtual bool canSelectAll() const { return false; }
    virtual bool canUndo() const { return false; }
    virtual bool canRedo() const { return false; }

    virtual bool loadFile(const QString& filename);
    virtual bool saveTo(const QString& filename);

signals:
    void becameDirty();
    void becameClean();
    /// What the capability queries answer may have changed.
    void statusChanged();

public slots:
    virtual void updateSettings() { }
    virtual void performCut() { }
    virtual void performCopy() { }
    virtual void performPaste() { }
    virtual void performDelete() { }
    virtual void performSelectAll() { }
    virtual void performUndo() { }
    virtual void performRedo() { }

    void makeDirty();
    void makeClean();
    void maybeClean();

protected:
    /// Records a kind found while reading; unlike setEncryption it leaves
    /// the dirty state alone.
    void setLoadedEncryption(plEncryptedStream::EncryptionType type) { fEncryption = type; }
    /// Marks a change undo cannot take back and makes the document dirty.
    void makePersistentDirty();
    /// The key words the document kinds fill through promptKey.
    uint32_t* keyWords() { return fKey; }

    /// Opens a sum or package file for reading, in the stream version of
    /// its kind (plain MOUL, XTEA and key-based Prime, AES EoA). `found` is
    /// the kind read; a file of no known kind keeps the document's. For a
    /// key-based file the key is asked for into `typedKey` (starting from
    /// the document's), so a wrong key never becomes the one it saves with.
    /// Returns null when the key question was cancelled; throws
    /// hsFileException ("cannot open it") when the file cannot be opened.
    std::unique_ptr<hsStream> openGameFile(const QString& filename,
        plEncryptedStream::EncryptionType& found, uint32_t typedKey[4]);
    /// Opens the new contents of `file` for writing in the document's
    /// encryption kind, with its key and stream version; throws
    /// hsFileException ("cannot create it") when they cannot be opened.
    std::unique_ptr<hsStream> createGameFile(hsSafeFileWriter& file) const;

    /// Loads a sum or package file: opens it with openGameFile, hands the
    /// stream to `read` (which reports its own failures) and closes it; when
    /// `read` succeeded, the kind read and, for a key-based file, the key
    /// typed become the document's. A file that cannot be opened is reported
    /// as "<errorPrefix> <file>: <why>". False when nothing was loaded.
    bool loadGameFile(const QString& filename, const char* errorPrefix,
        const std::function<bool(hsStream*)>& read);
    /// Saves a sum or package file: asks for the key of a key-based document
    /// first, unless it goes back to its own file with a key set; then
    /// `write` (which reports its own failures) fills a stream made with
    /// createGameFile through the library's safe writer, which replaces the
    /// target only once complete. Other failures are reported as "<errorPrefix> <file>:
    /// <why>". False when nothing was saved.
    bool saveGameFile(const QString& filename, const char* errorPrefix,
        const std::function<bool(hsStream*)>& write);

private:
    DocumentKind fKind;
    plEncryptedStream::EncryptionType fEncryption = plEncryptedStream::EncNone;
    uint32_t fKey[4] = { 0, 0, 0, 0 };
    QString fFilename;
    bool fDirty = false;
    bool fPersistDirty = false;
    bool fNeverWritten = false;
};

#endif
