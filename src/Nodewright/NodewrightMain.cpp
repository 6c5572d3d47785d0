/*
 * Runs the main window: the vaults and saved states of a game folder are loaded into a tree, and
 * the selected item decides which editors fill the tabs. fEditVault and fEditNodeId name the node
 * the open editors belong to, and commitNode writes their contents to its store when the
 * selection, the tab or the node type changes. Changed references go to the store first, then
 * nodeChanged makes refreshNode rebuild the affected branches. Loading, rebuilding and closing
 * clear the selection before they delete items, so editors are stored while their targets still
 * exist. fUnsaved stays set until saveAll succeeds.
 */
#include "NodewrightMain.h"

#include "NodeEditorFactory.h"
#include "NodeNames.h"
#include "NodewrightPrompts.h"
#include "QGameServerState.h"
#include "QVaultNode.h"
#include "QVaultNodeEdit.h"
#include "StringConvert.h"

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "ResManager/plResManager.h"
#include "SDL/plNetGameServerState.h"
#include "SDL/plSDLMgr.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsSafeFileWriter.h"
#include "Vault/plVaultStore.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace {
// Limits of one tree build: a vault whose references nest deeper, or
// multiply into more items, is shown in part rather than hanging.
const int kMaxTreeItems = 200000;
// Building recurses once for each level, so this also bounds the call stack. Reaching it spends
// the whole item budget and thereby ends the build.
const int kMaxTreeDepth = 256;

// Gives -1 for whatever is not a node: a null item, an item without the role, or a folder item,
// which stores -1 itself. The wide signed type keeps -1 apart from the full range of 32-bit node
// IDs, and callers test for values above 0 to get a real node.
qlonglong nodeValue(const QTreeWidgetItem* item)
{
    if (!item)
        return -1;
    QVariant value = item->data(0, NodewrightMain::NodeIdRole);
    return value.isValid() ? value.toLongLong() : -1;
}

// The new item belongs to no tree yet; the caller has to add it to a parent, which then owns it.
QTreeWidgetItem* newFolderItem(const QString& text, const QString& icon, const QString& tip)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setIcon(0, QIcon(icon));
    item->setData(0, NodewrightMain::NodeIdRole, qlonglong(-1));
    item->setStatusTip(0, tip);
    return item;
}

// The entry `name` of a folder: the exact name when it exists, else an entry
// that matches it ignoring case (game folders copied from Windows differ in
// case), else the exact name.
QString entryPath(const QString& folder, const QString& name)
{
    QString exact = folder + "/" + name;
    if (QFileInfo::exists(exact))
        return exact;
    // Asking for "sav" in a folder that holds "SAV" returns the path with "SAV". If several
    // entries differ just in case, the first in name order wins. When nothing matches, the caller
    // gets a path that does not exist and has to test it.
    QDir dir(folder);
    for (const QString& entry :
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + "/" + entry;
    }
    return exact;
}

// Counts the steps up to `top` without `top` itself, so a direct child has depth 1. The item must
// already be attached to its parent.
int itemDepth(const QTreeWidgetItem* item, const QTreeWidgetItem* top)
{
    int depth = 0;
    for (; item && item != top; item = item->parent())
        ++depth;
    return depth;
}
}

// The records are constructed and destroyed here, where the included headers make plVaultStore and
// plNetGameServerState complete types.
VaultRecord::VaultRecord() = default;
VaultRecord::~VaultRecord()
{
    // Deleting the item also takes its child items away and detaches it from the tree. Records
    // must therefore be deleted before the tree is cleared.
    delete item;
}

SaveRecord::SaveRecord() = default;
SaveRecord::~SaveRecord() = default;

