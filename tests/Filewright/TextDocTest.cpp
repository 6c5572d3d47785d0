// The text document: encodings and byte-order marks, plain and encrypted
// files, safe saving, logs, dirty tracking, folding, find and replace.

#include "FilewrightTestSupport.h"

#include "documents/QPlasmaTextDoc.h"
#include "documents/TextEncoding.h"
#include "documents/TextFindDialog.h"

#include "SDL/plSDLMgr.h"
#include "Stream/hsRAMStream.h"
#include "Stream/plEncryptedStream.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <Qsci/qsciscintilla.h>
#include <QtTest>

namespace {
// Drives a text document through loading, editing, saving, searching and folding, and compares the
// resulting bytes, text and dirty state with expected values. Encrypted files are written and read
// back by helpers that use the stream class directly, so the document is not checked against
// itself. Answers for dialogs are queued before the action that asks, and the tests then count
// what was asked. A test with a table gets its rows from the function of the same name ending in
// _data. All tests share one temporary folder, so each sets up the files it relies on.
const QString kDroidKey = "00112233445566778899AABBCCDDEEFF";

// Detects the encryption while opening and reports it through `type`. If the file can't be opened,
// the result is empty and `type` is left as it was. An empty result can also mean an empty file,
// so callers start `type` at EncNone and compare it as well.
QByteArray readEncrypted(const QString& path, plEncryptedStream::EncryptionType* type)
{
    plEncryptedStream stream(PlasmaVer::pvUnknown);
    if (!stream.open(path.toUtf8().constData(), 0, plEncryptedStream::EncDetect))
        return QByteArray();
    *type = stream.getEncType();
    // The same key as kDroidKey, cut into four groups of eight hex digits: "00112233" becomes
    // 0x00112233. The two forms, and the copy in writeEncrypted, must change together. The key is
    // set after opening, as only then is the encryption known.
    uint32_t key[4] = { 0x00112233, 0x44556677, 0x8899AABB, 0xCCDDEEFF };
    if (*type == plEncryptedStream::EncDroid)
        stream.setKey(key);
    QByteArray bytes(static_cast<int>(stream.size()), '\0');
    if (!bytes.isEmpty())
        stream.read(bytes.size(), bytes.data());
    stream.close();
    return bytes;
}

// The caller names the encryption, so the key can be set before the stream is opened. A failed
// QVERIFY returns from this helper only: the failure is recorded, but the calling test runs on.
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

// The text python3's codec `codec` reads from `bytes`, ill-formed parts
// replaced by U+FFFD.
QString pythonDecode(const QByteArray& bytes, const char* codec)
{
    // Without python3, or when it fails, the result is a null string and a warning. Comparing it
    // with the document's text then fails for every row that shows at least one character.
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty()) {
        qWarning("python3 is needed to check the decoded text");
        return QString();
    }
    QProcess process;
    // The script prints each character as a hexadecimal code point, so its output is pure ASCII
    // and does not depend on the console's encoding. The text "a\xC3\xA9" read as UTF-8 comes back
    // as "61 e9".
    process.start(python,
        { "-c",
            "import sys; text = sys.stdin.buffer.read().decode(sys.argv[1], 'replace'); "
            "print(' '.join('%x' % ord(c) for c in text))",
            codec });
    process.write(bytes);
    // The script reads until its input ends. Left open, the channel would keep it waiting until
    // the 30 seconds below run out.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        qWarning("python3 failed: %s", process.readAllStandardError().constData());
        return QString();
    }
    QString text;
    // Splitting empty output still gives one empty item, which the loop skips. Otherwise an empty
    // file would be expected to show a NUL character.
    const QList<QByteArray> codes = process.readAllStandardOutput().trimmed().split(' ');
    for (const QByteArray& code : codes) {
        if (code.isEmpty())
            continue;
        const uint value = code.toUInt(nullptr, 16);
        // A QChar holds 16 bits, so a code point past U+FFFF takes two: U+1F600 becomes D83D
        // followed by DE00.
        if (QChar::requiresSurrogates(value)) {
            text += QChar(QChar::highSurrogate(value));
            text += QChar(QChar::lowSurrogate(value));
        } else {
            text += QChar(value);
        }
    }
    return text;
}

