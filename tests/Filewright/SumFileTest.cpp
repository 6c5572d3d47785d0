// The sum-file document: the tree and its cells, adding, refreshing and
// removing entries, loading and saving in every encryption kind, and
// agreement with SumTool on the same files.

#include "FilewrightTestSupport.h"

#include "documents/DocumentFactory.h"
#include "documents/QPlasmaSumFile.h"

#include "Debug/plDebug.h"
#include "Stream/hsFileStream.h"
#include "Stream/plEncryptedStream.h"
#include "StringConvert.h"
#include "ToolRun.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <sys/stat.h>
#include <utime.h>

#include <memory>

// Drives one sum-file document class through its tree cells, its toolbar actions and its load and
// save calls, and compares the outcome with bytes on disk, log lines and scripted dialog answers.
// Most tests follow one path: build a SumFileData in memory, write it with writeSum, load it into
// a QPlasmaSumFile, change a cell or trigger an action, then check the tree, sumData() and the
// dirty flag together. readSum reads saved files back without the document, so a fault shared by
// its load and save cannot hide. Answers must be queued before the call that asks for them, since
// an empty queue counts as cancelling.
Q_DECLARE_METATYPE(plEncryptedStream::EncryptionType)

namespace {
const QString kKeyText = "00112233445566778899aabbccddeeff";
// The same key as kKeyText, cut into four words of eight hex digits: the leading "00112233"
// becomes 0x00112233. The text answers the key dialog and the words go to the streams directly, so
// changing one means changing the other, or the keyed tests stop matching.
const uint32_t kKey[4] = { 0x00112233, 0x44556677, 0x8899AABB, 0xCCDDEEFF };
const char* const kAbc = "900150983cd24fb0d6963f7d28e17f72"; // MD5 of "abc"
const char* const kEmpty = "d41d8cd98f00b204e9800998ecf8427e"; // MD5 of nothing

// The result of fromHex is not looked at here, so callers must pass 32 valid hex digits.
SumEntry entry(const char* path, const char* hex, uint64_t timestamp, uint32_t extra)
{
    SumEntry e;
    e.path = path;
    e.digest.fromHex(hex);
    e.timestamp = timestamp;
    e.extra = extra;
    return e;
}

// The values are chosen so that a lost or swapped word shows: a non-zero header, three different
// extra words including 0 and 0xFFFFFFFF, and a timestamp of 0. The first and last entries share a
// digest, so they are told apart by path.
SumFileData sample()
{
    SumFileData sum;
    sum.header = 0xABCD1234;
    sum.entries = { entry("dat\\city.age", kAbc, 1000000000, 7),
        entry("sfx\\drums.ogg", kEmpty, 1234567890, 0xFFFFFFFF),
        entry("Python\\python.pak", kAbc, 0, 0) };
    return sum;
}

// QVERIFY returns from the function it stands in, which is why this one returns void. A failed
// open marks the test as failed but does not stop the caller, which goes on with whatever file is
// there.
void writeSum(const QString& path, const SumFileData& sum, plEncryptedStream::EncryptionType kind)
{
    const plString file = path.toUtf8().constData();
    if (kind == plEncryptedStream::EncNone) {
        hsFileStream out(PlasmaVer::MOUL);
        QVERIFY(out.open(file, fmCreate));
        sum.write(&out);
        out.close();
        return;
    }
    plEncryptedStream out(PlasmaVer::Prime);
    // When writing, the kind is known beforehand, so the key is set before open. Reading has to do
    // it the other way round, see readSum.
    if (kind == plEncryptedStream::EncDroid)
        out.setKey(kKey);
    QVERIFY(out.open(file, fmCreate, kind));
    sum.write(&out);
    out.close();
}

// The kind a file was written in (EncNone for plain files) and its sum.
SumFileData readSum(const QString& path, plEncryptedStream::EncryptionType* kind)
{
    SumFileData sum;
    plEncryptedStream in(PlasmaVer::pvUnknown);
    // If the file cannot be opened, the sum comes back empty and *kind is left as the caller set
    // it. Callers that check the kind therefore start it at EncDetect, which no written file is
    // expected to have.
    if (!in.open(path.toUtf8().constData(), fmRead, plEncryptedStream::EncDetect))
        return sum;
    *kind = in.getEncType();
    // Only an opened file tells its kind, so the key can be supplied no earlier than here, and it
    // must be there before the entries are read.
    if (*kind == plEncryptedStream::EncDroid)
        in.setKey(kKey);
    sum.read(&in);
    in.close();
    return sum;
}

void setModTime(const QString& path, time_t when)
{
    // The two fields are access and modification time, in whole seconds; both get the same value.
    struct utimbuf times {
        when, when
    };
    utime(path.toUtf8().constData(), &times);
}

// Log lines written while the object lives.
struct LogCapture {
    QStringList lines;
    // The sink keeps a pointer to this object, so a capture must stay where it was built and must
    // not be copied. The destructor installs an empty sink instead of the previous one, so
    // captures do not nest: ending an inner one would also end the outer one.
    LogCapture()
    {
        plDebug::SetCaptureSink(
            [this](int, const std::string& line) { lines.append(QString::fromStdString(line)); });
    }
    ~LogCapture() { plDebug::SetCaptureSink(plDebug::Sink()); }
};

// Reads top-level items only, which is enough because each entry is one top-level row.
QStringList column(QTreeWidget* tree, int col)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts.append(tree->topLevelItem(i)->text(col));
    return texts;
}
} // namespace

class SumFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir fSettingsDir;
    // One folder serves all tests and all data rows, and files stay in it until the test object
    // goes. Names like game.sum are simply overwritten, but a test that checks a file's absence,
    // as with keyed.sum, needs a name no other test creates.
    QTemporaryDir fDir;

    QString path(const QString& name) const { return fDir.filePath(name); }
    // Creates missing parent folders first, and sets the time last because writing the bytes would
    // move it to now. Returns the full path, so a call can stand directly in a list of dialog
    // answers.
    QString writeFile(const QString& name, const QByteArray& bytes, time_t when)
    {
        QDir().mkpath(QFileInfo(path(name)).path());
        writeBytes(path(name), bytes);
        setModTime(path(name), when);
        return path(name);
    }

private slots:
    void initTestCase()
    {
        qputenv("TZ", "UTC"); // the Timestamp column shows local time
        useTemporarySettings(fSettingsDir);
    }
    // Qt Test calls this before every test function and again before every data row, so settings
    // such as DialogDir or CurrentGame do not carry over into the next one.
    void init() { clearFilewrightSettings(); }

    void factoryMakesTheSumDocumentWithItsLayout();
    void loadShowsEveryEntry();
    // Qt Test pairs functions by name: the one ending in _data fills a table, then the one without
    // the suffix runs once per row and picks up its values with QFETCH.
    void loadAndSaveKeepEveryKindAndEveryWord_data();
    void loadAndSaveKeepEveryKindAndEveryWord();
    void emptySumSavesAsEightBytes();
    void damagedFilesFailToLoadWithALogLine_data();
    void damagedFilesFailToLoadWithALogLine();
    void keyBasedFilesAskForTheKeyOnlyWhenNeeded();
    void cancelledKeyEndsLoadAndSave();
    void failedSaveKeepsTheOldFile();
    void sumToolAndDocumentAgree_data();
    void sumToolAndDocumentAgree();
    void digestCellTakesExactly32HexDigits_data();
    void digestCellTakesExactly32HexDigits();
    void timeCellTakesTheFourDigitYearFormat_data();
    void timeCellTakesTheFourDigitYearFormat();
    void pathCellChangesPathAndIcon();
    void addStoresNewFilesAndRefreshesByFileName();
    void updateAllRefreshesFromTheChosenFolder();
    void removeDeletesTheSelectedEntries();
    void contextMenuEnablesRemoveOnlyOverAnItem();
};

