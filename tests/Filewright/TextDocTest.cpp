// The text document: encodings and byte-order marks, plain and encrypted
// files, safe saving, logs, dirty tracking, folding, find and replace.

#include "FilewrightTestSupport.h"

#include "documents/QPlasmaTextDoc.h"
#include "documents/TextEncoding.h"
#include "documents/TextFindDialog.h"

#include "Stream/hsRAMStream.h"
#include "Stream/plEncryptedStream.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <Qsci/qsciscintilla.h>
#include <QtTest>

namespace {
const QString kDroidKey = "00112233445566778899AABBCCDDEEFF";

QByteArray readEncrypted(const QString& path, plEncryptedStream::EncryptionType* type)
{
    plEncryptedStream stream(PlasmaVer::pvUnknown);
    if (!stream.open(path.toUtf8().constData(), 0, plEncryptedStream::EncDetect))
        return QByteArray();
    *type = stream.getEncType();
    uint32_t key[4] = { 0x00112233, 0x44556677, 0x8899AABB, 0xCCDDEEFF };
    if (*type == plEncryptedStream::EncDroid)
        stream.setKey(key);
    QByteArray bytes(static_cast<int>(stream.size()), '\0');
    if (!bytes.isEmpty())
        stream.read(bytes.size(), bytes.data());
    stream.close();
    return bytes;
}

void writeEncrypted(
    const QString& path, plEncryptedStream::EncryptionType type, const QByteArray& bytes)
{
    plEncryptedStream stream(PlasmaVer::pvUnknown);
    uint32_t key[4] = { 0x00112233, 0x44556677, 0x8899AABB, 0xCCDDEEFF };
    if (type == plEncryptedStream::EncDroid)
        stream.setKey(key);
    QVERIFY(stream.open(path.toUtf8().constData(), 3, type));
    stream.write(bytes.size(), bytes.constData());
    stream.close();
}

void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class TextDocTest : public QObject {
    Q_OBJECT

    QTemporaryDir fSettingsDir;
    QTemporaryDir fDir;

    QString path(const QString& name) const { return fDir.filePath(name); }

private slots:
    void initTestCase() { useTemporarySettings(fSettingsDir); }
    void init() { clearFilewrightSettings(); }

    void byteOrderMarks_data();
    void byteOrderMarks();
    void encodingsRoundTripByteForByte_data();
    void encodingsRoundTripByteForByte();
    void oddUtf16ByteIsDropped();
    void ansiWritesReplacementsForOtherCharacters();
    void changedEncodingTakesEffectOnSave();
    void encryptedTextLoadsAndSaves_data();
    void encryptedTextLoadsAndSaves();
    void keyBasedSaveAsksForKeyOnlyWhenNeeded();
    void cancelledKeyLeavesDocumentAndFileAlone();
    void failedSaveKeepsTheOldFile();
    void missingFileFailsToLoad();
    void logsAreReadOnlyUntilSavedElsewhere();
    void editsAndUndoDriveDirtyState();
    void guessIniSyntax_data();
    void guessIniSyntax();
    void braceStylesSurviveLexerChanges();
    void marginsFollowSettings();
    void foldingActsOnEveryLevel();
    void findHonoursItsOptions();
    void replaceAllRestoresCursorAndReportsNoMatch();
    void replaceAllEndsOnEmptyMatches_data();
    void replaceAllEndsOnEmptyMatches();
    void findDialogReportsMissingPattern();
    void replaceDialogReplacesThenSkips();
    void onlyOneFindDialogIsOpen();
};

void TextDocTest::byteOrderMarks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("position");
    QTest::newRow("empty") << QByteArray() << 0 << 0;
    QTest::newRow("one byte") << QByteArray("\xFF") << 0 << 0;
    QTest::newRow("FF FE only") << QByteArray("\xFF\xFE") << 2 << 2;
    QTest::newRow("FF FE text") << QByteArray("\xFF\xFE"
                                              "a\0",
        4) << 2 << 2;
    QTest::newRow("FF FE 00 00") << QByteArray("\xFF\xFE\0\0", 4) << 3 << 4;
    QTest::newRow("EF BB only") << QByteArray("\xEF\xBB") << 0 << 0;
    QTest::newRow("EF BB BF") << QByteArray("\xEF\xBB\xBFx") << 1 << 3;
    QTest::newRow("EF BB other") << QByteArray("\xEF\xBBx") << 0 << 0;
    QTest::newRow("big-endian UTF-16") << QByteArray("\xFE\xFF\0a", 4) << 0 << 0;
    QTest::newRow("plain") << QByteArray("hello") << 0 << 0;
}