NodewrightMain::NodewrightMain()
    : QMainWindow(nullptr)
    , fResManager(new plResManager(PlasmaVer::pvUnknown))
    , fSDLMgr(new plSDLMgr)
{
    // Must come before the icons below are created from their resource paths.
    initNodewrightResources();
    setWindowTitle(QString("Nodewright %1").arg(NODEWRIGHT_VERSION));
    setWindowIcon(QIcon(":/res/Nodewright.png"));

    fLoadVaultAction
        = new QAction(QIcon(":/res/win/document-open.png"), tr("&Load Vault..."), this);
    fLoadVaultAction->setShortcut(Qt::CTRL + Qt::Key_O);
    fSaveVaultAction = new QAction(QIcon(":/res/win/document-save.png"), tr("&Save Vault"), this);
    fSaveVaultAction->setShortcut(Qt::CTRL + Qt::Key_S);
    fExitAction = new QAction(tr("E&xit"), this);
    fExitAction->setShortcut(Qt::ALT + Qt::Key_F4);
    fSubscribeAction = new QAction(tr("Subscribe to &Node..."), this);
    fSubscribeAction->setShortcut(Qt::Key_F2);
    // These four actions are in no menu bar menu; treeContextMenu offers them and sets their state
    // for the item under the mouse.
    fUnlinkNodeAction = new QAction(tr("Remove"), this);
    fLinkNodeAction = new QAction(tr("Add Node..."), this);
    fCreateNodeAction = new QAction(tr("Create Node"), this);
    fCloseNodeAction = new QAction(tr("Un-subscribe"), this);

    QMenu* fileMenu = menuBar()->addMenu(tr("&File"));
    fileMenu->addAction(fLoadVaultAction);
    fileMenu->addAction(fSaveVaultAction);
    fileMenu->addSeparator();
    fileMenu->addAction(fExitAction);
    QMenu* vaultMenu = menuBar()->addMenu(tr("&Vault"));
    vaultMenu->addAction(fSubscribeAction);
    QToolBar* toolBar = addToolBar(tr("File Toolbar"));
    // saveState and restoreState recognise a toolbar by its object name, so changing the name
    // loses its stored position.
    toolBar->setObjectName("FileToolBar");
    toolBar->addAction(fLoadVaultAction);
    toolBar->addAction(fSaveVaultAction);
    statusBar();

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName("Splitter");
    fTree = new QTreeWidget(splitter);
    fTree->setColumnCount(1);
    fTree->setHeaderHidden(true);
    fTree->setUniformRowHeights(true);
    fTree->setContextMenuPolicy(Qt::CustomContextMenu);
    fTabs = new QTabWidget(splitter);
    splitter->addWidget(fTree);
    splitter->addWidget(fTabs);
    splitter->setSizes(QList<int> { 160, 320 });
    setCentralWidget(splitter);

    // The generic editor stays in the tabs for the life of the window. A typed editor or save
    // viewer is inserted in front of it, so the generic tab has index 1 beside one of those and
    // index 0 alone.
    fNodeEditor = new QVaultNode(fTabs);
    fTabs->addTab(fNodeEditor, tr("Node Properties"));
    fNodeEditor->hide();

    connect(fLoadVaultAction, &QAction::triggered, this, &NodewrightMain::openGame);
    connect(fSaveVaultAction, &QAction::triggered, this, &NodewrightMain::performSave);
    connect(fExitAction, &QAction::triggered, this, &QWidget::close);
    connect(fSubscribeAction, &QAction::triggered, this, &NodewrightMain::openNode);
    connect(fUnlinkNodeAction, &QAction::triggered, this, &NodewrightMain::unlinkNode);
    connect(fLinkNodeAction, &QAction::triggered, this, &NodewrightMain::linkNode);
    connect(fCreateNodeAction, &QAction::triggered, this, &NodewrightMain::createNode);
    connect(fCloseNodeAction, &QAction::triggered, this, &NodewrightMain::closeNode);
    connect(fTree, &QTreeWidget::currentItemChanged, this, &NodewrightMain::treeItemChanged);
    connect(fTree, &QWidget::customContextMenuRequested, this, &NodewrightMain::treeContextMenu);
    connect(fTabs, &QTabWidget::currentChanged, this, &NodewrightMain::tabChanged);
    connect(fNodeEditor, &QVaultNode::typeModified, this, &NodewrightMain::typeModified);
    // Sender and receiver are the same object, so the slot runs inside the emit. Item pointers
    // taken before emitting nodeChanged may be dangling afterwards.
    connect(this, &NodewrightMain::nodeChanged, this, &NodewrightMain::refreshNode);

    QSettings settings("Filewright", "Nodewright");
    resize(settings.value("WinSize", QSize(480, 600)).toSize());
    if (settings.contains("WinPos"))
        move(settings.value("WinPos").toPoint());
    if (settings.value("WinMaximized", false).toBool())
        showMaximized();
    if (settings.contains("WinState"))
        restoreState(settings.value("WinState").toByteArray());
    // Loading comes last because it uses the tree, the tabs, the generic editor and the
    // connections made above.
    fGameFolder = settings.value("LastDir", QString()).toString();
    if (!fGameFolder.isEmpty())
        loadGameFolder(fGameFolder);
}

NodewrightMain::~NodewrightMain()
{
    // Nothing may reach a store while the stores go away.
    fTree->blockSignals(true);
    fTabs->blockSignals(true);
    // The editors are deleted at once rather than with deleteLater, because the save viewer was
    // given a pointer to a state that discardLoaded is about to delete.
    delete fTypedEditor;
    fTypedEditor = nullptr;
    delete fSaveViewer;
    fSaveViewer = nullptr;
    fEditVault = nullptr;
    discardLoaded();
}

void NodewrightMain::showError(const QString& text)
{
    NodewrightPrompts::current()->critical(this, tr("Error"), text);
}

// The log gets the exception's own text, with file and line when it is an hsException, while the
// user sees the caller's text.
void NodewrightMain::reportException(const QString& text, const std::exception& err)
{
    if (auto* hsErr = dynamic_cast<const hsException*>(&err))
        plDebug::Error("%s:%d: %s", hsErr->File(), int(hsErr->Line()), hsErr->what());
    else
        plDebug::Error("%s", err.what());
    showError(text);
}

// Reads two hex digits for one character, so "4142" becomes "AB". A pair that is not hex gives a
// null character, and a single digit left at the end is read as a number of its own.
QString NodewrightMain::decodeHexName(const QString& name)
{
    QString text;
    for (int pos = 0; pos < name.size(); pos += 2) {
        bool ok = false;
        uint code = name.mid(pos, 2).toUInt(&ok, 16);
        text += QChar(ok ? code : 0);
    }
    return text;
}

// A null argument means the current item. The search starts at the parent, so it finds a vault for
// items below a vault's item but gives null for that item itself, for player folders and for save
// items.
VaultRecord* NodewrightMain::vaultForItem(QTreeWidgetItem* item) const
{
    if (!item)
        item = fTree->currentItem();
    if (!item)
        return nullptr;
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) {
        for (VaultRecord* vault : fVaults) {
            if (vault->item == up)
                return vault;
        }
    }
    return nullptr;
}

