/*
 * Keeps a text file in a Scintilla editor and moves it between disk bytes, decoded text and edited
 * text. Loading gathers the encryption kind, key, encoding and body in locals, commits them to the
 * document, shows the decoded text, and keeps the file's own bytes aside when the editor's text
 * does not encode back to them. Saving writes either those kept bytes or freshly encoded text, and
 * updates the key and the kept bytes only after the write succeeded. Scintilla's save point drives
 * the dirty state, so both paths set it before they hand over to the base class.
 */
#include "QPlasmaTextDoc.h"

#include "KeyPrompt.h"
#include "SciFolding.h"
#include "Stream/hsSafeFileWriter.h"
#include "StringConvert.h"
#include "TextFindDialog.h"
#include "UserDialogs.h"
#include "lexers/QsciLexerPlasmaPython.h"

#include "Debug/plDebug.h"
#include "Stream/hsElfStream.h"
#include "Stream/hsFileStream.h"
#include "Stream/plEncryptedStream.h"

#include <QGridLayout>
#include <QPalette>
#include <QSettings>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <exception>

namespace {
// Scintilla's styles of matched and unmatched braces.
const int kStyleBraceLight = 34;
const int kStyleBraceBad = 35;

// Compares the last four characters without regard to case, so "Chat.ELF" counts as a log too.
// Both readFile and saveTo rely on this test: what one opens as a log, the other refuses to
// overwrite.
bool isLogPath(const QString& path)
{
    return path.right(4).toLower() == QLatin1String(".elf");
}

// Returns the array by value; a caller that takes constData() from it must use the pointer within
// the same expression, since the temporary dies at its end.
QByteArray utf8Path(const QString& path)
{
    return path.toUtf8();
}
} // namespace

// The editor is configured completely before its signals are connected. updateSettings sizes the
// line-number margin itself, so no linesChanged signal is missed.
QPlasmaTextDoc::QPlasmaTextDoc(QWidget* parent)
    : QPlasmaDocument(kDocText, parent)
    , fEditor(new QsciScintilla(this))
{
    // Sets the line end for newly typed lines; line ends already in a loaded text are not
    // converted by this.
    fEditor->setEolMode(QsciScintilla::EolWindows);
    // Scintilla then stores its text as UTF-8, which documentText, setDocumentText and the search
    // patterns in onReplaceAll depend on. It is independent of fEncoding, the encoding of the
    // file.
    fEditor->setUtf8(true);
    fEditor->SendScintilla(QsciScintillaBase::SCI_SETENDATLASTLINE, 0L);
    // Tracking widens the scroll range as longer lines are displayed but does not shrink it, so a
    // modest starting width is set next.
    fEditor->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1L);
    fEditor->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1000L);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(fEditor, 0, 0);
    setLayout(layout);

    updateSettings();

    connect(fEditor, &QsciScintilla::linesChanged, this, &QPlasmaTextDoc::adjustLineNumbers);
    // Leaving the save point marks the document dirty, and undoing back to it reports that it may
    // be clean again. This works because loadFile and saveTo set the save point at the moments
    // when editor and file agree.
    connect(fEditor, &QsciScintillaBase::SCN_SAVEPOINTLEFT, this, &QPlasmaDocument::makeDirty);
    connect(fEditor, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, &QPlasmaDocument::maybeClean);
    connect(fEditor, &QsciScintilla::selectionChanged, this, &QPlasmaDocument::statusChanged);
    connect(fEditor, &QsciScintilla::textChanged, this, &QPlasmaDocument::statusChanged);
}