void SumFileTest::factoryMakesTheSumDocumentWithItsLayout()
{
    // Declared before the document on purpose. Locals are destroyed in reverse order, so the
    // unique_ptr deletes the document first and it detaches from its parent. The other way round,
    // the parent would delete a child document and the unique_ptr would delete it again.
    QWidget parent;
    std::unique_ptr<QPlasmaDocument> doc(createDocument(kDocSum, &parent));
    // The cast gives null when the factory made some other class, so it is checked before the
    // first use.
    auto* sum = qobject_cast<QPlasmaSumFile*>(doc.get());
    QVERIFY(sum);
    // Compared as a bare number, so renumbering the document kinds fails here.
    QCOMPARE(int(sum->kind()), 3);
    QVERIFY(!sum->isDirty());
    QCOMPARE(sum->encryption(), plEncryptedStream::EncNone);

    QTreeWidget* tree = sum->tree();
    QCOMPARE(tree->headerItem()->text(0), QString("Filename"));
    QCOMPARE(tree->headerItem()->text(1), QString("Timestamp"));
    QCOMPARE(tree->headerItem()->text(2), QString("MD5"));
    QVERIFY(tree->uniformRowHeights());
    QVERIFY(!tree->rootIsDecorated());
    QCOMPARE(tree->editTriggers(),
        QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    QCOMPARE(tree->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(tree->selectionMode(), QAbstractItemView::ExtendedSelection);

    QCOMPARE(sum->updateAllAction()->text(), QString("&Update all..."));
    QCOMPARE(sum->addAction()->text(), QString("&Add / Update..."));
    QCOMPARE(sum->removeAction()->text(), QString("&Remove"));
    // Paths starting with a colon name files compiled into the program as Qt resources. QIcon
    // raises no error for a missing one, so existence is checked separately, with the path as the
    // failure text.
    for (const char* icon :
        { ":/res/win/view-refresh.png", ":/res/win/list-add.png", ":/res/win/list-remove.png" })
        QVERIFY2(QFile::exists(icon), icon);

    QToolBar* toolbar = sum->findChild<QToolBar*>();
    QVERIFY(toolbar);
    QCOMPARE(toolbar->orientation(), Qt::Vertical);
    QCOMPARE(toolbar->iconSize(), QSize(22, 22));
    QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(toolbar->actions().size(), 4); // Update all, separator, Add / Update, Remove
    QVERIFY(toolbar->actions().at(1)->isSeparator());
}

void SumFileTest::loadShowsEveryEntry()
{
    writeSum(path("game.sum"), sample(), plEncryptedStream::EncNone);
    QPlasmaSumFile doc(nullptr);
    QVERIFY(doc.loadFile(path("game.sum")));
    QVERIFY(!doc.isDirty()); // filling the tree is no edit
    QCOMPARE(doc.filename(), path("game.sum"));
    QTreeWidget* tree = doc.tree();
    QCOMPARE(
        column(tree, 0), QStringList({ "dat\\city.age", "sfx\\drums.ogg", "Python\\python.pak" }));
    // The expected texts are 1000000000, 1234567890 and 0 seconds after 1970 in UTC. A timestamp
    // of 0 is shown as a real date, not as an empty cell.
    QCOMPARE(column(tree, 1),
        QStringList({ "2001-09-09 01:46:40", "2009-02-13 23:31:30", "1970-01-01 00:00:00" }));
    QCOMPARE(column(tree, 2), QStringList({ kAbc, kEmpty, kAbc }));
    QVERIFY(tree->topLevelItem(0)->flags() & Qt::ItemIsEditable);
    QVERIFY(!tree->topLevelItem(0)->icon(0).isNull());
}

void SumFileTest::loadAndSaveKeepEveryKindAndEveryWord_data()
{
    // An enum can be a column type, and be fetched again, only because it was declared as a
    // metatype at the top.
    QTest::addColumn<plEncryptedStream::EncryptionType>("kind");
    QTest::newRow("plain") << plEncryptedStream::EncNone;
    QTest::newRow("XTEA") << plEncryptedStream::EncXtea;
    QTest::newRow("AES") << plEncryptedStream::EncAes;
    QTest::newRow("key-based") << plEncryptedStream::EncDroid;
}

void SumFileTest::loadAndSaveKeepEveryKindAndEveryWord()
{
    QFETCH(plEncryptedStream::EncryptionType, kind);
    ScriptedDialogs dialogs;
    MemoryKeyStore keys;
    // Only the key-based row uses this answer. In the other rows it stays queued, and the count of
    // questions below proves that nobody asked.
    dialogs.texts.enqueue(kKeyText);
    writeSum(path("game.sum"), sample(), kind);
    const QByteArray original = readBytes(path("game.sum"));

    QPlasmaSumFile doc(nullptr);
    QVERIFY(doc.loadFile(path("game.sum")));
    QCOMPARE(doc.encryption(), kind);
    QCOMPARE(doc.tree()->topLevelItemCount(), 3);
    // Counts the text questions asked so far: one for the key while loading a key-based file, none
    // for the other kinds.
    QCOMPARE(dialogs.offeredTexts.size(), kind == plEncryptedStream::EncDroid ? 1 : 0);

    // Saved without edits, the file comes back byte for byte: the header word,
    // the extra words and the encryption are kept.
    QVERIFY(doc.saveTo(path("game.sum")));
    QCOMPARE(readBytes(path("game.sum")), original);
    // Looks for names starting with a dot, which would be leftovers of the save. QDir::Hidden is
    // needed because such names are otherwise skipped on Unix.
    QVERIFY(QDir(fDir.path()).entryList({ ".*" }, QDir::Files | QDir::Hidden).isEmpty());

    dialogs.texts.enqueue(kKeyText); // Save As of a key-based file asks again
    QVERIFY(doc.saveTo(path("copy.sum")));
    // Starts at a value no row uses, so if readSum cannot open the copy, the comparison with kind
    // fails instead of passing by chance.
    plEncryptedStream::EncryptionType found = plEncryptedStream::EncDetect;
    SumFileData copy = readSum(path("copy.sum"), &found);
    QCOMPARE(found, kind);
    QCOMPARE(copy.header, 0xABCD1234u);
    QCOMPARE(copy.entries.size(), size_t(3));
    // The largest 32-bit value would expose narrowing or a sign error. The last path, checked
    // next, shows that reading stayed in step to the end of the file.
    QCOMPARE(copy.entries[1].extra, 0xFFFFFFFFu);
    QCOMPARE(copy.entries[2].path, plString("Python\\python.pak"));
}

void SumFileTest::emptySumSavesAsEightBytes()
{
    // The first four bytes are the entry count, 0, and the next four the header word, 0x12345678
    // in little-endian order. The length 8 must be given, because a QByteArray built from the
    // literal alone would stop at the first zero byte and be empty.
    writeBytes(path("empty.sum"), QByteArray("\0\0\0\0\x78\x56\x34\x12", 8));
    QPlasmaSumFile doc(nullptr);
    QVERIFY(doc.loadFile(path("empty.sum")));
    QCOMPARE(doc.tree()->topLevelItemCount(), 0);
    QVERIFY(doc.saveTo(path("out.sum")));
    QCOMPARE(readBytes(path("out.sum")), QByteArray("\0\0\0\0\x78\x56\x34\x12", 8));
}

void SumFileTest::damagedFilesFailToLoadWithALogLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    SumFileData one;
    one.entries = { entry("dat\\city.age", kAbc, 5, 6) };
    writeSum(path("good.sum"), one, plEncryptedStream::EncNone);
    const QByteArray good = readBytes(path("good.sum"));
    // One byte short, so the count is still readable and the failure falls inside the only entry.
    QTest::newRow("truncated") << good.left(good.size() - 1) << "at entry 1 of 1";
    // The first word is the count, and all bits set make 4294967295. The expected reason names
    // that claim and not an entry, so the count itself has to be refused before entries are read.
    QTest::newRow("huge count") << QByteArray("\xff\xff\xff\xff\0\0\0\0", 8)
                                << "claims 4294967295 entries";
    // Byte 8 follows the two four-byte words at the front, so it is the first byte of entry 1,
    // where the length of its path begins. Writing to this copy leaves good as it was.
    QByteArray badLength = good;
    badLength[8] = char(0xF0);
    QTest::newRow("bad string length") << badLength << "at entry 1 of 1";
    // Three bytes are too few even for the count, so the reason names no entry.
    QTest::newRow("no header") << QByteArray("\1\0\0", 3) << "Read past end";
}

void SumFileTest::damagedFilesFailToLoadWithALogLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // A good file is loaded first, so that the failing load has a name, entries and rows it could
    // wrongly replace.
    writeSum(path("before.sum"), sample(), plEncryptedStream::EncNone);
    writeBytes(path("bad.sum"), bytes);
    QPlasmaSumFile doc(nullptr);
    QVERIFY(doc.loadFile(path("before.sum")));

    // Capturing starts after the good load, so the single line expected below can only come from
    // the damaged file.
    LogCapture log;
    QVERIFY(!doc.loadFile(path("bad.sum")));
    // Nothing of the damaged file is taken: the document is as it was.
    QCOMPARE(doc.filename(), path("before.sum"));
    QCOMPARE(doc.sumData().entries.size(), size_t(3));
    QCOMPARE(doc.tree()->topLevelItemCount(), 3);
    QVERIFY(!doc.isDirty());
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(log.lines[0].contains("Error reading SUM file " + path("bad.sum") + ": "),
        qPrintable(log.lines[0]));
    // The reason is checked apart from the prefix and by substring, so the rest of the wording may
    // change without breaking the test.
    QVERIFY2(log.lines[0].contains(reason), qPrintable(log.lines[0]));
}

