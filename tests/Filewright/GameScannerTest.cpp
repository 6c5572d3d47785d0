// The File Browser's game scanner: where each file of a game's folders is
// filed, which nodes are shown, and the single-player vault item.

#include "FilewrightTestSupport.h"

#include "GameScanner.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Creates an empty file together with its parent folders. Empty files suffice because these tests
// look only at where a name and its folder lead.
void touch(const QString& root, const QString& relative)
{
    const QString path = QDir(root).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // QVERIFY returns from the enclosing function on failure, so this helper has to return void.
    // The failure is recorded, but the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Lists an item before its children, joining texts with slashes. An item with empty text still
// adds its slash, which is how "Ages/Garden.prp/" and "Ages//x.prp" arise in the expectations
// below.
void collect(QTreeWidgetItem* item, const QString& prefix, QStringList* out)
{
    const QString here = prefix.isEmpty() ? item->text(0) : prefix + "/" + item->text(0);
    out->append(here);
    for (int i = 0; i < item->childCount(); ++i)
        collect(item->child(i), here, out);
}

/// Every item as "Top/child/.../item", in tree order.
QStringList paths(QTreeWidget& tree)
{
    QStringList out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        collect(tree.topLevelItem(i), QString(), &out);
    return out;
}

// Reads each item's own hidden flag, so it works although the tree is never put on screen.
QStringList visibleTopLevel(QTreeWidget& tree)
{
    QStringList out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (!tree.topLevelItem(i)->isHidden())
            out.append(tree.topLevelItem(i)->text(0));
    return out;
}

// Walks down one name at a time, taking the first sibling with that text. Once a name is missing
// the item becomes null, the remaining names are passed over and null is returned.
QTreeWidgetItem* find(QTreeWidget& tree, const QString& path)
{
    QStringList names = path.split('/');
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < tree.topLevelItemCount() && !item; ++i)
        if (tree.topLevelItem(i)->text(0) == names.first())
            item = tree.topLevelItem(i);
    names.removeFirst();
    for (const QString& name : names) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; item && i < item->childCount() && !next; ++i)
            if (item->child(i)->text(0) == name)
                next = item->child(i);
        item = next;
    }
    return item;
}
} // namespace

class GameScannerTest : public QObject {
    Q_OBJECT

private slots:
    void filesAreFiledByTheirRule_data();
    void filesAreFiledByTheirRule();
    void itemsCarryPathsAndMarkers();
    void onlyNonEmptyNodesAreShown();
    void typeZeroLeavesTheTreeEmpty();
    void unknownTypeScansOnlyTheGameFolder();
    void userFoldersFollowTheGameType();
    void vaultItemOnlyForUruWithASavedVault();
    void missingGameFolderKeepsAnEmptyGameRoot();
    void folderLinkCyclesAreNotFollowed();
};

