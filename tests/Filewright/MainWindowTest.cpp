// Filewright's main window: the file road, starting other programs, the
// games combo, dirty marks, menus, saving and the close questions.

#include "FilewrightTestSupport.h"

#include "FilewrightMain.h"
#include "ProgramPaths.h"
#include "documents/QPlasmaTextDoc.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>
#include <QtTest>

namespace {
// QSettings objects for the same names share their values within a process, so a test sees at once
// what the window wrote. The class cannot be copied; returning it by value relies on C++17
// building it in the caller.
QSettings settings()
{
    return QSettings("Filewright", "Filewright");
}

// Chooses a game as a user would. setCurrentIndex does not emit activated, which Qt keeps for user
// choices, so the signal is invoked by name after the index is set. Handlers have run when this
// returns.
void activateGame(FilewrightMain& window, int index)
{
    window.gameCombo()->setCurrentIndex(index);
    QMetaObject::invokeMethod(
        window.gameCombo(), "activated", Qt::DirectConnection, Q_ARG(int, index));
}

// The cast is unchecked, so the kind is tested first. The result is null when there is no document
// or it is not a text document.
QPlasmaTextDoc* textDoc(FilewrightMain& window, int index)
{
    QPlasmaDocument* doc = window.document(index);
    return doc && doc->kind() == kDocText ? static_cast<QPlasmaTextDoc*>(doc) : nullptr;
}

// Looks for the menu's action in the bar instead of asking whether it is visible, so it also works
// while the window has not been shown.
bool textMenuShown(FilewrightMain& window)
{
    return window.menuBar()->actions().contains(window.textMenu()->menuAction());
}
} // namespace

// The tests work a real FilewrightMain through its actions and signals. A ScriptedDialogs object
// hands out the answers and file names queued in it and records questions, messages and started
// programs, so whatever a step will ask for has to be queued before that step. Each test builds
// its own window, after the settings it should start with.
class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir fSettingsDir;
    // Shared by the whole run and not emptied between tests or rows. A test therefore writes the
    // files it needs anew, or uses names of its own.
    QTemporaryDir fDir;

    QString path(const QString& name) const { return fDir.filePath(name); }

private slots:
    // Runs once, before the first test. The settings are redirected first, so that no test reads
    // or changes those of the user running it.
    void initTestCase()
    {
        useTemporarySettings(fSettingsDir);
        QDir(fDir.path()).mkpath("app/tools");
        // Relative program names are looked up from here: "tools/paint" becomes app/tools/paint
        // inside fDir.
        setApplicationFolder(path("app"));
    }
    // Runs before every test and also before every data row, so an editor path set by one row is
    // gone in the next.
    void init() { clearFilewrightSettings(); }

    void fileRoad_data();
    void fileRoad();
    void openTabIsReusedOnlyForTheSamePath();
    void failedLoadShowsMessageAndAddsNoTab();
    void programPathsAreResolvedAgainstTheProgramFolder();
    void browserItemsOpenFilesOrStartTheVaultEditor();
    void gamesComboWithoutGames();
    void gamesComboFromSettings();
    void unknownCurrentGameSelectsNone();
    void menusFollowTheCurrentDocument();
    void dirtyMarksFollowTheDocument();
    void encryptionMenuSetsTheDocumentsKind();
    void closingADirtyTabAsks_data();
    void closingADirtyTabAsks();
    void closingTheWindowAsksInTabOrder();
    void windowSettingsAreWrittenOnCloseAndRestored();
    void newDocumentIsSavedThroughSaveAs();
    void saveWritesOnlyDirtyDocuments();
    void logsSaveThroughSaveAs();
    void reloadAsksBeforeDroppingChanges();
    void editGamesListRebuildsTheCombo();
    void choosingAGameFillsTheBrowser();
    void newCommandMakesTheChosenKind();
    void acceptedOptionsReachEveryDocument();
};