// Searches below `top` without testing `top` itself, and lists a match after the matches inside
// its own subtree. refreshNode depends on that order.
QList<QTreeWidgetItem*> NodewrightMain::findNodeItems(QTreeWidgetItem* top, uint32_t nodeId) const
{
    QList<QTreeWidgetItem*> found;
    if (!top)
        return found;
    for (int i = 0; i < top->childCount(); ++i) {
        QTreeWidgetItem* child = top->child(i);
        found += findNodeItems(child, nodeId);
        if (nodeValue(child) == qlonglong(nodeId))
            found.append(child);
    }
    return found;
}

void NodewrightMain::setupNodeItem(QTreeWidgetItem* item, const plVaultNode& node)
{
    item->setText(0, nodeTitle(node));
    item->setIcon(0, nodeIcon(node.getNodeType()));
    item->setData(0, NodeIdRole, qlonglong(node.getNodeID()));
    item->setStatusTip(0, QString("%1").arg(node.getNodeID()));
}

// Returns the direct child that already shows the node, if there is one, so subscribing twice does
// not add a second item. Null means the item budget is spent.
QTreeWidgetItem* NodewrightMain::addNodeItems(
    const plVaultNode& node, QTreeWidgetItem* parent, VaultRecord* vault)
{
    const qlonglong id = node.getNodeID();
    for (int i = 0; i < parent->childCount(); ++i) {
        if (nodeValue(parent->child(i)) == id)
            return parent->child(i);
    }
    return addNewNodeItem(node, parent, vault);
}

// Adds an item even if the parent already shows the node; callers have to rule out duplicates.
// With references A to B and B back to A, the tree shows A, B and a second A that has no children.
QTreeWidgetItem* NodewrightMain::addNewNodeItem(
    const plVaultNode& node, QTreeWidgetItem* parent, VaultRecord* vault)
{
    if (fItemBudget <= 0)
        return nullptr;
    --fItemBudget;
    auto* item = new QTreeWidgetItem;
    parent->addChild(item);
    setupNodeItem(item, node);

    // A node met again on its own path gets no children: the tree stays finite.
    const qlonglong id = node.getNodeID();
    for (QTreeWidgetItem* up = parent; up && up != vault->item; up = up->parent()) {
        if (nodeValue(up) == id)
            return item;
    }
    // Setting the budget to 0 stops the remaining branches too, and the caller's budget test then
    // reports that the tree was cut.
    if (itemDepth(item, vault->item) >= kMaxTreeDepth)
        fItemBudget = 0;
    else
        addChildItems(item, node.getNodeID(), vault);
    return item;
}

void NodewrightMain::addChildItems(QTreeWidgetItem* item, uint32_t nodeId, VaultRecord* vault)
{
    // The item has no children yet: each child of the store gets one item,
    // found again through a set rather than by searching the items, so a
    // folder with many children is built in linear time.
    QSet<uint32_t> added;
    for (const plVaultNode& child : vault->store->getChildren(nodeId)) {
        if (added.contains(child.getNodeID()))
            continue;
        added.insert(child.getNodeID());
        if (!addNewNodeItem(child, item, vault) && fItemBudget <= 0)
            break;
    }
}

// If the import throws, the record is still held by the unique_ptr, and neither the tree nor
// fVaults has seen it, so nothing half loaded remains. After release, fVaults owns the record
// until discardLoaded deletes it.
void NodewrightMain::loadVaultFile(
    const QString& path, const QString& title, QTreeWidgetItem* parent)
{
    const QString absolute = QDir(path).absolutePath();
    auto record = std::make_unique<VaultRecord>();
    record->store = std::make_unique<plVaultStore>(20001);
    record->store->ImportFile(toPlString(absolute));
    record->path = absolute;
    record->item = newFolderItem(title, ":/img/rfldr.png", absolute);
    parent->addChild(record->item);
    VaultRecord* vault = record.release();
    fVaults.append(vault);

    plVaultNode root = vault->store->getNode(vault->store->getRootNodeID());
    // A vault without a valid root node keeps its empty item and stays in fVaults, so saveAll
    // still writes it.
    if (root.isValid()) {
        fItemBudget = kMaxTreeItems;
        addNodeItems(root, vault->item, vault);
        if (fItemBudget <= 0)
            reportTreeCut(vault);
    }
}

void NodewrightMain::reportTreeCut(const VaultRecord* vault)
{
    plDebug::Warning("%s: the node tree is too large to show in full", qPrintable(vault->path));
    showError(tr("The node tree of %1 is too large to show in full").arg(vault->path));
}