void GameScannerTest::filesAreFiledByTheirRule_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("item");

    // The part before the first underscore names the age node and the part after the last one the
    // page. "District" is dropped from the item text.
    QTest::newRow("page") << "dat/Age1_District_Page1.prp"
                          << "Ages/Age1/Page1.prp";
    QTest::newRow("page, no district") << "dat/Age1_Page2.prp"
                                       << "Ages/Age1/Page2.prp";
    // Without an underscore the whole file name becomes the age node, and the page below it has an
    // empty text.
    QTest::newRow("page without underscore") << "dat/Garden.prp"
                                             << "Ages/Garden.prp/";
    // Nothing stands before the underscore, so the age node has an empty name and the page is
    // "x.prp".
    QTest::newRow("page with empty age") << "dat/_x.prp"
                                         << "Ages//x.prp";
    // An age file goes under its base name but keeps its full name as item text, so it lands in
    // the same node as the pages of that age.
    QTest::newRow("age file") << "dat/Age1.age"
                              << "Ages/Age1/Age1.age";
    QTest::newRow("age keeps letter case") << "dat/age1_District_P.prp"
                                           << "Ages/age1/P.prp";
    // Folder and extension match regardless of letter case, while the shown names keep the case
    // found on disk.
    QTest::newRow("upper-case dat and extension") << "DAT/Foo.AGE"
                                                  << "Ages/Foo/Foo.AGE";
    QTest::newRow("sum in dat") << "dat/Age1.sum"
                                << "Ages/Age1/Age1.sum";
    QTest::newRow("fni in dat") << "dat/readme.fni"
                                << "Ages/readme/readme.fni";
    // The same file name as in the row above, told apart by its folder alone: dat means an age,
    // the game folder means a setting.
    QTest::newRow("fni in root") << "readme.fni"
                                 << "Settings/readme.fni";
    // Pages are grouped by age only directly inside dat. One level deeper the file falls through
    // to the game root with its folders kept.
    QTest::newRow("page deeper than dat") << "dat/old/Old_P.prp"
                                          << "(Game Root)/dat/old/Old_P.prp";
    QTest::newRow("level") << "dat/level1.hex"
                           << "Levels/level1.hex";
    // The leading dat is dropped and the folders below it stay, hence "Fonts" twice: once as the
    // node, once as the folder.
    QTest::newRow("font") << "dat/Fonts/a.p2f"
                          << "Fonts/Fonts/a.p2f";
    QTest::newRow("font package") << "dat/fonts.pfp"
                                  << "Fonts/fonts.pfp";
    QTest::newRow("tga in dat") << "dat/a.tga"
                                << "Images/a.tga";
    // Unlike the tga above, a jpg keeps its whole relative path below "Images".
    QTest::newRow("jpg keeps dat") << "dat/a.jpg"
                                   << "Images/dat/a.jpg";
    QTest::newRow("cursors") << "dat/Cursors.dat"
                             << "Images/Cursors.dat";
    QTest::newRow("localization") << "dat/loc/x.loc"
                                  << "Localization/loc/x.loc";
    // Everything in the log folder counts as a log whatever its extension, whereas the next row
    // shows that the .log extension alone is not enough.
    QTest::newRow("log") << "log/2024/x.elf"
                         << "Logs/2024/x.elf";
    QTest::newRow("log outside log folder") << "x.log"
                                            << "(Game Root)/x.log";
    // The extension does not decide here either: a script outside the Python folder stays in the
    // game root.
    QTest::newRow("python in root") << "python.py"
                                    << "(Game Root)/python.py";
    QTest::newRow("python") << "Python/lib/x.py"
                            << "Python/lib/x.py";
    QTest::newRow("sdl") << "SDL/a.sdl"
                         << "SDL/a.sdl";
    QTest::newRow("shader") << "fx/s.fx"
                            << "Shaders/s.fx";
    QTest::newRow("dev mode") << "init/dev_mode.dat"
                              << "Settings/init/dev_mode.dat";
    QTest::newRow("anything else") << "bin/x.dll"
                                   << "(Game Root)/bin/x.dll";
}

void GameScannerTest::filesAreFiledByTheirRule()
{
    QFETCH(QString, file);
    QFETCH(QString, item);
    QTemporaryDir game;
    touch(game.path(), file);
    // The scanner works on a pointer to the tree, so the tree is declared first and destroyed
    // last.
    QTreeWidget tree;
    GameScanner scanner(&tree);
    scanner.scanGame(1, game.path(), QString(), QString());
    // Tests for membership, because the list also holds the fixed top-level nodes. On failure the
    // message prints where the file really went.
    QVERIFY2(paths(tree).contains(item), qPrintable(paths(tree).join(", ")));
}