QString QPlasmaTextDoc::documentText() const
{
    // The length is in UTF-8 bytes, not characters. Passing it along, instead of stopping at the
    // first NUL, is what keeps NUL characters in the result.
    const long length = fEditor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto* bytes = reinterpret_cast<const char*>(
        fEditor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return bytes ? decodeUtf8(bytes, static_cast<int>(length)) : QString();
}

void QPlasmaTextDoc::setDocumentText(const QString& text)
{
    // QsciScintilla::setText stops at a NUL character; appending with an
    // explicit length keeps every character of the file.
    const bool readOnly = fEditor->isReadOnly();
    // Scintilla ignores changes to a read-only document, programmatic ones included, so the flag
    // is lifted for the replacement and put back afterwards.
    fEditor->setReadOnly(false);
    const QByteArray bytes = text.toUtf8();
    fEditor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    fEditor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT,
        static_cast<unsigned long>(bytes.size()), bytes.constData());
    fEditor->setReadOnly(readOnly);
}

bool QPlasmaTextDoc::mustSaveAs() const
{
    // A read-only editor here means a log loaded by readFile. saveTo refuses log names, so such a
    // text needs another name first.
    return QPlasmaDocument::mustSaveAs() || fEditor->isReadOnly();
}

// The editor's own selection flag is brought up to date only when it next
// paints; Scintilla itself always knows.
static bool hasSelection(QsciScintilla* editor)
{
    return editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY) == 0;
}

bool QPlasmaTextDoc::canCut() const
{
    return hasSelection(fEditor);
}
bool QPlasmaTextDoc::canCopy() const
{
    return hasSelection(fEditor);
}
bool QPlasmaTextDoc::canPaste() const
{
    return fEditor->SendScintilla(QsciScintillaBase::SCI_CANPASTE) != 0;
}
bool QPlasmaTextDoc::canDelete() const
{
    return hasSelection(fEditor);
}
bool QPlasmaTextDoc::canSelectAll() const
{
    return true;
}
bool QPlasmaTextDoc::canUndo() const
{
    return fEditor->isUndoAvailable();
}
bool QPlasmaTextDoc::canRedo() const
{
    return fEditor->isRedoAvailable();
}

void QPlasmaTextDoc::performCut()
{
    fEditor->cut();
}
void QPlasmaTextDoc::performCopy()
{
    fEditor->copy();
}
void QPlasmaTextDoc::performPaste()
{
    fEditor->paste();
}
void QPlasmaTextDoc::performDelete()
{
    fEditor->removeSelectedText();
}
void QPlasmaTextDoc::performSelectAll()
{
    fEditor->selectAll(true);
}
void QPlasmaTextDoc::performUndo()
{
    fEditor->undo();
}
void QPlasmaTextDoc::performRedo()
{
    fEditor->redo();
}