// Groups the saves of one player by age below a "Saves" item and reads each file into a
// SaveRecord. A file that cannot be opened or read throws out of the loop, which ends the loading
// of that player; loadGameFolder reports it and goes on with the next.
void NodewrightMain::loadSaveFiles(const QString& folder, QTreeWidgetItem* parent)
{
    QDir dir(folder);
    const QStringList files = dir.entryList(QStringList { "*.sav" }, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return;
    QTreeWidgetItem* branch = newFolderItem(tr("Saves"), ":/img/rfldr.png", folder);
    parent->addChild(branch);
    for (const QString& file : files) {
        const QString path = dir.absoluteFilePath(file);
        QString base = path.mid(path.lastIndexOf('/') + 1);
        if (base.lastIndexOf('.') >= 0)
            base = base.left(base.lastIndexOf('.'));
        // Splits at the last underscore, so the age part may contain underscores itself:
        // "My_Age_12.sav" gives "My_Age" and "12". Without an underscore both parts are the whole
        // base name.
        const int underscore = base.lastIndexOf('_');
        const QString agePart = underscore >= 0 ? base.left(underscore) : base;
        const QString suffixPart = underscore >= 0 ? base.mid(underscore + 1) : base;

        QTreeWidgetItem* ageItem = nullptr;
        for (int i = 0; i < branch->childCount(); ++i) {
            if (branch->child(i)->text(0) == agePart) {
                ageItem = branch->child(i);
                break;
            }
        }
        if (!ageItem) {
            ageItem = newFolderItem(agePart, ":/img/age.png", agePart);
            branch->addChild(ageItem);
        }
        QTreeWidgetItem* saveItem = newFolderItem(
            suffixPart, ":/img/data.png", QString("%1 %2").arg(agePart, suffixPart));
        // treeItemChanged finds the SaveRecord by comparing this path, so the item and the record
        // must hold the same string.
        saveItem->setData(0, SavePathRole, path);
        ageItem->addChild(saveItem);

        auto record = std::make_unique<SaveRecord>();
        record->path = path;
        record->state = std::make_unique<plNetGameServerState>();
        hsFileStream stream(PlasmaVer::PotS);
        if (!stream.open(toPlString(path), fmRead)) {
            throw hsFileException(__FILE__, __LINE__,
                plString::Format("%s: cannot open the file", qPrintable(path)).str());
        }
        try {
            record->state->read(&stream);
        } catch (const hsException& err) {
            // The exception is thrown again with the path in front, since the message shown to the
            // user otherwise names just the player's folder.
            throw hsBadParamException(
                __FILE__, __LINE__, plString::Format("%s: %s", qPrintable(path), err.what()).str());
        }
        stream.close();
        fSaves.append(record.release());
    }
}

void NodewrightMain::discardLoaded()
{
    // Clearing the tree changes the current item; with signals on, treeItemChanged would run while
    // the records are half gone.
    const QSignalBlocker blocker(fTree);
    fEditVault = nullptr;
    fEditNodeId = 0;
    // Goes before fTree->clear(), because each record deletes its own item and would otherwise
    // hold a dangling pointer.
    qDeleteAll(fVaults);
    fVaults.clear();
    qDeleteAll(fSaves);
    fSaves.clear();
    fTree->clear();
}

// Replaces what is loaded with the contents of `folder`. It does not ask about unsaved changes, so
// a caller that must keep them calls confirmDiscard first, as openGame does.
void NodewrightMain::loadGameFolder(const QString& folder)
{
    Selection keep;
    // Loading the same folder again keeps the selection; another folder starts with none.
    // fGameFolder still names the old folder here and is updated near the end.
    if (!fGameFolder.isEmpty() && QDir(folder).absolutePath() == QDir(fGameFolder).absolutePath())
        keep = currentSelection();

    // The editors are stored and closed, and the selection reset, before
    // anything they point into goes away.
    commitCurrent();
    fTree->setCurrentItem(nullptr);
    removeTypedEditor();
    removeSaveViewer();
    fEditVault = nullptr;
    fEditNodeId = 0;
    discardLoaded();
    fSDLMgr->ClearDescriptors();
    // Reset after the editors are closed, because storing their contents above can set it again.
    fUnsaved = false;

    const QString savFolder = entryPath(folder, "sav");
    // The shared vault is sav/vault.dat, and a player's vault is sav/<player>/current/vault.dat.
    // The names "sav", "current" and "vault.dat" are matched without regard to case.
    const QString rootVault = entryPath(savFolder, "vault.dat");
    if (QFileInfo(rootVault).isFile()) {
        try {
            loadVaultFile(rootVault, tr("Vault Root"), fTree->invisibleRootItem());
        } catch (const std::exception& err) {
            reportException(
                tr("Error loading vault %1: %2").arg(rootVault, QString::fromUtf8(err.what())),
                err);
        }
    }

    QDir sav(savFolder);
    if (QFileInfo(savFolder).isDir()) {
        const QStringList players = sav.entryList(
            QDir::Dirs | QDir::Readable | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : players) {
            const QString current = entryPath(savFolder + "/" + name, "current");
            const QString vaultPath = entryPath(current, "vault.dat");
            if (!QFileInfo(vaultPath).isFile())
                continue;
            // The try block covers one player, so a damaged vault or save is reported and the next
            // player still loads.
            try {
                QTreeWidgetItem* player
                    = newFolderItem(decodeHexName(name), ":/img/rfldr.png", name);
                fTree->addTopLevelItem(player);
                loadSaveFiles(current, player);
                loadVaultFile(vaultPath, tr("Vault"), player);
            } catch (const std::exception& err) {
                reportException(
                    tr("Error loading vault %1: %2").arg(name, QString::fromUtf8(err.what())), err);
            }
        }
    }

    // The descriptors have to be read before restoreSelection below, which can open a typed editor
    // that is handed fSDLMgr.
    const QString sdlFolder = entryPath(folder, "SDL");
    if (QFileInfo(sdlFolder).isDir()) {
        QDir sdl(sdlFolder);
        const QStringList files = sdl.entryList(
            QStringList { "*.sdl" }, QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name);
        for (const QString& name : files) {
            const QString path = sdlFolder + "/" + name;
            if (!QFileInfo::exists(path))
                continue;
            try {
                fSDLMgr->ReadDescriptors(toPlString(path));
            } catch (const std::exception& err) {
                reportException(
                    tr("Error parsing %1: %2").arg(name, QString::fromUtf8(err.what())), err);
            }
        }
    }

    if (fTree->topLevelItemCount() == 0)
        showError(tr("No vaults were found to load"));
    fGameFolder = folder;
    if (keep.valid)
        restoreSelection(keep);
}

void NodewrightMain::openGame()
{
    // An empty answer means no folder was chosen; the test comes first so that the user is not
    // asked about unsaved changes for nothing.
    const QString folder = NodewrightPrompts::current()->askGameFolder(this, fGameFolder);
    // Loading replaces everything: changes not saved would be lost.
    if (!folder.isEmpty() && confirmDiscard())
        loadGameFolder(folder);
}

// Stores the contents of one editor and brings the other up to date. Callers pass a tab index or a
// flag as `genericWins`: nonzero takes the generic editor, 0 the typed one, and without a typed
// editor the generic one is used either way. `item` is just tested for null; the target comes from
// fEditVault and fEditNodeId.
void NodewrightMain::commitNode(QTreeWidgetItem* item, int genericWins)
{
    // Only the node the editors were opened for is ever stored.
    if (!item || !fEditVault || fEditNodeId == 0)
        return;
    plVaultNode stored;
    try {
        if (!fTypedEditor || genericWins) {
            plVaultNode node = fNodeEditor->collectNode();
            // An editor that shows some other node, such as the empty one set for folders, must
            // not write it into this vault.
            if (node.getNodeID() != fEditNodeId)
                return;
            // Compared before addNode, since afterwards the store already holds the new contents
            // and no difference would show.
            if (!(fEditVault->store->getNode(fEditNodeId) == node))
                fUnsaved = true;
            stored = fEditVault->store->addNode(node);
            // The other editor is filled again just when its node differs from what the store
            // returned.
            if (fTypedEditor && !(fTypedEditor->node() == stored))
                fTypedEditor->setNode(stored);
        } else {
            plVaultNode node = fTypedEditor->collectNode();
            if (node.getNodeID() != fEditNodeId)
                return;
            if (!(fEditVault->store->getNode(fEditNodeId) == node))
                fUnsaved = true;
            stored = fEditVault->store->addNode(node);
            if (!(fNodeEditor->node() == stored))
                fNodeEditor->setNode(stored);
        }
    } catch (const std::exception& err) {
        reportException(QString::fromUtf8(err.what()), err);
        return;
    }
    // One node can appear in several places of the tree, and each of those items needs the new
    // title and icon.
    for (QTreeWidgetItem* nodeItem : findNodeItems(fEditVault->item, fEditNodeId))
        setupNodeItem(nodeItem, stored);
}

void NodewrightMain::commitCurrent()
{
    commitNode(fTree->currentItem(), fTabs->currentIndex());
    noteSaveViewerChanges();
}

// The viewer keeps its own modified flag, which has to be carried over to fUnsaved before the
// viewer goes away.
void NodewrightMain::noteSaveViewerChanges()
{
    if (!fSaveViewer)
        return;
    fSaveViewer->commitEdits();
    if (fSaveViewer->isModified())
        fUnsaved = true;
}

// True means the loaded data may be dropped. The open editors are stored first, so that edits
// still in their fields count as changes; Cancel and a failed save both give false.
bool NodewrightMain::confirmDiscard()
{
    commitCurrent();
    if (!fUnsaved)
        return true;
    switch (NodewrightPrompts::current()->askSaveChanges(this,
        tr("The vaults or saved states of %1 have changes that are not saved. Save them?")
            .arg(QDir::toNativeSeparators(fGameFolder)))) {
    case NodewrightPrompts::Save:
        return saveAll();
    case NodewrightPrompts::Discard:
        return true;
    case NodewrightPrompts::Cancel:
        break;
    }
    return false;
}

void NodewrightMain::removeTypedEditor()
{
    if (!fTypedEditor)
        return;
    // Remembered so that insertEditorTab can return to the same tab for the next item.
    fSavedTabIndex = fTabs->currentIndex();
    QVaultNodeEdit* editor = fTypedEditor;
    fTypedEditor = nullptr;
    {
        // Removing a tab can change the current index; with signals on, tabChanged would commit in
        // the middle of the removal.
        const QSignalBlocker blocker(fTabs);
        fTabs->removeTab(fTabs->indexOf(editor));
    }
    // The editor lives on until the event loop deletes it, and must not signal the window in the
    // meantime.
    editor->disconnect();
    editor->hide();
    // The editor may be the sender of the signal that led here.
    editor->deleteLater();
}

void NodewrightMain::removeSaveViewer()
{
    if (!fSaveViewer)
        return;
    // Must run while fSaveViewer is still set, since it returns at once when the pointer is null.
    noteSaveViewerChanges();
    fSavedTabIndex = fTabs->currentIndex();
    QGameServerState* viewer = fSaveViewer;
    fSaveViewer = nullptr;
    {
        const QSignalBlocker blocker(fTabs);
        fTabs->removeTab(fTabs->indexOf(viewer));
    }
    viewer->disconnect();
    viewer->hide();
    viewer->deleteLater();
}

void NodewrightMain::insertEditorTab(QWidget* editor, const QString& title)
{
    const QSignalBlocker blocker(fTabs);
    // Index 0 puts the editor in front of the generic one, which tabChanged and the callers of
    // commitNode rely on when they turn a tab index into `genericWins`.
    fTabs->insertTab(0, editor, title);
    // The bound guards against an index that no longer exists: with two tabs, a remembered 1 is
    // kept and a larger number becomes 1.
    fTabs->setCurrentIndex(qBound(0, fSavedTabIndex, fTabs->count() - 1));
}

// If the editor cannot be made, because the type has none or its setup throws, the generic editor
// remains as the way to edit the node.
void NodewrightMain::openTypedEditor(const plVaultNode& node)
{
    QVaultNodeEdit* editor = nullptr;
    try {
        editor = makeNodeEditor(fTabs, node, fResManager.get(), fSDLMgr.get());
    } catch (const std::exception& err) {
        reportException(QString::fromUtf8(err.what()), err);
    }
    if (!editor)
        return;
    fTypedEditor = editor;
    insertEditorTab(editor, editor->editorTitle());
    // Queued: the editor is deleted when the selection changes, which a
    // subscription does.
    connect(
        editor, &QVaultNodeEdit::subscribe, this, &NodewrightMain::subscribe, Qt::QueuedConnection);
}

// The order matters: the old node is stored while its editors and fEditVault still describe it,
// then the editors are closed, and after that the new item is opened.
void NodewrightMain::treeItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    commitNode(previous, fTabs->currentIndex());
    if (current)
        statusBar()->showMessage(current->statusTip(0));
    removeTypedEditor();
    removeSaveViewer();
    fEditVault = nullptr;
    fEditNodeId = 0;

    const qlonglong id = nodeValue(current);
    VaultRecord* vault = current && id > 0 ? vaultForItem(current) : nullptr;
    if (vault) {
        plVaultNode node = vault->store->getNode(uint32_t(id));
        fNodeEditor->setNode(node);
        // Set after the generic editor is filled, so that a signal raised while filling it finds
        // no node to commit.
        fEditVault = vault;
        fEditNodeId = uint32_t(id);
        openTypedEditor(node);
        // The page may have been hidden explicitly for a folder or save item, so it has to be
        // shown again when its tab is the current one.
        if (fTabs->currentWidget() == fNodeEditor)
            fNodeEditor->show();
        return;
    }
    // The empty node clears the fields of the last node, and its ID cannot match a later edit
    // target by accident.
    fNodeEditor->setNode(plVaultNode());
    fNodeEditor->hide();
    if (!current || id > 0)
        return;
    const QString path = current->data(0, SavePathRole).toString();
    if (path.isEmpty())
        return;
    for (SaveRecord* save : fSaves) {
        if (save->path == path) {
            fSaveViewer = new QGameServerState(fTabs);
            // The state stays owned by its SaveRecord, so the viewer has to be closed before the
            // record is deleted.
            fSaveViewer->setState(save->state.get());
            insertEditorTab(fSaveViewer, tr("Save Data"));
            fNodeEditor->hide();
            return;
        }
    }
}