void SumFileTest::keyBasedFilesAskForTheKeyOnlyWhenNeeded()
{
    ScriptedDialogs dialogs;
    MemoryKeyStore keys;
    writeSum(path("game.sum"), sample(), plEncryptedStream::EncDroid);

    // A wrong key is reported as a failed read.
    {
        // The inner block ends this capture, and the document with it, before the next steps,
        // which start with a new document and no key.
        LogCapture log;
        dialogs.texts.enqueue("ffffffffffffffffffffffffffffffff");
        QPlasmaSumFile doc(nullptr);
        QVERIFY(!doc.loadFile(path("game.sum")));
        QCOMPARE(doc.tree()->topLevelItemCount(), 0); // a new document stays empty
        QCOMPARE(log.lines.size(), 1);
        QVERIFY2(log.lines[0].contains("Wrong key"), qPrintable(log.lines[0]));
    }
    QVERIFY(keys.entries.isEmpty()); // the file refused it: not remembered

    QPlasmaSumFile doc(nullptr);
    dialogs.texts.enqueue(kKeyText);
    QVERIFY(doc.loadFile(path("game.sum")));
    QCOMPARE(keys.entries.value("NtdKey"), QString(kKeyText));
    // A baseline: later checks count questions relative to it, so the two already asked by the
    // loads above do not matter.
    const int asked = dialogs.offeredTexts.size();
    QVERIFY(doc.saveTo(path("game.sum"))); // its own name and a known key: no question
    QCOMPARE(dialogs.offeredTexts.size(), asked);

    // Reverting with a wrong key fails and keeps the key that works.
    dialogs.texts.enqueue("ffffffffffffffffffffffffffffffff");
    QVERIFY(!doc.loadFile(path("game.sum")));
    // Had the refused key been taken over, these words would be 0xFFFFFFFF. Checking the first and
    // the last word catches a partial overwrite from either end.
    QCOMPARE(doc.key()[0], kKey[0]);
    QCOMPARE(doc.key()[3], kKey[3]);
    QCOMPARE(keys.entries.value("NtdKey"), QString(kKeyText)); // and the remembered one
    // No answer is queued at this point, so a save that asked would be cancelled and return false.
    QVERIFY(doc.saveTo(path("game.sum")));
    QCOMPARE(dialogs.offeredTexts.size(), asked + 1); // only the revert asked
    plEncryptedStream::EncryptionType kind = plEncryptedStream::EncDetect;
    // readSum decrypts with kKey, so finding three entries proves the save used the working key
    // and not the one just refused.
    QCOMPARE(readSum(path("game.sum"), &kind).entries.size(), size_t(3));

    dialogs.texts.enqueue(kKeyText);
    QVERIFY(doc.saveTo(path("other.sum"))); // Save As asks
    QCOMPARE(dialogs.offeredTexts.size(), asked + 2);
    // Passing found, still at EncDetect, ties the next two checks together: the new file must
    // open, be key-based and decrypt with kKey.
    plEncryptedStream::EncryptionType found = plEncryptedStream::EncDetect;
    QCOMPARE(readSum(path("other.sum"), &found).entries.size(), size_t(3));
    QCOMPARE(found, plEncryptedStream::EncDroid);
}

