// The package document: loading and saving packages plain and encrypted,
// adding, deleting and extracting entries, and turning compiled Python
// into source beside it.

#include "FilewrightTestSupport.h"

#include "FilewrightMain.h"
#include "ProgramPaths.h"
#include "documents/DecompilePyc.h"
#include "documents/QPlasmaPakFile.h"
#include "documents/QPlasmaTextDoc.h"

#include "Stream/hsFileStream.h"
#include "StringConvert.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {
QSettings settings()
{
    return QSettings("Filewright", "Filewright");
}

QString fixture(const char* name)
{
    return QString(DECOMPILER_FIXTURES) + "/" + name;
}

// Names are returned in display order, so comparisons with this list also check the order of the
// entries.
QStringList rowNames(QPlasmaPakFile& doc)
{
    QStringList names;
    for (int i = 0; i < doc.entryList()->topLevelItemCount(); ++i)
        names.append(doc.entryList()->topLevelItem(i)->text(0));
    return names;
}

// Rows are top-level indexes and must exist, since topLevelItem() gives null beyond the end. Any
// earlier selection is dropped first.
void selectRows(QPlasmaPakFile& doc, std::initializer_list<int> rows)
{
    doc.entryList()->clearSelection();
    for (int row : rows)
        doc.entryList()->topLevelItem(row)->setSelected(true);
}
} // namespace

class PakFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir fSettingsDir;
    // Shared by all test functions and not emptied between them, as init() clears just the
    // settings. Tests therefore need file names that do not collide, and may rely on the two files
    // made in initTestCase().
    QTemporaryDir fDir;
    QString path(const QString& name) const { return fDir.filePath(name); }

private slots:
    void initTestCase()
    {
        useTemporarySettings(fSettingsDir);
        setApplicationFolder(path("app"));
        QFile::copy(fixture("functions.pyc"), path("functions.pyc"));
        writeBytes(path("cursor.tga"), "TGA-bytes");
    }
    void init() { clearFilewrightSettings(); }

    void addSaveAndReload_data();
    void addSaveAndReload();
    void deleteRemovesTheSelectedEntries();
    void extractAllAsksOncePerExistingFile();
    void extractKeepsEntriesInsideTheFolder();
    void damagedPackageFailsToLoad();
    void newPackagesAndTheirSaveFilters();
    void openingCompiledPythonShowsItsSource();
    void decompileRefusesWhatIsNotCompiledPython();
};

void PakFileTest::addSaveAndReload_data()
{
    QTest::addColumn<int>("encryption");
    // The enum travels as int, a type Qt Test can already store and print, and is cast back before
    // use.
    QTest::newRow("plain") << int(plEncryptedStream::EncNone);
    QTest::newRow("xtea") << int(plEncryptedStream::EncXtea);
    QTest::newRow("aes") << int(plEncryptedStream::EncAes);
}

void PakFileTest::addSaveAndReload()
{
    QFETCH(int, encryption);
    ScriptedDialogs dialogs;
    QPlasmaPakFile doc(nullptr);
    dialogs.openNames = QStringList { path("functions.pyc") };
    QMetaObject::invokeMethod(&doc, "onAdd");
    QVERIFY(doc.isDirty());
    QCOMPARE(rowNames(doc), QStringList { "functions.py" });
    const QByteArray pyc = readBytes(path("functions.pyc"));
    // The size excludes the 8-byte header of the compiled file. %L1 adds the locale's digit
    // grouping: a file of 1508 bytes would show as "1,500 bytes" in English.
    QCOMPARE(doc.entryList()->topLevelItem(0)->text(1), QString("%L1 bytes").arg(pyc.size() - 8));

    doc.setEncryption(plEncryptedStream::EncryptionType(encryption));
    // The encryption number goes into the name, so the rows do not overwrite one another's
    // package.
    const QString file = path(QString("saved%1.pak").arg(encryption));
    QVERIFY(doc.saveTo(file));
    QVERIFY(!doc.isDirty());
    // Saving must leave no file with ".tmp" in its name behind.
    QVERIFY(!QDir(fDir.path()).entryList(QDir::Files).join(",").contains(".tmp"));

    QPlasmaPakFile back(nullptr);
    QVERIFY(back.loadFile(file));
    // The second document is given nothing but the path, so encryption and kind have to be worked
    // out while loading.
    QCOMPARE(int(back.encryption()), encryption);
    QCOMPARE(back.packageKind(), kPackagePython);
    QCOMPARE(rowNames(back), QStringList { "functions.py" });
    const auto& data = *back.package().entries.at(0).data;
    // The stored entry must be the compiled file without its first 8 bytes, byte for byte.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(data.data()), int(data.size())), pyc.mid(8));
}

