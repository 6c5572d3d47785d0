/*
 * Drives the main window through its public methods and widgets and checks the tree, the editors
 * and the files on disk. Each test gets its own copy of a sample game and its own settings folder,
 * and scripted prompts answer questions and record messages. Selecting another item or tab is what
 * moves an edit from the widgets into the vault store, and performSave() or a confirmed close
 * moves the store to disk. Many tests follow an edit along that path and then read the file back
 * with a second window or with the library.
 */
#include "NodewrightMain.h"
#include "NodewrightTestSupport.h"
#include "QGameServerState.h"
#include "QSDLEditor.h"
#include "QVaultAgeInfoNode.h"
#include "QVaultFolderNode.h"
#include "QVaultImageNode.h"
#include "QVaultNode.h"
#include "QVaultSDLNode.h"
#include "SampleGame.h"
#include "TempDir.h"

#include "SDL/plNetGameServerState.h"
#include "SDL/plSDLMgr.h"
#include "SDL/plStateDataRecord.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsRAMStream.h"
#include "Vault/plVaultStore.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include <fstream>
#include <memory>

namespace {
typedef SampleGame S;

QString folderOf(const TempDir& dir)
{
    return QString::fromStdString(dir.path().string());
}

std::string readFile(const QString& path)
{
    return TempDir::read(path.toStdString());
}

// The line edit of the generic editor that holds String64_1 (the first of
// the six string edits below the integers).
QLineEdit* string64Edit(QVaultNode* editor, int index)
{
    // findChildren() lists the edits in the order in which they were made, so the position is
    // fixed by the editor's layout. Five named edits and eight integer edits come first, which
    // puts String64_1 at 13. A new edit placed before the strings would shift this.
    QList<QLineEdit*> edits = editor->findChildren<QLineEdit*>();
    // Age name, GUID, creator, owner, group, 4 signed, 4 unsigned, then strings.
    return edits.at(5 + 8 + index);
}

// Skips the five named edits; index 0 to 3 are the signed integers, and the unsigned ones follow
// from 4.
QLineEdit* int32Edit(QVaultNode* editor, int index)
{
    return editor->findChildren<QLineEdit*>().at(5 + index);
}

// Returns the first combo box found, which the type tests use as the list of node types.
QComboBox* typeCombo(QVaultNode* editor)
{
    return editor->findChild<QComboBox*>();
}

// Looks through nested items too and takes the first exact match. A null result means that there
// is no such variable; passing it on to setCurrentItem() would clear the selection.
QTreeWidgetItem* findVariableItem(QSDLEditor* editor, const QString& name)
{
    QList<QTreeWidgetItem*> found
        = editor->tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Writes a game folder whose only vault is `store`; returns the vault's path.
QString writeVaultGame(const TempDir& game, const plVaultStore& store)
{
    const QString path = folderOf(game) + "/sav/vault.dat";
    // The folder must exist before the export can create the file in it.
    QDir().mkpath(folderOf(game) + "/sav");
    store.ExportFile(plString(path.toUtf8().constData()), true);
    // The absolute form is the one that the window's messages contain, so callers can compare
    // whole message texts.
    return QDir(path).absolutePath();
}

// Counts the items at all levels, including those for the vault itself, which is why the limits
// below add more than the nodes.
int treeItemCount(QTreeWidget* tree)
{
    int items = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++items;
    return items;
}

// Decodes an SDL blob without help from the window. The stream header has to be read first, since
// it names the descriptor and version, and the descriptor must be set before the record can read
// its variables. The caller owns the returned record.
plStateDataRecord* decodeBlob(plSDLMgr& mgr, const plVaultBlob& blob)
{
    hsRAMStream stream(PlasmaVer::PotS);
    stream.copyFrom(blob.getData(), blob.getSize());
    plString name;
    int version;
    plStateDataRecord::ReadStreamHeader(&stream, name, version, nullptr);
    auto* record = new plStateDataRecord;
    record->setDescriptor(mgr.GetDescriptor(name, version));
    record->read(&stream, nullptr);
    return record;
}
}

// init() and cleanup() run around each test slot, so a test may rename, damage or save the sample
// files without affecting the next. The tests create their RecordingPrompts before the window, so
// that messages raised during loading are recorded too.
class NodewrightMainTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDir> fDir;
    // Kept apart from the game folder, so that settings written on close neither mix with the game
    // nor reach the user's own.
    std::unique_ptr<TempDir> fSettings;
    QString fGame;

    // The vault of the game comes first in the list and the player's vault second, an order that
    // other tests use with at(1). Null if nothing was loaded.
    VaultRecord* rootVault(NodewrightMain& window)
    {
        return window.vaults().isEmpty() ? nullptr : window.vaults().first();
    }
    std::unique_ptr<NodewrightMain> loadedWindow()
    {
        auto window = std::make_unique<NodewrightMain>();
        window->loadGameFolder(fGame);
        return window;
    }
    // Makes an item current as a click would, which also stores the editor that was open before. A
    // node can appear several times, and `which` picks the appearance in tree order. A failed
    // check returns from this helper only.
    void select(NodewrightMain& window, uint32_t id, int which = 0)
    {
        QList<QTreeWidgetItem*> items = itemsOfNode(window.tree(), id);
        QVERIFY2(items.size() > which, qPrintable(QString("node %1").arg(id)));
        window.tree()->setCurrentItem(items.at(which));
    }

private slots:
    void init()
    {
        fDir = std::make_unique<TempDir>();
        fSettings = std::make_unique<TempDir>();
        // The redirect must come before the first window, because the constructor already reads
        // the settings and may load the folder they name.
        useTemporarySettings(QString::fromStdString(fSettings->path().string()));
        SampleGame::Write(fDir->path().string());
        fGame = folderOf(*fDir);
    }
    // Runs after failed tests as well. The windows are local to the tests and are gone by the time
    // the folders are removed.
    void cleanup()
    {
        fDir.reset();
        fSettings.reset();
    }