// Returns false or throws before the document is touched: everything read from an ordinary file
// stays in locals until the stream is closed, and the members are set only at the end. Exceptions
// are left to loadFile.
bool QPlasmaTextDoc::readFile(const QString& filename)
{
    const plString path = toPlString(filename);
    if (isLogPath(filename)) {
        hsElfStream stream(PlasmaVer::pvUnknown);
        if (!stream.open(path, fmRead)) {
            stream.close();
            plDebug::Error("Cannot open %s", utf8Path(filename).constData());
            return false;
        }
        QString text;
        // The log reader hands out decoded lines, so the text is rebuilt with one line feed after
        // each, the last line included.
        while (!stream.eof())
            text += toQString(stream.readLine()) + "\n";
        stream.close();
        setDocumentText(text);
        fEditor->setReadOnly(true);
        // The text comes from the log reader and is no encoding of the file's bytes, so there is
        // nothing to compare; bytes kept from an earlier load must not survive either.
        forgetKeptBytes();
        return true;
    }

    QByteArray body;
    int encoding;
    plEncryptedStream::EncryptionType type = plEncryptedStream::EncNone;
    // A typed key becomes the document's (and the remembered one) only once
    // the file's check value has accepted it.
    uint32_t typedKey[4] = { 0, 0, 0, 0 };
    if (plEncryptedStream::IsFileEncrypted(path)) {
        plEncryptedStream stream(PlasmaVer::pvUnknown);
        // The stream works out the encryption kind while opening, so the kind, and with it the
        // need for a key, is known only afterwards.
        if (!stream.open(path, fmRead, plEncryptedStream::EncDetect)) {
            stream.close();
            plDebug::Error("Cannot open %s", utf8Path(filename).constData());
            return false;
        }
        type = stream.getEncType();
        if (type == plEncryptedStream::EncDroid) {
            if (!promptKey(this, typedKey)) {
                stream.close();
                return false;
            }
            stream.setKey(typedKey);
            // Any read tests the key against the file's check value, one of
            // no bytes too (an empty file has nothing else to read).
            char none;
            stream.read(0, &none);
        }
        // The byte-order mark is part of the decrypted content, so it can be looked for only once
        // the key is in place. The stream is left just behind the mark, and the body read next
        // does not contain it.
        encoding = detectEncoding(&stream);
        body = readRemainingBytes(&stream);
        stream.close();
    } else {
        hsFileStream stream(PlasmaVer::pvUnknown);
        if (!stream.open(path, fmRead)) {
            stream.close();
            plDebug::Error("Cannot open %s", utf8Path(filename).constData());
            return false;
        }
        encoding = detectEncoding(&stream);
        body = readRemainingBytes(&stream);
        stream.close();
    }
    if (type == plEncryptedStream::EncDroid) {
        std::copy(typedKey, typedKey + 4, keyWords());
        rememberKey(typedKey);
    }
    setLoadedEncryption(type);
    // The encoding and the editor's text must both be in place before keepBytesTheEditorLoses
    // runs, because it encodes the shown text with fEncoding. The mark is put back in front of the
    // body there, since detectEncoding consumed it.
    fEncoding = encoding;
    setDocumentText(decodeText(encoding, body));
    keepBytesTheEditorLoses(byteOrderMark(encoding) + body);
    return true;
}

// Tests by a round trip whether the editor can reproduce the file. For example, a stray byte FF in
// a UTF-8 file is shown as U+FFFD, which encodes as EF BF BD; the results differ, so the original
// bytes are kept with the text and encoding they belong to.
void QPlasmaTextDoc::keepBytesTheEditorLoses(const QByteArray& bytes)
{
    forgetKeptBytes();
    const QString shown = documentText();
    if (byteOrderMark(fEncoding) + encodeText(fEncoding, shown) == bytes)
        return;
    fKeptBytes = bytes;
    fKeptText = shown;
    fKeptEncoding = fEncoding;
}

void QPlasmaTextDoc::forgetKeptBytes()
{
    fKeptBytes.clear();
    fKeptText.clear();
    // The user's consent applies to one set of kept bytes, so it ends with them.
    fLossAccepted = false;
}

bool QPlasmaTextDoc::keptBytesChange() const
{
    // Compares content rather than asking for the dirty state: an edit that is undone, or an
    // encoding switched back, makes the kept bytes valid again. With no kept bytes there is
    // nothing to lose and the answer is false.
    return !fKeptBytes.isEmpty() && (fEncoding != fKeptEncoding || documentText() != fKeptText);
}

// The kept bytes already include their byte-order mark, while encodeText yields none, so the mark
// is added only in the second case.
QByteArray QPlasmaTextDoc::fileBytes() const
{
    if (!fKeptBytes.isEmpty() && !keptBytesChange())
        return fKeptBytes;
    return byteOrderMark(fEncoding) + encodeText(fEncoding, documentText());
}

bool QPlasmaTextDoc::confirmLosingKeptBytes()
{
    if (!keptBytesChange() || fLossAccepted)
        return true;
    const auto answer = UserDialogs::current().question(this, tr("Replace Undecodable Bytes?"),
        tr("%1 holds bytes that are not valid %2 text; the editor shows replacement "
           "characters for them or leaves them out. Saving the changed document writes the "
           "text as shown, and those bytes are lost.\n\nSave anyway?")
            .arg(filename(), encodingName(fKeptEncoding)),
        QMessageBox::Save | QMessageBox::Cancel);
    if (answer != QMessageBox::Save)
        return false;
    // Remembered so that a save which fails or is cancelled after this point does not ask again on
    // the next try. A successful save of the changed text clears it through forgetKeptBytes.
    fLossAccepted = true;
    return true;
}