// outcome: "tab <syntax>", "started <program>", or the message shown (with
// %path standing for the file's path).
void MainWindowTest::fileRoad_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("outcome");
    // Contents pass through a C string, so a row can only hold text without zero bytes.
    auto row = [](const char* tag, const char* name, const char* contents, const char* setting,
                   const QString& outcome) {
        QTest::newRow(tag) << QString(name) << QByteArray(contents) << QString(setting) << outcome;
    };
    // Extensions are matched without regard to case, while the tab keeps the name as it was
    // written.
    row("python upper case", "SCRIPT.PY", "x = 1\n", "", "tab 1");
    row("age", "Teledahn.age", "Page=x\n", "", "tab 3");
    row("console", "net.fni", "Net.Link\n", "", "tab 4");
    row("config", "graphics.cfg", "a\n", "", "tab 4");
    row("shader", "water.fx", "a\n", "", "tab 7");
    row("hex isle", "level1.hex", "a\n", "", "tab 6");
    row("sdl", "avatar.sdl", "STATEDESC x\n", "", "tab 2");
    row("localisation", "text.loc", "<x/>\n", "", "tab 5");
    row("subtitles", "text.sub", "<x/>\n", "", "tab 5");
    row("xml", "a.xml", "<x/>\n", "", "tab 5");
    // The name decides before the contents do: this file has a section but gets 0, not the 3 of
    // other ini files with one.
    row("server config", "serverconfig.ini", "[a]\n", "", "tab 0");
    // The section need not come first. One on the second line is enough for 3; without any, as in
    // the next row, the file counts as a console script, 4.
    row("ini with section", "audio.ini", "x\n[Audio]\n", "", "tab 3");
    row("ini without section", "graphics.ini", "Graphics.Width 800\n", "", "tab 4");
    row("plain text", "readme.txt", "hi\n", "", "tab 0");
    row("manifest list", "a.mlist", "hi\n", "", "tab 0");
    // The message shows the name in lower case, unlike a tab.
    row("font", "Gothic.P2F", "", "", "No editor is currently available for gothic.p2f");
    // Packages reach the package document, which refuses an empty file.
    row("cursor package", "Cursors.dat", "", "", "Loading %path failed.");
    row("resource package", "RESOURCE.DAT", "", "", "Loading %path failed.");
    row("python package", "Python.pak", "", "", "Loading %path failed.");
    row("device mode", "DEV_MODE.DAT", "", "", "Loading %path failed.");
    // No editor path is set here, so this is the default program.
    row("page", "Teledahn_District_Pod.prp", "", "", "started Pagewright");
    row("image without editor", "shot.tga", "", "",
        "Error: You have not set any image editor yet.  Please set one in the Filewright "
        "Options to edit this file.");
    // A relative setting is kept with its folder part and resolved against the program folder.
    row("image with editor", "shot.JPG", "", "tools/paint", "started tools/paint");
    // Without a dot the extension is empty, which leaves the parentheses in the message empty.
    row("no extension", "README", "", "", "Error: File readme has an unsupported file type ()");
    row("unknown extension", "a.Bin", "", "",
        "Error: File a.bin has an unsupported file type (bin)");
}

void MainWindowTest::fileRoad()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, setting);
    QFETCH(QString, outcome);
    // Created before the window so that it is already in place for anything the window asks or
    // starts.
    ScriptedDialogs dialogs;
    if (!setting.isEmpty())
        settings().setValue("ImageEditorPath", setting);
    const QString file = path(name);
    writeBytes(file, contents);

    FilewrightMain window;
    window.loadFile(file);
    // The prefix picks which of the three results is checked, and each branch also rules out the
    // others: a tab means no message, a started program means no tab, and a message means neither.
    if (outcome.startsWith("tab ")) {
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(window.tabs()->count(), 1);
        QPlasmaTextDoc* doc = textDoc(window, 0);
        QVERIFY(doc);
        // Skips the four characters of "tab ", so "tab 7" is compared as 7.
        QCOMPARE(doc->syntax(), outcome.mid(4).toInt());
        QCOMPARE(window.tabs()->tabText(0), name);
        QCOMPARE(window.tabs()->currentIndex(), 0);
        QCOMPARE(doc->filename(), file);
    } else if (outcome.startsWith("started ")) {
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(window.tabs()->count(), 0);
        QCOMPARE(dialogs.started.size(), 1);
        // Skips the eight characters of "started "; the rest is expected inside the program
        // folder.
        QCOMPARE(dialogs.started[0].program, path("app/" + outcome.mid(8)));
        QCOMPARE(dialogs.started[0].arguments, QStringList({ file }));
    } else {
        QCOMPARE(window.tabs()->count(), 0);
        QVERIFY(dialogs.started.isEmpty());
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, QString(outcome).replace("%path", file));
    }
}

void MainWindowTest::openTabIsReusedOnlyForTheSamePath()
{
    ScriptedDialogs dialogs;
    writeBytes(path("one.txt"), "1");
    writeBytes(path("two.txt"), "2");
    FilewrightMain window;
    window.loadFile(path("one.txt"));
    window.loadFile(path("two.txt"));
    QCOMPARE(window.tabs()->currentIndex(), 1);
    // Loading an open path again brings its tab to the front: the count stays at 2 and the index
    // goes from 1 back to 0.
    window.loadFile(path("one.txt"));
    QCOMPARE(window.tabs()->count(), 2);
    QCOMPARE(window.tabs()->currentIndex(), 0);
    window.loadFile(fDir.path() + "/./one.txt"); // another form of the path
    // Paths are compared as they are written, so the same file under another spelling gets a third
    // tab.
    QCOMPARE(window.tabs()->count(), 3);
}