void TextDocTest::byteOrderMarks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(int, position);
    hsRAMStream stream(PlasmaVer::pvUnknown);
    stream.copyFrom(bytes.constData(), bytes.size());
    QCOMPARE(int(detectEncoding(&stream)), encoding);
    QCOMPARE(int(stream.pos()), position);
}

void TextDocTest::encodingsRoundTripByteForByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("text");
    const QString sample
        = QString::fromUtf8("Relto \xC3\xA9t\xC3\xA9\r\n\xE2\x82\xAC \xF0\x9F\x98\x80\n");
    QTest::newRow("ANSI") << QByteArray("caf\xE9\r\nline\n") << 0
                          << QString::fromLatin1("caf\xE9\r\nline\n");
    QTest::newRow("ANSI with NUL") << QByteArray("a\0b", 3) << 0 << QString::fromLatin1("a\0b", 3);
    QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF") + sample.toUtf8() << 1 << sample;
    QTest::newRow("UTF-8 without mark")
        << sample.toUtf8() << 0 << QString::fromLatin1(sample.toUtf8());
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE") + encodeText(TypeUTF16, sample) << 2
                            << sample;
    QTest::newRow("UTF-16 without mark")
        << encodeText(TypeUTF16, sample) << 0
        << QString::fromLatin1(
               encodeText(TypeUTF16, sample).constData(), encodeText(TypeUTF16, sample).size());
    QTest::newRow("UTF-32") << QByteArray("\xFF\xFE\0\0", 4) + encodeText(TypeUTF32, sample) << 3
                            << sample;
    QTest::newRow("UTF-32 without mark")
        << encodeText(TypeUTF32, sample) << 0
        << QString::fromLatin1(
               encodeText(TypeUTF32, sample).constData(), encodeText(TypeUTF32, sample).size());
}

void TextDocTest::encodingsRoundTripByteForByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, text);
    writeBytes(path("in.txt"), bytes);
    QPlasmaTextDoc doc(nullptr);
    QVERIFY(doc.loadFile(path("in.txt")));
    QCOMPARE(doc.encoding(), encoding);
    QCOMPARE(doc.documentText(), text);
    QCOMPARE(doc.encryption(), plEncryptedStream::EncNone);
    QVERIFY(doc.saveTo(path("out.txt")));
    QCOMPARE(readBytes(path("out.txt")), bytes);
    QCOMPARE(doc.filename(), path("out.txt"));
}

void TextDocTest::oddUtf16ByteIsDropped()
{
    writeBytes(path("odd.txt"),
        QByteArray("\xFF\xFE"
                   "a\0b",
            5));
    QPlasmaTextDoc doc(nullptr);
    QVERIFY(doc.loadFile(path("odd.txt")));
    QCOMPARE(doc.documentText(), QString("a"));
    QVERIFY(doc.saveTo(path("odd.txt")));
    QCOMPARE(readBytes(path("odd.txt")),
        QByteArray("\xFF\xFE"
                   "a\0",
            4));
}

void TextDocTest::ansiWritesReplacementsForOtherCharacters()
{
    QPlasmaTextDoc doc(nullptr);
    doc.setDocumentText(QString::fromUtf8("a\xE2\x82\xAC"
                                          "b"));
    QVERIFY(doc.saveTo(path("ansi.txt")));
    QCOMPARE(readBytes(path("ansi.txt")), QByteArray("a?b"));
}

void TextDocTest::changedEncodingTakesEffectOnSave()
{
    writeBytes(path("enc.txt"), QByteArray("\xEF\xBB\xBFhi"));
    QPlasmaTextDoc doc(nullptr);
    QVERIFY(doc.loadFile(path("enc.txt")));
    QVERIFY(!doc.isDirty());
    doc.setEncoding(TypeAnsi);
    QVERIFY(doc.isDirty());
    QVERIFY(doc.isPersistentDirty());
    QCOMPARE(doc.documentText(), QString("hi")); // not converted
    QVERIFY(doc.saveTo(path("enc.txt")));
    QCOMPARE(readBytes(path("enc.txt")), QByteArray("hi"));
    doc.setEncoding(TypeUTF16);
    QVERIFY(doc.saveTo(path("enc.txt")));
    QCOMPARE(readBytes(path("enc.txt")), QByteArray("\xFF\xFEh\0i\0", 6));
    QVERIFY(!doc.isDirty());
}