bool QPlasmaTextDoc::loadFile(const QString& filename)
{
    // Turns exceptions from the streams and the size limit into a logged failure, so callers only
    // have to check the result.
    try {
        if (!readFile(filename))
            return false;
    } catch (const std::exception& error) {
        plDebug::Error("Error reading %s: %s", utf8Path(filename).constData(), error.what());
        return false;
    }
    // The loaded text is the saved state; undo does not go back before it.
    fEditor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    // Filling the editor counts as an edit and leaves the save point. Setting it here takes that
    // back before the base class records the file.
    fEditor->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
    return QPlasmaDocument::loadFile(filename);
}

// Returns false or throws without reaching the commit when something fails, so the target keeps
// its old content. The key is used only for the key-based encryption kind.
bool QPlasmaTextDoc::writeFile(
    const QString& filename, const uint32_t key[4], const QByteArray& bytes)
{
    // The text replaces the target only once it is complete.
    hsSafeFileWriter save(toPlString(filename));
    save.setSyncOnCommit(true);
    if (encryption() != plEncryptedStream::EncNone) {
        plEncryptedStream::EncryptionType type;
        switch (encryption()) {
        case plEncryptedStream::EncDroid:
        case plEncryptedStream::EncAes:
        case plEncryptedStream::EncXtea:
            type = encryption();
            break;
        default:
            type = plEncryptedStream::EncNone;
            break;
        }
        // The encrypted stream writes into the safe writer rather than to the target itself, so
        // encrypted files get the same replacement on commit as plain ones. Here the key is set
        // before opening; reading has to open first to learn the kind.
        plEncryptedStream stream(PlasmaVer::pvUnknown);
        if (type == plEncryptedStream::EncDroid)
            stream.setKey(key);
        if (!stream.open(save, type)) {
            plDebug::Error("Cannot write %s", utf8Path(filename).constData());
            return false;
        }
        if (!bytes.isEmpty())
            stream.write(static_cast<size_t>(bytes.size()), bytes.constData());
        // Closed before the commit, so that anything the stream writes while closing still goes
        // into the file that replaces the target.
        stream.close();
    } else {
        if (!bytes.isEmpty())
            save.stream()->write(static_cast<size_t>(bytes.size()), bytes.constData());
    }
    save.commit();
    return true;
}

// Asks everything that can stop the save first, then writes, and changes the document's state
// last. A refusal, a cancelled prompt or a failed write therefore leaves the key, the kept bytes
// and the save point as they were.
bool QPlasmaTextDoc::saveTo(const QString& filename)
{
    // Text written over an engine log would no longer read as one.
    if (isLogPath(filename)) {
        plDebug::Error("%s is an engine log; the text is saved under another name",
            utf8Path(filename).constData());
        return false;
    }
    if (!confirmLosingKeptBytes())
        return false;

    const uint32_t* stored = key();
    // A working copy: a newly typed key reaches the document only after the file has been written
    // with it.
    uint32_t words[4] = { stored[0], stored[1], stored[2], stored[3] };
    bool typed = false;
    if (encryption() == plEncryptedStream::EncDroid) {
        const bool haveKey = words[0] || words[1] || words[2] || words[3];
        // A save under the document's own name reuses the key it already has, while another name
        // prompts for one. The base class is called last, so filename() still gives the old name
        // here.
        if (filename != this->filename() || !haveKey) {
            if (!promptKey(this, words))
                return false;
            typed = true;
        }
    }

    // Taken once, before the write, because the same bytes are compared with the kept ones
    // afterwards to tell which of the two were saved.
    const QByteArray bytes = fileBytes();
    try {
        if (!writeFile(filename, words, bytes))
            return false;
    } catch (const std::exception& error) {
        plDebug::Error("Error writing %s: %s", utf8Path(filename).constData(), error.what());
        return false;
    }
    std::copy(words, words + 4, keyWords());
    if (typed)
        rememberKey(words);
    // The file now holds what the editor shows, unless it got the kept bytes.
    if (bytes != fKeptBytes)
        forgetKeptBytes();
    fEditor->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
    // A log saved under an ordinary name is now a normal text document and may be edited.
    fEditor->setReadOnly(false);
    return QPlasmaDocument::saveTo(filename);
}

