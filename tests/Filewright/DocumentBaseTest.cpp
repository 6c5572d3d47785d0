// The document base: factory, dirty and clean signals, file icons and the
// key prompt.

#include "FilewrightTestSupport.h"

#include "documents/DocumentFactory.h"
#include "documents/FileIcons.h"
#include "documents/KeyPrompt.h"
#include "documents/QPlasmaDocument.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class DocumentBaseTest : public QObject {
    Q_OBJECT

    QTemporaryDir fSettingsDir;

private slots:
    void initTestCase() { useTemporarySettings(fSettingsDir); }
    // Qt Test calls init before each test function and each data row, so a key left in the
    // settings by one cannot be offered in the next.
    void init() { clearFilewrightSettings(); }

    void factoryMakesEditorsOnlyForKnownKinds_data();
    void factoryMakesEditorsOnlyForKnownKinds();
    void dirtyAndCleanFollowTheStateTable_data();
    void dirtyAndCleanFollowTheStateTable();
    void failedLoadKeepsNameAndFlags();
    void fileIconByExtensionNameOrMarker_data();
    void fileIconByExtensionNameOrMarker();
    void fileIconsAreResources();
    void keyTextParsing_data();
    void keyTextParsing();
    void promptKeyAsksAgainAfterAnInvalidKey();
    void promptKeyCancelKeepsKeyAndRememberedKey();
    void promptKeyRemembersInTheSecretStoreOnly();
    void promptKeyMovesAPlainKeyIntoTheSecretStore();
    void promptKeyWithoutSecretStoreRemembersNothing();
};

void DocumentBaseTest::factoryMakesEditorsOnlyForKnownKinds_data()
{
    // The kind is a plain int so that values on both sides of the enumeration, -1 and 5, can be
    // passed as well. Kind 1 lies inside the range but has no editor, so null is expected there
    // too.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("made");
    QTest::newRow("text") << 0 << true;
    QTest::newRow("font has no editor") << 1 << false;
    QTest::newRow("sum") << 3 << true;
    QTest::newRow("below the kinds") << -1 << false;
    QTest::newRow("above the kinds") << 5 << false;
}

void DocumentBaseTest::factoryMakesEditorsOnlyForKnownKinds()
{
    QFETCH(int, kind);
    QFETCH(bool, made);
    QWidget parent;
    // The document has both a parent and a unique_ptr. That works because it is declared after the
    // parent and so destroyed first, and a QWidget takes itself off its parent's child list when
    // it is destroyed.
    std::unique_ptr<QPlasmaDocument> doc(createDocument(static_cast<DocumentKind>(kind), &parent));
    QCOMPARE(doc != nullptr, made);
    if (doc) {
        QCOMPARE(int(doc->kind()), kind);
        QVERIFY(!doc->isDirty());
        QVERIFY(!doc->isPersistentDirty());
        QVERIFY(doc->filename().isEmpty());
        QCOMPARE(doc->encryption(), plEncryptedStream::EncNone);
        QCOMPARE(doc->parentWidget(), &parent);
        // A parent alone does not settle this: a widget given a window flag is a window of its own
        // even with a parent.
        QVERIFY(!doc->isWindow());
    }
}

// Steps: D makeDirty, C makeClean, M maybeClean, E setEncryption, L the base
// load step, S the base save step. Signals: '+' becameDirty, '-' becameClean.
void DocumentBaseTest::dirtyAndCleanFollowTheStateTable_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("emitted");
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<bool>("persistent");
    QTest::newRow("clean stays silent") << "C"
                                        << "" << false << false;
    // The second makeDirty finds the document already dirty and must emit nothing: the signals
    // mark changes of state, not calls.
    QTest::newRow("dirty once") << "DD"
                                << "+" << true << false;
    QTest::newRow("dirty then clean") << "DC"
                                      << "+-" << false << false;
    QTest::newRow("maybe clean cleans") << "DM"
                                        << "+-" << false << false;
    // setEncryption makes the document dirty and sets the persistent flag. With that flag set,
    // maybeClean leaves the document dirty and emits nothing.
    QTest::newRow("encryption survives maybe clean") << "EM"
                                                     << "+" << true << true;
    // makeClean clears the dirty state whatever the flag says, but leaves the flag itself set,
    // hence false and true at the end.
    QTest::newRow("encryption then make clean") << "EC"
                                                << "+-" << false << true;
    // E emits '+', C emits '-' and keeps the persistent flag, D emits '+', and M is held back by
    // the flag. The document ends dirty with "+-+", unlike the plain "DM" row above.
    QTest::newRow("new document: edit and undo stay dirty") << "ECDM"
                                                            << "+-+" << true << true;
    // M changes nothing here, so the '-' comes from the save, which clears both states.
    QTest::newRow("save clears the persistent flag") << "EMS"
                                                     << "+-" << false << false;
    // The load clears both states, so the later D and M act as on a fresh document and M can clean
    // it again: "+-" for E and L, then "+-" for D and M.
    QTest::newRow("load clears the persistent flag") << "ELDM"
                                                     << "+-+-" << false << false;
}