void TextDocTest::encryptedTextLoadsAndSaves_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("XTEA") << int(plEncryptedStream::EncXtea);
    QTest::newRow("AES") << int(plEncryptedStream::EncAes);
    QTest::newRow("key-based") << int(plEncryptedStream::EncDroid);
}

void TextDocTest::encryptedTextLoadsAndSaves()
{
    QFETCH(int, type);
    const auto kind = static_cast<plEncryptedStream::EncryptionType>(type);
    ScriptedDialogs dialogs;
    MemoryKeyStore store;
    const QString file = path(QString("secret%1.fni").arg(type));
    const QByteArray original
        = QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("Net.Link \xC3\xA9\r\n").toUtf8();
    writeEncrypted(file, kind, original);

    if (kind == plEncryptedStream::EncDroid)
        dialogs.texts << kDroidKey;
    QPlasmaTextDoc doc(nullptr);
    QVERIFY(doc.loadFile(file));
    QCOMPARE(int(doc.encryption()), type);
    QCOMPARE(doc.encoding(), int(TypeUTF8));
    QCOMPARE(doc.documentText(), QString::fromUtf8("Net.Link \xC3\xA9\r\n"));
    QCOMPARE(dialogs.offeredTexts.size(), kind == plEncryptedStream::EncDroid ? 1 : 0);

    doc.editor()->append("Avatar.Spawn 1\r\n");
    QVERIFY(doc.isDirty());
    QVERIFY(doc.saveTo(file));
    QVERIFY(!doc.isDirty());
    QCOMPARE(dialogs.offeredTexts.size(), kind == plEncryptedStream::EncDroid ? 1 : 0);

    QVERIFY(plEncryptedStream::IsFileEncrypted(file.toUtf8().constData()));
    plEncryptedStream::EncryptionType found = plEncryptedStream::EncNone;
    QCOMPARE(readEncrypted(file, &found),
        QByteArray("\xEF\xBB\xBF")
            + QString::fromUtf8("Net.Link \xC3\xA9\r\nAvatar.Spawn 1\r\n").toUtf8());
    QCOMPARE(found, kind);

    // Switching to plain writes a plain file.
    doc.setEncryption(plEncryptedStream::EncNone);
    QVERIFY(doc.saveTo(file));
    QVERIFY(!plEncryptedStream::IsFileEncrypted(file.toUtf8().constData()));
}

void TextDocTest::keyBasedSaveAsksForKeyOnlyWhenNeeded()
{
    ScriptedDialogs dialogs;
    MemoryKeyStore store;
    QPlasmaTextDoc doc(nullptr);
    doc.setDocumentText("x");
    doc.setEncryption(plEncryptedStream::EncDroid);
    dialogs.texts << kDroidKey;
    QVERIFY(doc.saveTo(path("droid.sdl"))); // no key yet: asks
    QCOMPARE(dialogs.offeredTexts.size(), 1);
    QVERIFY(doc.saveTo(path("droid.sdl"))); // same path, key known: no question
    QCOMPARE(dialogs.offeredTexts.size(), 1);
    dialogs.texts << kDroidKey;
    QVERIFY(doc.saveTo(path("other.sdl"))); // another path: asks
    QCOMPARE(dialogs.offeredTexts.size(), 2);
    plEncryptedStream::EncryptionType found = plEncryptedStream::EncNone;
    QCOMPARE(readEncrypted(path("other.sdl"), &found), QByteArray("x"));
    QCOMPARE(found, plEncryptedStream::EncDroid);
}

void TextDocTest::cancelledKeyLeavesDocumentAndFileAlone()
{
    ScriptedDialogs dialogs;
    MemoryKeyStore store;
    writeEncrypted(path("locked.sdl"), plEncryptedStream::EncDroid, "secret");
    QPlasmaTextDoc doc(nullptr);
    doc.setDocumentText("before");
    QVERIFY(!doc.loadFile(path("locked.sdl"))); // dialog cancelled
    QCOMPARE(doc.documentText(), QString("before"));

    writeBytes(path("keep.sdl"), "old");
    doc.setEncryption(plEncryptedStream::EncDroid);
    QVERIFY(!doc.saveTo(path("keep.sdl")));
    QCOMPARE(readBytes(path("keep.sdl")), QByteArray("old"));
    QVERIFY(doc.isDirty());
}