void GameScannerTest::itemsCarryPathsAndMarkers()
{
    QTemporaryDir game;
    touch(game.path(), "dat/Age1_District_Page1.prp");
    touch(game.path(), "dat/Age1.age");
    touch(game.path(), "Python/lib/x.py");
    QTreeWidget tree;
    GameScanner scanner(&tree);
    scanner.scanGame(1, game.path(), QString(), QString());

    QTreeWidgetItem* page = find(tree, "Ages/Age1/Page1.prp");
    QVERIFY(page);
    // File items carry their absolute path in the user role. It is the only way back to the file,
    // since the shown text has lost "Age1_District_".
    QCOMPARE(page->data(0, Qt::UserRole).toString(),
        QDir(game.path()).absoluteFilePath("dat/Age1_District_Page1.prp"));
    QCOMPARE(find(tree, "Ages/Age1")->childCount(), 2); // the age file shares the node
    // Folder items use the same role for a marker in angle brackets, so code reading the role can
    // tell a folder from a file path.
    QCOMPARE(find(tree, "Ages/Age1")->data(0, Qt::UserRole).toString(), QString("<AGEFOLD>"));
    QCOMPARE(find(tree, "Python/lib")->data(0, Qt::UserRole).toString(), QString("<PYFOLD>"));
    QCOMPARE(find(tree, "Ages")->data(0, Qt::UserRole).toString(), QString("<AGEFOLD>"));
    QCOMPARE(find(tree, "(Game Root)")->data(0, Qt::UserRole).toString(), QString("<FOLDER>"));

    // Sub-folders are filed before a folder's own files.
    touch(game.path(), "b.txt");
    touch(game.path(), "a/z.txt");
    scanner.scanGame(1, game.path(), QString(), QString());
    // The node is looked up again because a scan rebuilds the tree; item pointers from the first
    // scan must not be used after the second.
    QTreeWidgetItem* root = find(tree, "(Game Root)");
    QCOMPARE(root->child(0)->text(0), QString("a"));
    QCOMPARE(root->child(1)->text(0), QString("b.txt"));
}

void GameScannerTest::onlyNonEmptyNodesAreShown()
{
    QTemporaryDir game;
    touch(game.path(), "dat/Age1.age");
    touch(game.path(), "SDL/a.sdl");
    QTreeWidget tree;
    GameScanner scanner(&tree);
    scanner.scanGame(2, game.path(), QString(), QString());
    // The thirteen fixed nodes exist after every scan of this kind, and the empty ones are merely
    // hidden. The game root is the exception: it is shown although neither file is filed there.
    QCOMPARE(tree.topLevelItemCount(), 13);
    QCOMPARE(visibleTopLevel(tree), QStringList({ "(Game Root)", "Ages", "SDL" }));
}

void GameScannerTest::typeZeroLeavesTheTreeEmpty()
{
    QTemporaryDir game;
    touch(game.path(), "dat/Age1.age");
    QTreeWidget tree;
    GameScanner scanner(&tree);
    scanner.scanGame(1, game.path(), QString(), QString());
    // Makes sure there is something to clear; otherwise the empty tree after the type 0 scan would
    // prove nothing.
    QVERIFY(tree.topLevelItemCount() > 0);
    scanner.scanGame(0, game.path(), QString(), QString());
    QCOMPARE(tree.topLevelItemCount(), 0);
}

void GameScannerTest::unknownTypeScansOnlyTheGameFolder()
{
    QTemporaryDir game, appData, documents;
    touch(game.path(), "dat/Age1.age");
    touch(appData.path(), "Uru Live/init/a.ini");
    touch(documents.path(), "Uru Live/x.txt");
    touch(game.path(), "sav/vault.dat");
    QTreeWidget tree;
    GameScanner scanner(&tree);
    scanner.scanGame(7, game.path(), appData.path(), documents.path());
    // Type 7 still files the game folder, but the files in the two user folders add no visible
    // node. The saved vault adds no fourteenth item either.
    QCOMPARE(tree.topLevelItemCount(), 13);
    QCOMPARE(visibleTopLevel(tree), QStringList({ "(Game Root)", "Ages" }));
}