void DocumentBaseTest::dirtyAndCleanFollowTheStateTable()
{
    QFETCH(QString, steps);
    QFETCH(QString, emitted);
    QFETCH(bool, dirty);
    QFETCH(bool, persistent);

    // The base class is used directly, so the state logic runs without an editor on top. The test
    // creates neither a.txt nor b.txt; the base steps must succeed without them.
    QPlasmaDocument doc(kDocText, nullptr);
    QString seen;
    connect(&doc, &QPlasmaDocument::becameDirty, [&seen] { seen += '+'; });
    connect(&doc, &QPlasmaDocument::becameClean, [&seen] { seen += '-'; });
    // A letter without a case is skipped silently, so a mistyped step in a row shows up only
    // through the comparisons at the end.
    for (QChar step : steps) {
        switch (step.toLatin1()) {
        case 'D':
            doc.makeDirty();
            break;
        case 'C':
            doc.makeClean();
            break;
        case 'M':
            doc.maybeClean();
            break;
        case 'E':
            doc.setEncryption(plEncryptedStream::EncAes);
            break;
        case 'L':
            QVERIFY(doc.loadFile("a.txt"));
            break;
        case 'S':
            QVERIFY(doc.saveTo("b.txt"));
            break;
        }
    }
    QCOMPARE(seen, emitted);
    QCOMPARE(doc.isDirty(), dirty);
    QCOMPARE(doc.isPersistentDirty(), persistent);
}

namespace {
// A document kind whose reading always fails.
class FailingDocument : public QPlasmaDocument {
public:
    FailingDocument()
        : QPlasmaDocument(kDocSum, nullptr)
    {
    }
    // Returns without calling the base step, which is what records the name and clears the flags.
    // An editor whose reading fails has to behave the same way.
    bool loadFile(const QString&) override { return false; }
};
} // namespace

void DocumentBaseTest::failedLoadKeepsNameAndFlags()
{
    FailingDocument doc;
    // The qualified call goes past the failing override, so the document gets a name to keep.
    // setEncryption then sets the two flags, and the failed load must leave name, flags and
    // encryption as they are.
    QVERIFY(doc.QPlasmaDocument::loadFile("first.sum"));
    doc.setEncryption(plEncryptedStream::EncXtea);
    QVERIFY(!doc.loadFile("second.sum"));
    QCOMPARE(doc.filename(), QString("first.sum"));
    QVERIFY(doc.isDirty());
    QVERIFY(doc.isPersistentDirty());
    QCOMPARE(doc.encryption(), plEncryptedStream::EncXtea);
}