void TextDocTest::failedSaveKeepsTheOldFile()
{
    // A folder where the file should go: the write completes, the final
    // rename fails, and nothing of the attempt stays behind.
    QDir(fDir.path()).mkpath("taken.txt/inside");
    writeBytes(path("taken.txt/inside/keep"), "kept");
    QPlasmaTextDoc doc(nullptr);
    doc.setDocumentText("new text");
    doc.makeDirty();
    QVERIFY(!doc.saveTo(path("taken.txt")));
    QVERIFY(doc.isDirty());
    QCOMPARE(readBytes(path("taken.txt/inside/keep")), QByteArray("kept"));
    QStringList leftovers
        = QDir(fDir.path()).entryList({ ".taken.txt*" }, QDir::Hidden | QDir::Files);
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(",")));

    // A folder that does not exist.
    QVERIFY(!doc.saveTo(path("missing/dir/file.txt")));
}

void TextDocTest::missingFileFailsToLoad()
{
    QPlasmaTextDoc doc(nullptr);
    QVERIFY(!doc.loadFile(path("nothing-here.txt")));
    QVERIFY(doc.filename().isEmpty());
}

void TextDocTest::logsAreReadOnlyUntilSavedElsewhere()
{
    writeBytes(path("empty.ELF"), QByteArray());
    QPlasmaTextDoc doc(nullptr);
    QVERIFY(doc.loadFile(path("empty.ELF")));
    QVERIFY(doc.editor()->isReadOnly());
    QVERIFY(doc.mustSaveAs());
    QVERIFY(!doc.saveTo(path("empty.ELF"))); // never written over in text form
    QCOMPARE(readBytes(path("empty.ELF")), QByteArray());
    QVERIFY(doc.saveTo(path("empty.log")));
    QVERIFY(!doc.editor()->isReadOnly());
    QVERIFY(!doc.mustSaveAs());

    writeBytes(path("broken.elf"), "not a log at all");
    QPlasmaTextDoc broken(nullptr);
    QVERIFY(!broken.loadFile(path("broken.elf")));
}

void TextDocTest::editsAndUndoDriveDirtyState()
{
    writeBytes(path("dirty.txt"), "abc");
    QPlasmaTextDoc doc(nullptr);
    QVERIFY(doc.loadFile(path("dirty.txt")));
    QVERIFY(!doc.isDirty());
    QVERIFY(!doc.canUndo()); // the load itself is not undoable
    QSignalSpy status(&doc, &QPlasmaDocument::statusChanged);
    doc.editor()->insert("x");
    QVERIFY(doc.isDirty());
    QVERIFY(doc.canUndo());
    QVERIFY(status.count() > 0);
    doc.performUndo();
    QVERIFY(!doc.isDirty());
    QVERIFY(doc.canRedo());

    doc.setEncryption(plEncryptedStream::EncXtea);
    doc.editor()->insert("y");
    doc.performUndo();
    QVERIFY(doc.isDirty()); // the new encryption is still unsaved

    QVERIFY(!doc.canCopy());
    doc.performSelectAll();
    QVERIFY(doc.canCopy() && doc.canCut() && doc.canDelete());
    doc.performDelete();
    QCOMPARE(doc.documentText(), QString());
}

void TextDocTest::guessIniSyntax_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("syntax");
    QTest::newRow("section first") << "[Graphics]\nWidth=800" << int(StxIni);
    QTest::newRow("section later") << "Width 800\r\n[Audio]\r\n" << int(StxIni);
    QTest::newRow("indented bracket") << "  [x]\n" << int(StxConsole);
    QTest::newRow("console") << "Graphics.Width 800\n" << int(StxConsole);
    QTest::newRow("empty") << "" << int(StxConsole);
}

void TextDocTest::guessIniSyntax()
{
    QFETCH(QString, text);
    QFETCH(int, syntax);
    QPlasmaTextDoc doc(nullptr);
    doc.setDocumentText(text);
    QCOMPARE(doc.guessIniSyntax(), syntax);
}