// Types at the end of the text, as undo can take back (the editor's own
// append clears the undo history).
void typeAtEnd(QPlasmaTextDoc& doc, const char* text)
{
    // The editor inserts at the cursor and a load or save need not leave that at the end, so it is
    // moved there first.
    doc.editor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    doc.editor()->insert(text);
}

// Objects given to deleteLater wait for an event loop, and none runs between the statements of a
// test. Sending the pending deletions here lets a test check at once that a closed dialog is gone.
void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// Qt Test runs the private slots in the order declared: initTestCase once, then init before every
// test function and every row of its table. A new test must be declared among these slots to be
// run.
class TextDocTest : public QObject {
    Q_OBJECT

    QTemporaryDir fSettingsDir;
    // Lives as long as the test object, so files of earlier tests are still there in later ones. A
    // test that needs a file to be absent must pick a name no other test writes.
    QTemporaryDir fDir;

    QString path(const QString& name) const { return fDir.filePath(name); }

private slots:
    void initTestCase() { useTemporarySettings(fSettingsDir); }
    // Tests change editor settings and leave search options behind. Clearing before each one keeps
    // the results independent of the order in which they run.
    void init() { clearFilewrightSettings(); }

    void byteOrderMarks_data();
    void byteOrderMarks();
    void unchangedFilesSaveByteForByte_data();
    void unchangedFilesSaveByteForByte();
    void changedTextAsksBeforeLosingUndecodableBytes_data();
    void changedTextAsksBeforeLosingUndecodableBytes();
    void newEncryptionKeepsUndecodableBytes();
    void ansiWritesReplacementsForOtherCharacters();
    void changedEncodingTakesEffectOnSave();
    void encryptedTextLoadsAndSaves_data();
    void encryptedTextLoadsAndSaves();
    void keyBasedSaveAsksForKeyOnlyWhenNeeded();
    void cancelledKeyLeavesDocumentAndFileAlone();
    void wrongKeyLeavesTheRememberedKey();
    void savedDescriptorFileStillReads();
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

// `position` is where the stream must stand after detection: just behind a recognised mark, or
// back at 0 so that nothing of the text is skipped. The encodings are plain numbers here, 0 for
// ANSI, 1 for UTF-8, 2 for UTF-16 and 3 for UTF-32.
void TextDocTest::byteOrderMarks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("position");
    QTest::newRow("empty") << QByteArray() << 0 << 0;
    QTest::newRow("one byte") << QByteArray("\xFF") << 0 << 0;
    QTest::newRow("FF FE only") << QByteArray("\xFF\xFE") << 2 << 2;
    // The literal is split because a hex escape takes every hex digit after it, so "\xFEa" would
    // be one escape. The length is given because the text contains a NUL, at which QByteArray
    // would otherwise stop.
    QTest::newRow("FF FE text") << QByteArray("\xFF\xFE"
                                              "a\0",
        4) << 2 << 2;
    // The UTF-32 mark begins with the whole UTF-16 mark, so the longer one has to win. The price
    // is that UTF-16 text starting with a NUL character is taken for UTF-32.
    QTest::newRow("FF FE 00 00") << QByteArray("\xFF\xFE\0\0", 4) << 3 << 4;
    // A mark that is cut short is no mark: both bytes stay part of the text.
    QTest::newRow("EF BB only") << QByteArray("\xEF\xBB") << 0 << 0;
    QTest::newRow("EF BB BF") << QByteArray("\xEF\xBB\xBFx") << 1 << 3;
    QTest::newRow("EF BB other") << QByteArray("\xEF\xBBx") << 0 << 0;
    // Only little-endian marks are recognised. A big-endian file counts as ANSI, and its mark is
    // kept as two ordinary characters.
    QTest::newRow("big-endian UTF-16") << QByteArray("\xFE\xFF\0a", 4) << 0 << 0;
    QTest::newRow("plain") << QByteArray("hello") << 0 << 0;
}