void DocumentBaseTest::fileIconByExtensionNameOrMarker_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    // Markers match in exact case and as the whole text: "<folder>" falls back to blank, and
    // "<odd>.py" goes by its extension. Extensions and file names ignore case, as "shot.TGA" and
    // "/x/DEV_MODE.DAT" show. The .dat extension alone decides nothing: resource.dat is blank,
    // while the names dev_mode.dat and Cursors.dat have icons. Dots in a folder name do not count
    // as an extension.
    const QList<QPair<QString, QString>> rows = {
        { "<FOLDER>", "folder" },
        { "<AGEFOLD>", "rfldr" },
        { "<PYFOLD>", "gfldr" },
        { "<SDLFOLD>", "bfldr" },
        { "<FONTFOLD>", "ofldr" },
        { "<IMGFOLD>", "ofldr" },
        { "<DATAFOLD>", "wfldr" },
        { "<AGE>", "age" },
        { "<VAULT>", "db" },
        { "<folder>", "blank" },
        { "<odd>.py", "py" },
        { "/games/uru/dat/Teledahn.age", "age" },
        { "dat\\Teledahn_District_Pod.prp", "page" },
        { "Gothic.p2f", "font" },
        { "shot.TGA", "img" },
        { "shot.jpg", "img" },
        { "graphics.ini", "ini" },
        { "relevance.csv", "ini" },
        { "Effects.fx", "ini" },
        { "list.mlist", "ini" },
        { "/x/DEV_MODE.DAT", "ini" },
        { "text.loc", "text" },
        { "readme.txt", "text" },
        { "xKI.py", "py" },
        { "xKI.PYC", "py" },
        { "Python.pak", "pak" },
        { "Fonts.pfp", "pfp" },
        { "dat/Cursors.dat", "cursor_dat" },
        { "resource.dat", "blank" },
        { "plasmalog.elf", "elf" },
        { "avatar.sdl", "sdl" },
        { "Uru.sum", "sum" },
        { "level.hex", "hex" },
        { "README", "blank" },
        { "folder.with.dots/README", "blank" },
    };
    // The input text doubles as the row name, so a failure names the text at fault. The short icon
    // name is expanded to its resource path, "age" to ":/img/age.png".
    for (const auto& row : rows)
        QTest::newRow(qPrintable(row.first)) << row.first << ":/img/" + row.second + ".png";
}

void DocumentBaseTest::fileIconByExtensionNameOrMarker()
{
    QFETCH(QString, text);
    QFETCH(QString, icon);
    QCOMPARE(fileIconPath(text), icon);
}

void DocumentBaseTest::fileIconsAreResources()
{
    // The path test compares strings only. This one loads the pictures, so it also catches an icon
    // that is missing from the compiled resources; "plain" covers the fallback icon.
    for (const char* name : { "a.age", "a.py", "<VAULT>", "plain", "a.sum", "a.hex" })
        QVERIFY2(!fileIcon(name).pixmap(16, 16).isNull(), name);
}

void DocumentBaseTest::keyTextParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("word0");
    QTest::addColumn<quint32>("word3");
    // The first eight digits form word 0 and the last eight word 3. Letters may be in either case.
    QTest::newRow("upper case") << "0123456789ABCDEF0011223344556677" << true << 0x01234567u
                                << 0x44556677u;
    QTest::newRow("lower case") << "deadbeef000000000000000000c0ffee" << true << 0xDEADBEEFu
                                << 0x00C0FFEEu;
    QTest::newRow("31 digits") << QString(31, 'a') << false << 0u << 0u;
    QTest::newRow("33 digits") << QString(33, 'a') << false << 0u << 0u;
    // This row and the three after it are 32 characters long, so the length cannot be what refuses
    // them; the space, dash, g or x has to be.
    QTest::newRow("a space") << "01234567 9ABCDEF0011223344556677" << false << 0u << 0u;
    QTest::newRow("a dash") << "01234567-9ABCDEF0011223344556677" << false << 0u << 0u;
    QTest::newRow("the letter g") << "g1234567890ABCDEF011223344556677" << false << 0u << 0u;
    QTest::newRow("a prefix") << "0x0123456789ABCDEF00112233445566" << false << 0u << 0u;
}

void DocumentBaseTest::keyTextParsing()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(quint32, word0);
    QFETCH(quint32, word3);
    // Filled with 7 so that a refused text that still writes into the key can be noticed.
    uint32_t key[4] = { 7, 7, 7, 7 };
    QCOMPARE(parseKeyText(text, key), valid);
    if (valid) {
        QCOMPARE(key[0], word0);
        QCOMPARE(key[3], word3);
    } else {
        QCOMPARE(key[0], 7u); // untouched
    }
}

void DocumentBaseTest::promptKeyAsksAgainAfterAnInvalidKey()
{
    ScriptedDialogs dialogs;
    MemoryKeyStore store;
    // Answers are used up in order: the first is refused, so the prompt must open a second time
    // and take the other.
    dialogs.texts << "not a key"
                  << "00000001000000020000000300000004";
    uint32_t key[4] = {};
    QVERIFY(promptKey(nullptr, key));
    QCOMPARE(key[0], 1u);
    QCOMPARE(key[1], 2u);
    QCOMPARE(key[2], 3u);
    QCOMPARE(key[3], 4u);
    // First the default, then the rejected text again; the field is masked.
    QCOMPARE(dialogs.offeredTexts, QStringList({ QString(32, '0'), "not a key" }));
    QCOMPARE(dialogs.echoModes.first(), QLineEdit::Password);
    // One message for one refused text; the accepted key must not cause another.
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].title, QString("Invalid Key"));
    QCOMPARE(dialogs.messages[0].text,
        QString("You have entered an invalid encryption key.\nEncryption keys should be 32 "
                "hex digits, with no\nspaces or dashes"));
}