void TextDocTest::braceStylesSurviveLexerChanges()
{
    QPlasmaTextDoc doc(nullptr);
    for (int syntax : { int(StxPython), int(StxNone), int(StxXML), int(StxIni), int(StxSDL) }) {
        doc.setSyntax(syntax);
        QCOMPARE(doc.syntax(), syntax);
        for (long style : { 34L, 35L })
            QVERIFY(doc.editor()->SendScintilla(QsciScintillaBase::SCI_STYLEGETBOLD, style) != 0);
        QCOMPARE(doc.editor()->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, 34L),
            long(0xFF0000)); // blue, as Scintilla stores it (BGR)
        QCOMPARE(
            doc.editor()->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, 35L), long(0x0000FF));
    }
}

void TextDocTest::marginsFollowSettings()
{
    QSettings settings("Filewright", "Filewright");
    settings.setValue("SciLineNumberMargin", false);
    settings.sync();
    QPlasmaTextDoc gutter(nullptr);
    QCOMPARE(gutter.editor()->marginWidth(0), 16);

    settings.setValue("SciMargin", false);
    settings.sync();
    gutter.updateSettings();
    QCOMPARE(gutter.editor()->marginWidth(0), 0);
    QCOMPARE(gutter.editor()->marginWidth(1), 0);

    settings.clear();
    settings.setValue("SciTabWidth", 8);
    settings.setValue("SciUseSpaces", false);
    settings.sync();
    QPlasmaTextDoc numbered(nullptr);
    QVERIFY(numbered.editor()->marginWidth(0) > 0);
    QVERIFY(numbered.editor()->marginWidth(1) > 0);
    QCOMPARE(numbered.editor()->tabWidth(), 8);
    QVERIFY(numbered.editor()->indentationsUseTabs());
    const int narrow = numbered.editor()->marginWidth(0);
    numbered.setDocumentText(QString("x\n").repeated(2000));
    QVERIFY(numbered.editor()->marginWidth(0) > narrow); // grows with the digits
}

void TextDocTest::foldingActsOnEveryLevel()
{
    QPlasmaTextDoc doc(nullptr);
    doc.setSyntax(StxPython);
    doc.setDocumentText("class A:\n"
                        "    def f(self):\n"
                        "        if x:\n"
                        "            pass\n"
                        "        return 1\n"
                        "def g():\n"
                        "    pass\n");
    QsciScintilla* editor = doc.editor();
    auto visible = [editor](long line) {
        return editor->SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, line) != 0;
    };
    auto expanded = [editor](long line) {
        return editor->SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, line) != 0;
    };
    doc.collapseAll();
    QVERIFY(visible(0));
    for (long line : { 1L, 2L, 3L, 4L, 6L })
        QVERIFY2(!visible(line), qPrintable(QString::number(line)));
    QVERIFY(visible(5));
    for (long header : { 0L, 1L, 2L, 5L })
        QVERIFY2(!expanded(header), qPrintable(QString::number(header)));

    doc.expandAll();
    for (long line = 0; line < 7; ++line)
        QVERIFY(visible(line));
    for (long header : { 0L, 1L, 2L, 5L })
        QVERIFY(expanded(header));
}

void TextDocTest::findHonoursItsOptions()
{
    QPlasmaTextDoc doc(nullptr);
    QVERIFY(!doc.onFind("x", false, false, false, false)); // empty document
    doc.setDocumentText("Alpha alphabet alpha ALPHA");
    QVERIFY(!doc.onFind("", false, false, false, false));
    QVERIFY(doc.onFind("alpha", false, true, true, false));
    QCOMPARE(doc.editor()->selectedText(), QString("alpha"));
    int line, index;
    doc.editor()->getSelection(&line, &index, &line, &index);
    QCOMPARE(index, 20); // the whole word, in that letter case
    QVERIFY(doc.onFind("ALPHA", false, true, false, false));
    QCOMPARE(doc.editor()->selectedText(), QString("ALPHA"));
    QVERIFY(doc.onFind("al[a-z]+", true, true, false, false));
    QCOMPARE(doc.editor()->selectedText(), QString("alphabet")); // wrapped to the start
    QVERIFY(!doc.onFind("beta", false, false, false, false));
}