void SumFileTest::cancelledKeyEndsLoadAndSave()
{
    ScriptedDialogs dialogs;
    MemoryKeyStore keys;
    writeSum(path("game.sum"), sample(), plEncryptedStream::EncDroid);
    QPlasmaSumFile doc(nullptr);
    QVERIFY(!doc.loadFile(path("game.sum"))); // no answer queued: cancelled
    QVERIFY(doc.filename().isEmpty());
    QCOMPARE(doc.tree()->topLevelItemCount(), 0);

    writeSum(path("plain.sum"), sample(), plEncryptedStream::EncNone);
    QVERIFY(doc.loadFile(path("plain.sum")));
    // The document came from a plain file and has been given no key, so saving in the key-based
    // kind has to ask. With nothing queued the question is cancelled.
    doc.setEncryption(plEncryptedStream::EncDroid);
    QVERIFY(!doc.saveTo(path("keyed.sum")));
    QVERIFY(!QFile::exists(path("keyed.sum")));
    // Changing the kind counts as an unsaved change, and a cancelled save must neither clear that
    // nor move the document to the new name.
    QVERIFY(doc.isDirty());
    QCOMPARE(doc.filename(), path("plain.sum"));
}

void SumFileTest::failedSaveKeepsTheOldFile()
{
    writeSum(path("game.sum"), sample(), plEncryptedStream::EncNone);
    QPlasmaSumFile doc(nullptr);
    QVERIFY(doc.loadFile(path("game.sum")));
    // Setting an item's text emits the same itemChanged signal as typing into the cell, so the
    // tests use setText to stand in for a user's edit.
    doc.tree()->topLevelItem(0)->setText(0, "dat\\renamed.age");
    QVERIFY(doc.isDirty());

    LogCapture log;
    // The folders in this path do not exist, so the file cannot be created. The edit must stay
    // marked as unsaved and the document must keep its old name, so that a later save still goes
    // to game.sum.
    QVERIFY(!doc.saveTo(path("no/such/folder/game.sum")));
    QVERIFY(doc.isDirty());
    QCOMPARE(doc.filename(), path("game.sum"));
    QCOMPARE(log.lines.size(), 1);
    QVERIFY(log.lines[0].contains("Error writing SUM file"));
}

void SumFileTest::sumToolAndDocumentAgree_data()
{
    QTest::addColumn<plEncryptedStream::EncryptionType>("kind");
    QTest::newRow("plain") << plEncryptedStream::EncNone;
    QTest::newRow("XTEA") << plEncryptedStream::EncXtea;
    QTest::newRow("AES") << plEncryptedStream::EncAes;
}

void SumFileTest::sumToolAndDocumentAgree()
{
    QFETCH(plEncryptedStream::EncryptionType, kind);
    // The contents are picked for their digests: "abc" hashes to kAbc and an empty file to kEmpty.
    // The times reappear in the columns checked below.
    writeFile("dat/city.prp", "abc", 1000000000);
    writeFile("sfx/drums.ogg", "", 1234567890);
    const std::string dir = fDir.path().toStdString();

    // SumTool writes (it creates XTEA files; re-inserting keeps the kind of
    // a file the document saved) ...
    QPlasmaSumFile doc(nullptr);
    // An empty sum of the row's kind gives the tool a file to insert into, so each kind can be
    // tested although the tool itself creates only XTEA files.
    writeSum(path("game.sum"), SumFileData(), kind);
    QVERIFY(doc.loadFile(path("game.sum")));
    ToolResult added
        = runTool(SUMTOOL_PATH, { "-i", "dat/city.prp", "-i", "sfx/drums.ogg", "game.sum" }, dir);
    QCOMPARE(added.exitCode, 0);

    // ... the document reads the same entries ...
    QVERIFY(doc.loadFile(path("game.sum")));
    QCOMPARE(doc.encryption(), kind);
    // The tool is given forward slashes relative to its working folder, and the entries hold
    // backslashes.
    QCOMPARE(column(doc.tree(), 0), QStringList({ "dat\\city.prp", "sfx\\drums.ogg" }));
    QCOMPARE(column(doc.tree(), 1), QStringList({ "2001-09-09 01:46:40", "2009-02-13 23:31:30" }));
    QCOMPARE(column(doc.tree(), 2), QStringList({ kAbc, kEmpty }));

    // ... and what the document saves, SumTool lists the same.
    doc.tree()->topLevelItem(1)->setText(0, "sfx\\loud.ogg");
    doc.tree()->topLevelItem(1)->setText(1, "2020-02-02 20:20:20");
    // Typed in upper case, but the digest is kept as a value and not as text, so the listing below
    // shows it in lower case.
    doc.tree()->topLevelItem(1)->setText(2, QString(kAbc).toUpper());
    QVERIFY(doc.saveTo(path("game.sum")));
    ToolResult listed = runTool(SUMTOOL_PATH, { "-L", "game.sum" }, dir);
    QCOMPARE(listed.exitCode, 0);
    // A single arg call replaces both %1 markers, which fits because the edited second entry now
    // has the digest of "abc" too. The tool separates dates with slashes where the document's
    // column uses dashes.
    QCOMPARE(QString::fromStdString(listed.out),
        QString("game.sum:\n"
                "  %1  2001/09/09 01:46:40  dat\\city.prp\n"
                "  %1  2020/02/02 20:20:20  sfx\\loud.ogg\n\n")
            .arg(kAbc));

    // A newly created file does not depend on the row's kind, so this part runs in one row only.
    if (kind == plEncryptedStream::EncXtea) {
        ToolResult created = runTool(SUMTOOL_PATH, { "-c", "-i", "dat/city.prp", "new.sum" }, dir);
        QCOMPARE(created.exitCode, 0);
        // A new document starts as EncNone, so the kind checked below must come from the file and
        // not from an earlier load.
        QPlasmaSumFile fresh(nullptr);
        QVERIFY(fresh.loadFile(path("new.sum")));
        QCOMPARE(fresh.encryption(), plEncryptedStream::EncXtea);
        QCOMPARE(column(fresh.tree(), 0), QStringList({ "dat\\city.prp" }));
    }
}