// Detection has two results, the returned encoding and the place where reading goes on, and
// loading needs both to be right.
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

void TextDocTest::unchangedFilesSaveByteForByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    // Holds characters of one, two, three and four UTF-8 bytes, the last of them a surrogate pair
    // in UTF-16, and both CR LF and LF line ends. encodeText adds no mark, so the rows below put
    // it in front themselves.
    const QString sample
        = QString::fromUtf8("Relto \xC3\xA9t\xC3\xA9\r\n\xE2\x82\xAC \xF0\x9F\x98\x80\n");
    const QByteArray utf16 = encodeText(TypeUTF16, sample);
    const QByteArray utf32 = encodeText(TypeUTF32, sample);
    // Bytes are given in hex so that NULs and ill-formed sequences can be written plainly. The
    // encoding is passed as int because a value must have exactly the type of its column.
    auto row = [](const char* name, const char* hex, int encoding) {
        QTest::newRow(name) << QByteArray::fromHex(hex) << encoding;
    };
    row("empty", "", TypeAnsi);
    row("ANSI", "636166E90D0A6C696E650A", TypeAnsi);
    // Each byte stands for the character of the same number, so 80 must show as U+0080 and not as
    // the euro sign that Windows code pages put there.
    row("Latin-1 with NUL", "6100628000FF00", TypeAnsi);
    row("mixed line ends", "610D0A620A630D640D0A0D", TypeAnsi);
    row("big-endian UTF-16 mark", "FEFF0061", TypeAnsi);
    row("EF BB only", "EFBB", TypeAnsi);
    QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF") + sample.toUtf8() << int(TypeUTF8);
    // Without a mark the encoding is not guessed: the two bytes C3 A9 show as two characters, but
    // are saved as they were.
    QTest::newRow("UTF-8 without mark") << sample.toUtf8() << int(TypeAnsi);
    // Only the first mark is removed. The second is an ordinary U+FEFF in the text, and a decoder
    // that strips marks by itself would lose it.
    row("UTF-8 mark then U+FEFF", "EFBBBFEFBBBF61", TypeUTF8);
    row("UTF-8 mark then U+FFFE", "EFBBBFEFBFBE61", TypeUTF8);
    row("UTF-8 mixed line ends", "EFBBBF610D0A620A630D", TypeUTF8);
    // C3 opens a two-byte sequence that 28 does not continue, and FF can't occur in UTF-8. The
    // text reads as a, U+FFFD, an opening parenthesis, U+FFFD, z.
    row("UTF-8 invalid bytes", "EFBBBF61C328FF7A", TypeUTF8);
    row("UTF-8 cut sequences", "EFBBBF61E28262E2", TypeUTF8);
    // ED A0 80 would be the surrogate U+D800, C0 AF a slash in two bytes instead of one, and F4 90
    // 80 80 the value 110000, one past the last code point.
    row("UTF-8 surrogate, overlong, too high", "EFBBBFEDA080C0AFF4908080", TypeUTF8);
    row("UTF-8 NUL", "EFBBBF610062", TypeUTF8);
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE") + utf16 << int(TypeUTF16);
    QTest::newRow("UTF-16 without mark") << utf16 << int(TypeAnsi);
    row("UTF-16 mark then U+FEFF", "FFFEFFFE61006200", TypeUTF16);
    // FE FF after the mark is the unit FFFE, which looks like a mark of the other byte order. A
    // decoder that reacts to it would swap all the bytes that follow.
    row("UTF-16 mark then U+FFFE", "FFFEFEFF61006200", TypeUTF16);
    // The units are D800, a, DC00, b, D800: a high half before a letter, a low half with nothing
    // before it, and a high half at the end. None of them forms a pair.
    row("UTF-16 lone surrogates", "FFFE00D8610000DC620000D8", TypeUTF16);
    row("UTF-16 odd byte", "FFFE610062", TypeUTF16);
    row("UTF-16 mixed line ends", "FFFE61000D000A0062000A000D00", TypeUTF16);
    QTest::newRow("UTF-32") << QByteArray("\xFF\xFE\0\0", 4) + utf32 << int(TypeUTF32);
    QTest::newRow("UTF-32 without mark") << utf32 << int(TypeAnsi);
    row("UTF-32 mark then U+FEFF", "FFFE0000FFFE000061000000", TypeUTF32);
    row("UTF-32 mark then U+FFFE", "FFFE0000FEFF000061000000", TypeUTF32);
    // After the mark come D800 and 110000, neither of which is a character, then a, then two bytes
    // of an unfinished unit.
    row("UTF-32 no characters, cut end", "FFFE000000D800000000110061000000FFFF", TypeUTF32);
}