// The index is that of the tab being entered. With a typed editor open, entering tab 0 means the
// generic editor was left, so its contents are stored; entering tab 1 stores the typed editor's.
void NodewrightMain::tabChanged(int tabIdx)
{
    // The editor of the tab being left wins; the other is refreshed.
    commitNode(fTree->currentItem(), tabIdx == 0 ? 1 : 0);
    if (fEditNodeId == 0)
        fNodeEditor->hide();
}

// The old typed editor does not suit the new type. The node is stored first, so that the new
// editor is chosen and filled from a node that already has the new type.
void NodewrightMain::typeModified()
{
    commitNode(fTree->currentItem(), fTabs->currentIndex());
    removeTypedEditor();
    if (fEditVault && fEditNodeId != 0)
        openTypedEditor(fEditVault->store->getNode(fEditNodeId));
}

void NodewrightMain::treeContextMenu(QPoint pos)
{
    // The actions work on the current item, so the item under the mouse is selected first. A click
    // on empty space clears the selection and shows no menu.
    fTree->setCurrentItem(fTree->itemAt(pos));
    QTreeWidgetItem* current = fTree->currentItem();
    if (!current)
        return;
    // Three cases: an item that is no node can be neither closed nor unlinked; a node directly
    // below a vault's item has no parent node, so it can be closed but not unlinked; a deeper node
    // can be unlinked from its parent but not closed.
    if (nodeValue(current) < 0) {
        fCloseNodeAction->setEnabled(false);
        fCloseNodeAction->setVisible(false);
        fUnlinkNodeAction->setEnabled(false);
        fLinkNodeAction->setEnabled(false);
    } else if (nodeValue(current->parent()) < 0) {
        fCloseNodeAction->setEnabled(true);
        fCloseNodeAction->setVisible(true);
        fUnlinkNodeAction->setEnabled(false);
        fLinkNodeAction->setEnabled(true);
    } else {
        fCloseNodeAction->setEnabled(false);
        fCloseNodeAction->setVisible(false);
        fUnlinkNodeAction->setEnabled(true);
        fLinkNodeAction->setEnabled(true);
    }
    fCreateNodeAction->setEnabled(true);
    QMenu menu(this);
    menu.addAction(fCloseNodeAction);
    menu.addAction(fUnlinkNodeAction);
    menu.addAction(fLinkNodeAction);
    menu.addAction(fCreateNodeAction);
    NodewrightPrompts::current()->showMenu(&menu, fTree->viewport()->mapToGlobal(pos));
}

