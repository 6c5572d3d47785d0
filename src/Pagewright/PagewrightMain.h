#ifndef PAGEWRIGHT_PAGEWRIGHTMAIN_H
#define PAGEWRIGHT_PAGEWRIGHTMAIN_H

#include "ResManager/plResManager.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <set>
#include <vector>

class QAction;
class QCheckBox;
class QCreatable;
class QDockWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPlasmaTreeItem;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class plCreatable;

inline uint qHash(const plLocation& loc, uint seed = 0)
{
    return ::qHash(static_cast<uint>(loc.unparse()), seed);
}

/// The page editor's main window. It owns the resource manager, and with it
/// every loaded page and object, and shows them in the object browser; each
/// object is edited in a form, a sub-window of the central MDI area.
class PagewrightMain : public QMainWindow {
    Q_OBJECT

public:
    enum PaneKind { kPaneNone = 0, kPaneAge = 1, kPanePage = 2, kPaneObject = 3 };

    PagewrightMain();
    ~PagewrightMain() override;

    plResManager* resManager() { return &fResMgr; }

    /// Loads one .age or .prp file (with the companion pages of a page) and
    /// shows it in the object browser.
    void openPath(QString path);
    QPlasmaTreeItem* addPageToTree(plPageInfo* page, const QString& fileName);
    QPlasmaTreeItem* classFolder(const plLocation& loc, short classIndex);
    QPlasmaTreeItem* currentPageItem() const;
    /// The page item shown for loc, or null.
    QPlasmaTreeItem* pageItem(const plLocation& loc) const { return fPageItems.value(loc); }

    /// Shows obj as form type type (-1: its own class): brings an open form of
    /// the same object and type to the front, or builds a new one. A form of a
    /// sub-object names the keyed object that owns it.
    void openObjectForm(plCreatable* obj, short type = -1, const plKey& owner = plKey());
    /// Every open form, in the order the MDI area created them.
    std::vector<QCreatable*> forms() const;
    /// Removes, without writing back, the forms of sub-objects owned by obj
    /// (other than except), whose objects obj may just have replaced.
    void closeSubObjectWindows(plCreatable* obj, QCreatable* except = nullptr);
    /// Removes, without writing back, every form that shows obj itself (a
    /// sub-object about to be freed). With keepTextForms the PRC text forms
    /// stay: they write nothing back unless compiled.
    void closeFormsShowing(const plCreatable* obj, bool keepTextForms = false);
    /// Removes, without writing back, every form of key's object and of its
    /// sub-objects.
    void closeObjectWindows(const plKey& key);

    QTreeWidget* browser() const { return fBrowserTree; }
    QMdiArea* mdiArea() const { return fMdiArea; }
    QDockWidget* propertyDock() const { return fPropertyDock; }
    QString dialogFolder() const { return fDialogDir; }
    void setDialogFolder(const QString& folder) { fDialogDir = folder; }