// Each row is run once as a plain file and once in each of three encryptions. Saving an unedited
// document must give back the bytes it was loaded from, even where the shown text has U+FFFD in
// their place.
void TextDocTest::unchangedFilesSaveByteForByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    // Python's codecs say what the text after the mark reads as, whole
    // units only; what they cannot decode shows as U+FFFD.
    static const char* const codecs[] = { "latin-1", "utf-8", "utf-16-le", "utf-32-le" };
    // Both tables are indexed by the encoding number, so their order must follow that of the
    // encoding constants.
    static const int unitSizes[] = { 1, 1, 2, 4 };
    QByteArray body = bytes.mid(byteOrderMark(encoding).size());
    // The document shows nothing for an unfinished unit at the end, while Python would add a
    // U+FFFD. For 61 00 62 in UTF-16, 3 % 2 = 1 byte is dropped and 61 00 is decoded.
    body.chop(body.size() % unitSizes[encoding]);
    const QString shown = pythonDecode(body, codecs[encoding]);

    const plEncryptedStream::EncryptionType kinds[] = { plEncryptedStream::EncNone,
        plEncryptedStream::EncXtea, plEncryptedStream::EncAes, plEncryptedStream::EncDroid };
    for (plEncryptedStream::EncryptionType kind : kinds) {
        // Made anew for each encryption, so that no question, queued answer or remembered key of
        // the previous round counts in this one.
        ScriptedDialogs dialogs;
        MemoryKeyStore store;
        const QString file = path(QString("unchanged%1.txt").arg(int(kind)));
        if (kind == plEncryptedStream::EncNone)
            writeBytes(file, bytes);
        else
            writeEncrypted(file, kind, bytes);
        // Read back as it lies on disk, still encrypted, so the comparison after saving covers the
        // encrypted form and not just the text inside.
        const QByteArray original = readBytes(file);

        if (kind == plEncryptedStream::EncDroid)
            dialogs.texts << kDroidKey;
        QPlasmaTextDoc doc(nullptr);
        QVERIFY(doc.loadFile(file));
        QCOMPARE(doc.encoding(), encoding);
        QCOMPARE(doc.encryption(), kind);
        QCOMPARE(doc.documentText(), shown);
        QCOMPARE(doc.fileBytes(), bytes);
        QVERIFY(doc.saveTo(file));
        QCOMPARE(readBytes(file), original);
        QCOMPARE(doc.filename(), file);
        // Ill-formed bytes alone are no reason to ask, as an unchanged save loses nothing.
        QVERIFY2(dialogs.questions.isEmpty(), qPrintable(dialogs.questions.join("\n")));
    }
}