    void loadsVaultsSaveFilesAndDescriptorsOfTheGameFolder()
    {
        RecordingPrompts prompts;
        auto window = loadedWindow();
        QVERIFY2(prompts.criticals.isEmpty(), qPrintable(prompts.criticals.join("\n")));
        QTreeWidget* tree = window->tree();
        QCOMPARE(tree->topLevelItemCount(), 2);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), QString("Vault Root"));
        QCOMPARE(root->statusTip(0), QDir(fGame + "/sav/vault.dat").absolutePath());
        QTreeWidgetItem* player = tree->topLevelItem(1);
        QCOMPARE(player->text(0), QString("MyF"));
        // The folder name is the player's name in hexadecimal: 4D, 79 and 46 are "M", "y" and "F".
        // The item shows the decoded name and keeps the raw one in its status tip.
        QCOMPARE(player->statusTip(0), QString("4D7946"));
        QCOMPARE(player->childCount(), 2);
        QCOMPARE(player->child(0)->text(0), QString("Saves"));
        QCOMPARE(player->child(1)->text(0), QString("Vault"));

        QTreeWidgetItem* saves = player->child(0);
        QStringList ages;
        for (int i = 0; i < saves->childCount(); ++i)
            ages << saves->child(i)->text(0);
        // Save files are grouped by age, with the number after the name as the child, as in
        // Harbor_1.sav. A name may contain an underscore itself, and a file without a number,
        // Garden.sav, repeats the age as its child.
        QCOMPARE(ages, (QStringList { "Garden", "Harbor", "My_Age" }));
        QTreeWidgetItem* harbor = saves->child(1);
        QCOMPARE(harbor->childCount(), 2);
        QCOMPARE(harbor->child(0)->text(0), QString("1"));
        QCOMPARE(harbor->child(1)->statusTip(0), QString("Harbor 2"));
        QCOMPARE(saves->child(0)->child(0)->text(0), QString("Garden"));
        QCOMPARE(saves->child(2)->child(0)->text(0), QString("7"));
        // Harbor has two states, Garden and My_Age one each.
        QCOMPARE(window->saves().size(), 4);
        QCOMPARE(window->vaults().size(), 2);

        // The player vault's root node is its player.
        QTreeWidgetItem* playerVault = player->child(1);
        QCOMPARE(playerVault->childCount(), 1);
        QCOMPARE(playerVault->child(0)->text(0), QString("MyF"));
        QCOMPARE(playerVault->child(0)->statusTip(0), QString("%1").arg(S::kPlayer));
        QVERIFY(window->sdlMgr()->GetDescriptor("AllTypes", 3));
        QVERIFY(window->sdlMgr()->GetDescriptor("Harbor", 1));
        QCOMPARE(window->gameFolder(), fGame);
    }

    void showsSharedChildrenAndReferenceCyclesAsAFiniteTree()
    {
        RecordingPrompts prompts;
        auto window = loadedWindow();
        QTreeWidget* tree = window->tree();
        // The welcome note hangs under the global inbox and under loop A.
        QList<QTreeWidgetItem*> welcome = itemsOfNode(tree, S::kWelcome);
        QCOMPARE(welcome.size(), 2);
        QCOMPARE(welcome[0]->parent()->text(0), QString("Global Inbox"));
        QCOMPARE(welcome[1]->parent()->text(0), QString("Loop A"));
        QCOMPARE(welcome[0]->text(0), QString("Welcome"));
        // Loop A -> Loop B -> Loop A, which repeats without children.
        QList<QTreeWidgetItem*> loopA = itemsOfNode(tree, S::kLoopA);
        QCOMPARE(loopA.size(), 2);
        QCOMPARE(childNodeIds(loopA[0]), (QList<uint32_t> { S::kLoopB, S::kWelcome }));
        QCOMPARE(loopA[1]->parent()->text(0), QString("Loop B"));
        QCOMPARE(loopA[1]->childCount(), 0);
        // The shortest cycle is a node that references itself: one item with a single repeated
        // child.
        QList<QTreeWidgetItem*> self = itemsOfNode(tree, S::kSelfLoop);
        QCOMPARE(self.size(), 2);
        QCOMPARE(self[1]->parent(), self[0]);
        QCOMPARE(self[1]->childCount(), 0);
        // Nodes nobody references are not shown.
        QVERIFY(!itemOfNode(tree, S::kLonely));

        struct Title {
            uint32_t id;
            const char* text;
        };
        // Covers titles taken from a name field, from a fixed text and from the type, as they come
        // out after loading. An unreadable or absent descriptor still gives a title.
        const Title titles[] = {
            { S::kRoot, "Vault" },
            { S::kSystem, "System" },
            { S::kAllPlayers, "All Players" },
            { S::kAtrusInfo, "Atrus" },
            { S::kHoodInfo, "Bevin" },
            { S::kAllTypesSDL, "AllTypes" },
            { S::kEmptySDL, "(No SDL Descriptor)" },
            { S::kMissingSDL, "Vanished" },
            { S::kAdmin, "Admin" },
            { S::kGameServer, "Teledahn" },
            { S::kAge, "Kadish" },
            { S::kImage, "Snapshot" },
            { S::kMarkerList, "Harbor Hunt" },
            { S::kMarker, "Harbor Marker" },
            { S::kOddType, "Unknown" },
            { S::kChronicle, "Visits" },
            { S::kLink, "Link" },
            { S::kAgesIOwn, "Ages I Own" },
            { S::kInbox, "Inbox" },
            { S::kChronicles, "Chronicles" },
        };
        for (const Title& title : titles) {
            QTreeWidgetItem* item = itemOfNode(tree, title.id);
            QVERIFY2(item, qPrintable(QString::number(title.id)));
            QCOMPARE(item->text(0), QString(title.text));
        }
    }

    void nodeCommandsChangeTheStoreAndEveryItemOfTheNode()
    {
        RecordingPrompts prompts;
        auto window = loadedWindow();
        QTreeWidget* tree = window->tree();
        plVaultStore* store = rootVault(*window)->store.get();

        // Create Node under the shared welcome note: the child shows under both items.
        select(*window, S::kWelcome);
        window->createNode();
        QList<QTreeWidgetItem*> welcome = itemsOfNode(tree, S::kWelcome);
        QCOMPARE(welcome.size(), 2);
        QCOMPARE(welcome[0]->childCount(), 1);
        QCOMPARE(welcome[1]->childCount(), 1);
        // The ID is read from the tree item, as the window does not return it. It lies above the
        // sample's IDs, so no existing node was reused.
        const uint32_t created
            = uint32_t(welcome[0]->child(0)->data(0, NodewrightMain::NodeIdRole).toLongLong());
        QVERIFY(created > S::kLonely);
        QCOMPARE(welcome[0]->child(0)->text(0), QString("Unknown"));
        // The tree shows the child twice, but the store must hold one reference.
        QCOMPARE(store->getChildren(S::kWelcome).size(), size_t(1));
        // The selection is found again by node IDs.
        QCOMPARE(tree->currentItem(), welcome[0]);

        // Add Node links an existing node; an ID the store lacks is refused.
        select(*window, S::kSystem);
        // The scripted answer to the ID question that linkNode() asks.
        prompts.nodeIds = { S::kLonely };
        window->linkNode();
        QCOMPARE(childNodeIds(itemOfNode(tree, S::kSystem)),
            (QList<uint32_t> { S::kGlobalInbox, S::kLonely }));
        QCOMPARE(prompts.asked.last(), QString("Node ID|Enter the ID of the Node to link"));
        prompts.nodeIds = { 99999 };
        window->linkNode();
        QCOMPARE(
            prompts.criticals.last(), QString("Error|Node 99999 does not exist in Vault Root"));

        // Remove unlinks from the parent only.
        select(*window, S::kWelcome, 0);
        window->unlinkNode();
        QCOMPARE(itemsOfNode(tree, S::kWelcome).size(), 1);
        QCOMPARE(itemOfNode(tree, S::kWelcome)->parent()->text(0), QString("Loop A"));
        QCOMPARE(tree->currentItem()->text(0), QString("Global Inbox"));

        // Subscribe shows a node at the top of the vault; again it only selects.
        prompts.nodeIds = { S::kLonely };
        window->openNode();
        QTreeWidgetItem* top = tree->currentItem();
        QCOMPARE(top->parent(), rootVault(*window)->item);
        QCOMPARE(top->text(0), QString("Lonely"));
        // Subscribing again must not add a second top item, so the count is taken before it. ID 0
        // is ignored without a message and leaves the selection where it is.
        const int topCount = rootVault(*window)->item->childCount();
        window->subscribe(S::kLonely);
        QCOMPARE(rootVault(*window)->item->childCount(), topCount);
        window->subscribe(0);
        QCOMPARE(tree->currentItem(), top);

        // Un-subscribe drops the view only; subscribing again shows it.
        window->closeNode();
        QCOMPARE(itemsOfNode(tree, S::kLonely).size(), 1); // still linked under System
        QVERIFY(store->hasNode(S::kLonely));
        QCOMPARE(tree->currentItem(), rootVault(*window)->item);

        // Without a vault for the current item the commands refuse.
        tree->setCurrentItem(rootVault(*window)->item);
        prompts.criticals.clear();
        window->subscribe(S::kSystem);
        window->createNode();
        window->linkNode();
        window->openNode();
        QCOMPARE(prompts.criticals,
            QStringList() << "Error|No vault is active"
                          << "Error|No vault is active"
                          << "Error|No vault is active"
                          << "Error|No vault is active");
    }

    void contextMenuOffersTheCommandsThatFitTheItem()
    {
        RecordingPrompts prompts;
        auto window = loadedWindow();
        QTreeWidget* tree = window->tree();
        // The items need a laid-out, visible tree to have rectangles that can be clicked.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        struct State {
            bool unsubEnabled, unsubVisible, removeEnabled, addEnabled;
        };
        State seen {};
        QStringList menuTexts;
        // Called with the menu while it is open. The action states are copied at that moment, as
        // they may differ again once the menu is gone.
        prompts.onMenu = [&](QMenu* menu) {
            menuTexts.clear();
            for (QAction* action : menu->actions())
                menuTexts << action->text();
            seen = State { window->unsubscribeAction()->isEnabled(),
                window->unsubscribeAction()->isVisible(), window->removeAction()->isEnabled(),
                window->addNodeAction()->isEnabled() };
            QVERIFY(window->createNodeAction()->isEnabled());
        };
        // Scrolling also expands the parents; an item inside a collapsed branch would have no
        // valid rectangle. The click must make its item current before the menu is built.
        auto openAt = [&](QTreeWidgetItem* item) {
            tree->scrollToItem(item);
            window->treeContextMenu(tree->visualItemRect(item).center());
            QCOMPARE(tree->currentItem(), item);
        };
        openAt(rootVault(*window)->item);
        QVERIFY(
            !seen.unsubEnabled && !seen.unsubVisible && !seen.removeEnabled && !seen.addEnabled);
        // The root node hangs directly under the vault item, so it can be un-subscribed but not
        // removed from a parent. For System, which has a parent node, it is the other way round.
        openAt(itemOfNode(tree, S::kRoot));
        QVERIFY(seen.unsubEnabled && seen.unsubVisible && !seen.removeEnabled && seen.addEnabled);
        openAt(itemOfNode(tree, S::kSystem));
        QVERIFY(!seen.unsubEnabled && !seen.unsubVisible && seen.removeEnabled && seen.addEnabled);
        QCOMPARE(
            menuTexts, (QStringList { "Un-subscribe", "Remove", "Add Node...", "Create Node" }));
    }

    void aFieldEditedInTheGenericEditorIsSavedAndFoundAfterReload()
    {
        RecordingPrompts prompts;
        auto window = loadedWindow();
        select(*window, S::kChronicle);
        QCOMPARE(window->tabs()->count(), 2);
        // Tab 1 is Node Properties here, behind the typed editor of the chronicle.
        window->tabs()->setCurrentIndex(1);
        QVERIFY(!window->nodeEditor()->isHidden());
        QLineEdit* name = string64Edit(window->nodeEditor(), 0);
        QCOMPARE(name->text(), QString("Visits"));
        name->setText("Visits Today");
        // Leaving the node stores its edit, which is why the tree shows the new title before the
        // file has been saved.
        select(*window, S::kAdmin);
        QCOMPARE(itemOfNode(window->tree(), S::kChronicle)->text(0), QString("Visits Today"));
        window->performSave();
        QVERIFY(prompts.criticals.isEmpty());

        // A second window reads the file again and shares no state with the first, so the text it
        // shows must have come from disk.
        auto again = loadedWindow();
        select(*again, S::kChronicle);
        QCOMPARE(string64Edit(again->nodeEditor(), 0)->text(), QString("Visits Today"));
        // Nothing but the new file is left in the folder.
        QCOMPARE(QDir(fGame + "/sav").entryList(QDir::Files), QStringList { "vault.dat" });
    }

    void viewingEveryNodeAndSavingLeavesEveryFileAsItWas()
    {
        RecordingPrompts prompts;
        const QStringList files = { "/sav/vault.dat", "/sav/4D7946/current/vault.dat",
            "/sav/4D7946/current/Harbor_1.sav", "/sav/4D7946/current/Garden.sav" };
        // The raw bytes are compared, so even a rewrite with the same meaning but another encoding
        // would be noticed.
        QList<std::string> before;
        for (const QString& file : files)
            before << readFile(fGame + file);
        auto window = loadedWindow();
        // The items are collected first, since making them current during the walk could disturb
        // the iterator.
        QList<QTreeWidgetItem*> all;
        for (QTreeWidgetItemIterator it(window->tree()); *it; ++it)
            all << *it;
        for (QTreeWidgetItem* item : all) {
            window->tree()->setCurrentItem(item);
            // Both editors take turns in front.
            window->tabs()->setCurrentIndex(window->tabs()->count() - 1);
            window->tabs()->setCurrentIndex(0);
        }
        // Clearing the selection makes the last editor hand back its values before the check.
        window->tree()->setCurrentItem(nullptr);
        // Looking changes nothing: closing would not ask about saving.
        QVERIFY(!window->hasUnsavedChanges());
        window->performSave();
        for (int i = 0; i < files.size(); ++i)
            QVERIFY2(readFile(fGame + files[i]) == before[i], qPrintable(files[i]));
    }

    void changesNotSavedAreOfferedForSavingBeforeTheyAreLost()
    {
        typedef NodewrightPrompts P;
        const QString vaultFile = fGame + "/sav/vault.dat";
        const QString saveFile = fGame + "/sav/4D7946/current/Harbor_1.sav";
        const std::string vaultBefore = readFile(vaultFile);
        const std::string saveBefore = readFile(saveFile);
        RecordingPrompts prompts;
        prompts.gameFolder = fGame;
        auto window = loadedWindow();
        window->show();

        // A field edited in the generic editor: Cancel keeps the window and
        // the edit, Save writes it and closes.
        select(*window, S::kChronicle);
        window->tabs()->setCurrentIndex(1);
        string64Edit(window->nodeEditor(), 0)->setText("Visits Today");
        // One answer is used up per question. An unexpected question would therefore show in the
        // recorded list or in its count.
        prompts.saveAnswers = { P::Cancel };
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QCOMPARE(prompts.saveQuestions,
            QStringList { "The vaults or saved states of " + QDir::toNativeSeparators(fGame)
                + " have changes that are not saved. Save them?" });
        QCOMPARE(readFile(vaultFile), vaultBefore);
        prompts.saveAnswers = { P::Save };
        QVERIFY(window->close());
        QVERIFY(readFile(vaultFile) != vaultBefore);
        QVERIFY(!window->hasUnsavedChanges());

        // A node command, then loading a folder: Discard drops the change.
        window = loadedWindow();
        prompts.saveQuestions.clear();
        select(*window, S::kAllPlayers);
        window->createNode();
        QVERIFY(window->hasUnsavedChanges());
        prompts.saveAnswers = { P::Discard };
        // Read while the new node exists in the store alone. Discarding must leave these bytes as
        // they are.
        const std::string edited = readFile(vaultFile);
        window->openGame();
        QCOMPARE(prompts.saveQuestions.size(), 1);
        QVERIFY(!window->hasUnsavedChanges());
        QCOMPARE(readFile(vaultFile), edited);

        // A value of a saved state, still in its edit widget: Cancel keeps
        // the folder loaded and the viewer open.
        QTreeWidgetItem* harbor1 = window->tree()->topLevelItem(1)->child(0)->child(1)->child(0);
        window->tree()->setCurrentItem(harbor1);
        QSDLEditor* editor = window->saveViewer()->editor();
        editor->tree()->setCurrentItem(findVariableItem(editor, "tide"));
        // The spin box for the value is the last one in the edit area.
        editor->editArea()->findChildren<QSpinBox*>().last()->setValue(9);
        // Another object of the state shown afterwards: the change is kept.
        window->saveViewer()->objectCombo()->setCurrentIndex(0);
        prompts.saveAnswers = { P::Cancel };
        // Turns null if the viewer is deleted, so it can tell a kept viewer from a new one at the
        // same address.
        QPointer<QGameServerState> viewer = window->saveViewer();
        window->openGame();
        QCOMPARE(prompts.saveQuestions.size(), 2);
        QVERIFY(viewer && window->saveViewer() == viewer);
        window->performSave();
        QVERIFY(readFile(saveFile) != saveBefore);
        QVERIFY(!window->hasUnsavedChanges());
        QVERIFY(window->close());
        // The count is still 2: after saving, closing asked nothing.
        QCOMPARE(prompts.saveQuestions.size(), 2);
    }

    void anSDLRecordIsEditedVariableByVariableAndSaved()
    {
        RecordingPrompts prompts;
        auto window = loadedWindow();
        select(*window, S::kAllTypesSDL);
        auto* sdl = qobject_cast<QVaultSDLNode*>(window->typedEditor());
        QVERIFY(sdl);
        QCOMPARE(window->tabs()->tabText(0), QString("SDL"));
        QCOMPARE(window->tabs()->tabText(1), QString("Node Properties"));
        QCOMPARE(window->tabs()->currentIndex(), 0);
        QSDLEditor* editor = sdl->editor();
        QCOMPARE(editor->tree()->topLevelItemCount(), 21);

        // Selecting a variable opens its widget; selecting the next one stores the value, which is
        // why the text column shows 43 before anything is saved.
        editor->tree()->setCurrentItem(findVariableItem(editor, "count"));
        QSpinBox* spin = editor->editArea()->findChildren<QSpinBox*>().last();
        QCOMPARE(spin->value(), 42);
        spin->setValue(43);
        editor->tree()->setCurrentItem(findVariableItem(editor, "title"));
        QCOMPARE(findVariableItem(editor, "count")->text(1), QString("43"));
        QLineEdit* text = editor->editArea()->findChild<QLineEdit*>();
        QCOMPARE(text->text(), QString("Ae'gura"));
        text->setText("Kadish Tolesa");
        // The last variable has no successor to trigger its storing. Selecting another node does
        // it instead and writes the whole record back to the blob.
        select(*window, S::kAdmin);
        window->performSave();

        // Reads the saved file with a new store and a new descriptor manager, so nothing that the
        // window holds in memory can hide a failed save. The manager is declared before the record
        // and so outlives it.
        plVaultStore store;
        store.ImportFile(toStd(fGame + "/sav/vault.dat"));
        plSDLMgr mgr;
        SampleGame::LoadDescriptors(mgr);
        std::unique_ptr<plStateDataRecord> record(
            decodeBlob(mgr, store.getNode(S::kAllTypesSDL).getBlob_1()));
        // Variables changed in two different kinds of widget, a spin box and a line edit.
        QCOMPARE(record->findVar("count")->Int(0), 43);
        QCOMPARE(record->findVar("title")->String(0), plString("Kadish Tolesa"));
        // Everything else keeps its exact value.
        QCOMPARE(record->findVar("ratio")->Float(0), 0.1f);
        QCOMPARE(record->findVar("precise")->Double(0), 2.718281828459045);
        QCOMPARE(record->findVar("stamp")->Time(0).getMicros(), 250000u);
        QCOMPARE(store.getNode(S::kAllTypesSDL).getInt32_1(), 16);
    }

    void aSavedStateIsShownEditedAndSavedWithTheValueStillInTheEditor()
    {
        RecordingPrompts prompts;
        auto window = loadedWindow();
        QTreeWidgetItem* harbor1 = window->tree()->topLevelItem(1)->child(0)->child(1)->child(0);
        window->tree()->setCurrentItem(harbor1);
        QGameServerState* viewer = window->saveViewer();
        QVERIFY(viewer);
        QCOMPARE(window->tabs()->tabText(0), QString("Save Data"));
        QVERIFY(window->nodeEditor()->isHidden());
        QCOMPARE(viewer->objectCombo()->count(), 3);
        // The viewer opens on the second of three objects, so the edit below must land in record 1
        // of the file.
        QCOMPARE(viewer->objectCombo()->currentIndex(), 1);
        QSDLEditor* editor = viewer->editor();
        editor->tree()->setCurrentItem(findVariableItem(editor, "tide"));
        QSpinBox* spin = editor->editArea()->findChildren<QSpinBox*>().last();
        QCOMPARE(spin->value(), 1);
        spin->setValue(9);
        // Saved while the value is still only in the edit widget.
        window->performSave();

        // The file is decoded by the library and not by the window. A neighbouring variable is
        // checked as well, to show that the edit changed just its own.
        plNetGameServerState state;
        hsFileStream file(PlasmaVer::PotS);
        QVERIFY(file.open(toStd(fGame + "/sav/4D7946/current/Harbor_1.sav"), fmRead));
        state.read(&file);
        QCOMPARE(state.getRecord(1)->findVar("tide")->Int(0), 9);
        QCOMPARE(state.getRecord(1)->findVar("boatDocked")->Bool(0), uint8_t(1));
    }

    void reloadingKeepsTheSelectionAndNeverShowsFreedStates()
    {
        RecordingPrompts prompts;
        auto window = loadedWindow();
        QTreeWidgetItem* harbor2 = window->tree()->topLevelItem(1)->child(0)->child(1)->child(1);
        window->tree()->setCurrentItem(harbor2);
        // Loading frees the states of the first load, so the viewer has to be given one of the new
        // ones. The loop below looks for its state among those the window now owns.
        window->loadGameFolder(fGame);
        QGameServerState* viewer = window->saveViewer();
        QVERIFY(viewer);
        bool owned = false;
        for (SaveRecord* save : window->saves())
            owned = owned || save->state.get() == viewer->state();
        QVERIFY(owned);
        QCOMPARE(window->tree()->currentItem()->statusTip(0), QString("Harbor 2"));

        // Selects the appearance under Loop A, so that finding the node again by its ID alone,
        // which would give the first appearance, is not enough.
        select(*window, S::kWelcome, 1);
        string64Edit(window->nodeEditor(), 0)->setText("Not saved");
        // A direct call loads without asking, unlike openGame(). The edit is lost and the title
        // from the file returns.
        window->loadGameFolder(fGame);
        QTreeWidgetItem* current = window->tree()->currentItem();
        QVERIFY(current);
        QCOMPARE(current->data(0, NodewrightMain::NodeIdRole).toLongLong(), qlonglong(S::kWelcome));
        QCOMPARE(current->parent()->text(0), QString("Loop A"));
        QCOMPARE(current->text(0), QString("Welcome"));
    }

    void tabChangesStoreOnlyTheNodeTheEditorWasOpenedFor()
    {
        RecordingPrompts prompts;
        auto window = loadedWindow();
        plVaultStore* store = rootVault(*window)->store.get();
        plVaultStore* playerStore = window->vaults().at(1)->store.get();
        // Copies taken before the editors open. The selections that follow jump between two vaults
        // and between types of editor, so an editor storing into the newly selected node would
        // show up as a difference.
        const plVaultNode chronicle = store->getNode(S::kChronicle);
        const plVaultNode journey = playerStore->getNode(S::kJourney);

        // In front: the SDL editor of one vault; then a node of another vault
        // with another typed editor; then a node of the first vault.
        select(*window, S::kAllTypesSDL);
        select(*window, S::kJourney);
        QCOMPARE(window->tabs()->count(), 2);
        QCOMPARE(window->tabs()->tabText(0), QString("Chronicle"));
        select(*window, S::kChronicle);
        select(*window, S::kHoodSDL);
        // With Node Properties in front, moving to an SDL node of the other vault changes the node
        // under both editors at once.
        window->tabs()->setCurrentIndex(1);
        select(*window, S::kPlayerSDL);
        QCOMPARE(window->tabs()->currentIndex(), 1); // Node Properties stays in front
        select(*window, S::kChronicle);
        QVERIFY(store->getNode(S::kChronicle) == chronicle);
        QVERIFY(playerStore->getNode(S::kJourney) == journey);
        QCOMPARE(store->getNode(S::kHoodSDL).getNodeType(), 27u);
        QCOMPARE(playerStore->getNode(S::kPlayerSDL).getNodeType(), 27u);
        QCOMPARE(window->nodeEditor()->node().getNodeID(), uint32_t(S::kChronicle));
    }

    void switchingTabsHandsTheValuesFromOneEditorToTheOther()
    {
        RecordingPrompts prompts;
        auto window = loadedWindow();
        select(*window, S::kHoodSDL);
        auto* sdl = qobject_cast<QVaultSDLNode*>(window->typedEditor());
        QVERIFY(sdl);
        QCOMPARE(sdl->typeCombo()->currentIndex(), 2);
        // Positions 2, 1 and 0 of this list stand for the types 17, 16 and 0. Choosing 1 has to
        // appear as "16" in the generic editor, and the "0" typed there has to select position 0
        // again.
        sdl->typeCombo()->setCurrentIndex(1);
        window->tabs()->setCurrentIndex(1);
        QCOMPARE(int32Edit(window->nodeEditor(), 0)->text(), QString("16"));
        int32Edit(window->nodeEditor(), 0)->setText("0");
        window->tabs()->setCurrentIndex(0);
        QCOMPARE(sdl->typeCombo()->currentIndex(), 0);
        // The tab change stores the value too, without another node being selected.
        QCOMPARE(rootVault(*window)->store->getNode(S::kHoodSDL).getInt32_1(), 0);
    }

    void changingTheNodeTypeReplacesTheTypedEditorAtOnce()
    {
        RecordingPrompts prompts;
        auto window = loadedWindow();
        select(*window, S::kHoodSDL);
        QPointer<QVaultNodeEdit> first = window->typedEditor();
        window->tabs()->setCurrentIndex(1);
        QComboBox* type = typeCombo(window->nodeEditor());
        // Position 7 is node type 22. The store, the tree title and the first tab have to follow
        // at once, while the combo box is still delivering its signal.
        type->setCurrentIndex(7); // Folder
        QVERIFY(qobject_cast<QVaultFolderNode*>(window->typedEditor()));
        QCOMPARE(window->tabs()->tabText(0), QString("Folder"));
        QCOMPARE(rootVault(*window)->store->getNode(S::kHoodSDL).getNodeType(), 22u);
        // Its Int32_1 of 17 now reads as a folder type.
        QCOMPARE(itemOfNode(window->tree(), S::kHoodSDL)->text(0), QString("Global SDL"));
        type->setCurrentIndex(9); // System: no typed editor
        // Without a typed editor its tab goes as well, and Node Properties is the one tab left.
        QVERIFY(!window->typedEditor());
        QCOMPARE(window->tabs()->count(), 1);
        type->setCurrentIndex(12); // SDL
        QVERIFY(qobject_cast<QVaultSDLNode*>(window->typedEditor()));
        QCOMPARE(window->tabs()->count(), 2);
        // The old editor went only once control was back in the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
    }

    void anEditorAskingForASubscriptionIsNotDeletedInItsOwnSignal()
    {
        RecordingPrompts prompts;
        auto window = loadedWindow();
        select(*window, S::kAllTypesSDL);
        QPointer<QVaultNodeEdit> editor = window->typedEditor();
        QVERIFY(editor);
        // The slot leads to another node and thereby to the end of this very editor. Deleting it
        // inside the signal would return into a dead object, so the change must wait until control
        // is back in the event loop.
        emit editor->subscribe(S::kLonely);
        QVERIFY(!editor.isNull());
        // QTRY runs the event loop until the condition holds, which lets the postponed
        // subscription and then the deletion happen.
        QTRY_COMPARE(window->tree()->currentItem()->text(0), QString("Lonely"));
        QTRY_VERIFY(editor.isNull());
        // The pointer is null by now, so this asks that the new node has a typed editor.
        QVERIFY(window->typedEditor() != editor.data());
    }

    void rebuildingTheTreeStoresTheEditorAndFindsTheSelectionAgain()
    {
        RecordingPrompts prompts;
        auto window = loadedWindow();
        // Edit the welcome note under loop A, then rebuild loop A's children.
        select(*window, S::kWelcome, 1);
        window->tabs()->setCurrentIndex(1); // Node Properties, kept in front
        QTreeWidgetItem* old = window->tree()->currentItem();
        string64Edit(window->nodeEditor(), 0)->setText("Greetings");
        prompts.nodeIds = { S::kLonely };
        // Going away and back stores the first text, so the second one is pending in the editor
        // when the rebuild begins.
        window->tree()->setCurrentItem(itemOfNode(window->tree(), S::kLoopA));
        window->tree()->setCurrentItem(old);
        string64Edit(window->nodeEditor(), 0)->setText("Greetings again");
        // Rebuilding the children of Loop A deletes the current item, so `old` must not be used
        // after this. The pending text has to be stored first, or the new items would show the
        // earlier one.
        emit window->nodeChanged(S::kLoopA);
        QTreeWidgetItem* current = window->tree()->currentItem();
        QVERIFY(current);
        QCOMPARE(current->data(0, NodewrightMain::NodeIdRole).toLongLong(), qlonglong(S::kWelcome));
        QCOMPARE(current->parent()->text(0), QString("Loop A"));
        QCOMPARE(rootVault(*window)->store->getNode(S::kWelcome).getString64_1(),
            plString("Greetings again"));
        QCOMPARE(string64Edit(window->nodeEditor(), 0)->text(), QString("Greetings again"));
        // The appearance under Global Inbox was not rebuilt but must carry the new title as well.
        QCOMPARE(
            itemsOfNode(window->tree(), S::kWelcome).at(0)->text(0), QString("Greetings again"));
    }

    void theAgeCzarLinkSubscribesToTheCzarsNode()
    {
        RecordingPrompts prompts;
        auto window = loadedWindow();
        select(*window, S::kHoodInfo);
        auto* info = qobject_cast<QVaultAgeInfoNode*>(window->typedEditor());
        QVERIFY(info);
        QCOMPARE(window->tabs()->tabText(0), QString("Age Info"));
        // No node has this ID, so following the link has to fail with a message.
        info->czarIdEdit()->setValue(12345);
        info->subscribeAgeCzar();
        // The request is handled after the call returns, hence the wait. As it fails, the
        // selection and the editor stay.
        QTRY_COMPARE(
            prompts.criticals, QStringList { "Error|Node 12345 does not exist in Vault Root" });
        // The editor stays, and its edit is stored with the node.
        QCOMPARE(window->typedEditor(), info);
        select(*window, S::kAdmin);
        QCOMPARE(rootVault(*window)->store->getNode(S::kHoodInfo).getUInt32_2(), 12345u);
    }

    void anImportedPictureReachesTheNodeAtOnce()
    {
        RecordingPrompts prompts;
        auto window = loadedWindow();
        const QString picture = fGame + "/picture.jpg";
        {
            QFile file(picture);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // These bytes are no real picture, so the import cannot depend on decoding them.
            file.write(QByteArray(1000, 'p'));
        }
        select(*window, S::kImage);
        auto* image = qobject_cast<QVaultImageNode*>(window->typedEditor());
        QVERIFY(image);
        prompts.fileNames = QStringList { picture };
        image->importButton()->click();
        // The change of tab hands the imported blob to the generic editor. Its size is the 1000
        // bytes of the file and 4 more.
        window->tabs()->setCurrentIndex(1);
        QCOMPARE(window->nodeEditor()->findChild<QLabel*>("blob1")->text(), QString("1004 bytes"));
        select(*window, S::kAdmin);
        QCOMPARE(rootVault(*window)->store->getNode(S::kImage).getBlob_1().getSize(), size_t(1004));
        QVERIFY(prompts.criticals.isEmpty());
    }

    void sdlNodesWithoutDescriptorsOrReadableDataReportIt()
    {
        RecordingPrompts prompts;
        auto window = loadedWindow();
        select(*window, S::kMissingSDL);
        QCOMPARE(
            prompts.criticals, QStringList { "Error|No SDL Descriptor for Vanished (version 4)" });
        QVERIFY(qobject_cast<QVaultSDLNode*>(window->typedEditor()));
        // Copied before the node is left: an editor that could not decode the blob must not
        // replace it with an empty one.
        const plVaultBlob blob = rootVault(*window)->store->getNode(S::kMissingSDL).getBlob_1();
        select(*window, S::kAdmin);
        QVERIFY(rootVault(*window)->store->getNode(S::kMissingSDL).getBlob_1() == blob);

        // A blob whose record does not fit its descriptor.
        plVaultNode broken = rootVault(*window)->store->getNode(S::kHoodSDL);
        std::vector<uint8_t> bytes = broken.getBlob_1().bytes();
        // Dropping three bytes from the end leaves the header readable, so the descriptor is found
        // and the failure comes from the record itself.
        bytes.resize(bytes.size() - 3);
        plVaultBlob cut;
        cut.setData(bytes.size(), bytes.data());
        broken.setBlob_1(cut);
        // The node keeps its ID, so adding it replaces the one in the store.
        rootVault(*window)->store->addNode(broken);
        prompts.criticals.clear();
        select(*window, S::kHoodSDL);
        QCOMPARE(prompts.criticals, QStringList { "Error|Error loading SDL data" });
        select(*window, S::kAdmin);
        QVERIFY(rootVault(*window)->store->getNode(S::kHoodSDL).getBlob_1() == cut);
    }

    void folderNamesAreFoundIgnoringCase()
    {
        RecordingPrompts prompts;
        QDir game(fGame);
        // The order matters: the later paths use the names that the earlier renames produced.
        QVERIFY(game.rename("sav", "SAV"));
        QVERIFY(game.rename("SDL", "sdl"));
        QVERIFY(game.rename("SAV/4D7946/current", "SAV/4D7946/Current"));
        QVERIFY(game.rename("SAV/4D7946/Current/vault.dat", "SAV/4D7946/Current/VAULT.DAT"));
        QVERIFY(game.rename("SAV/vault.dat", "SAV/Vault.Dat"));
        auto window = loadedWindow();
        QVERIFY2(prompts.criticals.isEmpty(), qPrintable(prompts.criticals.join("\n")));
        QCOMPARE(window->vaults().size(), 2);
        QCOMPARE(window->saves().size(), 4);
        // The descriptor proves that the renamed SDL folder was found, which the counts of vaults
        // and saves do not show.
        QVERIFY(window->sdlMgr()->GetDescriptor("Lamp"));
    }

    void descriptorFilesThatStartWithAByteOrderMarkLoad()
    {
        // As a UTF-8 editor saves them: the nodes using their descriptors
        // open as ever.
        RecordingPrompts prompts;
        const std::string text = SampleGame::DescriptorText("AllTypes.sdl");
        // The mark is a literal of its own, so its last hexadecimal escape cannot swallow the
        // first letters of the text. It must be skipped before parsing, or the first keyword would
        // not be recognised.
        fDir->write("SDL/AllTypes.sdl", "\xEF\xBB\xBF" + text);
        auto window = loadedWindow();
        QVERIFY2(prompts.criticals.isEmpty(), qPrintable(prompts.criticals.join("\n")));
        QVERIFY(window->sdlMgr()->GetDescriptor("AllTypes", 3));
        select(*window, S::kAllTypesSDL);
        auto* sdl = qobject_cast<QVaultSDLNode*>(window->typedEditor());
        QVERIFY(sdl);
        QCOMPARE(sdl->editor()->tree()->topLevelItemCount(), 21);
        QVERIFY(prompts.criticals.isEmpty());
    }

    void loadErrorsAreReportedAndTheRestStillLoads()
    {
        RecordingPrompts prompts;
        {
            std::ofstream bad(fDir->file("sav/4D7946/current/vault.dat"), std::ios::trunc);
            bad << "KVLT broken";
        }
        fDir->write("SDL/Broken.sdl", "STATEDESC Broken { VAR INT x[1] }");
        auto window = loadedWindow();
        // The messages come in loading order, the vault first and the descriptor file second, and
        // each names its file. One bad descriptor file does not keep AllTypes from loading.
        QCOMPARE(prompts.criticals.size(), 2);
        QVERIFY(prompts.criticals[0].startsWith("Error|Error loading vault 4D7946: "));
        QVERIFY(prompts.criticals[0].contains("vault.dat"));
        QVERIFY(prompts.criticals[1].startsWith("Error|Error parsing Broken.sdl: "));
        QVERIFY(prompts.criticals[1].contains("Broken.sdl:1: STATEDESC Broken has no VERSION"));
        QCOMPARE(window->vaults().size(), 1);
        QVERIFY(window->sdlMgr()->GetDescriptor("AllTypes"));
        // The player folder's items so far stay.
        QCOMPARE(window->tree()->topLevelItem(1)->text(0), QString("MyF"));

        fDir->write("sav/4D7946/current/Garden.sav", "KSAV");
        prompts.criticals.clear();
        window->loadGameFolder(fGame);
        // The save files are read first: the broken one ends the folder's loading.
        QCOMPARE(prompts.criticals.size(), 2);
        QVERIFY(prompts.criticals[0].startsWith("Error|Error loading vault 4D7946: "));
        QVERIFY(prompts.criticals[0].contains("Garden.sav"));
    }

    void anEmptyFolderHasNoVaultsToLoad()
    {
        RecordingPrompts prompts;
        TempDir empty;
        NodewrightMain window;
        window.loadGameFolder(folderOf(empty));
        QCOMPARE(prompts.criticals, QStringList { "Error|No vaults were found to load" });
        QCOMPARE(window.tree()->topLevelItemCount(), 0);
        // The folder is taken over even though it held nothing to load.
        QCOMPARE(window.gameFolder(), folderOf(empty));
    }

    void largeVaultsAreShownInFullOrCutWithAMessage()
    {
        // A folder with many children shows each once; a vault whose
        // references multiply (two nodes per level, each referencing both
        // nodes of the next level: 2^21 paths) is cut with a message.
        struct Case {
            const char* name;
            bool multiplying;
        };
        for (const Case& c : { Case { "large folder", false }, Case { "multiplying", true } }) {
            TempDir game;
            plVaultStore store;
            plVaultNode root;
            root.setNodeType(plVaultNode::kFolder);
            // The store assigns the ID to the node it returns; `root` itself keeps none, so it can
            // be added again as a template below.
            const uint32_t rootId = store.addNode(root).getNodeID();
            store.setRootNodeID(rootId);
            const int children = 30000;
            if (!c.multiplying) {
                for (int i = 0; i < children; ++i) {
                    plVaultNode note;
                    note.setNodeType(plVaultNode::kTextNote);
                    store.addRef(rootId, store.addNode(note).getNodeID(), 0);
                }
            } else {
                QList<uint32_t> level { rootId };
                // Adds 42 nodes in 21 levels. The number of paths doubles with each level, so a
                // full tree would need 2^22 - 2 items below the root although the vault file stays
                // small.
                for (int depth = 0; depth < 21; ++depth) {
                    QList<uint32_t> next;
                    for (int i = 0; i < 2; ++i)
                        next.append(store.addNode(root).getNodeID());
                    for (uint32_t parent : level) {
                        for (uint32_t child : next)
                            store.addRef(parent, child, 0);
                    }
                    level = next;
                }
            }
            const QString vaultPath = writeVaultGame(game, store);
            RecordingPrompts prompts;
            NodewrightMain window;
            window.loadGameFolder(folderOf(game));
            QTreeWidgetItem* rootItem = window.tree()->topLevelItem(0)->child(0);
            QVERIFY2(rootItem, c.name);
            const int items = treeItemCount(window.tree());
            if (!c.multiplying) {
                QVERIFY2(prompts.criticals.isEmpty(), qPrintable(prompts.criticals.join("\n")));
                QCOMPARE(rootItem->childCount(), children);
                // The two extra items are the vault and its root node.
                QCOMPARE(items, 2 + children);
            } else {
                QCOMPARE(prompts.criticals,
                    QStringList {
                        "Error|The node tree of " + vaultPath + " is too large to show in full" });
                // Cut means shortened and not empty: some children must still be there.
                QVERIFY(rootItem->childCount() > 0);
                // The budget is 200000 items for the nodes, and the vault's own item comes on top.
                QVERIFY2(items <= 1 + 200000, qPrintable(QString::number(items)));
            }
        }

        // A node shown under 2000 parents gets a child with 1000 children of
        // its own: every item of the node is rebuilt within one budget.
        TempDir game;
        plVaultStore store;
        plVaultNode folder;
        folder.setNodeType(plVaultNode::kFolder);
        const uint32_t rootId = store.addNode(folder).getNodeID();
        const uint32_t shared = store.addNode(folder).getNodeID();
        const uint32_t big = store.addNode(folder).getNodeID();
        store.setRootNodeID(rootId);
        // The tree has 5003 items before the link: vault, root, the big folder with its 1000
        // children, and 2000 parents with the shared node under each.
        store.addRef(rootId, big, 0);
        for (int i = 0; i < 1000; ++i)
            store.addRef(big, store.addNode(folder).getNodeID(), 0);
        for (int i = 0; i < 2000; ++i) {
            const uint32_t parent = store.addNode(folder).getNodeID();
            store.addRef(rootId, parent, 0);
            store.addRef(parent, shared, 0);
        }
        const QString vaultPath = writeVaultGame(game, store);
        RecordingPrompts prompts;
        NodewrightMain window;
        window.loadGameFolder(folderOf(game));
        QVERIFY2(prompts.criticals.isEmpty(), qPrintable(prompts.criticals.join("\n")));
        window.tree()->setCurrentItem(itemOfNode(window.tree(), shared));
        prompts.nodeIds = { big };
        // In full, this would add 1001 items under each of the 2000 appearances, about two
        // million. A budget per appearance would never be exceeded by 1001 items, so the message
        // shows that one budget covers the whole rebuild.
        window.linkNode();
        QCOMPARE(prompts.criticals,
            QStringList {
                "Error|The node tree of " + vaultPath + " is too large to show in full" });
        const int items = treeItemCount(window.tree());
        QVERIFY2(items <= 6003 + 200000, qPrintable(QString::number(items)));
        // The first appearance is rebuilt while the budget lasts, so it has its new child.
        QCOMPARE(childNodeIds(itemOfNode(window.tree(), shared)), QList<uint32_t> { big });
    }

    void closingWritesTheSettingsAndTheNextWindowReloadsTheFolder()
    {
        RecordingPrompts prompts;
        {
            auto window = loadedWindow();
            select(*window, S::kChronicle);
            // Nothing was edited, so closing asks no question and goes on to write the settings.
            window->close();
        }
        // The constructor alone loads the folder, from the settings of the window that was closed.
        NodewrightMain next;
        QCOMPARE(next.gameFolder(), fGame);
        QCOMPARE(next.vaults().size(), 2);
        // An empty answer stands for a cancelled folder choice, after which the loaded vaults must
        // stay.
        prompts.gameFolder = QString();
        next.openGame();
        QCOMPARE(next.vaults().size(), 2);
    }

    void decodesHexFolderNames()
    {
        QCOMPARE(NodewrightMain::decodeHexName("4D7946"), QString("MyF"));
        // Digits are taken in pairs. A single digit left at the end counts as a value of its own,
        // so "7" becomes character 7.
        QCOMPARE(NodewrightMain::decodeHexName("4D7"), QString("M") + QChar(7));
        // A pair that is not hexadecimal gives character 0, and decoding goes on with 41, which is
        // "A".
        QCOMPARE(NodewrightMain::decodeHexName("zz41"), QString(QChar(0)) + "A");
    }

private:
    // Converts through UTF-8, so that paths with characters outside ASCII reach the library
    // unchanged.
    static plString toStd(const QString& path) { return plString(path.toUtf8().constData()); }
};

QTEST_MAIN(NodewrightMainTest)
#include "NodewrightMainTest.moc"