void DocumentBaseTest::promptKeyCancelKeepsKeyAndRememberedKey()
{
    ScriptedDialogs dialogs;
    MemoryKeyStore store;
    store.entries["NtdKey"] = QString(32, 'A');
    dialogs.texts << "short"; // then the dialog is cancelled
    // Starts with values of its own, so the test can tell a key left alone from one that was
    // cleared or partly filled in. The refused text must not replace the remembered key either.
    uint32_t key[4] = { 9, 9, 9, 9 };
    QVERIFY(!promptKey(nullptr, key));
    QCOMPARE(key[0], 9u);
    QCOMPARE(store.entries["NtdKey"], QString(32, 'A'));
    QCOMPARE(dialogs.offeredTexts.first(), QString(32, 'A'));
}

void DocumentBaseTest::promptKeyRemembersInTheSecretStoreOnly()
{
    ScriptedDialogs dialogs;
    MemoryKeyStore store;
    // Mixed case on purpose: the four key words cannot hold the case of the letters, so finding
    // this exact text in the store shows that the typed text was kept and not rebuilt from the
    // words.
    const QString typed = "0123456789abcdef0123456789ABCDEF";
    dialogs.texts << typed;
    uint32_t key[4] = {};
    QVERIFY(promptKey(nullptr, key));
    // Nothing is kept until a file has accepted the key.
    QVERIFY(store.entries.isEmpty());
    rememberKey(key);
    QCOMPARE(store.entries["NtdKey"], typed); // as typed
    QVERIFY(!QSettings("Filewright", "Filewright").contains("NtdKey"));

    // The next prompt offers it.
    dialogs.texts << typed;
    QVERIFY(promptKey(nullptr, key));
    QCOMPARE(dialogs.offeredTexts.last(), typed);

    // A key that was not the last one typed is kept in its plain form.
    const uint32_t other[4] = { 0xABCDEF01, 2, 3, 4 };
    rememberKey(other);
    QCOMPARE(store.entries["NtdKey"], QString("ABCDEF01000000020000000300000004"));
}

void DocumentBaseTest::promptKeyMovesAPlainKeyIntoTheSecretStore()
{
    ScriptedDialogs dialogs;
    MemoryKeyStore store;
    const QString plain = "11111111222222223333333344444444";
    // Puts the key where only a plain setting would be, with the secret store still empty. The
    // prompt has to offer it from there.
    QSettings("Filewright", "Filewright").setValue("NtdKey", plain);
    dialogs.texts << plain;
    uint32_t key[4] = {};
    QVERIFY(promptKey(nullptr, key));
    QCOMPARE(dialogs.offeredTexts.first(), plain);
    // rememberKey is not called in this test, so the move out of the plain settings has to happen
    // within promptKey. The plain copy must be gone afterwards, not just duplicated.
    QCOMPARE(store.entries["NtdKey"], plain);
    QVERIFY(!QSettings("Filewright", "Filewright").contains("NtdKey"));
}

void DocumentBaseTest::promptKeyWithoutSecretStoreRemembersNothing()
{
    ScriptedDialogs dialogs;
    MemoryKeyStore store;
    // Stands for a system whose secret store cannot be reached. The prompt must still return the
    // typed key, while rememberKey drops it instead of falling back to the plain settings.
    store.running = false;
    dialogs.texts << "0123456789abcdef0123456789ABCDEF";
    uint32_t key[4] = {};
    QVERIFY(promptKey(nullptr, key));
    rememberKey(key);
    QVERIFY(store.entries.isEmpty());
    QVERIFY(!QSettings("Filewright", "Filewright").contains("NtdKey"));
}

// Supplies main with a QApplication, which the widgets and icon pixmaps in these tests need.
QTEST_MAIN(DocumentBaseTest)
#include "DocumentBaseTest.moc"