void NodewrightMain::createNode()
{
    VaultRecord* vault = vaultForItem();
    if (!vault) {
        showError(tr("No vault is active"));
        return;
    }
    QTreeWidgetItem* current = fTree->currentItem();
    try {
        // The node is stored before it is linked, because the reference needs the ID of the node
        // that addNode returns.
        plVaultNode created = vault->store->addNode(plVaultNode());
        fUnsaved = true;
        const qlonglong parentId = nodeValue(current);
        if (parentId > 0) {
            vault->store->addRef(uint32_t(parentId), created.getNodeID(), 0);
            emit nodeChanged(uint(parentId));
        } else {
            fItemBudget = kMaxTreeItems;
            addNodeItems(created, current, vault);
        }
    } catch (const std::exception& err) {
        reportException(QString::fromUtf8(err.what()), err);
    }
}

void NodewrightMain::linkNode()
{
    VaultRecord* vault = vaultForItem();
    if (!vault) {
        showError(tr("No vault is active"));
        return;
    }
    uint32_t id = 0;
    if (!NodewrightPrompts::current()->askNodeId(
            this, tr("Node ID"), tr("Enter the ID of the Node to link"), id))
        return;
    // Checked before addRef, so that no reference to a node missing from this vault is made.
    if (!vault->store->getNode(id).isValid()) {
        showError(tr("Node %1 does not exist in %2").arg(id).arg(vault->item->text(0)));
        return;
    }
    const qlonglong parentId = nodeValue(fTree->currentItem());
    if (parentId <= 0)
        return;
    try {
        vault->store->addRef(uint32_t(parentId), id, 0);
        fUnsaved = true;
    } catch (const std::exception& err) {
        reportException(QString::fromUtf8(err.what()), err);
        return;
    }
    emit nodeChanged(uint(parentId));
}