// `changed` is the file after an exclamation mark (21) was typed at the end and the loss accepted.
// The mark in front stays, and every U+FFFD on screen is now written as a real character.
void TextDocTest::changedTextAsksBeforeLosingUndecodableBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("changed");
    QTest::newRow("invalid UTF-8") << QByteArray::fromHex("EFBBBF61C328FF7A") << int(TypeUTF8)
                                   << QByteArray::fromHex("EFBBBF61EFBFBD28EFBFBD7A21");
    QTest::newRow("lone UTF-16 surrogate") << QByteArray::fromHex("FFFE610000D8") << int(TypeUTF16)
                                           << QByteArray::fromHex("FFFE6100FDFF2100");
    // The odd byte 62 was never shown, so no U+FFFD takes its place: it simply disappears from the
    // saved file.
    QTest::newRow("odd UTF-16 byte") << QByteArray::fromHex("FFFE610062") << int(TypeUTF16)
                                     << QByteArray::fromHex("FFFE61002100");
    QTest::newRow("UTF-32 past U+10FFFF")
        << QByteArray::fromHex("FFFE000000001100") << int(TypeUTF32)
        << QByteArray::fromHex("FFFE0000FDFF000021000000");
}

// The steps build on one another, with the number of questions growing from 1 to 3. A question
// with no queued answer counts as declined.
void TextDocTest::changedTextAsksBeforeLosingUndecodableBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QByteArray, changed);
    ScriptedDialogs dialogs;
    const QString file = path("lossy.txt");
    writeBytes(file, bytes);
    QPlasmaTextDoc doc(nullptr);
    QVERIFY(doc.loadFile(file));

    // Declined: nothing is written and the document stays changed.
    typeAtEnd(doc, "!");
    QVERIFY(!doc.saveTo(file));
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY2(dialogs.questions[0].contains(file)
            && dialogs.questions[0].contains(encodingName(encoding)),
        qPrintable(dialogs.questions[0]));
    QCOMPARE(readBytes(file), bytes);
    QVERIFY(doc.isDirty());

    // Back to the loaded text, the file's own bytes are written again.
    doc.performUndo();
    QVERIFY(!doc.isDirty());
    QVERIFY(doc.saveTo(path("copy.txt")));
    QCOMPARE(readBytes(path("copy.txt")), bytes);
    QCOMPARE(dialogs.questions.size(), 1);

    // Another encoding loses them too; so does the changed text, once agreed.
    doc.setEncoding(TypeAnsi);
    QVERIFY(!doc.saveTo(file));
    QCOMPARE(dialogs.questions.size(), 2);
    doc.setEncoding(encoding);
    // Types the exclamation mark again. This works only because the saves in between leave the
    // undo history alone.
    doc.performRedo();
    dialogs.answers << QMessageBox::Save;
    QVERIFY(doc.saveTo(file));
    QCOMPARE(dialogs.questions.size(), 3);
    QCOMPARE(readBytes(file), changed);
    QVERIFY(!doc.isDirty());

    // The file now holds what is shown: later saves ask nothing.
    typeAtEnd(doc, "?");
    QVERIFY(doc.saveTo(file));
    QCOMPARE(dialogs.questions.size(), 3);
    // encodeText adds no mark, so its result can be put straight behind the earlier bytes; in
    // UTF-16 the question mark adds 3F 00.
    QCOMPARE(readBytes(file), changed + encodeText(encoding, "?"));
}

// Encryption wraps the bytes and does not touch the encoding. The loaded bytes can therefore go
// into the encrypted file as they are, with no question asked.
void TextDocTest::newEncryptionKeepsUndecodableBytes()
{
    ScriptedDialogs dialogs;
    const QByteArray bytes = QByteArray::fromHex("EFBBBF61C328FF7A");
    writeBytes(path("plain.txt"), bytes);
    QPlasmaTextDoc doc(nullptr);
    QVERIFY(doc.loadFile(path("plain.txt")));
    doc.setEncryption(plEncryptedStream::EncXtea);
    QVERIFY(doc.saveTo(path("plain.txt")));
    QVERIFY(dialogs.questions.isEmpty());
    plEncryptedStream::EncryptionType found = plEncryptedStream::EncNone;
    QCOMPARE(readEncrypted(path("plain.txt"), &found), bytes);
    QCOMPARE(found, plEncryptedStream::EncXtea);
}