void MainWindowTest::failedLoadShowsMessageAndAddsNoTab()
{
    ScriptedDialogs dialogs;
    FilewrightMain window;
    window.loadFile(path("absent.txt"));
    // The failure must leave no half-made tab behind, and exactly one message.
    QCOMPARE(window.tabs()->count(), 0);
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].title, QString("Oops"));
    QCOMPARE(dialogs.messages[0].text, QString("Loading %1 failed.").arg(path("absent.txt")));
}

void MainWindowTest::programPathsAreResolvedAgainstTheProgramFolder()
{
    ScriptedDialogs dialogs;
    FilewrightMain window;
    writeBytes(path("a.prp"), "");

    // The window already exists when the setting changes, so the path has to be read anew at each
    // start. An absolute path is used as it stands.
    settings().setValue("PrpEditorPath", "/opt/editor/Pagewright");
    window.loadFile(path("a.prp"));
    QCOMPARE(dialogs.started.last().program, QString("/opt/editor/Pagewright"));

    // A Windows-style name finds the program without the suffix.
    writeBytes(path("app/Pagewright"), "");
    settings().setValue("PrpEditorPath", "Pagewright.exe");
    window.loadFile(path("a.prp"));
    QCOMPARE(dialogs.started.last().program, path("app/Pagewright"));
    // With the plain program gone, the name falls back to the one in the setting, suffix included.
    QFile::remove(path("app/Pagewright"));
    window.loadFile(path("a.prp"));
    QCOMPARE(dialogs.started.last().program, path("app/Pagewright.exe"));
}

void MainWindowTest::browserItemsOpenFilesOrStartTheVaultEditor()
{
    ScriptedDialogs dialogs;
    writeBytes(path("b.txt"), "b");
    FilewrightMain window;
    // Builds an item the way the window expects it, with the target in column 0 under
    // Qt::UserRole, and emits the tree's own signal for it. The tree owns the items.
    auto activate = [&window](const QString& data) {
        auto* item = new QTreeWidgetItem(window.browserTree(), { "item" });
        item->setData(0, Qt::UserRole, data);
        emit window.browserTree()->itemActivated(item, 0);
    };
    // A folder item carries a marker instead of a path and must neither start a program nor be
    // taken for a file.
    activate("<AGEFOLD>");
    QVERIFY(dialogs.started.isEmpty());
    QCOMPARE(window.tabs()->count(), 0);
    // The prefix is cut off, and the remaining game folder is the vault editor's only argument.
    activate("VAULT:/games/Uru");
    QCOMPARE(dialogs.started.size(), 1);
    QCOMPARE(dialogs.started[0].program, path("app/Nodewright"));
    QCOMPARE(dialogs.started[0].arguments, QStringList({ "/games/Uru" }));
    activate(path("b.txt"));
    QCOMPARE(window.tabs()->count(), 1);
}

void MainWindowTest::gamesComboWithoutGames()
{
    ScriptedDialogs dialogs;
    FilewrightMain window;
    QComboBox* combo = window.gameCombo();
    // The three entries are "(None)", a separator and the edit command. Their data tells them
    // apart: 0 for no game and -1 for the command, leaving the numbers from 1 for games.
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), QString("(None)"));
    QCOMPARE(combo->itemData(0).toInt(), 0);
    // QComboBox marks its separators with this text under the accessible description role.
    QVERIFY(combo->itemData(1, Qt::AccessibleDescriptionRole).toString() == "separator");
    QCOMPARE(combo->itemText(2), QString("Edit Games List..."));
    QCOMPARE(combo->itemData(2).toInt(), -1);
    QCOMPARE(combo->currentIndex(), 0);

    activateGame(window, 2); // the list is read again; still nothing chosen
    QCOMPARE(dialogs.dialogs, QStringList { "Edit Games" });
    QCOMPARE(combo->count(), 3);
    // The edit command must not stay selected as if it were a game, so the choice goes back to 0.
    QCOMPARE(window.currentGame(), 0);
}