void NodewrightMain::unlinkNode()
{
    VaultRecord* vault = vaultForItem();
    if (!vault) {
        showError(tr("No vault is active"));
        return;
    }
    QTreeWidgetItem* current = fTree->currentItem();
    // Both IDs are read up front, since the rebuild started by nodeChanged can delete the current
    // item.
    const qlonglong parentId = nodeValue(current->parent());
    const qlonglong id = nodeValue(current);
    // A top-level node has no parent node to unlink it from.
    if (parentId <= 0 || id <= 0)
        return;
    vault->store->delRef(uint32_t(parentId), uint32_t(id));
    fUnsaved = true;
    emit nodeChanged(uint(parentId));
}

void NodewrightMain::openNode()
{
    if (!vaultForItem()) {
        showError(tr("No vault is active"));
        return;
    }
    uint32_t id = 0;
    if (NodewrightPrompts::current()->askNodeId(
            this, tr("Node ID"), tr("Enter the ID of the Node to subscribe to"), id))
        subscribe(id);
}

// Shows a node directly below the vault's item and selects it. This changes the tree but not the
// store, so fUnsaved is left alone.
void NodewrightMain::subscribe(uint nodeId)
{
    if (nodeId == 0)
        return;
    VaultRecord* vault = vaultForItem();
    if (!vault) {
        showError(tr("No vault is active"));
        return;
    }
    plVaultNode node = vault->store->getNode(nodeId);
    if (!node.isValid()) {
        showError(tr("Node %1 does not exist in %2").arg(nodeId).arg(vault->item->text(0)));
        return;
    }
    fItemBudget = kMaxTreeItems;
    QTreeWidgetItem* item = addNodeItems(node, vault->item, vault);
    if (item)
        fTree->setCurrentItem(item);
}

// Takes an item out of the tree and leaves the store as it is. The selection is cleared before the
// delete, so that the editors are stored and closed while the item still exists, and then moves to
// the parent.
void NodewrightMain::closeNode()
{
    QTreeWidgetItem* current = fTree->currentItem();
    // Only node items go: the items of vaults and folders hold the records.
    if (!current || nodeValue(current) <= 0)
        return;
    QTreeWidgetItem* parent = current->parent();
    fTree->setCurrentItem(nullptr);
    delete current;
    if (parent)
        fTree->setCurrentItem(parent);
}

void NodewrightMain::refreshNode(uint nodeId)
{
    VaultRecord* vault = vaultForItem();
    if (!vault) {
        showError(tr("No vault is active"));
        return;
    }
    // The rebuild may delete the current item: store and close the editors
    // first, and find the selection again by node IDs afterwards.
    const Selection keep = currentSelection();
    // This stores pending edits, which can change the very node being refreshed, so the node is
    // read from the store after it.
    fTree->setCurrentItem(nullptr);
    plVaultNode node = vault->store->getNode(nodeId);
    // If the node occurs again inside its own subtree, the inner item comes first in this list. It
    // is handled before the outer item deletes it along with its other children; the reverse order
    // would leave a deleted pointer in the list.
    const QList<QTreeWidgetItem*> items = findNodeItems(vault->item, nodeId);
    // One budget for the whole rebuild: a node shown in many places must not
    // multiply its subtree beyond what one tree build may show.
    fItemBudget = kMaxTreeItems;
    for (QTreeWidgetItem* item : items) {
        if (node.isValid())
            setupNodeItem(item, node);
        qDeleteAll(item->takeChildren());
        // A node met again on its own path keeps showing no children.
        bool repeated = false;
        for (QTreeWidgetItem* up = item->parent(); up && up != vault->item; up = up->parent()) {
            if (nodeValue(up) == qlonglong(nodeId))
                repeated = true;
        }
        if (!repeated)
            addChildItems(item, nodeId, vault);
    }
    if (fItemBudget <= 0)
        reportTreeCut(vault);
    restoreSelection(keep);
}

