#ifndef NODEWRIGHT_NODEWRIGHTMAIN_H
#define NODEWRIGHT_NODEWRIGHTMAIN_H

#include <QList>
#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <memory>

class QAction;
class QGameServerState;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVaultNode;
class QVaultNodeEdit;
class plNetGameServerState;
class plResManager;
class plSDLMgr;
class plVaultNode;
class plVaultStore;

/// One opened vault: its store, the file it came from and its tree item.
struct VaultRecord {
    VaultRecord();
    ~VaultRecord();
    std::unique_ptr<plVaultStore> store;
    QString path;
    QTreeWidgetItem* item = nullptr;
};

/// One opened saved game-server state and the file it came from.
struct SaveRecord {
    SaveRecord();
    ~SaveRecord();
    std::unique_ptr<plNetGameServerState> state;
    QString path;
};

/// Nodewright's main window: the vaults and saved states of a game folder
/// as one tree, the generic node editor and the typed editor or save viewer
/// of the selection, the node commands, and saving everything back.
///
/// Tree items hold node IDs (item data role 256; -1 for items that are not
/// nodes) and save files their path (role 257); every edit goes into the
/// vault's store at once, files are written only by `performSave`. The
/// editors always belong to the node they were opened for: storing them
/// never reaches another node or vault.
class NodewrightMain : public QMainWindow {
    Q_OBJECT

public:
    enum { NodeIdRole = Qt::UserRole, SavePathRole = Qt::UserRole + 1 };

    NodewrightMain();
    ~NodewrightMain() override;

    void loadGameFolder(const QString& folder);
    /// The text that the pairs of hexadecimal digits of a folder name encode.
    static QString decodeHexName(const QString& name);

    // Access for tests and the typed editors.
    QTreeWidget* tree() const { return fTree; }
    QTabWidget* tabs() const { return fTabs; }
    QVaultNode* nodeEditor() const { return fNodeEditor; }
    QVaultNodeEdit* typedEditor() const { return fTypedEditor; }
    QGameServerState* saveViewer() const { return fSaveViewer; }
    const QList<VaultRecord*>& vaults() const { return fVaults; }
    const QList<SaveRecord*>& saves() const { return fSaves; }
    plSDLMgr* sdlMgr() const { return fSDLMgr.get(); }
    QString gameFolder() const { return fGameFolder; }
    /// True when a vault or saved state was changed since it was loaded or
    /// last saved.
    bool hasUnsavedChanges() const { return fUnsaved; }
    VaultRecord* vaultForItem(QTreeWidgetItem* item = nullptr) const;
    QList<QTreeWidgetItem*> findNodeItems(QTreeWidgetItem* top, uint32_t nodeId) const;
    QAction* unsubscribeAction() const { return fCloseNodeAction; }
    QAction* removeAction() const { return fUnlinkNodeAction; }
    QAction* addNodeAction() const { return fLinkNodeAction; }
    QAction* createNodeAction() const { return fCreateNodeAction; }

signals:
    void nodeChanged(uint nodeId);

public slots:
    void openGame();
    void performSave();
    void openNode();
    void subscribe(uint nodeId);
    void tabChanged(int tabIdx);
    void typeModified();
    void treeItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void treeContextMenu(QPoint pos);
    void unlinkNode();
    void linkNode();
    void createNode();
    void closeNode();
    void refreshNode(uint nodeId);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Where the selection was, by file and node IDs, to find it again
    // after the tree was rebuilt.
    struct Selection {
        QString vaultPath;
        QList<uint32_t> nodePath;
        QString savePath;
        bool valid = false;
    };

    void loadVaultFile(const QString& path, const QString& title, QTreeWidgetItem* parent);
    void loadSaveFiles(const QString& folder, QTreeWidgetItem* parent);
    QTreeWidgetItem* addNodeItems(
        const plVaultNode& node, QTreeWidgetItem* parent, VaultRecord* vault);
    QTreeWidgetItem* addNewNodeItem(
        const plVaultNode& node, QTreeWidgetItem* parent, VaultRecord* vault);
    void addChildItems(QTreeWidgetItem* item, uint32_t nodeId, VaultRecord* vault);
    void reportTreeCut(const VaultRecord* vault);
    void setupNodeItem(QTreeWidgetItem* item, const plVaultNode& node);
    void commitNode(QTreeWidgetItem* item, int genericWins);
    void commitCurrent();
    void noteSaveViewerChanges();
    bool saveAll();
    bool confirmDiscard();
    void removeTypedEditor();
    void removeSaveViewer();
    void insertEditorTab(QWidget* editor, const QString& title);
    void openTypedEditor(const plVaultNode& node);
    Selection currentSelection() const;
    void restoreSelection(const Selection& selection);
    void discardLoaded();
    void showError(const QString& text);
    void reportException(const QString& text, const std::exception& err);

    QString fGameFolder;
    QTreeWidget* fTree;
    QTabWidget* fTabs;
    QVaultNode* fNodeEditor;
    QVaultNodeEdit* fTypedEditor = nullptr;
    QGameServerState* fSaveViewer = nullptr;
    int fSavedTabIndex = 0;
    QAction* fLoadVaultAction;
    QAction* fSaveVaultAction;
    QAction* fExitAction;
    QAction* fSubscribeAction;
    QAction* fUnlinkNodeAction;
    QAction* fLinkNodeAction;
    QAction* fCreateNodeAction;
    QAction* fCloseNodeAction;
    QList<VaultRecord*> fVaults;
    QList<SaveRecord*> fSaves;
    std::unique_ptr<plResManager> fResManager;
    std::unique_ptr<plSDLMgr> fSDLMgr;

    // The node the editors show: its vault and ID (0 when none).
    VaultRecord* fEditVault = nullptr;
    uint32_t fEditNodeId = 0;
    // Items still allowed while building one vault's tree; a vault whose
    // references multiply beyond it is shown in part.
    int fItemBudget = 0;
    // Changes not yet written by performSave.
    bool fUnsaved = false;
};

#endif