void MainWindowTest::gamesComboFromSettings()
{
    {
        // Each key in the group is a game's name and holds the path followed by the type. The
        // block ends the object's life before the window reads the settings.
        QSettings s = settings();
        s.beginGroup("Games");
        s.setValue("Myst V", QStringList({ "/games/mystv", "3" }));
        s.setValue("Uru", QStringList({ "/games/uru", "1" }));
        // An empty list must not be read past its end: the game is still listed, with type 0, no
        // path and no icon.
        s.setValue("Broken", QStringList());
        s.endGroup();
        s.setValue("CurrentGame", "Uru");
    }
    FilewrightMain window;
    QComboBox* combo = window.gameCombo();
    QCOMPARE(window.games().size(), 3);
    // "(None)", three games, the separator and the edit command make six.
    QCOMPARE(combo->count(), 6);
    QStringList names;
    for (int i = 1; i <= 3; ++i) {
        names << combo->itemText(i);
        // A game's data is its position in games() plus one, because 0 means no game. Hence the i
        // - 1 below and the currentGame() - 1 further down.
        QCOMPARE(combo->itemData(i).toInt(), i);
        const GameRecord& game = window.games().at(i - 1);
        QCOMPARE(game.name, combo->itemText(i));
        if (game.name == "Myst V") {
            QCOMPARE(game.type, 3);
            QCOMPARE(game.path, QString("/games/mystv"));
            QVERIFY(!combo->itemIcon(i).isNull());
        } else if (game.name == "Broken") {
            QCOMPARE(game.type, 0);
            QVERIFY(game.path.isEmpty());
            QVERIFY(combo->itemIcon(i).isNull());
        }
    }
    // Sorted first, so the test does not depend on the order in which the settings list their
    // keys.
    names.sort();
    QCOMPARE(names, QStringList({ "Broken", "Myst V", "Uru" }));
    QCOMPARE(combo->currentText(), QString("Uru"));
    QCOMPARE(window.games().at(window.currentGame() - 1).name, QString("Uru"));

    const int myst = combo->findText("Myst V");
    activateGame(window, myst);
    QCOMPARE(settings().value("CurrentGame").toString(), QString("Myst V"));
    QCOMPARE(window.currentGame(), myst);
    activateGame(window, 0);
    QCOMPARE(settings().value("CurrentGame").toString(), QString());
    // Choosing no game stores an empty name and keeps the key. The comparison above cannot show
    // this, since a missing key would also read as empty.
    QVERIFY(settings().contains("CurrentGame"));
    QCOMPARE(window.currentGame(), 0);
    QCOMPARE(window.browserTree()->topLevelItemCount(), 0);
}

void MainWindowTest::unknownCurrentGameSelectsNone()
{
    settings().setValue("Games/Uru", QStringList({ "/games/uru", "1" }));
    settings().setValue("CurrentGame", "Gone");
    FilewrightMain window;
    QCOMPARE(window.gameCombo()->currentIndex(), 0);
    QCOMPARE(window.currentGame(), 0);
    // The name of a game that no longer exists is also cleared in the settings, during
    // construction.
    QCOMPARE(settings().value("CurrentGame").toString(), QString());
}

void MainWindowTest::menusFollowTheCurrentDocument()
{
    ScriptedDialogs dialogs;
    FilewrightMain window;
    QVERIFY(!textMenuShown(window));
    // These commands need a document, so they start out disabled in an empty window.
    for (auto a : { FilewrightMain::aSave, FilewrightMain::aSaveAs, FilewrightMain::aReload,
             FilewrightMain::aCut, FilewrightMain::aUndo, FilewrightMain::aSelectAll,
             FilewrightMain::aEncXtea })
        QVERIFY(!window.action(a)->isEnabled());

    // The bytes are the UTF-16 little-endian mark and one "a". The literal is split because the a
    // would otherwise be read as part of the hex escape, and the length is given because the text
    // holds a zero byte.
    writeBytes(path("m.py"),
        QByteArray("\xFF\xFE"
                   "a\0",
            4));
    window.loadFile(path("m.py"));
    QVERIFY(textMenuShown(window));
    const QList<QAction*> bar = window.menuBar()->actions();
    // The text menu is put into the bar when needed, so its place is checked too: directly before
    // Encryption.
    QCOMPARE(bar.value(bar.indexOf(window.textMenu()->menuAction()) + 1)->text(),
        QString("Encr&yption"));
    QVERIFY(window.action(FilewrightMain::aSave)->isEnabled());
    QVERIFY(window.action(FilewrightMain::aStxPython)->isChecked());
    QVERIFY(!window.action(FilewrightMain::aStxNone)->isChecked());
    QVERIFY(window.action(FilewrightMain::aTypeUTF16)->isChecked());
    QVERIFY(window.action(FilewrightMain::aEncNone)->isChecked());

    // Changing the syntax from the menu must reach the document and also move the check mark away
    // from Python.
    window.action(FilewrightMain::aStxXML)->trigger();
    QCOMPARE(textDoc(window, 0)->syntax(), 5);
    QVERIFY(window.action(FilewrightMain::aStxXML)->isChecked());
    QVERIFY(!window.action(FilewrightMain::aStxPython)->isChecked());

    QVERIFY(window.action(FilewrightMain::aSelectAll)->isEnabled());
    window.action(FilewrightMain::aSelectAll)->trigger();
    // Copy becomes available through the selection alone, without another document or tab change.
    QVERIFY(window.action(FilewrightMain::aCopy)->isEnabled());
    QVERIFY(window.action(FilewrightMain::aSelectAll)->isEnabled());

    emit window.tabs()->tabCloseRequested(0);
    QCOMPARE(window.tabs()->count(), 0);
    // Closing the last tab brings back the state of an empty window.
    QVERIFY(!textMenuShown(window));
    QVERIFY(!window.action(FilewrightMain::aSave)->isEnabled());
}