void PakFileTest::deleteRemovesTheSelectedEntries()
{
    ScriptedDialogs dialogs;
    QPlasmaPakFile doc(nullptr);
    // The kind is set before adding; under a data package the names keep their ".tga" ending.
    doc.setPackageKind(kPackageData);
    for (const char* name : { "a.tga", "b.tga", "c.tga" })
        writeBytes(path(name), name);
    dialogs.openNames = QStringList { path("a.tga"), path("b.tga"), path("c.tga") };
    QMetaObject::invokeMethod(&doc, "onAdd");
    QCOMPARE(rowNames(doc), QStringList({ "a.tga", "b.tga", "c.tga" }));
    dialogs.openNames = QStringList { path("a.tga") }; // an update moves it to the end
    QMetaObject::invokeMethod(&doc, "onAdd");
    QCOMPARE(rowNames(doc), QStringList({ "b.tga", "c.tga", "a.tga" }));

    // Adding has already made the document dirty. Resetting that makes the later isDirty() check
    // prove that deleting sets it.
    doc.makeClean();
    // The rows are now b, c, a, so this selects a.tga and b.tga. Removing row 0 first would shift
    // a.tga from 2 to 1, so deletion must not depend on stale indexes.
    selectRows(doc, { 2, 0 });
    QMetaObject::invokeMethod(&doc, "onDel");
    QCOMPARE(rowNames(doc), QStringList { "c.tga" });
    QVERIFY(doc.isDirty());
    QVERIFY(doc.saveTo(path("Cursors.dat")));
    QPlasmaPakFile back(nullptr);
    QVERIFY(back.loadFile(path("Cursors.dat")));
    QCOMPARE(back.packageKind(), kPackageData);
    QCOMPARE(rowNames(back), QStringList { "c.tga" });
}

void PakFileTest::extractAllAsksOncePerExistingFile()
{
    ScriptedDialogs dialogs;
    QPlasmaPakFile doc(nullptr);
    // The same compiled code under a second name gives the package two entries.
    QFile::copy(path("functions.pyc"), path("other.pyc"));
    dialogs.openNames = QStringList { path("functions.pyc"), path("other.pyc") };
    QMetaObject::invokeMethod(&doc, "onAdd");

    const QString out = path("out");
    QDir().mkpath(out);
    // Three of the four output files exist beforehand; functions.py does not, so it is written
    // without a question.
    writeBytes(out + "/functions.pyc", "old");
    writeBytes(out + "/other.pyc", "old");
    writeBytes(out + "/other.py", "old source");

    // No keeps functions.pyc, whose source is still written; Yes to All then
    // replaces other.pyc and its source without asking again.
    dialogs.folderNames.enqueue(out);
    // Two answers serve three existing files: No for functions.pyc, then Yes to All for other.pyc,
    // which also covers other.py.
    dialogs.answers << QMessageBox::No << QMessageBox::YesToAll;
    QMetaObject::invokeMethod(&doc, "onExtractAll");
    QCOMPARE(dialogs.questions.size(), 2);
    QVERIFY(dialogs.questions[0].startsWith("Replace file|File functions.pyc already exists."));
    QCOMPARE(readBytes(out + "/functions.pyc"), QByteArray("old"));
    const QByteArray other = readBytes(out + "/other.pyc");
    QCOMPARE(other.left(4), QByteArray("\x3B\xF2\x0D\x0A", 4)); // a 2.3 blob layout
    // The package does not keep the original header, so extraction writes a new one and just the
    // bytes after it can match. The new header is also why the source below says Python 2.3, while
    // opening the same fixture directly reports 2.7.
    QCOMPARE(other.mid(8), readBytes(path("other.pyc")).mid(8));
    const QByteArray source = readBytes(out + "/other.py");
    QVERIFY(source.startsWith("# Source generated with Filewright "));
    QVERIFY(source.contains("# Powered by Codeloom\n# File: other.py (Python 2.3)\n\n"));
    QVERIFY(dialogs.messages.isEmpty());

    // A cancelled folder choice extracts nothing.
    QMetaObject::invokeMethod(&doc, "onExtractAll");
    QCOMPARE(dialogs.questions.size(), 2);
}