QFont QPlasmaTextDoc::editorFont() const
{
    // Read from the settings at each call, so a changed font shows up at the next use. On QFont's
    // weight scale the default of 50 is normal, and the 75 set in applyBraceStyles is bold.
    QSettings settings("Filewright", "Filewright");
    return QFont(settings.value("SciFont", "Courier New").toString(),
        settings.value("SciFontSize", 10).toInt(), settings.value("SciFontWeight", 50).toInt(),
        settings.value("SciFontItalic", false).toBool());
}

void QPlasmaTextDoc::applyBraceStyles()
{
    // Attaching a lexer resets every style, so the brace styles are set
    // again after each change of lexer.
    QFont bold = editorFont();
    bold.setWeight(75);
    // Held in a variable because the loop passes its raw pointer to Scintilla for both styles.
    const QByteArray family = bold.family().toUtf8();
    for (long style : { kStyleBraceLight, kStyleBraceBad }) {
        fEditor->SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, style, family.constData());
        fEditor->SendScintilla(
            QsciScintillaBase::SCI_STYLESETSIZE, style, static_cast<long>(bold.pointSize()));
        fEditor->SendScintilla(QsciScintillaBase::SCI_STYLESETBOLD, style, 1L);
        fEditor->SendScintilla(
            QsciScintillaBase::SCI_STYLESETITALIC, style, bold.italic() ? 1L : 0L);
    }
    fEditor->setMatchedBraceForegroundColor(QColor(0, 0, 255));
    fEditor->setUnmatchedBraceForegroundColor(QColor(255, 0, 0));
}