// A document that was never loaded has no bytes to lose, so a character outside Latin-1 is written
// as a question mark without asking. The literal is split because b is a hex digit and would
// otherwise join the escape before it.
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
    // Choosing an encoding leaves the text alone and only decides how the next save writes it. The
    // file on disk no longer matches, so the document counts as changed.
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

// The byte-order mark lies inside the encrypted content, so the document has to decrypt before it
// can detect the encoding.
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
    // Still one prompt: the key given at loading serves for saving to the same path.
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

// A key belongs to the file it was entered for. A save to another path asks again, even though the
// document already holds a key.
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

// No text is queued, which makes the key dialog count as cancelled. The key has to be settled
// before the old text is dropped on loading, and before the target file is touched on saving.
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

// A key is remembered only after a file was opened with it. The empty file shows that a wrong key
// is noticed even when there is no text that could look garbled.
void TextDocTest::wrongKeyLeavesTheRememberedKey()
{
    ScriptedDialogs dialogs;
    MemoryKeyStore store;
    store.entries["NtdKey"] = kDroidKey;
    const QString wrong = "FFEEDDCCBBAA99887766554433221100";
    writeEncrypted(path("keyed.fni"), plEncryptedStream::EncDroid, "Net.Link\r\n");
    writeEncrypted(path("empty.fni"), plEncryptedStream::EncDroid, QByteArray());
    for (const char* name : { "keyed.fni", "empty.fni" }) {
        QPlasmaTextDoc doc(nullptr);
        dialogs.texts << wrong;
        QVERIFY2(!doc.loadFile(path(name)), name);
        QCOMPARE(store.entries.value("NtdKey"), kDroidKey);
        // The document must not hold on to the rejected key, or a later save would encrypt with
        // it. The first word of that key would be FFEEDDCC here.
        QCOMPARE(doc.key()[0], 0u);
    }

    // The good key is remembered as typed; a mistyped one at a reload
    // changes neither it nor the key the document saves with.
    QPlasmaTextDoc doc(nullptr);
    // Lower case gives the same key but a different string, so the store shows whether it was
    // written again. It changes from the upper-case entry to exactly what was typed.
    dialogs.texts << kDroidKey.toLower();
    QVERIFY(doc.loadFile(path("keyed.fni")));
    QCOMPARE(store.entries.value("NtdKey"), kDroidKey.toLower());
    dialogs.texts << wrong;
    QVERIFY(!doc.loadFile(path("keyed.fni")));
    QCOMPARE(dialogs.offeredTexts.last(), kDroidKey.toLower());
    QCOMPARE(store.entries.value("NtdKey"), kDroidKey.toLower());
    typeAtEnd(doc, "Avatar.Spawn 1\r\n");
    const int asked = dialogs.offeredTexts.size();
    QVERIFY(doc.saveTo(path("keyed.fni")));
    QCOMPARE(dialogs.offeredTexts.size(), asked);
    plEncryptedStream::EncryptionType found = plEncryptedStream::EncNone;
    // The helper reads with the good key, so a save made with the mistyped one would not give this
    // text.
    QCOMPARE(
        readEncrypted(path("keyed.fni"), &found), QByteArray("Net.Link\r\nAvatar.Spawn 1\r\n"));
}