void PakFileTest::extractKeepsEntriesInsideTheFolder()
{
    ScriptedDialogs dialogs;
    QPlasmaPakFile doc(nullptr);
    doc.setPackageKind(kPackageData);
    dialogs.openNames = QStringList { path("cursor.tga") };
    QMetaObject::invokeMethod(&doc, "onAdd");
    // A package may name its entries anything, also a path out of the folder.
    PackageData hostile = doc.package();
    hostile.entries[0].name = "../escaped.tga";
    {
        hsFileStream file;
        QVERIFY(file.open(toPlString(path("hostile.dat")), fmCreate));
        hostile.write(&file);
        // The stream is closed before the package is loaded, so its contents are complete on disk.
        file.close();
    }
    QPlasmaPakFile loaded(nullptr);
    QVERIFY(loaded.loadFile(path("hostile.dat")));
    const QString out = path("inside");
    QDir().mkpath(out);
    dialogs.folderNames.enqueue(out);
    selectRows(loaded, { 0 });
    QMetaObject::invokeMethod(&loaded, "onExtract");
    // Joined to the "inside" folder, "../escaped.tga" would land in its parent, which is what
    // path() points to. The entry must instead be written under its last name component within the
    // chosen folder.
    QVERIFY(!QFile::exists(path("escaped.tga")));
    QCOMPARE(readBytes(out + "/escaped.tga"), QByteArray("TGA-bytes"));
}

void PakFileTest::damagedPackageFailsToLoad()
{
    ScriptedDialogs dialogs;
    // A count far beyond the file's bytes.
    writeBytes(path("broken.pak"), QByteArray("\xFF\xFF\xFF\x0F\x01\x00", 6));
    QPlasmaPakFile doc(nullptr);
    QVERIFY(!doc.loadFile(path("broken.pak")));
    QVERIFY(!doc.loadFile(path("missing.pak")));

    FilewrightMain window;
    // The document reports failure by returning false; the window turns that into a message and
    // leaves no tab open.
    window.loadFile(path("broken.pak"));
    QCOMPARE(window.tabs()->count(), 0);
    QCOMPARE(dialogs.messages.last().text, QString("Loading %1 failed.").arg(path("broken.pak")));
}