// Runs from the constructor and again as a slot, so it has to replace what an earlier run set up:
// the lexers are built anew and the margins start from zero width.
void QPlasmaTextDoc::updateSettings()
{
    QSettings settings("Filewright", "Filewright");
    const QFont font = editorFont();

    // The editor must let go of its lexer before the lexers are deleted, or it would hold a
    // dangling pointer. setSyntax attaches the new one further down.
    fEditor->setLexer(nullptr);
    if (fLexersBuilt) {
        for (QsciLexer* lexer :
            { fLexerFNI, fLexerFX, fLexerHEX, fLexerINI, fLexerPY, fLexerSDL, fLexerXML })
            delete lexer;
    }
    fLexerFNI = createSyntaxLexer(StxConsole, fEditor);
    fLexerFX = createSyntaxLexer(StxFX, fEditor);
    fLexerHEX = createSyntaxLexer(StxHex, fEditor);
    fLexerINI = createSyntaxLexer(StxIni, fEditor);
    fLexerPY = createSyntaxLexer(StxPython, fEditor);
    fLexerSDL = createSyntaxLexer(StxSDL, fEditor);
    fLexerXML = createSyntaxLexer(StxXML, fEditor);
    fLexersBuilt = true;
    for (QsciLexer* lexer :
        { fLexerFNI, fLexerFX, fLexerHEX, fLexerINI, fLexerPY, fLexerSDL, fLexerXML })
        if (lexer)
            lexer->setDefaultFont(font);

    fEditor->setWhitespaceForegroundColor(QColor(160, 160, 160));
    const QPalette palette;
    fEditor->setMarginsBackgroundColor(palette.color(QPalette::Active, QPalette::Window));
    fEditor->setMarginsForegroundColor(palette.color(QPalette::Active, QPalette::WindowText));
    fEditor->setBraceMatching(QsciScintilla::SloppyBraceMatch);

    fEditor->setTabWidth(settings.value("SciTabWidth", 4).toInt());
    fEditor->setIndentationsUseTabs(!settings.value("SciUseSpaces", true).toBool());
    fEditor->setAutoIndent(settings.value("SciAutoIndent", true).toBool());
    fEditor->setIndentationGuides(settings.value("SciIndentGuides", false).toBool());
    fEditor->setWhitespaceVisibility(settings.value("SciShowWhitespace", false).toBool()
            ? QsciScintilla::WsVisible
            : QsciScintilla::WsInvisible);
    fEditor->setEdgeColor(QColor(224, 224, 224));
    fEditor->setEdgeMode(settings.value("SciLongLineMark", false).toBool()
            ? QsciScintilla::EdgeLine
            : QsciScintilla::EdgeNone);
    fEditor->setEdgeColumn(settings.value("SciLongLineSize", 80).toInt());

    // Both margins start hidden, and the branches below widen those that are wanted. With the
    // margin setting off they stay at zero.
    fEditor->setMarginWidth(0, 0);
    fEditor->setMarginWidth(1, 0);
    if (settings.value("SciMargin", true).toBool()) {
        fLineNumbers = settings.value("SciLineNumberMargin", true).toBool();
        if (settings.value("SciFoldMargin", true).toBool())
            fEditor->setFolding(QsciScintilla::BoxedTreeFoldStyle, 1);
        fEditor->setMarginLineNumbers(0, fLineNumbers);
        adjustLineNumbers();
        // Without line numbers, margin 0 remains as a blank strip of 16 pixels.
        if (!fLineNumbers)
            fEditor->setMarginWidth(0, 16);
    } else {
        fLineNumbers = false;
        fEditor->setMarginLineNumbers(0, false);
    }

    // Attaches the rebuilt lexer for the unchanged syntax. The margin font has to follow, since
    // attaching a lexer resets the styles, and the margin is then measured again in that font.
    setSyntax(fSyntax);
    fEditor->setMarginsFont(font);
    adjustLineNumbers();
}

// Gives a pointer that the next updateSettings deletes, so it must not be stored. Null means plain
// text without highlighting.
QsciLexer* QPlasmaTextDoc::lexerFor(int syntax) const
{
    switch (syntax) {
    case StxPython:
        return fLexerPY;
    case StxSDL:
        return fLexerSDL;
    case StxIni:
        return fLexerINI;
    case StxConsole:
        return fLexerFNI;
    case StxXML:
        return fLexerXML;
    case StxHex:
        return fLexerHEX;
    case StxFX:
        return fLexerFX;
    default:
        return nullptr;
    }
}

void QPlasmaTextDoc::setSyntax(int syntax)
{
    fSyntax = syntax;
    QsciLexer* lexer = lexerFor(syntax);
    fEditor->setLexer(lexer);
    // The lexers carry the editor font as their default; without a lexer the font has to be set on
    // the editor itself.
    if (!lexer)
        fEditor->setFont(editorFont());
    if (auto* python = qobject_cast<QsciLexerPlasmaPython*>(lexer))
        python->applyApiStyle(fEditor);
    applyBraceStyles();
}

void QPlasmaTextDoc::setEncoding(int encoding)
{
    // Changes only how the next save encodes. Scintilla's save point knows nothing of encodings,
    // so the document has to be marked dirty explicitly.
    fEncoding = encoding;
    makePersistentDirty();
}

// Looks only at the first character of each line. In "a=1\n[x]" the search goes from 0 to 4, finds
// '[' and answers StxIni, whereas an indented " [x]" does not count. The size check covers a text
// that ends in a line feed, where the last start equals the size.
int QPlasmaTextDoc::guessIniSyntax() const
{
    const QString text = documentText();
    int start = 0;
    while (start <= text.size()) {
        if (start < text.size() && text.at(start) == '[')
            return StxIni;
        const int end = text.indexOf('\n', start);
        if (end < 0)
            break;
        start = end + 1;
    }
    return StxConsole;
}