void SumFileTest::digestCellTakesExactly32HexDigits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Refused input must bring back the digest the entry started with, so these rows expect
    // kEmpty.
    const QString old = kEmpty;
    QTest::newRow("lower case") << "0123456789abcdef0123456789abcdef"
                                << "0123456789abcdef0123456789abcdef";
    QTest::newRow("upper case") << "0123456789ABCDEF0123456789ABCDEF"
                                << "0123456789abcdef0123456789abcdef";
    QTest::newRow("31 digits") << QString(31, 'a') << old;
    QTest::newRow("33 digits") << QString(33, 'a') << old;
    // This row and the prefix, sign and space rows below are all exactly 32 characters long, so a
    // length check alone would let them through.
    QTest::newRow("a g") << "0123456789abcdefg123456789abcdef" << old;
    QTest::newRow("0x prefix") << "0x23456789abcdef0123456789abcdef" << old;
    // Number parsers commonly accept a leading sign, blank or 0x. Cut into groups of eight,
    // "+1234567" here and " 9abcdef" in the next row would each pass as a number, so every
    // character has to be checked as a hex digit.
    QTest::newRow("sign") << "+1234567" + QString(24, '0') << old;
    QTest::newRow("spaces") << "01234567 9abcdef0123456789abcdef" << old;
    QTest::newRow("empty") << "" << old;
}

void SumFileTest::digestCellTakesExactly32HexDigits()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // Validity is derived from the expected text, so a row with valid input must not type kEmpty
    // itself.
    const bool valid = shown != kEmpty;
    ScriptedDialogs dialogs;
    SumFileData one;
    one.entries = { entry("dat\\city.age", kEmpty, 1000000000, 3) };
    writeSum(path("game.sum"), one, plEncryptedStream::EncNone);
    QPlasmaSumFile doc(nullptr);
    QVERIFY(doc.loadFile(path("game.sum")));

    QTreeWidgetItem* item = doc.tree()->topLevelItem(0);
    item->setText(2, typed);
    // The cell is read back after the document has reacted: accepted digits appear in lower case,
    // refused ones are replaced by the old digest.
    QCOMPARE(item->text(2), shown);
    QCOMPARE(doc.isDirty(), valid);
    QCOMPARE(toQString(doc.sumData().entries[0].digest.toHex()), shown);
    QCOMPARE(doc.sumData().entries[0].timestamp, uint64_t(1000000000));
    if (valid) {
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(doc.saveTo(path("game.sum")));
        QPlasmaSumFile again(nullptr);
        QVERIFY(again.loadFile(path("game.sum")));
        QCOMPARE(again.tree()->topLevelItem(0)->text(2), shown);
    } else {
        // Exactly one message: putting the old text back into the cell must not set off a second
        // check and a second message.
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(dialogs.messages[0].title, QString("Error"));
        QCOMPARE(dialogs.messages[0].text, QString("Invalid MD5 hash"));
    }
}

void SumFileTest::timeCellTakesTheFourDigitYearFormat_data()
{
    QTest::addColumn<QString>("typed");
    // The marker is -1 and not 0 because 0 is a valid time, the start of 1970.
    QTest::addColumn<qlonglong>("stored"); // -1: refused
    QTest::newRow("the column's format") << "2009-02-13 23:31:30" << 1234567890LL;
    QTest::newRow("with blanks around") << " 2009-02-13 23:31:30 " << 1234567890LL;
    // 4294967295 is the largest 32-bit value. Timestamps are handled here as uint64_t, so the
    // limit does not come from the type: one second more would fit in memory and still has to be
    // refused.
    QTest::newRow("the last storable second") << "2106-02-07 06:28:15" << 4294967295LL;
    QTest::newRow("after the last second") << "2106-02-07 06:28:16" << -1LL;
    // In UTC this is second -1. Converted to an unsigned 32-bit number it would become 4294967295,
    // the last storable second, so it has to be refused before any conversion.
    QTest::newRow("before 1970") << "1969-12-31 23:59:59" << -1LL;
    QTest::newRow("two-digit year") << "09-02-13 23:31:30" << -1LL;
    QTest::newRow("a locale's short form") << "2/13/09 11:31 PM" << -1LL;
    QTest::newRow("day and month swapped") << "2009-13-02 23:31:30" << -1LL;
    QTest::newRow("no time") << "2009-02-13" << -1LL;
    QTest::newRow("nonsense") << "soon" << -1LL;
}