void TextDocTest::savedDescriptorFileStillReads()
{
    // Saved as UTF-8, the file starts with a byte-order mark; the state
    // descriptions' reader (Nodewright's) must still take it.
    const QByteArray lamp = "STATEDESC Lamp\r\n{\r\n    VERSION 1\r\n"
                            "    VAR BOOL lit[1] DEFAULT=true\r\n}\r\n";
    writeBytes(path("Lamp.sdl"), QByteArray("\xEF\xBB\xBF") + lamp);
    QPlasmaTextDoc doc(nullptr);
    QVERIFY(doc.loadFile(path("Lamp.sdl")));
    QCOMPARE(doc.encoding(), int(TypeUTF8));
    typeAtEnd(doc, "STATEDESC Lamp\r\n{\r\n    VERSION 2\r\n    VAR BYTE level[1]\r\n}\r\n");
    QVERIFY(doc.saveTo(path("Lamp.sdl")));
    QVERIFY(readBytes(path("Lamp.sdl")).startsWith("\xEF\xBB\xBFSTATEDESC Lamp\r\n"));
    plSDLMgr descriptors;
    descriptors.ReadDescriptors(path("Lamp.sdl").toUtf8().constData());
    // Version 1 stands directly behind the mark, so a reader that stumbled over the mark would
    // miss it. Version 2 shows that the typed text arrived as well.
    QVERIFY(descriptors.GetDescriptor("Lamp", 1));
    QVERIFY(descriptors.GetDescriptor("Lamp", 2));
}

void TextDocTest::failedSaveKeepsTheOldFile()
{
    // A folder where the file should go: the save is refused before a byte
    // is written, and nothing of the attempt stays behind.
    QDir(fDir.path()).mkpath("taken.txt/inside");
    writeBytes(path("taken.txt/inside/keep"), "kept");
    QPlasmaTextDoc doc(nullptr);
    doc.setDocumentText("new text");
    // Marks the document as changed, so the check after the save shows that a failed attempt does
    // not clear the state.
    doc.makeDirty();
    QVERIFY(!doc.saveTo(path("taken.txt")));
    QVERIFY(doc.isDirty());
    QCOMPARE(readBytes(path("taken.txt/inside/keep")), QByteArray("kept"));
    // Looks beside the target for a file named with a dot and the target's name. Such names are
    // hidden on Unix, so without the Hidden flag the list would be empty whatever was left there.
    QStringList leftovers
        = QDir(fDir.path()).entryList({ ".taken.txt*" }, QDir::Hidden | QDir::Files);
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(",")));

    // A folder that does not exist.
    QVERIFY(!doc.saveTo(path("missing/dir/file.txt")));
}

// The document takes over the path only when loading succeeds, so a later save can't go to a file
// that was never read.
void TextDocTest::missingFileFailsToLoad()
{
    QPlasmaTextDoc doc(nullptr);
    QVERIFY(!doc.loadFile(path("nothing-here.txt")));
    QVERIFY(doc.filename().isEmpty());
}

// The ending is recognised in upper and lower case. The document shows a log as text, so saving to
// the same path would replace the log with that text. Once saved elsewhere, it is an ordinary
// editable document.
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

    // The undo history covers the text only. Undoing the typed character brings back the saved
    // text, but the document stays changed because the encryption differs from that of the file.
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

// One line that starts with an opening bracket is enough to choose the INI syntax, wherever it
// stands. With a space before the bracket, or in an empty text, the console syntax is chosen.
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

// 34 and 35 are Scintilla's styles for matched and unmatched braces. Changing the lexer sets the
// styles anew, so the document has to apply these two again each time, also when no lexer is used.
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
        // Red, again with the blue byte first.
        QCOMPARE(
            doc.editor()->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, 35L), long(0x0000FF));
    }
}

// A document reads the settings when it is created, and an open one takes changes over only
// through updateSettings. With the line numbers off, the first margin stays as a narrow strip;
// with margins off, both shrink to nothing.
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

    // Removes the two switches set above, so the next document has its margins and line numbers
    // from the defaults.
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
    // The text has 2001 lines with the empty last one, so the numbers need four digits where one
    // was enough before.
    numbered.setDocumentText(QString("x\n").repeated(2000));
    QVERIFY(numbered.editor()->marginWidth(0) > narrow); // grows with the digits
}