void TextDocTest::replaceAllRestoresCursorAndReportsNoMatch()
{
    QPlasmaTextDoc doc(nullptr);
    QVERIFY(!doc.onReplaceAll("a", false, false, false, "b"));
    doc.setDocumentText("one two one\nthree one");
    doc.editor()->setCursorPosition(1, 2);
    QVERIFY(!doc.onReplaceAll("four", false, false, false, "x"));
    QVERIFY(doc.onReplaceAll("one", false, true, true, "1"));
    QCOMPARE(doc.documentText(), QString("1 two 1\nthree 1"));
    int line, index;
    doc.editor()->getCursorPosition(&line, &index);
    QCOMPARE(line, 1);
    QCOMPARE(index, 2);
    QVERIFY(doc.onReplaceAll("\\(t[a-z]+\\)", true, true, false, "<\\1>"));
    QCOMPARE(doc.documentText(), QString("1 <two> 1\n<three> 1"));
}

void TextDocTest::replaceAllEndsOnEmptyMatches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("line starts") << "^"
                                 << "ab\ncd"
                                 << "#ab\n#cd";
    QTest::newRow("line ends") << "$"
                               << "ab\ncd"
                               << "ab#\ncd#";
    QTest::newRow("star") << "x*"
                          << "axxb"
                          << "#a##b";
}

void TextDocTest::replaceAllEndsOnEmptyMatches()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QPlasmaTextDoc doc(nullptr);
    doc.setDocumentText(text);
    QVERIFY(doc.onReplaceAll(pattern, true, true, false, "#"));
    QCOMPARE(doc.documentText(), result);
}

void TextDocTest::findDialogReportsMissingPattern()
{
    ScriptedDialogs dialogs;
    QPlasmaTextDoc doc(nullptr);
    doc.setDocumentText("Gahreesen");
    doc.textFind();
    TextFindDialog* dialog = TextFindDialog::openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("Find..."));
    QVERIFY(!dialog->skipButton());
    dialog->searchEdit()->setText("Kadish");
    dialog->caseBox()->setChecked(true);
    dialog->findButton()->click();
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].title, QString("Not found"));
    QCOMPARE(dialogs.messages[0].text,
        QString("The pattern 'Kadish' was not found in the current document"));
    processDeletes();
    QVERIFY(!TextFindDialog::openDialog());

    // The next dialog starts with the last texts and options.
    doc.textReplace();
    dialog = TextFindDialog::openDialog();
    QCOMPARE(dialog->searchEdit()->text(), QString("Kadish"));
    QCOMPARE(dialog->searchEdit()->selectedText(), QString("Kadish"));
    QVERIFY(dialog->caseBox()->isChecked());
    QVERIFY(!dialog->regexBox()->isChecked());
    dialog->reject();
    processDeletes();
}

void TextDocTest::replaceDialogReplacesThenSkips()
{
    ScriptedDialogs dialogs;
    QPlasmaTextDoc doc(nullptr);
    doc.setDocumentText("cat cat cat");
    doc.editor()->setCursorPosition(0, 0);
    doc.textReplace();
    TextFindDialog* dialog = TextFindDialog::openDialog();
    QCOMPARE(dialog->windowTitle(), QString("Replace..."));
    dialog->searchEdit()->setText("cat");
    dialog->replacementEdit()->setText("dog");
    dialog->caseBox()->setChecked(false);
    QVERIFY(!dialog->skipButton()->isEnabled());
    dialog->findButton()->click(); // finds the first
    QVERIFY(dialog->skipButton()->isEnabled());
    QCOMPARE(doc.documentText(), QString("cat cat cat"));
    dialog->findButton()->click(); // replaces it, moves to the second
    QCOMPARE(doc.documentText(), QString("dog cat cat"));
    dialog->skipButton()->click(); // leaves the second, moves to the third
    dialog->findButton()->click();
    QCOMPARE(doc.documentText(), QString("dog cat dog"));
    QVERIFY(dialogs.messages.isEmpty());

    dialog->replaceAllButton()->click();
    QCOMPARE(doc.documentText(), QString("dog dog dog"));
    processDeletes();
    QVERIFY(!TextFindDialog::openDialog());
}

void TextDocTest::onlyOneFindDialogIsOpen()
{
    QPlasmaTextDoc first(nullptr), second(nullptr);
    first.textReplace();
    TextFindDialog* dialog = TextFindDialog::openDialog();
    second.textFind();
    QCOMPARE(TextFindDialog::openDialog(), dialog);
    QCOMPARE(dialog->windowTitle(), QString("Replace..."));
    dialog->close();
    processDeletes();
    QVERIFY(!TextFindDialog::openDialog());
}

QTEST_MAIN(TextDocTest)
#include "TextDocTest.moc"