void SumFileTest::timeCellTakesTheFourDigitYearFormat()
{
    QFETCH(QString, typed);
    QFETCH(qlonglong, stored);
    ScriptedDialogs dialogs;
    SumFileData one;
    one.entries = { entry("dat\\city.age", kAbc, 1000000000, 3) };
    writeSum(path("game.sum"), one, plEncryptedStream::EncNone);
    QPlasmaSumFile doc(nullptr);
    QVERIFY(doc.loadFile(path("game.sum")));

    QTreeWidgetItem* item = doc.tree()->topLevelItem(0);
    item->setText(1, typed);
    if (stored >= 0) {
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(doc.isDirty());
        QCOMPARE(doc.sumData().entries[0].timestamp, uint64_t(stored));
        // The cell is rewritten in the column's own format, so the blanks accepted around the
        // input are gone.
        QCOMPARE(item->text(1), typed.trimmed());
    } else {
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].title, QString("Error"));
        // The message quotes the input exactly as typed, without trimming.
        QCOMPARE(dialogs.messages[0].text, "Invalid date/time: " + typed);
        QVERIFY(!doc.isDirty());
        QCOMPARE(doc.sumData().entries[0].timestamp, uint64_t(1000000000));
        QCOMPARE(item->text(1), QString("2001-09-09 01:46:40"));
    }
    QCOMPARE(toQString(doc.sumData().entries[0].digest.toHex()), QString(kAbc));
}

void SumFileTest::pathCellChangesPathAndIcon()
{
    writeSum(path("game.sum"), sample(), plEncryptedStream::EncNone);
    QPlasmaSumFile doc(nullptr);
    QVERIFY(doc.loadFile(path("game.sum")));
    QTreeWidgetItem* item = doc.tree()->topLevelItem(0);
    item->setText(0, "dat\\city.age"); // the same text: no change
    QVERIFY(!doc.isDirty());
    // QIcon has no equality operator, so cache keys are compared. A different key after the change
    // of extension shows that the icon was set again and not left over from the .age path.
    const qint64 ageIcon = item->icon(0).cacheKey();
    item->setText(0, "sfx\\city.ogg");
    QVERIFY(doc.isDirty());
    QCOMPARE(doc.sumData().entries[0].path, plString("sfx\\city.ogg"));
    QVERIFY(item->icon(0).cacheKey() != ageIcon);
    QCOMPARE(doc.sumData().entries[0].extra, 7u);
}

void SumFileTest::addStoresNewFilesAndRefreshesByFileName()
{
    ScriptedDialogs dialogs;
    QSettings settings("Filewright", "Filewright");
    // No game is set yet, so the first dialog starts in the last used folder. Once CurrentGame is
    // set below, that game's folder takes precedence over this value.
    settings.setValue("DialogDir", "/last/folder");
    QPlasmaSumFile doc(nullptr);

    doc.addAction()->trigger(); // cancelled: nothing changes
    QCOMPARE(dialogs.openStarts, QStringList({ "/last/folder" }));
    QVERIFY(!doc.isDirty());

    settings.setValue("CurrentGame", "Uru");
    settings.setValue("Games/Uru", QStringList({ fDir.path(), "1" }));
    SumFileData start;
    // The file name matches disk/drums.prp from the list below while the folder does not, so it
    // shows that matching goes by file name alone.
    start.entries = { entry("sfx\\drums.prp", kEmpty, 5, 44) };
    writeSum(path("game.sum"), start, plEncryptedStream::EncNone);
    QVERIFY(doc.loadFile(path("game.sum")));
    // Each name covers one case: a known extension, the same one in upper case, two that get no
    // folder, one already in the sum, one with the same base name but another extension, and one
    // that does not exist.
    dialogs.openNames = QStringList { writeFile("disk/city.prp", "abc", 1000000000),
        writeFile("disk/LOUD.PRP", "", 1000000001), writeFile("disk/voice.wav", "", 1000000002),
        writeFile("disk/water.fx", "", 1000000003), writeFile("disk/drums.prp", "abc", 1000000004),
        writeFile("disk/drums.ogg", "", 1000000005), path("disk/missing.age") };
    doc.addAction()->trigger();
    QCOMPARE(dialogs.openStarts.last(), fDir.path()); // the current game's folder
    QCOMPARE(dialogs.messages.size(), 1); // the file that could not be read
    QCOMPARE(dialogs.messages[0].icon, QMessageBox::Critical);
    QVERIFY(dialogs.messages[0].text.contains("missing.age"));
    QVERIFY(doc.isDirty());

    // Seven names give one refresh, five new rows and one error, so six rows in all. The refreshed
    // entry keeps its place and its sfx folder although new .prp files go to dat, and new rows
    // follow in the order chosen. LOUD.PRP gets no folder, so the extension is matched by case.
    QCOMPARE(column(doc.tree(), 0),
        QStringList({ "sfx\\drums.prp", "dat\\city.prp", "LOUD.PRP", "voice.wav", "water.fx",
            "sfx\\drums.ogg" }));
    const SumEntry& refreshed = doc.sumData().entries[0];
    QCOMPARE(toQString(refreshed.digest.toHex()), QString(kAbc));
    QCOMPARE(refreshed.timestamp, uint64_t(1000000004));
    // A refresh replaces digest and time but leaves the extra word alone, while new entries start
    // with 0, as checked below.
    QCOMPARE(refreshed.extra, 44u);
    QCOMPARE(doc.sumData().entries[1].timestamp, uint64_t(1000000000));
    QCOMPARE(doc.sumData().entries[1].extra, 0u);
}