// Describes the selection by file paths and node IDs instead of item pointers, so that it outlives
// a rebuild or a reload. Player folders and the groups of saves give a selection that is not
// valid.
NodewrightMain::Selection NodewrightMain::currentSelection() const
{
    Selection selection;
    QTreeWidgetItem* item = fTree->currentItem();
    if (!item)
        return selection;
    const QString savePath = item->data(0, SavePathRole).toString();
    if (!savePath.isEmpty()) {
        selection.savePath = savePath;
        selection.valid = true;
        return selection;
    }
    for (VaultRecord* vault : fVaults) {
        if (vault->item == item) {
            selection.vaultPath = vault->path;
            selection.valid = true;
            return selection;
        }
    }
    VaultRecord* vault = vaultForItem(item);
    if (!vault)
        return selection;
    // Prepending while climbing leaves the IDs in order from the top down: item 30 below 20 below
    // 10 gives 10, 20, 30. A vault's own item has an empty path.
    for (QTreeWidgetItem* up = item; up && up != vault->item; up = up->parent())
        selection.nodePath.prepend(uint32_t(nodeValue(up)));
    selection.vaultPath = vault->path;
    selection.valid = true;
    return selection;
}

// Selecting the item runs treeItemChanged, which opens its editors again. If the save or vault is
// gone, nothing is selected.
void NodewrightMain::restoreSelection(const Selection& selection)
{
    if (!selection.valid)
        return;
    if (!selection.savePath.isEmpty()) {
        QTreeWidgetItemIterator it(fTree);
        for (; *it; ++it) {
            if ((*it)->data(0, SavePathRole).toString() == selection.savePath) {
                fTree->setCurrentItem(*it);
                return;
            }
        }
        return;
    }
    for (VaultRecord* vault : fVaults) {
        if (vault->path != selection.vaultPath)
            continue;
        // The deepest item that is still on the remembered path of node IDs.
        QTreeWidgetItem* item = vault->item;
        // With the path 10, 20, 30 and node 20 no longer below 10, the walk stops and 10 is
        // selected; if the first ID is missing, the vault's item is.
        for (uint32_t id : selection.nodePath) {
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; i < item->childCount(); ++i) {
                if (nodeValue(item->child(i)) == qlonglong(id)) {
                    next = item->child(i);
                    break;
                }
            }
            if (!next)
                break;
            item = next;
        }
        fTree->setCurrentItem(item);
        return;
    }
}

// The result can be dropped because saveAll has already shown an error for each file that failed.
void NodewrightMain::performSave()
{
    saveAll();
}

// Stores the open editors, then writes all loaded vaults and saves, changed or not. A failure is
// reported and the remaining files are still written, but the result is false and fUnsaved stays
// as it was, so the user is asked again.
bool NodewrightMain::saveAll()
{
    commitCurrent();
    bool saved = true;
    for (VaultRecord* vault : fVaults) {
        try {
            vault->store->ExportFile(toPlString(vault->path), true);
        } catch (const std::exception& err) {
            saved = false;
            reportException(
                tr("Error saving %1: %2").arg(vault->path, QString::fromUtf8(err.what())), err);
        }
    }
    for (SaveRecord* save : fSaves) {
        try {
            // The old file stays until the new one is complete.
            hsSafeFileWriter writer(toPlString(save->path), PlasmaVer::PotS);
            save->state->write(writer.stream());
            writer.commit();
        } catch (const std::exception& err) {
            saved = false;
            reportException(
                tr("Error saving %1: %2").arg(save->path, QString::fromUtf8(err.what())), err);
        }
    }
    if (saved) {
        fUnsaved = false;
        // Without this, the next noteSaveViewerChanges would see the old flag and set fUnsaved
        // again.
        if (fSaveViewer)
            fSaveViewer->clearModified();
    }
    return saved;
}

void NodewrightMain::closeEvent(QCloseEvent* event)
{
    // Changes not saved are lost with the window: ask first. Cancel, or a
    // save that fails, keeps the window open.
    if (!confirmDiscard()) {
        event->ignore();
        return;
    }
    // Let go of the selection before the window and its stores go away.
    fTree->setCurrentItem(nullptr);

    QSettings settings("Filewright", "Nodewright");
    // Read before showNormal, which ends the maximized state. The size and position stored after
    // it are therefore those of the normal window, which the constructor applies before it
    // maximizes.
    settings.setValue("WinMaximized", bool(windowState() & Qt::WindowMaximized));
    showNormal();
    settings.setValue("WinSize", size());
    settings.setValue("WinPos", pos());
    settings.setValue("WinState", saveState());
    settings.setValue("LastDir", fGameFolder);
    event->accept();
}
