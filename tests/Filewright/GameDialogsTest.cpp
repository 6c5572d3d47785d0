// The Edit Games, Game Properties and New File dialogs: what they read from
// and write to the settings, and the kinds New offers for each game.

#include "FilewrightTestSupport.h"

#include "GameConfigDialog.h"
#include "GameListDialog.h"
#include "NewFileDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>
#include <QtTest>

namespace {
// QSettings cannot be copied, so returning it by value relies on C++17 building the object
// directly in the caller. Objects on the same settings within a process see each other's changes,
// so a value set through one temporary is visible to the dialog made afterwards.
QSettings settings()
{
    return QSettings("Filewright", "Filewright");
}

// Compares the raw button text, mnemonic ampersand included: "&Add..." finds a button that
// "Add..." would not. The first match in child order wins, and no match gives null.
QPushButton* button(QWidget* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

QStringList rowTexts(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Answers a Game Properties dialog with the given values.
std::function<int(QDialog*)> fillGame(const QString& title, const QString& path, int type)
{
    // Captures by value because the function is kept in ScriptedDialogs::onDialog and runs long
    // after fillGame has returned.
    return [=](QDialog* dialog) {
        auto* config = qobject_cast<GameConfigDialog*>(dialog);
        if (!config)
            return int(QDialog::Rejected);
        config->titleEdit()->setText(title);
        config->locationEdit()->setText(path);
        // -2 means "leave the combo alone". It cannot be -1, because that is a real combo index
        // standing for no selection.
        if (type != -2)
            config->typeCombo()->setCurrentIndex(type);
        // The result goes straight back to the caller of exec, so the dialog's OK button is not
        // involved and its title check is not exercised by this route.
        return int(QDialog::Accepted);
    };
}
} // namespace

class GameDialogsTest : public QObject {
    Q_OBJECT

    QTemporaryDir fSettingsDir;

private slots:
    // Runs once before the first test, which is early enough because no settings object exists
    // yet. The folder is a member so that it outlives every test.
    void initTestCase() { useTemporarySettings(fSettingsDir); }
    // Qt Test calls this before each test function and before each data row, so a filter or game
    // stored by one row cannot leak into the next.
    void init() { clearFilewrightSettings(); }

    void listShowsStoredGames();
    void closeWritesTheWholeGroup();
    void addAndEditGoThroughGameProperties();
    void removeAsksFirst();
    void onlyCloseWrites();
    void propertiesDialogShowsTheRecord();
    void propertiesDialogRefusesTitlesTheSettingsCannotKeep_data();
    void propertiesDialogRefusesTitlesTheSettingsCannotKeep();
    void newFileRowsFollowTheFilter_data();
    void newFileRowsFollowTheFilter();
    void newFileFilterIsRemembered();
    void newFileFilterOutsideTheCombo();
};

void GameDialogsTest::listShowsStoredGames()
{
    // Three kinds of record: a known type, a type beyond the last combo index of 6, and a list
    // with no type entry. The last two must both load and read "Unknown".
    settings().setValue("Games/Uru", QStringList { "/games/uru", "1" });
    settings().setValue("Games/Odd", QStringList { "/games/odd", "9" });
    settings().setValue("Games/Short", QStringList { "/games/short" });
    GameListDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QString("Edit Games"));
    QCOMPARE(dialog.tree()->topLevelItemCount(), 3);
    QCOMPARE(dialog.games().size(), 3);
    // Row i of the tree shows record i of games(). The lookup below depends on this pairing to
    // turn a record index into a row.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(dialog.tree()->topLevelItem(i)->text(0), dialog.games().at(i).name);
    const QList<GameRecord>& games = dialog.games();
    // Finds rows by name, so the checks do not depend on the order in which the settings return
    // their keys.
    auto row = [&](const QString& name) {
        for (int i = 0; i < games.size(); ++i)
            if (games.at(i).name == name)
                return dialog.tree()->topLevelItem(i);
        // The cast gives both return statements the same type, which a lambda without a declared
        // return type needs.
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    QCOMPARE(row("Uru")->text(1), QString("UU, Alcugs, Uru CC"));
    QCOMPARE(row("Uru")->text(2), QString("/games/uru"));
    QVERIFY(!row("Uru")->icon(1).isNull());
    QCOMPARE(row("Odd")->text(1), QString("Unknown"));
    QVERIFY(row("Odd")->icon(1).isNull());
    QCOMPARE(row("Short")->text(1), QString("Unknown"));
}

void GameDialogsTest::closeWritesTheWholeGroup()
{
    settings().setValue("Games/Old", QStringList { "/old", "2" });
    GameListDialog dialog(nullptr);
    ScriptedDialogs dialogs;
    // The removal asks a question, and an empty queue would answer Cancel and leave the game in
    // the list.
    dialogs.answers.enqueue(QMessageBox::Yes);
    dialog.tree()->setCurrentItem(dialog.tree()->topLevelItem(0));
    button(&dialog, "&Remove")->click();
    dialogs.onDialog = fillGame("New", "/new", 5);
    button(&dialog, "&Add...")->click();
    button(&dialog, "&Close")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QSettings s = settings();
    s.beginGroup("Games");
    // "Old" was only dropped from the list in memory, so its key disappears only if Close replaces
    // the group instead of adding to it.
    QCOMPARE(s.childKeys(), QStringList { "New" });
    QCOMPARE(s.value("New").toStringList(), QStringList({ "/new", "5" }));

    // An empty list leaves an empty group; two equal names make one key.
    GameListDialog second(nullptr);
    dialogs.onDialog = fillGame("Same", "/first", 1);
    button(&second, "&Add...")->click();
    dialogs.onDialog = fillGame("Same", "/second", 2);
    button(&second, "&Add...")->click();
    // One row loaded from the settings ("New") plus two added ones. The list itself accepts equal
    // names; they collapse only on Close, where the later row overwrites the earlier and leaves
    // "/second" with type 2.
    QCOMPARE(second.tree()->topLevelItemCount(), 3);
    button(&second, "&Close")->click();
    QSettings t = settings();
    t.beginGroup("Games");
    QCOMPARE(t.childKeys(), QStringList({ "New", "Same" }));
    QCOMPARE(t.value("Same").toStringList(), QStringList({ "/second", "2" }));
}

void GameDialogsTest::addAndEditGoThroughGameProperties()
{
    settings().setValue("Games/Odd", QStringList { "/odd", "9" });
    GameListDialog dialog(nullptr);
    ScriptedDialogs dialogs;

    // A game added without touching the type is stored with type 0.
    dialogs.onDialog = fillGame("Plain", "/plain", -2);
    button(&dialog, "&Add...")->click();
    QCOMPARE(dialog.games().last().type, 0);
    // The stored game occupies row 0, so the added one is row 1.
    QCOMPARE(dialog.tree()->topLevelItem(1)->text(1), QString("Unknown"));

    // Editing a type 9 game without touching the combo stores -1.
    QTreeWidgetItem* odd = dialog.tree()->topLevelItem(0);
    dialog.tree()->setCurrentItem(odd);
    dialogs.onDialog = [](QDialog* d) {
        auto* config = qobject_cast<GameConfigDialog*>(d);
        // Type 9 has no entry in the combo, so it must open with index -1. If the dialog starts
        // with other values the edit is rejected, and the name check after the call then fails.
        if (config->typeCombo()->currentIndex() != -1 || config->title() != "Odd")
            return int(QDialog::Rejected);
        config->titleEdit()->setText("Renamed");
        return int(QDialog::Accepted);
    };
    // The slot is called by name through the meta-object with an item and a column, as a double
    // click would supply them, without needing mouse events.
    QMetaObject::invokeMethod(&dialog, "onEditGame", Q_ARG(QTreeWidgetItem*, odd), Q_ARG(int, 0));
    QCOMPARE(dialog.games().at(0).name, QString("Renamed"));
    QCOMPARE(dialog.games().at(0).type, -1);
    // The row is updated in place, so the pointer taken before the edit still refers to it.
    QCOMPARE(odd->text(0), QString("Renamed"));

    // A rejected edit changes nothing; without a selection nothing opens.
    dialogs.onDialog = nullptr;
    // With onDialog empty, the scripted exec answers Rejected.
    QMetaObject::invokeMethod(&dialog, "onEditGame", Q_ARG(QTreeWidgetItem*, odd), Q_ARG(int, 0));
    QCOMPARE(dialog.games().at(0).name, QString("Renamed"));
    dialog.tree()->clearSelection();
    const int shown = dialogs.dialogs.size();
    // The item is still passed, yet no dialog may open: the tree's selection decides what is
    // edited, not the argument. The count of recorded dialog titles shows whether one was opened.
    QMetaObject::invokeMethod(&dialog, "onEditGame", Q_ARG(QTreeWidgetItem*, odd), Q_ARG(int, 0));
    QCOMPARE(dialogs.dialogs.size(), shown);
}

void GameDialogsTest::removeAsksFirst()
{
    settings().setValue("Games/Keep", QStringList { "/keep", "1" });
    GameListDialog dialog(nullptr);
    ScriptedDialogs dialogs;
    dialogs.answers.enqueue(QMessageBox::No);
    dialog.tree()->setCurrentItem(dialog.tree()->topLevelItem(0));
    button(&dialog, "&Remove")->click();
    // ScriptedDialogs joins title and text with a bar, so this single string checks both.
    QCOMPARE(dialogs.questions,
        QStringList { "Remove Game?|Are you sure you want to remove game Keep from the list?" });
    QCOMPARE(dialog.games().size(), 1);
    QCOMPARE(dialog.tree()->topLevelItemCount(), 1);
}

void GameDialogsTest::onlyCloseWrites()
{
    settings().setValue("Games/Keep", QStringList { "/keep", "1" });
    {
        // The inner scope destroys the dialog before the settings are read, so a write made during
        // destruction would be noticed as well.
        GameListDialog dialog(nullptr);
        ScriptedDialogs dialogs;
        dialogs.answers.enqueue(QMessageBox::Yes);
        dialog.tree()->setCurrentItem(dialog.tree()->topLevelItem(0));
        button(&dialog, "&Remove")->click();
        QCOMPARE(dialog.games().size(), 0);
        dialog.reject();
    }
    QCOMPARE(settings().value("Games/Keep").toStringList(), QStringList({ "/keep", "1" }));
}

void GameDialogsTest::propertiesDialogShowsTheRecord()
{
    GameRecord game;
    game.name = "Myst";
    game.path = "/games/myst";
    game.type = 3;
    GameConfigDialog dialog(game, nullptr);
    QCOMPARE(dialog.windowTitle(), QString("Game Properties"));
    QCOMPARE(dialog.title(), QString("Myst"));
    QCOMPARE(dialog.location(), QString("/games/myst"));
    QCOMPARE(dialog.gameType(), 3);
    // Seven entries give the indexes 0 to 6. The index is the stored game type, so inserting or
    // reordering entries would change the meaning of saved games.
    QCOMPARE(dialog.typeCombo()->count(), 7);
    QCOMPARE(dialog.typeCombo()->itemText(0), QString("Unknown"));
    QCOMPARE(dialog.typeCombo()->itemText(6), QString("Magiquest Online"));

    ScriptedDialogs dialogs;
    // Only one folder is queued. The second browse therefore gets an empty name, which counts as
    // cancelled and must leave the location alone.
    dialogs.folderNames.enqueue("/elsewhere");
    QMetaObject::invokeMethod(&dialog, "onBrowseLocation");
    QCOMPARE(dialog.location(), QString("/elsewhere"));
    // Browsing starts from the location in the edit field, here the one that came with the record.
    QCOMPARE(dialogs.folderStarts.last(), QString("/games/myst"));
    QMetaObject::invokeMethod(&dialog, "onBrowseLocation"); // cancelled
    QCOMPARE(dialog.location(), QString("/elsewhere"));
}

void GameDialogsTest::propertiesDialogRefusesTitlesTheSettingsCannotKeep_data()
{
    // A title is the game's settings key: an empty key is dropped and a
    // separator makes a group, so either would lose the game on Close.
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "Uru CC" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("slash") << "Uru/CC" << false;
    QTest::newRow("backslash") << "Uru\\CC" << false;
}

void GameDialogsTest::propertiesDialogRefusesTitlesTheSettingsCannotKeep()
{
    QFETCH(QString, title);
    QFETCH(bool, accepted);
    ScriptedDialogs dialogs;
    GameConfigDialog dialog(GameRecord(), nullptr);
    dialog.titleEdit()->setText(title);
    // Clicks the real OK button so that the dialog's own title check runs, unlike the scripted
    // answers from fillGame.
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    // The dialog is never executed, and its result starts out as Rejected. A refused title leaves
    // it there, so one comparison covers both outcomes.
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(dialogs.messages.size(), accepted ? 0 : 1);
    if (!accepted) {
        QCOMPARE(dialogs.messages.last().title, QString("Invalid Title"));
        QCOMPARE(dialog.title(), title); // left as typed, to be corrected
    }
}

void GameDialogsTest::newFileRowsFollowTheFilter_data()
{
    // The filter is the index in the combo. The expected rows are compared in order: each game's
    // list is a subset of the fourteen kinds under "all" and keeps their sequence.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("all") << 0
                         << QStringList { "Age File", "Cursor Package", "Fni File", "Font File",
                                "Font Package", "Hex Isle Level", "Localization File",
                                "Manifest (SUM) File", "Python Script", "Python Package",
                                "SDL File", "Shader Source", "Subtitle File",
                                "VisRegion (CSV) File" };
    QTest::newRow("uru") << 1
                         << QStringList { "Age File", "Fni File", "Font File",
                                "Manifest (SUM) File", "Python Script", "Python Package",
                                "SDL File", "VisRegion (CSV) File" };
    QTest::newRow("uru live") << 2
                              << QStringList { "Age File", "Fni File", "Font File",
                                     "Localization File", "Python Script", "Python Package",
                                     "SDL File", "VisRegion (CSV) File" };
    QTest::newRow("myst 5") << 3
                            << QStringList { "Age File", "Cursor Package", "Fni File", "Font File",
                                   "Font Package", "Localization File", "Manifest (SUM) File",
                                   "Python Script", "Python Package", "SDL File", "Subtitle File",
                                   "VisRegion (CSV) File" };
    QTest::newRow("crowthistle") << 4
                                 << QStringList { "Age File", "Cursor Package", "Fni File",
                                        "Font File", "Font Package", "Manifest (SUM) File",
                                        "Python Script", "Python Package", "SDL File",
                                        "VisRegion (CSV) File" };
    QTest::newRow("hex isle") << 5
                              << QStringList { "Age File", "Fni File", "Font File",
                                     "Hex Isle Level", "Localization File", "Manifest (SUM) File",
                                     "Python Script", "Python Package", "SDL File", "Shader Source",
                                     "Subtitle File" };
    QTest::newRow("magiquest") << 6
                               << QStringList { "Age File", "Fni File", "Font File",
                                      "Localization File", "Python Script", "Python Package",
                                      "SDL File", "VisRegion (CSV) File" };
}

void GameDialogsTest::newFileRowsFollowTheFilter()
{
    QFETCH(int, filter);
    QFETCH(QStringList, rows);
    NewFileDialog dialog(nullptr);
    // For the "all" row the index is already 0 and no change is signalled, so that case checks the
    // list filled by the constructor.
    dialog.filterCombo()->setCurrentIndex(filter);
    QCOMPARE(rowTexts(dialog.fileList()), rows);
    QCOMPARE(dialog.fileList()->currentRow(), 0);
    QCOMPARE(dialog.selectedKind(), 0u);
    // The kind is a fixed number, not the row. "Python Package" is row 9 under "all" and row 5
    // under "uru", but its kind is 6 in both.
    dialog.fileList()->setCurrentRow(rows.indexOf("Python Package"));
    QCOMPARE(dialog.selectedKind(), 6u);
}

void GameDialogsTest::newFileFilterIsRemembered()
{
    {
        NewFileDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QString("New File..."));
        QCOMPARE(dialog.filterCombo()->currentIndex(), 0);
        QCOMPARE(dialog.filterCombo()->itemText(6), QString("MagiQuest Online"));
        dialog.filterCombo()->setCurrentIndex(5);
        dialog.reject();
    }
    // The filter is kept even though the dialog was rejected; cancelling only discards the choice
    // of file.
    QCOMPARE(settings().value("NewFileFilter").toInt(), 5);
    NewFileDialog again(nullptr);
    QCOMPARE(again.filterCombo()->currentIndex(), 5);
    QCOMPARE(again.fileList()->count(), 11);

    // Activating a row creates that kind.
    again.fileList()->setCurrentRow(3);
    // Emits the list's signal by name. The direct connection runs the connected slots before the
    // call returns, so the result can be checked at once.
    QMetaObject::invokeMethod(again.fileList(), "itemActivated", Qt::DirectConnection,
        Q_ARG(QListWidgetItem*, again.fileList()->item(3)));
    QCOMPARE(again.result(), int(QDialog::Accepted));
    // Row 3 of the Hex Isle list is "Hex Isle Level", whose kind is 12.
    QCOMPARE(again.selectedKind(), 12u);
}

void GameDialogsTest::newFileFilterOutsideTheCombo()
{
    // 12 lies past the last filter index of 6, so the combo ends up with no selection.
    settings().setValue("NewFileFilter", 12);
    {
        NewFileDialog dialog(nullptr);
        QCOMPARE(dialog.filterCombo()->currentIndex(), -1);
        // Having no filter is not the same as "all": nine kinds remain, without the cursor and
        // font packages, the Hex Isle level, shader source and subtitles.
        QCOMPARE(rowTexts(dialog.fileList()),
            QStringList(
                { "Age File", "Fni File", "Font File", "Localization File", "Manifest (SUM) File",
                    "Python Script", "Python Package", "SDL File", "VisRegion (CSV) File" }));
    }
    // Nobody touched the combo, yet the stored 12 has become -1: the dialog saves its current
    // index by the time it is destroyed. A missing key would read as 0 here, so -1 proves the
    // write.
    QCOMPARE(settings().value("NewFileFilter").toInt(), -1);
}

// The tests create widgets, which need the application object that this macro sets up before
// running them.
QTEST_MAIN(GameDialogsTest)
#include "GameDialogsTest.moc"