void GameScannerTest::userFoldersFollowTheGameType()
{
    QTemporaryDir game, appData, documents;
    touch(appData.path(), "Uru Live/init/a.ini");
    touch(appData.path(), "Uru Live/Log/x.log");
    touch(appData.path(), "Uru Live/shot.jpg");
    touch(appData.path(), "Uru Live/other.bin");
    touch(documents.path(), "Uru Live/notes.txt");
    touch(appData.path(), "Myst V End of Ages/a.cfg");
    touch(appData.path(), "Myst V Demo/b.cfg");

    QTreeWidget tree;
    GameScanner scanner(&tree);
    scanner.scanGame(2, game.path(), appData.path(), documents.path());
    // A list of plain strings, so it stays valid when later scans rebuild the tree.
    const QStringList moul = paths(tree);
    QVERIFY(moul.contains("Settings/(App Data)/init/a.ini"));
    QVERIFY(moul.contains("Logs/(App Data)/Log/x.log"));
    QVERIFY(moul.contains("Images/(App Data)/shot.jpg"));
    // Files from the user folder that match no other rule get a top-level node of their own
    // instead of mixing with the game root.
    QVERIFY(moul.contains("(Game Data - AppData)/other.bin"));
    // A plain text file counts as a log when it comes from the documents folder.
    QVERIFY(moul.contains("Logs/(Documents)/notes.txt"));
    QCOMPARE(
        find(tree, "Settings/(App Data)")->data(0, Qt::UserRole).toString(), QString("<FOLDER>"));
    QCOMPARE(find(tree, "Settings/(App Data)/init")->data(0, Qt::UserRole).toString(),
        QString("<DATAFOLD>"));
    QCOMPARE(find(tree, "(Game Data - AppData)/other.bin")->data(0, Qt::UserRole).toString(),
        QDir(appData.path()).absoluteFilePath("Uru Live/other.bin"));

    // Myst 5 takes the first of its two folders that exists; Uru has none.
    scanner.scanGame(3, game.path(), appData.path(), documents.path());
    QVERIFY(paths(tree).contains("Settings/(App Data)/a.cfg"));
    QVERIFY(!paths(tree).contains("Settings/(App Data)/b.cfg"));
    QVERIFY(!paths(tree).contains("Logs/(Documents)/notes.txt"));
    scanner.scanGame(1, game.path(), appData.path(), documents.path());
    // Type 1 reads no user folders and the game folder is empty, so only the game root remains
    // visible.
    QCOMPARE(visibleTopLevel(tree), QStringList({ "(Game Root)" }));
}

void GameScannerTest::vaultItemOnlyForUruWithASavedVault()
{
    QTemporaryDir game;
    QTreeWidget tree;
    GameScanner scanner(&tree);
    scanner.scanGame(1, game.path(), QString(), QString());
    QCOMPARE(tree.topLevelItemCount(), 13);

    touch(game.path(), "sav/vault.dat");
    scanner.scanGame(1, game.path(), QString(), QString());
    QCOMPARE(tree.topLevelItemCount(), 14);
    // The vault item is appended after the thirteen fixed nodes, which puts it at index 13.
    QTreeWidgetItem* vault = tree.topLevelItem(13);
    QCOMPARE(vault->text(0), QString("Single-Player Vault"));
    // The item stores a VAULT: prefix and the absolute game folder, not the path of vault.dat
    // itself.
    QCOMPARE(vault->data(0, Qt::UserRole).toString(),
        QString("VAULT:%1").arg(QDir(game.path()).absolutePath()));

    // The same folder with the vault still in it: only the type has changed, so the type is what
    // removes the item.
    scanner.scanGame(2, game.path(), QString(), QString());
    QCOMPARE(tree.topLevelItemCount(), 13);
}

void GameScannerTest::missingGameFolderKeepsAnEmptyGameRoot()
{
    QTemporaryDir base;
    QTreeWidget tree;
    GameScanner scanner(&tree);
    scanner.scanGame(1, base.filePath("missing"), base.filePath("none"), QString());
    QCOMPARE(visibleTopLevel(tree), QStringList({ "(Game Root)" }));
    QCOMPARE(find(tree, "(Game Root)")->childCount(), 0);
}

void GameScannerTest::folderLinkCyclesAreNotFollowed()
{
    QTemporaryDir game;
    touch(game.path(), "a/x.txt");
    // The link a/back leads to the game folder again, so following it would give a/back/a/back and
    // so on.
    QVERIFY(QFile::link(game.path(), game.filePath("a/back")));
    QTreeWidget tree;
    GameScanner scanner(&tree);
    scanner.scanGame(1, game.path(), QString(), QString());
    QVERIFY(paths(tree).contains("(Game Root)/a/x.txt"));
    // Thirteen top-level items plus "a" and "x.txt" make fifteen. The limit leaves room for an
    // entry for the link itself, yet repeated rounds through the cycle would exceed it.
    QVERIFY(paths(tree).size() < 40);
}

QTEST_MAIN(GameScannerTest)
#include "GameScannerTest.moc"