void PakFileTest::newPackagesAndTheirSaveFilters()
{
    ScriptedDialogs dialogs;
    // The current game is stored before the window is created, so it is in place for both the
    // constructor and newDocument().
    settings().setValue("Games/Live", QStringList({ path("moul"), "2" }));
    settings().setValue("CurrentGame", "Live");
    FilewrightMain window;
    // newDocument() takes a document type number. The checks here tie 6 to Python, 10 to data and
    // 11 to font packages.
    QVERIFY(window.newDocument(6));
    auto* pak = qobject_cast<QPlasmaPakFile*>(window.document(0));
    QVERIFY(pak);
    QCOMPARE(pak->packageKind(), kPackagePython);
    QCOMPARE(pak->encryption(), plEncryptedStream::EncDroid);
    QVERIFY(window.newDocument(10));
    QCOMPARE(qobject_cast<QPlasmaPakFile*>(window.document(1))->packageKind(), kPackageData);
    QVERIFY(window.newDocument(11));
    QCOMPARE(qobject_cast<QPlasmaPakFile*>(window.document(2))->packageKind(), kPackageFont);

    // In the order of the tabs created above, since the loop uses one index for both.
    const QStringList expected = { "Python Packages (*.pak);;All Files (*)",
        "Cursor Packages (Cursors.dat);;All Files (*)",
        "Plasma Font Packages (*.pfp);;All Files (*)" };
    for (int i = 0; i < 3; ++i) {
        // Save As works on the current tab, so the tab is switched first. No save name is queued
        // yet, so these rounds check the filter offered and save nothing.
        window.tabs()->setCurrentIndex(i);
        window.action(FilewrightMain::aSaveAs)->trigger();
        QCOMPARE(dialogs.saveFilters.last(), expected[i]);
    }
    QCOMPARE(dialogs.saveSelected.last(), QString("Plasma Font Packages (*.pfp)"));

    // A new font package is written and read back empty.
    window.tabs()->setCurrentIndex(2);
    qobject_cast<QPlasmaPakFile*>(window.document(2))->setEncryption(plEncryptedStream::EncNone);
    dialogs.saveNames << path("Fonts.pfp");
    // This document has no file name yet, so plain Save asks for one and takes the queued name.
    window.action(FilewrightMain::aSave)->trigger();
    QPlasmaPakFile back(nullptr);
    QVERIFY(back.loadFile(path("Fonts.pfp")));
    QCOMPARE(back.packageKind(), kPackageFont);
    // QCOMPARE needs both sides to have the same type, hence the size_t.
    QCOMPARE(back.package().entries.size(), size_t(0));
}

void PakFileTest::openingCompiledPythonShowsItsSource()
{
    ScriptedDialogs dialogs;
    // A folder of its own keeps the generated functions.py apart from the output of other tests.
    QDir().mkpath(path("open"));
    QFile::copy(fixture("functions.pyc"), path("open/functions.pyc"));
    FilewrightMain window;
    window.loadFile(path("open/functions.pyc"));
    QCOMPARE(window.tabs()->count(), 1);
    QCOMPARE(window.tabs()->tabText(0), QString("functions.py"));
    auto* text = qobject_cast<QPlasmaTextDoc*>(window.document(0));
    QVERIFY(text);
    // The document belongs to the generated source, not to the .pyc that was opened.
    QCOMPARE(text->filename(), path("open/functions.py"));
    QCOMPARE(text->syntax(), 1);
    const QByteArray source = readBytes(path("open/functions.py"));
    QVERIFY(source.contains("# File: functions.py (Python 2.7)\n\n"));
    QVERIFY(source.contains("def "));

    // An existing source is only replaced when the user says so; No opens it.
    window.document(0)->deleteLater();
    window.tabs()->removeTab(0);
    writeBytes(path("open/functions.py"), "# mine\n");
    dialogs.answers << QMessageBox::No;
    window.loadFile(path("open/functions.pyc"));
    QCOMPARE(dialogs.questions.last(),
        QString("File Exists|File %1 already exists.  Would you like to replace it?")
            .arg(path("open/functions.py")));
    // No leaves the user's text untouched, and a tab is still opened.
    QCOMPARE(readBytes(path("open/functions.py")), QByteArray("# mine\n"));
    QCOMPARE(window.tabs()->count(), 1);
}

void PakFileTest::decompileRefusesWhatIsNotCompiledPython()
{
    ScriptedDialogs dialogs;
    writeBytes(path("fake.pyc"), "not compiled python at all");
    QVERIFY(!decompilePyc(nullptr, path("fake.pyc"), nullptr));
    QCOMPARE(dialogs.messages.last().title, QString("Codeloom Error"));
    QCOMPARE(dialogs.messages.last().text, QString("Could not load file %1").arg(path("fake.pyc")));
    // A failed load must not leave an empty or partial source file behind.
    QVERIFY(!QFile::exists(path("fake.py")));

    // A name without a lower-case ".pyc" never has its source written over it.
    QCOMPARE(sourcePathFor("/x/A.PYC"), QString("/x/A.py"));
    QCOMPARE(sourcePathFor("/x/a.pyc.d/b.pyc"), QString("/x/a.pyc.d/b.py"));
    QCOMPARE(sourcePathFor("/x/noext"), QString("/x/noext.py"));
}

QTEST_MAIN(PakFileTest)
#include "PakFileTest.moc"