void SumFileTest::updateAllRefreshesFromTheChosenFolder()
{
    ScriptedDialogs dialogs;
    SumFileData start;
    // Entries 0 and 2 share the file name city.age, and gone.ogg will not be found. The old times
    // 5, 6 and 7 show afterwards which entries were touched.
    start.entries = { entry("dat\\city.age", kEmpty, 5, 1), entry("sfx\\gone.ogg", kEmpty, 6, 2),
        entry("city.age", kEmpty, 7, 3) };
    writeSum(path("game.sum"), start, plEncryptedStream::EncNone);
    QPlasmaSumFile doc(nullptr);
    QVERIFY(doc.loadFile(path("game.sum")));

    doc.updateAllAction()->trigger(); // cancelled
    QCOMPARE(dialogs.folderStarts.size(), 1);
    QVERIFY(!doc.isDirty());

    writeFile("flat/city.age", "abc", 1000000000);
    dialogs.folderNames.enqueue(path("flat"));
    doc.updateAllAction()->trigger();
    QVERIFY(doc.isDirty());
    // A file missing from the chosen folder is passed over without a message, unlike in Add /
    // Update, where the user named it.
    QVERIFY(dialogs.messages.isEmpty());
    // Lookup uses the bare file name, so the single flat/city.age matches both entry 0 and entry
    // 2. The first one wins, even though the path of entry 2 is exactly that name.
    const std::vector<SumEntry>& entries = doc.sumData().entries;
    QCOMPARE(toQString(entries[0].digest.toHex()), QString(kAbc)); // its folder is not used
    QCOMPARE(entries[0].timestamp, uint64_t(1000000000));
    QCOMPARE(entries[0].path, plString("dat\\city.age"));
    QCOMPARE(entries[1].timestamp, uint64_t(6)); // missing: kept
    QCOMPARE(toQString(entries[1].digest.toHex()), QString(kEmpty));
    // Refreshing refreshes the first entry of a file name only.
    QCOMPARE(entries[2].timestamp, uint64_t(7));
    QCOMPARE(column(doc.tree(), 2).at(0), QString(kAbc));

    // Nothing found still marks the document changed.
    QVERIFY(doc.saveTo(path("game.sum")));
    dialogs.folderNames.enqueue(path("disk-that-is-empty"));
    QDir().mkpath(path("disk-that-is-empty"));
    doc.updateAllAction()->trigger();
    // The save above had cleared the flag, so it can only have been set again by this update.
    QVERIFY(doc.isDirty());
}

void SumFileTest::removeDeletesTheSelectedEntries()
{
    SumFileData four = sample();
    four.entries.push_back(entry("SDL\\city.sdl", kAbc, 9, 9));
    writeSum(path("game.sum"), four, plEncryptedStream::EncNone);
    QPlasmaSumFile doc(nullptr);
    QVERIFY(doc.loadFile(path("game.sum")));

    doc.tree()->topLevelItem(0)->setSelected(true);
    // The two selected rows are not neighbours, which catches index shifts. Once row 0 is gone,
    // the former row 2 sits at 1, and deleting index 2 would remove SDL\city.sdl instead of the
    // Python entry.
    doc.tree()->topLevelItem(2)->setSelected(true);
    doc.removeAction()->trigger();
    QVERIFY(doc.isDirty());
    QCOMPARE(column(doc.tree(), 0), QStringList({ "sfx\\drums.ogg", "SDL\\city.sdl" }));
    QCOMPARE(doc.sumData().entries.size(), size_t(2));
    // The entry list is checked as well as the tree, because cell edits need row and entry to keep
    // the same position.
    QCOMPARE(doc.sumData().entries[1].path, plString("SDL\\city.sdl"));

    QVERIFY(doc.saveTo(path("game.sum")));
    doc.tree()->clearSelection();
    // As in the update test, the save comes first to clear the flag, so the check after this call
    // sees only its own effect.
    doc.removeAction()->trigger(); // nothing selected: still a change
    QVERIFY(doc.isDirty());
    QCOMPARE(doc.sumData().entries.size(), size_t(2));
}

void SumFileTest::contextMenuEnablesRemoveOnlyOverAnItem()
{
    writeSum(path("game.sum"), sample(), plEncryptedStream::EncNone);
    QPlasmaSumFile doc(nullptr);
    // Item rectangles and the viewport height are meaningful only once the widget has a size and
    // is laid out. At 400 pixels high, three rows leave free space at the bottom for the second
    // point.
    doc.resize(600, 400);
    doc.show();
    QVERIFY(doc.loadFile(path("game.sum")));
    QTreeWidget* tree = doc.tree();
    // Both points are in viewport coordinates, which is also what the tree's
    // customContextMenuRequested signal delivers.
    const QPoint onSecond = tree->visualItemRect(tree->topLevelItem(1)).center();
    const QPoint below(5, tree->viewport()->height() - 3);

    doc.prepareContextMenu(onSecond);
    QVERIFY(doc.removeAction()->isEnabled());
    // Asking for the menu over a row also makes it the current item.
    QCOMPARE(tree->currentItem(), tree->topLevelItem(1));

    doc.prepareContextMenu(below);
    QVERIFY(!doc.removeAction()->isEnabled());

    // setSelected adds to the selection without clearing it, so at least two rows are selected
    // when the menu is prepared over empty space again.
    tree->topLevelItem(0)->setSelected(true);
    tree->topLevelItem(2)->setSelected(true);
    doc.prepareContextMenu(below); // several selected: Remove whatever is under the mouse
    QVERIFY(doc.removeAction()->isEnabled());
}

// Supplies main with a QApplication, which the widgets in these tests need. The moc output is
// included below it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(SumFileTest)
#include "SumFileTest.moc"