void QPlasmaTextDoc::adjustLineNumbers()
{
    // The margin is made as wide as the highest line number, such as " 120" for 120 lines; the
    // leading blank leaves some space before the digits.
    if (fLineNumbers)
        fEditor->setMarginWidth(0, QString(" %1").arg(fEditor->lines()));
}

void QPlasmaTextDoc::expandAll()
{
    foldAllLevels(fEditor, true);
}
void QPlasmaTextDoc::collapseAll()
{
    foldAllLevels(fEditor, false);
}

void QPlasmaTextDoc::openFindDialog(bool replace)
{
    // At most one find dialog is used at a time: an open one is brought to the front as it is, and
    // the replace argument matters only for a new one.
    if (TextFindDialog* open = TextFindDialog::openDialog()) {
        open->raise();
        return;
    }
    auto* dialog = new TextFindDialog(this, replace);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void QPlasmaTextDoc::textFind()
{
    openFindDialog(false);
}
void QPlasmaTextDoc::textReplace()
{
    openFindDialog(true);
}
void QPlasmaTextDoc::textFindNext()
{
    fEditor->findNext();
}

bool QPlasmaTextDoc::onFind(const QString& text, bool regex, bool cs, bool wo, bool reverse)
{
    if (fEditor->length() == 0 || text.isEmpty())
        return false;
    // The line and index of -1 start the search at the cursor; it wraps around at the end of the
    // text and scrolls to the match.
    return fEditor->findFirst(text, regex, cs, wo, true, !reverse, -1, -1, true, false);
}

void QPlasmaTextDoc::onReplace(const QString& newText)
{
    // Acts on the match of the last successful onFind or textFindNext, so one of them has to come
    // first.
    fEditor->replace(newText);
}

bool QPlasmaTextDoc::onReplaceAll(
    const QString& text, bool regex, bool cs, bool wo, const QString& newText)
{
    if (fEditor->length() == 0 || text.isEmpty())
        return false;
    int line, index;
    fEditor->getCursorPosition(&line, &index);

    // Walks the text with Scintilla's target search so that a pattern that
    // matches empty text moves on past each empty match instead of finding
    // it again forever.
    long flags = (cs ? QsciScintillaBase::SCFIND_MATCHCASE : 0)
        | (wo ? QsciScintillaBase::SCFIND_WHOLEWORD : 0)
        | (regex ? QsciScintillaBase::SCFIND_REGEXP : 0);
    fEditor->SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, flags);
    const QByteArray pattern = text.toUtf8();
    const QByteArray replacement = newText.toUtf8();
    const unsigned long replaceMessage
        = regex ? QsciScintillaBase::SCI_REPLACETARGETRE : QsciScintillaBase::SCI_REPLACETARGET;
    long from = 0;
    bool found = false;
    for (;;) {
        // Read again in each round, because every replacement may change the length.
        const long length = fEditor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        if (from > length)
            break;
        fEditor->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, from);
        fEditor->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, length);
        const long start = fEditor->SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET,
            static_cast<unsigned long>(pattern.size()), pattern.constData());
        if (start < 0)
            break;
        found = true;
        const long end = fEditor->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        const long written = fEditor->SendScintilla(replaceMessage,
            static_cast<unsigned long>(replacement.size()), replacement.constData());
        // Continues behind the inserted text, so a replacement that contains the pattern is not
        // replaced again: "a" to "aa" turns "aba" into "aabaa" and stops. For a regular
        // expression, the written length is that of the expanded replacement.
        from = start + written;
        if (end == start) {
            // An empty match: step over one character before searching again.
            const long next = fEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, from);
            // No position follows the end of the text, so an empty match there ends the loop.
            if (next <= from)
                break;
            from = next;
        }
    }
    fEditor->setCursorPosition(line, index);
    return found;
}