void MainWindowTest::dirtyMarksFollowTheDocument()
{
    ScriptedDialogs dialogs;
    writeBytes(path("d.txt"), "text");
    FilewrightMain window;
    window.loadFile(path("d.txt"));
    QPlasmaTextDoc* doc = textDoc(window, 0);
    doc->editor()->insert("x");
    QCOMPARE(window.tabs()->tabText(0), QString("* d.txt"));
    doc->editor()->insert("y");
    // A second edit must not put a second mark before the name.
    QCOMPARE(window.tabs()->tabText(0), QString("* d.txt"));
    doc->performUndo();
    doc->performUndo();
    // Undoing back to the loaded text counts as clean again, so the mark goes without a save.
    QCOMPARE(window.tabs()->tabText(0), QString("d.txt"));
    doc->makeClean(); // already clean: the name keeps its first characters
    QCOMPARE(window.tabs()->tabText(0), QString("d.txt"));
    QVERIFY(window.action(FilewrightMain::aRedo)->isEnabled());
}

void MainWindowTest::encryptionMenuSetsTheDocumentsKind()
{
    ScriptedDialogs dialogs;
    writeBytes(path("e.txt"), "text");
    FilewrightMain window;
    window.loadFile(path("e.txt"));
    window.action(FilewrightMain::aEncAes)->trigger();
    QCOMPARE(window.document(0)->encryption(), plEncryptedStream::EncAes);
    QVERIFY(window.action(FilewrightMain::aEncAes)->isChecked());
    QVERIFY(!window.action(FilewrightMain::aEncNone)->isChecked());
    // The new encryption alone makes the document dirty. Save skips clean documents, so otherwise
    // the choice would never reach the disk.
    QCOMPARE(window.tabs()->tabText(0), QString("* e.txt"));
    window.action(FilewrightMain::aSave)->trigger();
    QVERIFY(plEncryptedStream::IsFileEncrypted(path("e.txt").toUtf8().constData()));
    QCOMPARE(window.tabs()->tabText(0), QString("e.txt"));
}

void MainWindowTest::closingADirtyTabAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::newRow("cancel keeps the tab") << int(QMessageBox::Cancel) << false << QByteArray("old");
    QTest::newRow("no discards") << int(QMessageBox::No) << true << QByteArray("old");
    // The caret stands at the start after loading, so the inserted "new" comes before "old".
    QTest::newRow("yes saves") << int(QMessageBox::Yes) << true << QByteArray("newold");
}

void MainWindowTest::closingADirtyTabAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QByteArray, onDisk);
    ScriptedDialogs dialogs;
    // Written for each row, because the row that answers Yes changes the file.
    writeBytes(path("c.txt"), "old");
    FilewrightMain window;
    window.loadFile(path("c.txt"));
    textDoc(window, 0)->editor()->insert("new");
    // The answer must be queued before the signal, as the question is put while the signal is
    // being handled.
    dialogs.answers << QMessageBox::StandardButton(answer);
    emit window.tabs()->tabCloseRequested(0);
    QCOMPARE(dialogs.questions.size(), 1);
    // A recorded question is its title and its text, joined by a bar.
    QCOMPARE(dialogs.questions[0],
        QString("Save Changes?|You have unsaved changes in %1.\nWould you like to save "
                "before closing?")
            .arg(path("c.txt")));
    QCOMPARE(window.tabs()->count(), closed ? 0 : 1);
    QCOMPARE(readBytes(path("c.txt")), onDisk);
}