    /// Writes every open form and the pane into the objects, then the page
    /// to fileName (through a temporary file beside it). False, after
    /// telling the user, when the page could not be written.
    bool storePage(plPageInfo* page, const QString& fileName);
    /// Notes what a form did to its object: when its bytes changed, the
    /// object's page has changes that are not saved.
    void noteFormChanges(QCreatable* form);
    /// Notes that the page at loc has changes that are not saved.
    void notePageChanged(const plLocation& loc);
    /// Whether "Preview" is offered for obj.
    static bool hasPreviewer(plCreatable* obj);
    static bool sceneObjectHasDrawInterface(plCreatable* obj);
    /// The context menu for item (null for none); the caller owns it.
    QMenu* buildContextMenu(QTreeWidgetItem* item);
    /// The last hex view opened (for tests and the window list).
    QWidget* lastHexView() const { return fLastHexView; }
    QAction* action(const QString& objectName) const;

public slots:
    void newPage();
    void openFiles();
    void performSave();
    void performSaveAs();
    void treeItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void treeItemActivated(QTreeWidgetItem* item, int column);
    void treeContextMenu(QPoint pos);
    void createNewObject();
    void showTypeIDs(bool show);
    void closeWindows(plLocation loc);
    void treeClose();
    void treeEdit();
    void treeEditPRC();
    void treeEditHex();
    void treePreview();
    void treeShowTargets();
    void treeDelete();
    void treeImport();
    void treeExport();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void loadFile(const QString& path);
    /// Reads a companion page (PageFiles::companion) unless file is empty.
    void loadCompanion(const QString& file);
    QPlasmaTreeItem* ageItemNamed(const QString& ageName) const;
    /// Sorts the browser as sorting it whole by column 0 would, given that
    /// every folder's object items are in order but objectFolder's.
    void sortBrowser(QTreeWidgetItem* objectFolder = nullptr);
    /// New object items for keys, in the browser's sort order.
    static QList<QTreeWidgetItem*> sortedObjectItems(const std::vector<plKey>& keys);
    /// Adds an object item for key to folder where the sort puts it.
    static void addObjectItem(QTreeWidgetItem* folder, const plKey& key);
    /// The loaded page at loc, else the page read from file.
    plPageInfo* agePage(const plLocation& loc, const QString& file);
    /// Rebuilds the property pane: 0 none, 1 age, 2 page, 3 object.
    void showProperties(int kind);
    /// Sets the page pane's Page ID and location flags to loc.
    void showPageLocation(const plLocation& loc);
    /// Writes the pane's edits back into what item stands for.
    void commitProperties(QTreeWidgetItem* item);
    /// Brings the tree in line with pages that Korvane unloaded while a file
    /// was read: replaced pages get their new record, vanished ones leave.
    void reconcileUnloadedPages();
    void removePageItem(const plLocation& loc);
    /// The object item that is current, when its object is loaded.
    QPlasmaTreeItem* currentObjectItem() const;
    void discardSubWindow(QMdiSubWindow* window);
    /// Called before item (and everything under it) is deleted, so the pane
    /// forgets it rather than writing into it later.
    void forgetItem(QTreeWidgetItem* item);
    /// Saves the page; false when it was not saved (failed or cancelled).
    bool savePageItem(QPlasmaTreeItem* item);
    void saveAs(QPlasmaTreeItem* item, const QString& suggestedPath);
    /// Before pages at locations are closed or replaced: asks whether to
    /// save those with changes that are not saved. True to go on (saved or
    /// discarded), false when the user cancelled or a save failed.
    bool confirmUnsaved(const std::vector<plLocation>& locations);
    /// The loaded pages at locations with changes that are not saved, the
    /// edits in the property pane and in open forms included; each with
    /// whether PRC text of it is not compiled.
    struct UnsavedPage {
        plPageInfo* page;
        bool textNotCompiled;
    };
    std::vector<UnsavedPage> unsavedPages(const std::vector<plLocation>& locations);
    /// The loaded page, other than except, with loc's page ID (null for
    /// none): Pagewright keeps one page per page ID, whatever the flags.
    plPageInfo* pageWithId(const plLocation& loc, const plPageInfo* except = nullptr) const;
    /// The loaded pages that loading path would replace.
    std::vector<plLocation> loadedPagesReadBy(const QString& path) const;
    /// Whether the page holds an object of the class with the name.
    bool pageHoldsObject(const plLocation& loc, short type, const plString& name) const;

    QString fDialogDir;
    QMdiArea* fMdiArea;
    QDockWidget* fBrowserDock;
    QTreeWidget* fBrowserTree;
    QDockWidget* fPropertyDock;
    QWidget* fPropertyContainer;

    // The property pane: only the widgets of the pane on show exist.
    QTreeWidgetItem* fPaneItem = nullptr;
    QPointer<QLineEdit> fAgeName;
    QPointer<QLineEdit> fPageName;
    QPointer<QSpinBox> fReleaseVersion;
    QPointer<QSpinBox> fSeqPrefix;
    QPointer<QSpinBox> fPageNum;
    QPointer<QLineEdit> fObjName;
    QPointer<QLabel> fObjType;
    QPointer<QSpinBox> fLoadMaskQ[2];
    QPointer<QGroupBox> fCloneIdBox;
    QPointer<QSpinBox> fCloneId;
    QPointer<QSpinBox> fClonePlayerId;
    QPointer<QCheckBox> fLocationFlags[5];
    QPointer<QWidget> fLastHexView;

    QAction* fActNewPage;
    QAction* fActOpen;
    QAction* fActSave;
    QAction* fActSaveAs;
    QAction* fActExit;
    QAction* fActShowProperties;
    QAction* fActShowTypeIDs;
    QAction* fActNewObject;
    QAction* fActPrevWindow;
    QAction* fActNextWindow;
    QAction* fActTileWindows;
    QAction* fActCascadeWindows;
    QAction* fActCloseWindow;
    QAction* fActCloseAllWindows;
    QAction* fActTreeClose;
    QAction* fActTreeEdit;
    QAction* fActTreeEditPRC;
    QAction* fActTreeEditHex;
    QAction* fActTreeShowTargets;
    QAction* fActTreePreview;
    QAction* fActTreeDelete;
    QAction* fActTreeImport;
    QAction* fActTreeExport;

    plResManager fResMgr;
    QHash<plLocation, QPlasmaTreeItem*> fPageItems;
    // Pages changed since they were read or last saved (a new page is).
    std::set<const plPageInfo*> fChangedPages;

    // A file dropped or chosen while another one loads waits for its turn.
    bool fLoading = false;
    QStringList fPendingPaths;
    std::vector<plLocation> fUnloadedWhileLoading;
};

/// The hex view's text of an object's bytes: a column header, then sixteen
/// bytes a line after the line's offset.
QString hexDumpText(const QByteArray& bytes);

/// The one main window (null before it is built and after it is gone).
PagewrightMain* mainWindow();
/// The main window's resource manager.
plResManager* resourceManager();

#endif