void TextDocTest::foldingActsOnEveryLevel()
{
    QPlasmaTextDoc doc(nullptr);
    // Fold levels come from the lexer, so without a syntax that supports folding there would be
    // nothing to collapse.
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
    // Nested headers must be closed too, not merely hidden by the class around them. Opening the
    // class alone then shows its method still folded.
    for (long header : { 0L, 1L, 2L, 5L })
        QVERIFY2(!expanded(header), qPrintable(QString::number(header)));

    doc.expandAll();
    for (long line = 0; line < 7; ++line)
        QVERIFY(visible(line));
    for (long header : { 0L, 1L, 2L, 5L })
        QVERIFY(expanded(header));
}

// The first three flags stand for regular expression, letter case and whole word. Each search goes
// on from the match before it, so the order of the calls matters.
void TextDocTest::findHonoursItsOptions()
{
    QPlasmaTextDoc doc(nullptr);
    QVERIFY(!doc.onFind("x", false, false, false, false)); // empty document
    doc.setDocumentText("Alpha alphabet alpha ALPHA");
    QVERIFY(!doc.onFind("", false, false, false, false));
    QVERIFY(doc.onFind("alpha", false, true, true, false));
    QCOMPARE(doc.editor()->selectedText(), QString("alpha"));
    int line, index;
    // The same variables are passed for both ends, so the end overwrites the start. The word
    // covers columns 15 to 20, which rules out the same letters in "alphabet" at column 6.
    doc.editor()->getSelection(&line, &index, &line, &index);
    QCOMPARE(index, 20); // the whole word, in that letter case
    QVERIFY(doc.onFind("ALPHA", false, true, false, false));
    QCOMPARE(doc.editor()->selectedText(), QString("ALPHA"));
    // The search starts behind the last word and wraps around. The first word is passed over
    // because its capital A does not match in this letter case.
    QVERIFY(doc.onFind("al[a-z]+", true, true, false, false));
    QCOMPARE(doc.editor()->selectedText(), QString("alphabet")); // wrapped to the start
    // "alphabet" ends in "bet" and a space follows, so the pattern occurs nowhere even with all
    // options off.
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
    // The cursor comes back by line and column, not by its offset in the text. The first line
    // shrank from 11 characters to 7, so the old offset would now point further into the second
    // line.
    doc.editor()->getCursorPosition(&line, &index);
    QCOMPARE(line, 1);
    QCOMPARE(index, 2);
    // Groups are written with backslashed parentheses, as in Scintilla's own regular expressions,
    // and \1 in the replacement inserts what the group matched: "two" becomes "<two>".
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
    // An empty match before a gives the first #, the two x together give the second, and the empty
    // match before b the third. Nothing is added after b.
    QTest::newRow("star") << "x*"
                          << "axxb"
                          << "#a##b";
}

// An empty match has no length, so after replacing it the search must move on by itself. Otherwise
// it would find the same place again and never end.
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
    // Returns while the dialog is still open, so the test can work its fields and buttons
    // directly. A plain search dialog has no skip button, hence the null check below.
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
    // The failed search closes the dialog by itself, so nothing is open once the pending deletions
    // are done. The old pointer must not be used after this.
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

// The find button has two jobs: with no current match it searches, and with one it replaces that
// match and moves to the next. Skipping is possible only while there is a match.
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
    // Options carry over from one dialog to the next, so the box is set outright instead of
    // relying on its state.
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

    // Takes the one that was skipped, wherever the search stands, and closes the dialog.
    dialog->replaceAllButton()->click();
    QCOMPARE(doc.documentText(), QString("dog dog dog"));
    processDeletes();
    QVERIFY(!TextFindDialog::openDialog());
}

// The dialog is shared by all documents. While one is open, a request from another document
// neither replaces it nor turns it from replacing to finding.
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

// Provides a main function with a QApplication, which the editors and dialogs need. The generated
// file is included after it because the test class is declared in a source file and not in a
// header.
QTEST_MAIN(TextDocTest)
#include "TextDocTest.moc"