void MainWindowTest::closingTheWindowAsksInTabOrder()
{
    ScriptedDialogs dialogs;
    writeBytes(path("w1.txt"), "1");
    writeBytes(path("w2.txt"), "2");
    writeBytes(path("w3.txt"), "3");
    FilewrightMain window;
    window.show();
    for (const char* name : { "w1.txt", "w2.txt", "w3.txt" })
        window.loadFile(path(name));
    // The first and third documents are dirty and the second stays clean, so only two questions
    // can come.
    textDoc(window, 0)->editor()->insert("a");
    textDoc(window, 2)->editor()->insert("c");

    // No passes over the first document and goes on to the third, where Cancel stops the close.
    // The tabs are kept even for the document that was answered with No.
    dialogs.answers << QMessageBox::No << QMessageBox::Cancel;
    QVERIFY(!window.close());
    QCOMPARE(dialogs.questions.size(), 2);
    QVERIFY(dialogs.questions[0].contains(path("w1.txt")));
    QVERIFY(dialogs.questions[1].contains(path("w3.txt")));
    // The window's place and size are written only once the close goes through.
    QVERIFY(!settings().contains("WinSize"));
    QCOMPARE(window.tabs()->count(), 3);

    // A save that fails keeps the window open too.
    QFile::remove(path("w3.txt"));
    // A folder that is not empty now stands at the document's path, so the file cannot be written
    // there.
    QDir(fDir.path()).mkpath("w3.txt/blocked");
    // The first document is asked about again: the earlier No left it dirty, as the window never
    // closed.
    dialogs.answers << QMessageBox::No << QMessageBox::Yes;
    QVERIFY(!window.close());
    QCOMPARE(dialogs.messages.last().text, QString("Writing to %1 failed.").arg(path("w3.txt")));
    QVERIFY(!settings().contains("WinSize"));

    // Refusing both saves lets the window close although the third file still cannot be written.
    dialogs.answers << QMessageBox::No << QMessageBox::No;
    QVERIFY(window.close());
    QVERIFY(settings().contains("WinSize"));
    QDir(path("w3.txt")).removeRecursively();
}

void MainWindowTest::windowSettingsAreWrittenOnCloseAndRestored()
{
    {
        FilewrightMain window;
        window.show();
        // With no stored size the window opens at 800 by 600.
        QCOMPARE(window.size(), QSize(800, 600));
        window.resize(700, 500);
        QVERIFY(window.close());
    }
    QCOMPARE(settings().value("WinSize").toSize(), QSize(700, 500));
    QVERIFY(settings().contains("WinPos"));
    QVERIFY(settings().contains("WinState"));
    QCOMPARE(settings().value("WinMaximized").toBool(), false);
    // The dialog folder is stored apart from the window's place and is read by the next window as
    // it is built.
    settings().setValue("DialogDir", "/games");
    FilewrightMain again;
    QCOMPARE(again.size(), QSize(700, 500));
    QCOMPARE(again.dialogFolder(), QString("/games"));
}

void MainWindowTest::newDocumentIsSavedThroughSaveAs()
{
    ScriptedDialogs dialogs;
    settings().setValue("Games/Live", QStringList({ "/games/moul", "2" }));
    settings().setValue("CurrentGame", "Live");
    FilewrightMain window;
    // The encryption comes from the current game and the syntax from the kind of file, so both
    // settings above have to be there before the window is made.
    QVERIFY(window.newDocument(7)); // SDL file of a key-based game
    QPlasmaTextDoc* doc = textDoc(window, 0);
    QCOMPARE(window.tabs()->tabText(0), QString("Unnamed.sdl"));
    QCOMPARE(doc->encryption(), plEncryptedStream::EncDroid);
    QCOMPARE(doc->syntax(), 2);
    QVERIFY(!doc->isDirty());
    QVERIFY(!window.newDocument(4)); // fonts have no editor
    QCOMPARE(dialogs.messages.last().text,
        QString("No editor is currently available for this file type"));
    // A number outside the known kinds gets another message than a known kind without an editor.
    QVERIFY(!window.newDocument(14));
    QCOMPARE(dialogs.messages.last().text, QString("Error: Cannot create unsupported file type"));

    // Turned off so that the saved bytes can be compared as plain text further down.
    doc->setEncryption(plEncryptedStream::EncNone);
    doc->editor()->insert("STATEDESC x");
    QCOMPARE(window.tabs()->tabText(0), QString("* Unnamed.sdl"));

    // Yes to the close question asks for a path; cancelling keeps the tab.
    dialogs.answers << QMessageBox::Yes;
    emit window.tabs()->tabCloseRequested(0);
    // No file name is queued, which counts as cancelling. The save then has not happened, so the
    // tab must not close.
    QCOMPARE(window.tabs()->count(), 1);
    QCOMPARE(dialogs.saveSelected.last(), QString("SDL Files (*.sdl)"));
    // A new document has only a bare name; writing to it would leave a file in the working folder.
    QVERIFY(!QFile::exists("Unnamed.sdl"));

    // Save goes through Save As as well, even for a clean document.
    dialogs.saveNames << path("avatar.sdl");
    window.action(FilewrightMain::aSave)->trigger();
    QCOMPARE(readBytes(path("avatar.sdl")), QByteArray("STATEDESC x"));
    QCOMPARE(window.tabs()->tabText(0), QString("avatar.sdl"));
    // The folder of the chosen file becomes the one where later dialogs start.
    QCOMPARE(window.dialogFolder(), fDir.path());
    // Once saved the document has a real path, and Save can write to it directly.
    QVERIFY(!doc->mustSaveAs());
}

void MainWindowTest::saveWritesOnlyDirtyDocuments()
{
    ScriptedDialogs dialogs;
    writeBytes(path("s.age"), "Page=a");
    FilewrightMain window;
    window.loadFile(path("s.age"));
    // With the file gone, a write would show itself by bringing it back.
    QFile::remove(path("s.age"));
    window.action(FilewrightMain::aSave)->trigger(); // clean: nothing written
    QVERIFY(!QFile::exists(path("s.age")));
    textDoc(window, 0)->editor()->insert("x");
    window.action(FilewrightMain::aSave)->trigger();
    QCOMPARE(readBytes(path("s.age")), QByteArray("xPage=a"));

    dialogs.saveNames << path("copy.age");
    window.action(FilewrightMain::aSaveAs)->trigger(); // always writes
    QCOMPARE(readBytes(path("copy.age")), QByteArray("xPage=a"));
    QCOMPARE(dialogs.saveSelected.last(), QString("Age Files (*.age)"));
    // The dialog starts from the document's current path, not just from its folder.
    QCOMPARE(dialogs.saveStarts.last(), path("s.age"));
}

void MainWindowTest::logsSaveThroughSaveAs()
{
    ScriptedDialogs dialogs;
    writeBytes(path("plasma.elf"), QByteArray());
    FilewrightMain window;
    window.loadFile(path("plasma.elf"));
    QCOMPARE(window.tabs()->count(), 1);
    dialogs.saveNames << path("plasma.log");
    // The log is unchanged, yet Save asks for a name and offers the .log type instead of the
    // extension it was opened with.
    window.action(FilewrightMain::aSave)->trigger();
    QCOMPARE(dialogs.saveSelected.last(), QString("Log Files (*.log)"));
    QVERIFY(QFile::exists(path("plasma.log")));
    // Under its new name the document can be edited.
    QVERIFY(!textDoc(window, 0)->editor()->isReadOnly());
}

void MainWindowTest::reloadAsksBeforeDroppingChanges()
{
    ScriptedDialogs dialogs;
    writeBytes(path("r.txt"), "disk");
    FilewrightMain window;
    window.loadFile(path("r.txt"));
    QPlasmaTextDoc* doc = textDoc(window, 0);
    doc->editor()->insert("edit ");
    // No leaves the edited text alone; the Yes below replaces it with the file's contents and
    // makes the document clean.
    dialogs.answers << QMessageBox::No;
    window.action(FilewrightMain::aReload)->trigger();
    QCOMPARE(doc->documentText(), QString("edit disk"));
    dialogs.answers << QMessageBox::Yes;
    window.action(FilewrightMain::aReload)->trigger();
    QCOMPARE(doc->documentText(), QString("disk"));
    QCOMPARE(window.tabs()->tabText(0), QString("r.txt"));
    QCOMPARE(dialogs.questions.size(), 2);
    window.action(FilewrightMain::aReload)->trigger(); // clean: no question
    QCOMPARE(dialogs.questions.size(), 2);

    // A new document has no file: Reload neither asks nor reads the file of
    // its bare name in the working folder.
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(fDir.path());
    // The file bears exactly the name the new document gets, so a reload by bare name would pick
    // up this text.
    writeBytes(path("Unnamed.age"), "someone else's file");
    QVERIFY(window.newDocument(0));
    QPlasmaTextDoc* fresh = textDoc(window, 1);
    window.action(FilewrightMain::aReload)->trigger();
    QCOMPARE(fresh->documentText(), QString());
    // Reload is tried on the clean and on the changed document, since only a dirty one could raise
    // the question.
    fresh->editor()->insert("new text");
    window.action(FilewrightMain::aReload)->trigger();
    QDir::setCurrent(oldCurrent);
    QCOMPARE(fresh->documentText(), QString("new text"));
    QVERIFY(fresh->mustSaveAs());
    QCOMPARE(dialogs.questions.size(), 2);
}

void MainWindowTest::editGamesListRebuildsTheCombo()
{
    ScriptedDialogs dialogs;
    FilewrightMain window;
    // The dialog adds one game through Game Properties and closes.
    dialogs.onDialog = [&dialogs](QDialog* dialog) {
        if (dialog->windowTitle() == "Game Properties") {
            for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
                edit->setText(edit->completer() ? "/games/hex" : "Hex");
            dialog->findChild<QComboBox*>()->setCurrentIndex(5);
            return int(QDialog::Accepted);
        }
        // Button texts include the ampersand of their shortcut. Close is clicked in a second pass,
        // after the new game has been added.
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == "&Add...")
                b->click();
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == "&Close")
                b->click();
        // The click on Close has set the dialog's result, which is passed on as the outcome.
        return dialog->result();
    };
    // The edit command is the last entry, however many games there are.
    activateGame(window, window.gameCombo()->count() - 1);
    QCOMPARE(dialogs.dialogs, QStringList({ "Edit Games", "Game Properties" }));
    QCOMPARE(window.games().size(), 1);
    QCOMPARE(window.games().at(0).name, QString("Hex"));
    QCOMPARE(window.games().at(0).type, 5);
    QCOMPARE(window.games().at(0).path, QString("/games/hex"));
    QCOMPARE(window.gameCombo()->itemText(1), QString("Hex"));
}

void MainWindowTest::choosingAGameFillsTheBrowser()
{
    QDir(fDir.path()).mkpath("uru/dat");
    writeBytes(path("uru/dat/Garden.age"), "");
    settings().setValue("Games/Uru", QStringList({ path("uru"), "1" }));
    settings().setValue("CurrentGame", "Uru");
    FilewrightMain window;
    QTreeWidget* tree = window.browserTree();
    // The tree is filled while the window is built, from the stored current game and without any
    // choice in the combo.
    QCOMPARE(tree->topLevelItemCount(), 13);
    QTreeWidgetItem* ages = tree->topLevelItem(3);
    QCOMPARE(ages->text(0), QString("Ages"));
    QVERIFY(!ages->isHidden());
    // The file sits two levels below its category, and its item carries the full path that
    // activating it would open.
    QCOMPARE(
        ages->child(0)->child(0)->data(0, Qt::UserRole).toString(), path("uru/dat/Garden.age"));
    // Choosing no game empties the tree and choosing the game again builds it anew. Thirteen
    // entries, not 26, show that nothing is added twice.
    activateGame(window, 0);
    QCOMPARE(tree->topLevelItemCount(), 0);
    activateGame(window, 1);
    QCOMPARE(tree->topLevelItemCount(), 13);
}

void MainWindowTest::newCommandMakesTheChosenKind()
{
    ScriptedDialogs dialogs;
    FilewrightMain window;
    QVERIFY(window.action(FilewrightMain::aNew)->isEnabled());
    // No onDialog is set yet, so the dialog counts as cancelled and no document is made.
    window.action(FilewrightMain::aNew)->trigger(); // cancelled
    QCOMPARE(dialogs.dialogs, QStringList { "New File..." });
    QCOMPARE(window.tabs()->count(), 0);

    // Localization files are UTF-16 XML, never encrypted.
    dialogs.onDialog = [](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>();
        // The row is found by its text, so the order of the kinds in the list may change.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == "Localization File")
                list->setCurrentRow(i);
        return int(QDialog::Accepted);
    };
    window.action(FilewrightMain::aNew)->trigger();
    QCOMPARE(window.tabs()->count(), 1);
    QCOMPARE(window.tabs()->tabText(0), QString("Unnamed.loc"));
    QPlasmaTextDoc* doc = textDoc(window, 0);
    QVERIFY(doc);
    QCOMPARE(doc->syntax(), 5);
    QCOMPARE(doc->encoding(), 2);
    QCOMPARE(doc->encryption(), plEncryptedStream::EncNone);
    // The document exists only in memory until it is saved for the first time.
    QVERIFY(doc->isNeverWritten());
}

void MainWindowTest::acceptedOptionsReachEveryDocument()
{
    ScriptedDialogs dialogs;
    writeBytes(path("opt.txt"), "x");
    FilewrightMain window;
    window.loadFile(path("opt.txt"));
    QPlasmaTextDoc* doc = textDoc(window, 0);
    QVERIFY(window.action(FilewrightMain::aPreferences)->isEnabled());

    // Cancelled: the document keeps its settings.
    settings().setValue("SciTabWidth", 7);
    window.action(FilewrightMain::aPreferences)->trigger();
    QCOMPARE(dialogs.dialogs, QStringList { "Filewright Preferences" });
    // The tab width is still 4: cancelling must not apply settings, even ones that have changed
    // meanwhile.
    QCOMPARE(doc->editor()->tabWidth(), 4);

    dialogs.onDialog = [](QDialog* dialog) {
        // The program fields are known by their completers. Other fields are left as they are.
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            if (edit->completer())
                edit->clear(); // no programs: always valid
        // The real OK button is clicked so that the dialog does its own checking and storing;
        // merely returning Accepted would skip both.
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return dialog->result();
    };
    window.action(FilewrightMain::aPreferences)->trigger();
    // The dialog read the 7 when it opened and wrote it back on OK, and the open editor then took
    // it over.
    QCOMPARE(settings().value("SciTabWidth").toInt(), 7);
    QCOMPARE(doc->editor()->tabWidth(), 7);
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
