/*
 * Runs the main window, whose browser tree, property pane and object forms are views of the pages
 * one resource manager holds. Opening a file queues it, asks about unsaved changes, reads it and
 * mirrors its pages in the tree; saving first writes the pane's and forms' edits back. fPageItems
 * maps a location to its tree item and fChangedPages holds pages with unsaved changes, so code
 * that moves, replaces or unloads a page must update both. Forms, pane and tree items refer to the
 * manager's objects and have to let go before those objects are freed.
 */
#include "PagewrightMain.h"

#include "ClassNames.h"
#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "EngineVersions.h"
#include "FormFactory.h"
#include "LoadProgress.h"
#include "Objects/Scene/plSceneObject.h"
#include "Objects/hsKeyedObject.h"
#include "PageFiles.h"
#include "Prompts.h"
#include "QCreatable.h"
#include "QNewKeyDialog.h"
#include "QPlasmaTreeItem.h"
#include "QPrcEditor.h"
#include "ResManager/plAgeInfo.h"
#include "ResManager/plFactory.h"
#include "ResManager/plPageInfo.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsSafeFileWriter.h"
#include "StringConvert.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor. The two functions below reach the window
// through it, so they give null outside the window's lifetime and their callers must allow for
// that.
static PagewrightMain* s_instance = nullptr;

PagewrightMain* mainWindow()
{
    return s_instance;
}

plResManager* resourceManager()
{
    return s_instance ? s_instance->resManager() : nullptr;
}

namespace {

/// Runs a slot's work; a library exception that nothing else handles is shown
/// to the user instead of ending the program.
template <typename Work> void guarded(QWidget* parent, Work&& work)
{
    // The work is called before this function returns, so the lambdas given to it may capture
    // locals by reference. What the work did before an exception stays done; nothing is rolled
    // back here.
    try {
        work();
    } catch (const std::exception& ex) {
        Prompts::critical(parent, QCoreApplication::translate("PagewrightMain", "Error"),
            QString::fromUtf8(ex.what()));
    }
}

/// Both ways into a page refuse a second object of one class and name:
/// keys name objects by them, and the page could not hold both.
const char* const kDuplicateObject = QT_TRANSLATE_NOOP(
    "PagewrightMain", "An object of this class with this name is already in the page");

// The parent owns the action. The object name is the handle that PagewrightMain::action looks it
// up by, so it has to be unique among the window's direct children.
QAction* makeAction(
    QObject* parent, const QString& name, const QString& text, const char* icon = nullptr)
{
    QAction* action = icon ? new QAction(QIcon(QString::fromLatin1(icon)), text, parent)
                           : new QAction(text, parent);
    action->setObjectName(name);
    return action;
}

bool contains(const std::vector<plLocation>& locations, const plLocation& loc)
{
    return std::find(locations.begin(), locations.end(), loc) != locations.end();
}

} // namespace

// Builds the actions, menus, docks and connections first and applies the stored settings last.
// Restoring the settings toggles actions and docks, which has an effect only once their handlers
// are connected.
PagewrightMain::PagewrightMain()
    : fResMgr(PlasmaVer::pvUnknown)
{
    // A second window is refused, since the free functions above can answer for one window only.
    // The test comes before s_instance is set: a constructor that throws runs no destructor, so
    // the first window's pointer has to stay untouched.
    if (s_instance)
        throw hsBadParamException(__FILE__, __LINE__, "Pagewright broke...");
    s_instance = this;
    initPagewrightResources();

    setWindowTitle(QStringLiteral("Pagewright ") + QStringLiteral(PAGEWRIGHT_VERSION));
    setWindowIcon(QIcon(QStringLiteral(":/res/Pagewright.svg")));
    setDockOptions(QMainWindow::AnimatedDocks);

    fActNewPage = makeAction(this, "NewPage", tr("New &Page"), ":/res/win/document-new.png");
    fActOpen = makeAction(this, "Open", tr("&Open..."), ":/res/win/document-open.png");
    fActSave = makeAction(this, "Save", tr("&Save"), ":/res/win/document-save.png");
    fActSaveAs = makeAction(this, "SaveAs", tr("Sa&ve As..."));
    fActExit = makeAction(this, "Exit", tr("E&xit"));
    fActShowProperties = makeAction(this, "ShowProperties", tr("Show &Properties Pane"));
    fActShowTypeIDs = makeAction(this, "ShowTypeIDs", tr("Show Type &IDs"));
    fActNewObject = makeAction(this, "NewObject", tr("&New Object..."));
    fActPrevWindow = makeAction(this, "PreviousWindow", tr("&Previous"));
    fActNextWindow = makeAction(this, "NextWindow", tr("&Next"));
    fActTileWindows = makeAction(this, "TileWindows", tr("&Tile"));
    fActCascadeWindows = makeAction(this, "CascadeWindows", tr("&Cascade"));
    fActCloseWindow = makeAction(this, "CloseWindow", tr("C&lose"));
    fActCloseAllWindows = makeAction(this, "CloseAllWindows", tr("Cl&ose All"));
    fActTreeClose = makeAction(this, "TreeClose", tr("&Close"));
    fActTreeEdit = makeAction(this, "TreeEdit", tr("&Edit"));
    fActTreeEditPRC = makeAction(this, "TreeEditPRC", tr("Edit P&RC"));
    fActTreeEditHex = makeAction(this, "TreeEditHex", tr("View He&x"));
    fActTreeShowTargets = makeAction(this, "TreeShowTargets", tr("Show &Targets"));
    fActTreePreview = makeAction(this, "TreePreview", tr("&Preview"));
    fActTreeDelete = makeAction(this, "TreeDelete", tr("&Delete"));
    fActTreeImport = makeAction(this, "TreeImport", tr("&Import..."));
    fActTreeExport = makeAction(this, "TreeExport", tr("E&xport..."));

    fActOpen->setShortcut(Qt::CTRL + Qt::Key_O);
    fActSave->setShortcut(Qt::CTRL + Qt::Key_S);
    fActSaveAs->setShortcut(Qt::CTRL + Qt::SHIFT + Qt::Key_S);
    fActExit->setShortcut(Qt::ALT + Qt::Key_F4);
    fActCloseWindow->setShortcut(Qt::CTRL + Qt::Key_W);
    // treeItemChanged turns this on while a page item with a loaded page is selected and off for
    // other selections.
    fActSaveAs->setEnabled(false);
    fActShowProperties->setCheckable(true);
    fActShowProperties->setChecked(true);
    fActShowTypeIDs->setCheckable(true);
    fActShowTypeIDs->setChecked(false);

    QMenu* fileMenu = menuBar()->addMenu(tr("&File"));
    fileMenu->addAction(fActNewPage);
    fileMenu->addSeparator();
    fileMenu->addAction(fActOpen);
    fileMenu->addAction(fActSave);
    fileMenu->addAction(fActSaveAs);
    fileMenu->addSeparator();
    fileMenu->addAction(fActExit);
    QMenu* toolsMenu = menuBar()->addMenu(tr("&Tools"));
    toolsMenu->addAction(fActShowProperties);
    toolsMenu->addAction(fActShowTypeIDs);
    toolsMenu->addSeparator();
    toolsMenu->addAction(fActNewObject);
    QMenu* windowMenu = menuBar()->addMenu(tr("&Window"));
    windowMenu->addAction(fActPrevWindow);
    windowMenu->addAction(fActNextWindow);
    windowMenu->addSeparator();
    windowMenu->addAction(fActTileWindows);
    windowMenu->addAction(fActCascadeWindows);
    windowMenu->addSeparator();
    windowMenu->addAction(fActCloseWindow);
    windowMenu->addAction(fActCloseAllWindows);

    QToolBar* fileToolBar = addToolBar(tr("File Toolbar"));
    fileToolBar->setObjectName(QStringLiteral("FileToolBar"));
    fileToolBar->addAction(fActNewPage);
    fileToolBar->addAction(fActOpen);
    fileToolBar->addAction(fActSave);

    fMdiArea = new QMdiArea(this);
    fMdiArea->setFrameShadow(QFrame::Sunken);
    fMdiArea->setFrameShape(QFrame::StyledPanel);
    fMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    fMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    fMdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(fMdiArea);

    fBrowserDock = new QDockWidget(tr("Object Browser"), this);
    fBrowserDock->setObjectName(QStringLiteral("BrowserDock"));
    fBrowserTree = new QTreeWidget(fBrowserDock);
    fBrowserDock->setWidget(fBrowserTree);
    fBrowserDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    fBrowserDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    fBrowserTree->setUniformRowHeights(true);
    fBrowserTree->setHeaderHidden(true);
    fBrowserTree->setContextMenuPolicy(Qt::CustomContextMenu);
    addDockWidget(Qt::LeftDockWidgetArea, fBrowserDock);

    fPropertyDock = new QDockWidget(tr("Properties"), this);
    fPropertyDock->setObjectName(QStringLiteral("PropertyDock"));
    fPropertyDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    fPropertyContainer = new QWidget(fPropertyDock);
    QVBoxLayout* propertyLayout = new QVBoxLayout(fPropertyContainer);
    propertyLayout->setContentsMargins(4, 4, 4, 4);
    fPropertyDock->setWidget(fPropertyContainer);
    // The container gets its empty pane now, so the window shows one before anything is selected
    // and showProperties has a layout item to replace the next time.
    showProperties(kPaneNone);
    addDockWidget(Qt::LeftDockWidgetArea, fPropertyDock);

    connect(fActNewPage, &QAction::triggered, this, &PagewrightMain::newPage);
    connect(fActOpen, &QAction::triggered, this, &PagewrightMain::openFiles);
    connect(fActSave, &QAction::triggered, this, &PagewrightMain::performSave);
    connect(fActSaveAs, &QAction::triggered, this, &PagewrightMain::performSaveAs);
    // Exit goes through close and so through closeEvent, which asks about unsaved pages and stores
    // the settings.
    connect(fActExit, &QAction::triggered, this, &QWidget::close);
    connect(fActShowProperties, &QAction::toggled, fPropertyDock, &QWidget::setVisible);
    connect(fActShowTypeIDs, &QAction::toggled, this, &PagewrightMain::showTypeIDs);
    connect(fActNewObject, &QAction::triggered, this, &PagewrightMain::createNewObject);
    connect(fActPrevWindow, &QAction::triggered, fMdiArea, &QMdiArea::activatePreviousSubWindow);
    connect(fActNextWindow, &QAction::triggered, fMdiArea, &QMdiArea::activateNextSubWindow);
    connect(fActTileWindows, &QAction::triggered, fMdiArea, &QMdiArea::tileSubWindows);
    connect(fActCascadeWindows, &QAction::triggered, fMdiArea, &QMdiArea::cascadeSubWindows);
    connect(fActCloseWindow, &QAction::triggered, fMdiArea, &QMdiArea::closeActiveSubWindow);
    connect(fActCloseAllWindows, &QAction::triggered, fMdiArea, &QMdiArea::closeAllSubWindows);
    connect(fActTreeClose, &QAction::triggered, this, &PagewrightMain::treeClose);
    connect(fActTreeEdit, &QAction::triggered, this, &PagewrightMain::treeEdit);
    connect(fActTreeEditPRC, &QAction::triggered, this, &PagewrightMain::treeEditPRC);
    connect(fActTreeEditHex, &QAction::triggered, this, &PagewrightMain::treeEditHex);
    connect(fActTreeShowTargets, &QAction::triggered, this, &PagewrightMain::treeShowTargets);
    connect(fActTreePreview, &QAction::triggered, this, &PagewrightMain::treePreview);
    connect(fActTreeDelete, &QAction::triggered, this, &PagewrightMain::treeDelete);
    connect(fActTreeImport, &QAction::triggered, this, &PagewrightMain::treeImport);
    connect(fActTreeExport, &QAction::triggered, this, &PagewrightMain::treeExport);
    // With the toggled connection above, this ties dock and action in both directions. setChecked
    // sends no signal when the state stays the same, and that ends the circle after one round.
    connect(
        fPropertyDock, &QDockWidget::visibilityChanged, fActShowProperties, &QAction::setChecked);

    connect(fBrowserTree, &QTreeWidget::currentItemChanged, this, &PagewrightMain::treeItemChanged);
    connect(fBrowserTree, &QTreeWidget::itemActivated, this, &PagewrightMain::treeItemActivated);
    connect(
        fBrowserTree, &QWidget::customContextMenuRequested, this, &PagewrightMain::treeContextMenu);

    QSettings settings(QStringLiteral("Filewright"), QStringLiteral("Pagewright"));
    // The normal geometry is set before the window is maximized, so that leaving the maximized
    // state has a size and place to return to. Without stored values the window opens at 800 by
    // 600 and its position is left to the platform.
    resize(settings.value(QStringLiteral("WinSize"), QSize(800, 600)).toSize());
    if (settings.contains(QStringLiteral("WinPos")))
        move(settings.value(QStringLiteral("WinPos")).toPoint());
    if (settings.value(QStringLiteral("WinMaximized"), false).toBool())
        showMaximized();
    // restoreState finds the docks and the toolbar by the object names given to them above, so
    // renaming one loses its stored place. Its version argument must equal the one closeEvent
    // gives saveState, here 0, or the stored state is refused.
    if (settings.contains(QStringLiteral("WinState")))
        restoreState(settings.value(QStringLiteral("WinState")).toByteArray(), 0);
    // The action follows the dock (and the dock the action) even before the
    // window is first shown, when the dock reports no visibility change.
    const bool propertyShow = settings.value(QStringLiteral("PropertyShow"), true).toBool();
    // This has to follow restoreState, because closeEvent saves the window state with this dock
    // shown whatever the user had chosen. The user's choice is kept under a key of its own.
    fPropertyDock->setVisible(propertyShow);
    fActShowProperties->setChecked(propertyShow);
    if (settings.contains(QStringLiteral("DialogDir")))
        fDialogDir = settings.value(QStringLiteral("DialogDir")).toString();
    // A stored true differs from the initial state and so runs showTypeIDs through the toggled
    // signal; a stored false changes nothing and sends no signal.
    fActShowTypeIDs->setChecked(settings.value(QStringLiteral("ShowTypeIDs"), false).toBool());
}

PagewrightMain::~PagewrightMain()
{
    // Forms and tree items refer to the manager's objects: they go first,
    // without writing back, before the manager frees its pages.
    const QList<QMdiSubWindow*> windows = fMdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : windows)
        discardSubWindow(window);
    // Clearing the tree would otherwise report selection changes, and treeItemChanged would write
    // the pane into items that are being destroyed. fPageItems holds plain pointers to those items
    // and is emptied along with them.
    fBrowserTree->blockSignals(true);
    fBrowserTree->clear();
    fPageItems.clear();
    // The manager is a member and is destroyed after this body has run. Without its callbacks it
    // cannot call into a window that is partly gone while it frees its pages.
    fResMgr.SetProgressFunc(nullptr);
    fResMgr.SetPageUnloadFunc(nullptr);
    if (s_instance == this)
        s_instance = nullptr;
}

// Looks at the window's direct children and no deeper, so an action of the same name inside a form
// is not found. The result is null for an unknown name.
QAction* PagewrightMain::action(const QString& objectName) const
{
    return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

void PagewrightMain::closeEvent(QCloseEvent* event)
{
    // Everything loaded goes with the window.
    if (!confirmUnsaved(fResMgr.getLocations())) {
        // A cancelled question or a failed save leaves the window open, with no setting stored.
        event->ignore();
        return;
    }
    QSettings settings(QStringLiteral("Filewright"), QStringLiteral("Pagewright"));
    settings.setValue(QStringLiteral("WinMaximized"), isMaximized());
    // isMaximized is asked before this call, which ends the maximized state. The size and position
    // stored next are then those of the normal window, as the constructor expects them.
    showNormal();
    settings.setValue(QStringLiteral("WinSize"), size());
    settings.setValue(QStringLiteral("WinPos"), pos());
    settings.setValue(QStringLiteral("PropertyShow"), fPropertyDock->isVisible());
    // Visibility has just been stored, so the dock can be shown for the sake of saveState. A
    // layout saved with the dock visible keeps its place and size usable when the user turns it on
    // again in a later session.
    fPropertyDock->show();
    settings.setValue(QStringLiteral("WinState"), saveState(0));
    settings.setValue(QStringLiteral("DialogDir"), fDialogDir);
    settings.setValue(QStringLiteral("ShowTypeIDs"), typeIDsShown());
    event->accept();
}

void PagewrightMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PagewrightMain::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl& url : urls) {
        // toLocalFile gives an empty string for a URL that is no local file. Such an entry is
        // skipped and the rest of the drop still loads.
        const QString path = url.toLocalFile();
        if (!path.isEmpty())
            openPath(path);
    }
}

/* Loading */

void PagewrightMain::openFiles()
{
    const QStringList files = Prompts::getOpenFileNames(this, tr("Open File(s)"), fDialogDir,
        QStringLiteral("All supported types (*.age *.prp);;Age Files (*.age);;Page Files (*.prp)"));
    for (const QString& file : files) {
        openPath(file);
        // The folder is noted after each file, so the next dialog starts in the folder of the last
        // file chosen, whether or not that file could be loaded.
        fDialogDir = QFileInfo(file).absolutePath();
    }
}

void PagewrightMain::openPath(QString path)
{
    // Loading processes pending events for its progress dialog; a file that
    // arrives meanwhile waits until this one is done.
    if (fLoading) {
        fPendingPaths.append(path);
        return;
    }
    fLoading = true;
    fPendingPaths.append(path);
    // A nested call only appends, so this loop also picks up what arrived during a load, in order
    // of arrival. If B and then C are dropped while A is being read, B is read next and C after
    // it.
    while (!fPendingPaths.isEmpty())
        loadFile(fPendingPaths.takeFirst());
    fLoading = false;
}

// Reads one age or page file and brings the tree in line with the result. It asks about changes
// the read would discard, hooks the manager's callbacks, reads, takes the hooks off and then
// settles the items whose pages were replaced. When the read fails, the user gets a message and
// the last steps still run, so pages that were read before the failure are shown properly.
void PagewrightMain::loadFile(const QString& givenPath)
{
    // The path is kept in the tree item as the place to save to. Made absolute here, it does not
    // depend on the working folder later, and savePageItem recognizes it as a file that has a
    // folder.
    const QString path = QDir::toNativeSeparators(QFileInfo(givenPath).absoluteFilePath());
    // Reading a page replaces the loaded page at its location, with
    // whatever was changed in it.
    if (!confirmUnsaved(loadedPagesReadBy(path)))
        return;

    // While the file is read, pages that Korvane unloads take their forms
    // with them and are remembered so the tree can follow.
    fUnloadedWhileLoading.clear();
    // The hook has to call the callback it replaces, yet SetPageUnloadFunc returns that one only
    // after it was given the hook. The lambda therefore captures a shared holder, which the
    // assignment fills afterwards, before the manager has unloaded a page in this load.
    auto previousUnload = std::make_shared<plResManager::PageUnloadFunc>();
    *previousUnload = fResMgr.SetPageUnloadFunc([this, previousUnload](const plLocation& loc) {
        // A pointer left in fChangedPages would outlive its page, and a later page placed at the
        // same address would pass for changed.
        fChangedPages.erase(fResMgr.FindPage(loc));
        closeWindows(loc);
        // The item stays in the tree with a null page, which marks it as waiting. Either
        // addPageToTree gives it the replacement or reconcileUnloadedPages settles it after the
        // read.
        if (QPlasmaTreeItem* item = fPageItems.value(loc))
            item->setPage(nullptr);
        fUnloadedWhileLoading.push_back(loc);
        if (*previousUnload)
            (*previousUnload)(loc);
    });

    LoadProgress progress(this);
    // The callback refers to a local dialog object, so it must be taken out of the manager before
    // this function returns. The catch below leads a failed read to that same line.
    fResMgr.SetProgressFunc([&progress](const plPageInfo* page, size_t done, size_t total) {
        progress.update(page, done, total);
    });
    progress.start();

    try {
        if (path.endsWith(QLatin1String(".age"), Qt::CaseInsensitive)) {
            plAgeInfo* age = fResMgr.ReadAge(toPlString(path), true);
            const QString folder = QFileInfo(path).absolutePath();
            const PlasmaVer ver = fResMgr.getVer();
            // When the age read no page of its own, its version is not known
            // yet, and its pages may carry either form of file name.
            std::vector<PlasmaVer> namings { ver };
            if (ver == PlasmaVer::pvUnknown)
                namings = { ver, PlasmaVer::PotS, PlasmaVer::EoA };
            // Tries the namings in order and returns the first file found, or an empty string. The
            // caller passes in how a name is made, so that pages and common pages share the
            // search. With an unknown version, a page is looked for under three names: the one for
            // the unknown version, then the PotS one, then the EoA one.
            auto findPage = [&](auto nameOf) {
                for (PlasmaVer naming : namings) {
                    const QString file = PageFiles::findNoCase(folder, toQString(nameOf(naming)));
                    if (!file.isEmpty())
                        return file;
                }
                return QString();
            };
            for (size_t i = 0; i < age->getNumPages(); ++i) {
                const QString name = toQString(age->getPageFilename(i, ver));
                const QString file
                    = findPage([&](PlasmaVer v) { return age->getPageFilename(i, v); });
                // A page that the age lists but the folder lacks gives a warning in the debug
                // output, and the remaining pages still load. The loop over common pages passes
                // over a missing file without a word.
                if (!file.isEmpty()) {
                    if (plPageInfo* page = agePage(age->getPageLoc(i, ver), file))
                        addPageToTree(page, file);
                } else {
                    plDebug::Warning("Could not find page %s referenced from %s",
                        name.toUtf8().constData(), path.toUtf8().constData());
                }
            }
            for (size_t i = 0; i < age->getNumCommonPages(ver); ++i) {
                const QString file
                    = findPage([&](PlasmaVer v) { return age->getCommonPageFilename(i, v); });
                if (file.isEmpty())
                    continue;
                if (plPageInfo* page = agePage(age->getCommonPageLoc(i, ver), file))
                    addPageToTree(page, file);
            }
        } else if (path.endsWith(QLatin1String(".prp"), Qt::CaseInsensitive)) {
            plPageInfo* page = fResMgr.ReadPage(toPlString(path), false);
            // What is needed of page is kept now: reading a companion may
            // replace it.
            const QString ageName = toQString(page->getAge());
            const QString textures = PageFiles::companion(path, *page, "_Textures.prp");
            const QString builtIn = PageFiles::companion(path, *page, "_BuiltIn.prp");
            // The page is added before the companions are considered, because this creates the age
            // item whose flags decide what else to read. A page numbered -1 sets the textures flag
            // itself, so opening it does not go looking for a textures companion.
            QPlasmaTreeItem* pageItem = addPageToTree(page, path);
            QPlasmaTreeItem* ageItem = static_cast<QPlasmaTreeItem*>(pageItem->parent());
            if (!ageItem->hasTextures())
                loadCompanion(textures);
            // The age item survives a companion read; look it up again all the same.
            if (QPlasmaTreeItem* item = ageItemNamed(ageName)) {
                if (!item->hasBuiltIn())
                    loadCompanion(builtIn);
            }
        } else {
            Prompts::warning(this, tr("Error"), tr("%1: Unsupported File Type").arg(path));
        }
    } catch (const std::exception& ex) {
        Prompts::warning(this, tr("Error"),
            tr("Error Loading File %1:\n%2").arg(path, QString::fromUtf8(ex.what())));
    }

    // Both callbacks are put back on success and on failure alike. The unload hook goes before the
    // tree is settled, so the list of unloaded pages no longer grows, and sorting comes last
    // because settling can add items.
    fResMgr.SetProgressFunc(nullptr);
    fResMgr.SetPageUnloadFunc(*previousUnload);
    reconcileUnloadedPages();
    sortBrowser();
}

// Gives the page for an entry of the age, reading the file only when the manager has no page at
// loc. The page returned can lie at a location other than loc, so callers must take the location
// from the page itself.
plPageInfo* PagewrightMain::agePage(const plLocation& loc, const QString& file)
{
    if (plPageInfo* page = fResMgr.FindPage(loc))
        return page;
    // The age reads its pages by their exact names; one whose name differs
    // only in case is read here. A file whose page is not at the location
    // the age gives is shown where it is: a page held but not shown could
    // be neither saved nor closed.
    return fResMgr.ReadPage(toPlString(file), false);
}

void PagewrightMain::loadCompanion(const QString& file)
{
    // An empty path means that no companion was found, which is not an error.
    if (file.isEmpty())
        return;
    plPageInfo* page = fResMgr.ReadPage(toPlString(file), false);
    addPageToTree(page, file);
}

// Age items are told apart by their shown name alone, compared with regard to case. Pages with the
// same age name therefore share one item, whatever folder they came from.
QPlasmaTreeItem* PagewrightMain::ageItemNamed(const QString& ageName) const
{
    for (int i = 0; i < fBrowserTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = fBrowserTree->topLevelItem(i);
        if (item->text(0) == ageName)
            return plasmaItem(item);
    }
    return nullptr;
}

// Settles the page items that lost their page during a load. An item that was given a new page
// meanwhile is left alone; one still without a page gets the page now held at its location or is
// removed. A location listed twice does no harm, because the second pass finds the item either
// gone or filled.
void PagewrightMain::reconcileUnloadedPages()
{
    std::vector<plLocation> unloaded;
    unloaded.swap(fUnloadedWhileLoading);
    for (const plLocation& loc : unloaded) {
        QPlasmaTreeItem* item = fPageItems.value(loc);
        if (!item || item->page())
            continue;
        // The manager holds a page here that the load did not get round to showing, for instance
        // because a later read failed. It takes over the item together with the file name of the
        // old page.
        if (plPageInfo* page = fResMgr.FindPage(loc))
            addPageToTree(page, item->fileName());
        else
            removePageItem(loc);
    }
}

// Deletes a page's item, and the age item too when that leaves it empty. The manager's page is not
// touched. The map entry goes first, and forgetItem precedes each delete: deleting an item can
// move the selection, and the pane must not then be written into an item under destruction.
void PagewrightMain::removePageItem(const plLocation& loc)
{
    QPlasmaTreeItem* item = fPageItems.take(loc);
    if (!item)
        return;
    QTreeWidgetItem* ageItem = item->parent();
    forgetItem(item);
    delete item;
    if (ageItem && ageItem->childCount() == 0) {
        forgetItem(ageItem);
        delete ageItem;
    }
}

// Shows a page under its age and returns its item. An item already at the page's location is
// reused and its folders are rebuilt; otherwise a new item is made, along with an age item if none
// has that name. Folders and pages are appended unsorted, so the caller has to sort the browser
// afterwards.
QPlasmaTreeItem* PagewrightMain::addPageToTree(plPageInfo* page, const QString& fileName)
{
    const plLocation loc = page->getLocation();
    QPlasmaTreeItem* pageItem = fPageItems.value(loc);
    // A page of another age that took a shown page's location belongs
    // under its own age.
    if (pageItem && pageItem->parent()
        && pageItem->parent()->text(0) != toQString(page->getAge())) {
        removePageItem(loc);
        pageItem = nullptr;
    }
    bool showAgain = false;
    if (pageItem) {
        // The old folders and objects belong to the page being replaced, so the whole subtree is
        // thrown away and built afresh from the manager's keys.
        const QList<QTreeWidgetItem*> children = pageItem->takeChildren();
        qDeleteAll(children);
        // The pane shows the values of the page this one replaces: it is
        // rebuilt below rather than written into the new page.
        if (fPaneItem == pageItem) {
            fPaneItem = nullptr;
            showAgain = true;
        }
        pageItem->setPage(page);
        pageItem->setText(0, toQString(page->getPage()));
        pageItem->setBytesFile(QString());
    } else {
        const QString ageName = toQString(page->getAge());
        QPlasmaTreeItem* ageItem = ageItemNamed(ageName);
        if (!ageItem)
            ageItem = new QPlasmaTreeItem(fBrowserTree, ageName);
        // Page numbers -1 and -2 stand for the age's textures and built-in pages. The flags tell
        // loadFile and loadedPagesReadBy that the companion is here, so that it is not read a
        // second time over the loaded one.
        if (loc.getPageNum() == -1)
            ageItem->setHasTextures(true);
        if (loc.getPageNum() == -2)
            ageItem->setHasBuiltIn(true);
        pageItem = new QPlasmaTreeItem(ageItem, page);
        fPageItems.insert(loc, pageItem);
    }

    const std::vector<short> types = fResMgr.getTypes(loc, true);
    for (short type : types) {
        QPlasmaTreeItem* folder = new QPlasmaTreeItem(pageItem);
        folder->setText(0, classDisplayName(type));
        folder->addChildren(sortedObjectItems(fResMgr.getKeys(loc, type, true)));
    }
    pageItem->setFileName(fileName);
    // fPaneItem was cleared above, so the commit at the start of treeItemChanged writes nothing,
    // and the pane is filled from the new page. This waits until the item is complete.
    if (showAgain)
        treeItemChanged(fBrowserTree->currentItem(), nullptr);
    return pageItem;
}

void PagewrightMain::sortBrowser(QTreeWidgetItem* objectFolder)
{
    // The same order as sorting the whole tree by column 0: object items
    // are made in order (sortedObjectItems), so only the levels above them
    // and a folder that just took a new item need sorting, which keeps a
    // page of a great many objects quick to show.
    fBrowserTree->invisibleRootItem()->sortChildren(0, Qt::AscendingOrder);
    for (int a = 0; a < fBrowserTree->topLevelItemCount(); ++a) {
        QTreeWidgetItem* ageItem = fBrowserTree->topLevelItem(a);
        ageItem->sortChildren(0, Qt::AscendingOrder);
        for (int p = 0; p < ageItem->childCount(); ++p)
            ageItem->child(p)->sortChildren(0, Qt::AscendingOrder);
    }
    if (objectFolder)
        objectFolder->sortChildren(0, Qt::AscendingOrder);
}

QList<QTreeWidgetItem*> PagewrightMain::sortedObjectItems(const std::vector<plKey>& keys)
{
    // The order the browser's sort gives: its collation, equal names in
    // filing order. Keys filed in that order already (as a page written
    // in name order is) need one look each; others are sorted by collation
    // keys worked out once per name instead of at every comparison.
    const QCollator collator;
    std::vector<QString> names;
    names.reserve(keys.size());
    for (const plKey& key : keys)
        names.push_back(toQString(key->getName()));
    std::vector<uint32_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = uint32_t(i);
    bool inOrder = true;
    // The scan stops at the first pair that is out of order. Equal names count as ordered, and
    // with no key or just one the sort is skipped.
    for (size_t i = 1; i < names.size() && inOrder; ++i)
        inOrder = collator.compare(names[i - 1], names[i]) <= 0;
    if (!inOrder) {
        std::vector<QCollatorSortKey> sortKeys;
        sortKeys.reserve(names.size());
        for (const QString& name : names)
            sortKeys.push_back(collator.sortKey(name));
        // Only the indices are sorted, so names, sort keys and keys stay matched by position. A
        // tie falls back to the index, since std::sort alone does not keep the order of equal
        // elements. Names b, a, a filed at 0, 1, 2 give the order 1, 2, 0.
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            const int c = sortKeys[a].compare(sortKeys[b]);
            return c != 0 ? c < 0 : a < b;
        });
    }
    // Items made without a parent and handed over in one go cost the model
    // one insertion instead of signals for each.
    QList<QTreeWidgetItem*> items;
    items.reserve(int(keys.size()));
    // The items have no owner until the caller hands the list to a folder.
    for (uint32_t i : order)
        items.append(new QPlasmaTreeItem(static_cast<QTreeWidgetItem*>(nullptr), keys[i]));
    return items;
}

void PagewrightMain::addObjectItem(QTreeWidgetItem* folder, const plKey& key)
{
    // Where a sort of the folder would put it: after every item whose name
    // does not come after its own.
    const QString name = toQString(key->getName());
    int low = 0;
    int high = folder->childCount();
    // A binary search for the first child whose name comes after the new one, which requires a
    // folder that is sorted already. With children a, c, c, e and the new name c, it looks at
    // index 2 (c, so low becomes 3), then at index 3 (e, so high becomes 3), and inserts at 3,
    // behind both equal names.
    while (low < high) {
        const int mid = (low + high) / 2;
        if (QString::localeAwareCompare(name, folder->child(mid)->text(0)) < 0)
            high = mid;
        else
            low = mid + 1;
    }
    folder->insertChild(low, new QPlasmaTreeItem(static_cast<QTreeWidgetItem*>(nullptr), key));
}

// Returns the folder of a class under the page at loc, making an empty one when there is none, for
// a caller about to add an object. It throws when the page is not loaded or has no item under its
// age. Folders are matched by their shown text, which showTypeIDs rewrites when the naming
// changes.
QPlasmaTreeItem* PagewrightMain::classFolder(const plLocation& loc, short classIndex)
{
    plPageInfo* page = fResMgr.FindPage(loc);
    if (!page)
        throw hsBadParamException(__FILE__, __LINE__, "Invalid Page");
    QPlasmaTreeItem* ageItem = ageItemNamed(toQString(page->getAge()));
    if (!ageItem)
        throw hsBadParamException(__FILE__, __LINE__, "Invalid Age");
    // The page's own item: two pages of an age may carry the same name.
    QTreeWidgetItem* pageItem = fPageItems.value(loc);
    if (!pageItem || pageItem->parent() != ageItem)
        throw hsBadParamException(__FILE__, __LINE__, "Invalid Page");
    const QString folderName = classDisplayName(classIndex);
    for (int i = 0; i < pageItem->childCount(); ++i) {
        if (pageItem->child(i)->text(0) == folderName)
            return plasmaItem(pageItem->child(i));
    }
    // The new folder is appended at the end, so callers sort the browser once its object is in.
    QPlasmaTreeItem* folder = new QPlasmaTreeItem(pageItem);
    folder->setText(0, folderName);
    return folder;
}

// Maps the selection to the page it lies in. An object goes by the location in its key, a folder
// by its parent. An age gives null, because it may have several pages; performSave and
// createNewObject deal with ages themselves.
QPlasmaTreeItem* PagewrightMain::currentPageItem() const
{
    QPlasmaTreeItem* item = plasmaItem(fBrowserTree->currentItem());
    if (!item)
        return nullptr;
    switch (item->type()) {
    case QPlasmaTreeItem::kPage:
        return item;
    case QPlasmaTreeItem::kObject:
        return item->key().exists() ? fPageItems.value(item->key()->getLocation()) : nullptr;
    case QPlasmaTreeItem::kClassFolder: {
        QPlasmaTreeItem* parent = plasmaItem(item->parent());
        if (!parent || parent->type() != QPlasmaTreeItem::kPage)
            throw hsBadParamException(__FILE__, __LINE__, "Got non-page parent");
        return parent;
    }
    default:
        return nullptr;
    }
}

// The object is tested here as well, so callers may use item->object() without a check of their
// own. Null covers no selection, another kind of item and an object that is not loaded.
QPlasmaTreeItem* PagewrightMain::currentObjectItem() const
{
    QPlasmaTreeItem* item = plasmaItem(fBrowserTree->currentItem());
    if (!item || item->type() != QPlasmaTreeItem::kObject || !item->object())
        return nullptr;
    return item;
}

void PagewrightMain::treeClose()
{
    // The pane's edits count as changes of what is closed; writing them may
    // re-file the page under another item, so the item is looked up after.
    guarded(this, [&] { commitProperties(fPaneItem); });
    QPlasmaTreeItem* item = plasmaItem(fBrowserTree->currentItem());
    if (!item)
        return;
    std::vector<plLocation> closing;
    // For an age this collects its pages, for a page just the page itself. A folder or an object
    // matches nothing, so the list stays empty, no question is asked and nothing is closed.
    for (auto it = fPageItems.cbegin(); it != fPageItems.cend(); ++it) {
        if (it.value() == item || it.value()->parent() == item)
            closing.push_back(it.key());
    }
    if (!confirmUnsaved(closing))
        return;
    // This has to precede the unloading below, after which the manager could no longer turn the
    // location into the page pointer that the set holds.
    for (const plLocation& loc : closing)
        fChangedPages.erase(fResMgr.FindPage(loc));
    // Deleting the item moves the selection, and the pane must not write
    // into the item while it is being destroyed.
    if (item->type() == QPlasmaTreeItem::kAge || item->type() == QPlasmaTreeItem::kPage)
        forgetItem(item);
    if (item->type() == QPlasmaTreeItem::kAge) {
        // For each page the forms go first, while the objects they show still exist, and the
        // manager unloads the page after that.
        for (const plLocation& loc : closing) {
            closeWindows(loc);
            fResMgr.UnloadPage(loc);
            fPageItems.remove(loc);
        }
        // The page items are children of the age item and are deleted with it; their map entries
        // were removed in the loop.
        delete item;
    } else if (item->type() == QPlasmaTreeItem::kPage) {
        // The location comes from the map by way of the item, so it must be fetched before the
        // item is deleted and its entry removed.
        const plLocation loc = fPageItems.key(item);
        QTreeWidgetItem* ageItem = item->parent();
        closeWindows(loc);
        delete item;
        fPageItems.remove(loc);
        fResMgr.UnloadPage(loc);
        if (ageItem && ageItem->childCount() == 0) {
            forgetItem(ageItem);
            delete ageItem;
        }
    }
}

/* Forms */

void PagewrightMain::discardSubWindow(QMdiSubWindow* window)
{
    // Deleting (rather than closing) skips the form's write-back and its
    // questions: the object it showed is going away.
    fMdiArea->removeSubWindow(window);
    // The form is a child of its window and is deleted with it.
    delete window;
}

// Gives the open forms in the order they were created. Windows that hold some other kind of widget
// are left out. The pointers are good only as long as the forms stay open.
std::vector<QCreatable*> PagewrightMain::forms() const
{
    std::vector<QCreatable*> result;
    const QList<QMdiSubWindow*> windows = fMdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : windows) {
        if (QCreatable* form = qobject_cast<QCreatable*>(window->widget()))
            result.push_back(form);
    }
    return result;
}

void PagewrightMain::closeWindows(plLocation loc)
{
    // subWindowList returns a list of its own, so discarding windows inside the loop does not
    // disturb it. The other closing methods below rely on the same.
    const QList<QMdiSubWindow*> windows = fMdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : windows) {
        QCreatable* form = qobject_cast<QCreatable*>(window->widget());
        if (form && form->isOnLocation(loc))
            discardSubWindow(window);
    }
}

// Closes the forms of objects held inside obj, which carry obj's key as their owner key but show a
// different object. The form of obj itself stays open, and so does except, which lets a form close
// its siblings without closing itself. An object without a key cannot be named as an owner, so
// there is nothing to do for it.
void PagewrightMain::closeSubObjectWindows(plCreatable* obj, QCreatable* except)
{
    hsKeyedObject* keyed = hsKeyedObject::Convert(obj, false);
    if (!keyed || !keyed->getKey().exists())
        return;
    const plKey key = keyed->getKey();
    const QList<QMdiSubWindow*> windows = fMdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : windows) {
        QCreatable* form = qobject_cast<QCreatable*>(window->widget());
        if (form && form != except && form->ownerKey() == key && form->object() != obj)
            discardSubWindow(window);
    }
}

void PagewrightMain::closeFormsShowing(const plCreatable* obj, bool keepTextForms)
{
    if (!obj)
        return;
    const QList<QMdiSubWindow*> windows = fMdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : windows) {
        QCreatable* form = qobject_cast<QCreatable*>(window->widget());
        if (!form || form->object() != obj)
            continue;
        // The form type carries the kind of form as a flag beside the class index. Going through
        // unsigned short keeps a negative short from filling the upper bits when it is widened for
        // the test.
        if (keepTextForms && (static_cast<unsigned short>(form->formType()) & kFormPrc))
            continue;
        discardSubWindow(window);
    }
}

// Goes by the key instead of the object pointer, leaving it to the form to say whether it belongs
// there. treeDelete calls this before the manager deletes the object, while the forms' own
// pointers still hold.
void PagewrightMain::closeObjectWindows(const plKey& key)
{
    const QList<QMdiSubWindow*> windows = fMdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : windows) {
        QCreatable* form = qobject_cast<QCreatable*>(window->widget());
        if (form && form->belongsTo(key))
            discardSubWindow(window);
    }
}

// Shows an object in a form of the given type, or brings an open form for the same object and type
// to the front. The type is -1 for the ordinary edit form or a class index combined with one of
// the kForm flags. A null object is reported to the user instead of being passed on.
void PagewrightMain::openObjectForm(plCreatable* obj, short type, const plKey& owner)
{
    if (!obj) {
        Prompts::critical(
            this, tr("NULL Object"), tr("The requested object is not currently loaded"));
        return;
    }
    const QList<QMdiSubWindow*> windows = fMdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : windows) {
        QCreatable* form = qobject_cast<QCreatable*>(window->widget());
        if (form && form->showsObject(obj, type)) {
            fMdiArea->setActiveSubWindow(window);
            return;
        }
    }
    // Creating a form may throw, which is reported, or give null, in which case no window is
    // added. The owner key is set before the window is shown, because closeSubObjectWindows finds
    // the forms of inner objects by it.
    guarded(this, [&] {
        QCreatable* form = createObjectForm(obj, this, type);
        if (!form)
            return;
        form->setOwnerKey(owner);
        QMdiSubWindow* window = fMdiArea->addSubWindow(form);
        window->setWindowIcon(form->windowIcon());
        window->show();
    });
}

/* Browser actions */

void PagewrightMain::treeItemActivated(QTreeWidgetItem* item, int)
{
    QPlasmaTreeItem* plItem = plasmaItem(item);
    if (!plItem || plItem->type() != QPlasmaTreeItem::kObject || !plItem->object())
        return;
    openObjectForm(plItem->object(), -1);
}

void PagewrightMain::treeEdit()
{
    if (QPlasmaTreeItem* item = currentObjectItem())
        openObjectForm(item->object(), -1);
}

void PagewrightMain::treeEditPRC()
{
    // The form type is the object's class index with a flag for the kind of form; the cast brings
    // the int that the OR gives back to the short that openObjectForm takes. The two methods below
    // work the same way with other flags.
    if (QPlasmaTreeItem* item = currentObjectItem())
        openObjectForm(item->object(), static_cast<short>(item->object()->ClassIndex() | kFormPrc));
}

void PagewrightMain::treePreview()
{
    if (QPlasmaTreeItem* item = currentObjectItem())
        openObjectForm(
            item->object(), static_cast<short>(item->object()->ClassIndex() | kFormPreview));
}

void PagewrightMain::treeShowTargets()
{
    if (QPlasmaTreeItem* item = currentObjectItem())
        openObjectForm(
            item->object(), static_cast<short>(item->object()->ClassIndex() | kFormTargetList));
}

// Switches the naming first, as classDisplayName depends on it, and then rewrites the text of the
// class folders. Matching names matter beyond display: classFolder finds a folder by this text.
void PagewrightMain::showTypeIDs(bool show)
{
    setShowTypeIDs(show);
    for (int a = 0; a < fBrowserTree->topLevelItemCount(); ++a) {
        QTreeWidgetItem* ageItem = fBrowserTree->topLevelItem(a);
        for (int p = 0; p < ageItem->childCount(); ++p) {
            QTreeWidgetItem* pageItem = ageItem->child(p);
            for (int f = 0; f < pageItem->childCount(); ++f) {
                QTreeWidgetItem* folder = pageItem->child(f);
                // The folder does not store its class, so the type is taken from its first object.
                QPlasmaTreeItem* first = plasmaItem(folder->child(0));
                if (first && first->key().exists())
                    folder->setText(0, classDisplayName(first->key()->getType()));
            }
            // New texts can change the order of the folders, while pages and objects keep theirs.
            pageItem->sortChildren(0, Qt::AscendingOrder);
        }
    }
}

/* Property pane */

void PagewrightMain::forgetItem(QTreeWidgetItem* item)
{
    // Walks from the item in the pane up to its top-level item, so the pane also lets go when an
    // ancestor is about to be deleted. With an object in the pane, forgetting its age item three
    // levels up clears fPaneItem, while forgetting another age leaves it. The editors stay on
    // screen until the next selection change, but commitProperties then has no item to write them
    // to.
    for (QTreeWidgetItem* it = fPaneItem; it; it = it->parent()) {
        if (it == item) {
            fPaneItem = nullptr;
            return;
        }
    }
}

// Swaps the pane's content for fresh editors of the given kind; filling in the values is left to
// the caller. The editors of the previous kind are gone after this call, so whatever they hold
// must have been read before it.
void PagewrightMain::showProperties(int kind)
{
    QLayout* layout = fPropertyContainer->layout();
    // Taking an item out of a layout does not delete the widget it manages, so both have to be
    // deleted. Deleting the group takes its labels and editors with it.
    if (QLayoutItem* old = layout->takeAt(0)) {
        delete old->widget();
        delete old;
    }

    QWidget* pane = nullptr;
    if (kind == kPaneAge) {
        QGroupBox* group = new QGroupBox(tr("Age Properties"), fPropertyContainer);
        QGridLayout* grid = new QGridLayout(group);
        fAgeName = new QLineEdit(group);
        fAgeName->setObjectName(QStringLiteral("AgeName"));
        // commitProperties writes nothing for an age item, so the name is for reading only. An age
        // name is edited in the pane of a page, and then for that page alone.
        fAgeName->setReadOnly(true);
        grid->addWidget(new QLabel(tr("Name:"), group), 0, 0);
        grid->addWidget(fAgeName, 0, 1);
        pane = group;
    } else if (kind == kPanePage) {
        QGroupBox* group = new QGroupBox(tr("Page Properties"), fPropertyContainer);
        QGridLayout* grid = new QGridLayout(group);
        fAgeName = new QLineEdit(group);
        fAgeName->setObjectName(QStringLiteral("AgeName"));
        fPageName = new QLineEdit(group);
        fPageName->setObjectName(QStringLiteral("PageName"));
        fReleaseVersion = new QSpinBox(group);
        fReleaseVersion->setObjectName(QStringLiteral("ReleaseVersion"));
        fReleaseVersion->setRange(0, 0x7FFFFFFF);
        grid->addWidget(new QLabel(tr("Age:"), group), 0, 0);
        grid->addWidget(fAgeName, 0, 1);
        grid->addWidget(new QLabel(tr("Page:"), group), 1, 0);
        grid->addWidget(fPageName, 1, 1);
        grid->addWidget(new QLabel(tr("Release Version:"), group), 2, 0);
        grid->addWidget(fReleaseVersion, 2, 1);

        QGroupBox* locGroup = new QGroupBox(tr("Location"), group);
        QGridLayout* locGrid = new QGridLayout(locGroup);
        fSeqPrefix = new QSpinBox(locGroup);
        fSeqPrefix->setObjectName(QStringLiteral("SeqPrefix"));
        // The limits are those of signed numbers of 24 and 16 bits: -8388608 to 8388607 here and
        // -32768 to 32767 for the page number. Negative page numbers are needed, since
        // addPageToTree treats -1 and -2 as the companion pages. The dialog for a new page uses
        // the same two ranges.
        fSeqPrefix->setRange(-0x800000, 0x7FFFFF);
        fPageNum = new QSpinBox(locGroup);
        fPageNum->setObjectName(QStringLiteral("PageNum"));
        fPageNum->setRange(-0x8000, 0x7FFF);
        // The position in this array is the index that showPageLocation and commitProperties use:
        // 0 for local only, 1 volatile, 2 itinerant, 3 reserved and 4 built-in. The grid below
        // places the boxes in a different order, so the layout must not be taken for the
        // numbering.
        const char* flagNames[5]
            = { "Local Only", "Volatile", "Itinerant", "Reserved", "Built-In" };
        for (int i = 0; i < 5; ++i) {
            fLocationFlags[i] = new QCheckBox(tr(flagNames[i]), locGroup);
            fLocationFlags[i]->setObjectName(QString::fromLatin1(flagNames[i]));
        }
        locGrid->addWidget(new QLabel(tr("Page ID:"), locGroup), 0, 0);
        locGrid->addWidget(fSeqPrefix, 0, 1);
        locGrid->addWidget(fPageNum, 0, 2);
        locGrid->addWidget(new QLabel(tr("Flags:"), locGroup), 1, 0);
        locGrid->addWidget(fLocationFlags[0], 1, 1);
        locGrid->addWidget(fLocationFlags[3], 1, 2);
        locGrid->addWidget(fLocationFlags[1], 2, 1);
        locGrid->addWidget(fLocationFlags[4], 2, 2);
        locGrid->addWidget(fLocationFlags[2], 3, 1);
        grid->addWidget(locGroup, 3, 0, 1, 2);
        pane = group;
    } else if (kind == kPaneObject) {
        QGroupBox* group = new QGroupBox(tr("Object Properties"), fPropertyContainer);
        QGridLayout* grid = new QGridLayout(group);
        fObjName = new QLineEdit(group);
        fObjName->setObjectName(QStringLiteral("ObjectName"));
        fObjType = new QLabel(group);
        fObjType->setObjectName(QStringLiteral("ObjectType"));
        for (int i = 0; i < 2; ++i) {
            fLoadMaskQ[i] = new QSpinBox(group);
            fLoadMaskQ[i]->setObjectName(QStringLiteral("LoadMask%1").arg(i));
            // commitProperties narrows both values to unsigned char, which this range makes
            // lossless.
            fLoadMaskQ[i]->setRange(0, 255);
        }
        grid->addWidget(new QLabel(tr("Name:"), group), 0, 0);
        grid->addWidget(fObjName, 0, 1, 1, 2);
        grid->addWidget(new QLabel(tr("Type:"), group), 1, 0);
        grid->addWidget(fObjType, 1, 1, 1, 2);
        grid->addWidget(new QLabel(tr("Load Mask:"), group), 2, 0);
        grid->addWidget(fLoadMaskQ[0], 2, 1);
        grid->addWidget(fLoadMaskQ[1], 2, 2);

        fCloneIdBox = new QGroupBox(tr("Clone IDs"), group);
        fCloneIdBox->setObjectName(QStringLiteral("CloneIDs"));
        // The tick decides whether commitProperties writes the two IDs. Unticked, the key keeps
        // the IDs it has.
        fCloneIdBox->setCheckable(true);
        QGridLayout* cloneGrid = new QGridLayout(fCloneIdBox);
        fCloneId = new QSpinBox(fCloneIdBox);
        fCloneId->setObjectName(QStringLiteral("CloneID"));
        fCloneId->setRange(0, 0x7FFFFFFF);
        fClonePlayerId = new QSpinBox(fCloneIdBox);
        fClonePlayerId->setObjectName(QStringLiteral("ClonePlayerID"));
        fClonePlayerId->setRange(0, 0x7FFFFFFF);
        cloneGrid->addWidget(new QLabel(tr("Clone ID:"), fCloneIdBox), 0, 0);
        cloneGrid->addWidget(fCloneId, 0, 1);
        cloneGrid->addWidget(new QLabel(tr("Clone Player ID:"), fCloneIdBox), 1, 0);
        cloneGrid->addWidget(fClonePlayerId, 1, 1);
        grid->addWidget(fCloneIdBox, 3, 0, 1, 3);
        pane = group;
    } else {
        pane = new QWidget(fPropertyContainer);
        QGridLayout* grid = new QGridLayout(pane);
        grid->addWidget(new QLabel(tr("No Object Selected"), pane), 0, 0);
    }
    layout->addWidget(pane);
    // The layout has a margin of 4 above and below the pane, which makes the 8: a pane that wants
    // 100 pixels gives a container of 108. Fixing the height keeps the dock from stretching the
    // rows.
    fPropertyContainer->setFixedHeight(pane->sizeHint().height() + 8);
}

// Runs at each change of the selection: the edits of the old pane are written back, then the pane
// is rebuilt for the new item. addPageToTree also calls it directly to refresh a pane whose page
// was replaced. Both arguments are left unused.
void PagewrightMain::treeItemChanged(QTreeWidgetItem*, QTreeWidgetItem*)
{
    // The pane's own record of what it shows is used, not the signal's
    // "previous": that item may be the one being deleted right now.
    guarded(this, [&] { commitProperties(fPaneItem); });
    // From here on the editors must not be committed to the old item again, as they are about to
    // be replaced.
    fPaneItem = nullptr;
    fActSaveAs->setEnabled(false);

    // The commit may have replaced the page item the selection lay under.
    QPlasmaTreeItem* item = plasmaItem(fBrowserTree->currentItem());
    fPaneItem = item;
    // A class folder has no properties of its own, so it gets the same pane as an empty selection.
    if (!item || item->type() == QPlasmaTreeItem::kClassFolder) {
        showProperties(kPaneNone);
    } else if (item->type() == QPlasmaTreeItem::kAge) {
        showProperties(kPaneAge);
        fAgeName->setText(item->ageName());
    } else if (item->type() == QPlasmaTreeItem::kPage) {
        plPageInfo* page = item->page();
        // The page is null between the moment a load unloads it and the moment its replacement is
        // shown.
        if (!page) {
            showProperties(kPaneNone);
            return;
        }
        showProperties(kPanePage);
        fAgeName->setText(toQString(page->getAge()));
        fPageName->setText(toQString(page->getPage()));
        fReleaseVersion->setValue(static_cast<int>(page->getReleaseVersion()));
        showPageLocation(page->getLocation());
        fActSaveAs->setEnabled(true);
    } else if (item->type() == QPlasmaTreeItem::kObject) {
        const plKey key = item->key();
        showProperties(kPaneObject);
        fObjName->setText(toQString(key->getName()));
        plCreatable* obj = item->object();
        fObjType->setText(obj ? QString::fromLatin1(obj->ClassName()) : QString());
        fLoadMaskQ[0]->setValue(key->getLoadMask().getQuality(0));
        fLoadMaskQ[1]->setValue(key->getLoadMask().getQuality(1));
        fCloneId->setValue(static_cast<int>(key->getCloneID()));
        fClonePlayerId->setValue(static_cast<int>(key->getClonePlayerID()));
        // The box starts ticked when the key has either ID. For a key with neither it starts
        // unticked, so the zeros in the editors are not taken for an edit.
        fCloneIdBox->setChecked(key->getCloneID() != 0 || key->getClonePlayerID() != 0);
    }
}

// Fills the location editors of the page pane, which must be the pane on show. Besides a new
// selection, commitProperties uses this to put the editors back when a Page ID is already taken.
void PagewrightMain::showPageLocation(const plLocation& loc)
{
    fSeqPrefix->setValue(loc.getSeqPrefix());
    fPageNum->setValue(loc.getPageNum());
    fLocationFlags[0]->setChecked(loc.getFlags() & plLocation::kLocalOnly);
    fLocationFlags[1]->setChecked(loc.getFlags() & plLocation::kVolatile);
    fLocationFlags[2]->setChecked(loc.getFlags() & plLocation::kItinerant);
    fLocationFlags[3]->setChecked(loc.getFlags() & plLocation::kReserved);
    fLocationFlags[4]->setChecked(loc.getFlags() & plLocation::kBuiltIn);
}

// Writes the pane's editors into the page or object of treeItem and marks the page as changed when
// a value differs. treeItem has to be the item the pane was filled from, since the editors are
// read without asking whose values they hold. A new age name replaces the page's item, so callers
// must look up tree items again after this call. Null, ages and folders are passed over.
void PagewrightMain::commitProperties(QTreeWidgetItem* treeItem)
{
    QPlasmaTreeItem* item = plasmaItem(treeItem);
    if (!item)
        return;
    bool sort = false;

    if (item->type() == QPlasmaTreeItem::kPage && item->page() && fPageName) {
        // Read everything first: re-filing the page replaces the item and
        // rebuilds the pane.
        plPageInfo* page = item->page();
        const QString ageName = fAgeName->text();
        const QString pageName = fPageName->text();
        const unsigned int release = static_cast<unsigned int>(fReleaseVersion->value());
        plLocation newLoc;
        newLoc.setSeqPrefix(fSeqPrefix->value());
        newLoc.setPageNum(fPageNum->value());
        uint16_t flags = 0;
        if (fLocationFlags[0]->isChecked())
            flags |= plLocation::kLocalOnly;
        if (fLocationFlags[1]->isChecked())
            flags |= plLocation::kVolatile;
        if (fLocationFlags[3]->isChecked())
            flags |= plLocation::kReserved;
        if (fLocationFlags[4]->isChecked())
            flags |= plLocation::kBuiltIn;
        if (fLocationFlags[2]->isChecked())
            flags |= plLocation::kItinerant;
        newLoc.setFlags(flags);

        QPlasmaTreeItem* pageItem = item;
        const plLocation oldLoc = page->getLocation();
        // unparse gives the ID without the flags. When it is unchanged the page keeps its slot and
        // nothing can be in the way; when it differs, holder is the other loaded page with that
        // ID, or null if the ID is free.
        plPageInfo* holder
            = newLoc.unparse() != oldLoc.unparse() ? pageWithId(newLoc, page) : nullptr;
        // The comparison comes before the writes below, which would make the values equal. A move
        // that holder prevents is no change, since the page stays where it is.
        if (ageName != toQString(page->getAge()) || pageName != toQString(page->getPage())
            || release != page->getReleaseVersion() || (newLoc != oldLoc && !holder))
            fChangedPages.insert(page);
        // A page with a new age name belongs under another age item, so it gets a new item and the
        // old one is deleted. setAge comes first because addPageToTree files the page by the age
        // it reads from it. The map entry is removed before that call; otherwise the old item
        // would be found under the wrong age and deleted there, while its file names are still
        // needed here.
        if (ageName != toQString(page->getAge())) {
            const plLocation loc = page->getLocation();
            // The selection may be the page item or something beneath it, and it would be lost
            // with the old item. This is worked out beforehand so that the new page item can be
            // selected in its place.
            const bool selectionInside = [&] {
                for (QTreeWidgetItem* it = fBrowserTree->currentItem(); it; it = it->parent()) {
                    if (it == item)
                        return true;
                }
                return false;
            }();
            // Without this, deleting the old item and selecting the new one would call
            // treeItemChanged, and through it this method, while the page is only half updated.
            QSignalBlocker blocker(fBrowserTree);
            page->setAge(toPlString(ageName));
            fPageItems.remove(loc);
            pageItem = addPageToTree(page, item->fileName());
            pageItem->setBytesFile(item->bytesFile());
            forgetItem(item);
            delete item;
            if (selectionInside)
                fBrowserTree->setCurrentItem(pageItem);
            sort = true;
        }
        // pageItem is the new item when the age changed as well, so the text goes to the one that
        // is in the tree.
        if (pageName != toQString(page->getPage())) {
            page->setPage(toPlString(pageName));
            pageItem->setText(0, pageName);
            sort = true;
        }
        if (release != page->getReleaseVersion())
            page->setReleaseVersion(release);
        if (holder) {
            // The library keeps the page where it is; the user is told so
            // rather than left to find the edit gone.
            Prompts::critical(this, tr("Error"),
                tr("The page [%1] %2 is loaded with this Page ID already")
                    .arg(toQString(holder->getAge()), toQString(holder->getPage())));
            // The pane shows where the page stayed, so that the next write
            // of the pane (a save, a close) does not try and tell it again.
            showPageLocation(oldLoc);
        } else if (newLoc != oldLoc) {
            fPageItems.remove(oldLoc);
            fPageItems.insert(newLoc, pageItem);
            fResMgr.ChangeLocation(oldLoc, newLoc);
            if (fResMgr.FindPage(newLoc) != page) {
                // Korvane refused the move (another page is there): keep the map true.
                fPageItems.remove(newLoc);
                fPageItems.insert(page->getLocation(), pageItem);
            }
        }
    } else if (item->type() == QPlasmaTreeItem::kObject && item->object() && fObjName) {
        plKey key = item->key();
        const QString name = fObjName->text();
        const int quality0 = fLoadMaskQ[0]->value();
        const int quality1 = fLoadMaskQ[1]->value();
        const bool cloneIds = fCloneIdBox->isChecked();
        const uint32_t cloneId = static_cast<uint32_t>(fCloneId->value());
        const uint32_t clonePlayerId = static_cast<uint32_t>(fClonePlayerId->value());

        if (name != toQString(key->getName())) {
            key->setName(toPlString(name));
            item->setText(0, name);
            sort = true;
        }
        plLoadMask mask = key->getLoadMask();
        mask.setQuality(static_cast<unsigned char>(quality0), static_cast<unsigned char>(quality1));
        // In this branch sort is set by a new name and nothing else, so it stands for the name
        // here. The mask and the IDs are compared before they are written to the key, and the IDs
        // count only when their box is ticked.
        const bool changed = sort || !(mask == key->getLoadMask())
            || (cloneIds
                && (cloneId != key->getCloneID() || clonePlayerId != key->getClonePlayerID()));
        key->setLoadMask(mask);
        if (cloneIds) {
            key->setCloneID(cloneId);
            key->setClonePlayerID(clonePlayerId);
        }
        if (changed)
            notePageChanged(key->getLocation());
    }

    if (sort) {
        QSignalBlocker blocker(fBrowserTree);
        sortBrowser(item->type() == QPlasmaTreeItem::kObject ? item->parent() : nullptr);
    }
}

/* New pages and saving */

void PagewrightMain::newPage()
{
    QDialog dialog;
    dialog.setWindowTitle(tr("New Page..."));
    dialog.setWindowIcon(QIcon(QStringLiteral(":/res/win/document-new.png")));
    QGridLayout* grid = new QGridLayout(&dialog);

    QComboBox* version = new QComboBox(&dialog);
    version->setObjectName(QStringLiteral("Version"));
    // The rows follow the order of engineVersions, because the chosen row is used further down as
    // an index into that list. The list needs at least two entries for the default at row 1.
    for (const EngineVersion& entry : engineVersions())
        version->addItem(entry.newPageName);
    version->setCurrentIndex(1);
    QLineEdit* ageName = new QLineEdit(&dialog);
    ageName->setObjectName(QStringLiteral("Age"));
    QLineEdit* pageName = new QLineEdit(&dialog);
    pageName->setObjectName(QStringLiteral("Page"));

    QGroupBox* locGroup = new QGroupBox(tr("Location"), &dialog);
    QGridLayout* locGrid = new QGridLayout(locGroup);
    QSpinBox* seqPrefix = new QSpinBox(locGroup);
    seqPrefix->setObjectName(QStringLiteral("SeqPrefix"));
    seqPrefix->setRange(-0x800000, 0x7FFFFF);
    QSpinBox* pageNum = new QSpinBox(locGroup);
    pageNum->setObjectName(QStringLiteral("PageNum"));
    pageNum->setRange(-0x8000, 0x7FFF);
    locGrid->addWidget(new QLabel(tr("Page ID:"), locGroup), 0, 0);
    locGrid->addWidget(seqPrefix, 0, 1);
    locGrid->addWidget(pageNum, 0, 2);

    QDialogButtonBox* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    grid->addWidget(new QLabel(tr("Version:"), &dialog), 0, 0);
    grid->addWidget(version, 0, 1);
    grid->addWidget(new QLabel(tr("Age:"), &dialog), 1, 0);
    grid->addWidget(ageName, 1, 1);
    grid->addWidget(new QLabel(tr("Page:"), &dialog), 2, 0);
    grid->addWidget(pageName, 2, 1);
    grid->addWidget(locGroup, 3, 0, 1, 2);
    grid->addItem(
        new QSpacerItem(0, 16, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding), 4, 0, 1, 2);
    grid->addWidget(buttons, 5, 0, 1, 2);

    // Nothing was touched up to here, so cancelling leaves the manager and the tree as they were.
    if (Prompts::exec(&dialog) != QDialog::Accepted)
        return;

    plLocation loc;
    loc.setSeqPrefix(seqPrefix->value());
    loc.setPageNum(pageNum->value());
    // Two pages with one page ID cannot both be saved and read back: their
    // keys would name each other's objects. Only the ID counts, not the flags.
    if (plPageInfo* loaded = pageWithId(loc)) {
        Prompts::critical(this, tr("Error"),
            tr("The page [%1] %2 is loaded with this Page ID already")
                .arg(toQString(loaded->getAge()), toQString(loaded->getPage())));
        return;
    }
    const PlasmaVer ver = engineVersions()[version->currentIndex()].version;
    // The version is set on the manager, from which saveAs later picks the filter it offers first.
    // The choice made here thus carries over to the first save.
    fResMgr.setVer(ver, true);
    plPageInfo* page = new plPageInfo(toPlString(ageName->text()), toPlString(pageName->text()));
    page->setLocation(loc);
    fResMgr.AddPage(page);
    // A new page exists nowhere but here until it is saved.
    fChangedPages.insert(page);

    // The name has neither folder nor extension. savePageItem and performSaveAs see that it is not
    // an absolute path, ask for a place and append .prp. Age Garden and page Main give
    // Garden_Main, or Garden_District_Main for a version of the District family.
    const QString fileName = ageName->text()
        + (PlasmaVer::IsDistrictFamily(ver) ? QStringLiteral("_District") : QString())
        + QStringLiteral("_") + pageName->text();
    addPageToTree(page, fileName);
    sortBrowser();
}

// Writes one page to a file and returns whether that worked; a failed write is reported here. The
// edits in the pane and in the open forms are written back first, so that the file holds what the
// user sees. If a form's commit throws, the exception goes to the caller and no file has been
// written.
bool PagewrightMain::storePage(plPageInfo* page, const QString& fileName)
{
    commitProperties(fPaneItem);
    for (QCreatable* form : forms())
        form->commitEdits();

    // WritePage saves through the library's safe writer: the old file stays
    // until the new one is complete.
    try {
        fResMgr.WritePage(toPlString(fileName), page);
    } catch (const std::exception& ex) {
        Prompts::critical(this, tr("Error"),
            tr("Error Saving File %1:\n%2").arg(fileName, QString::fromUtf8(ex.what())));
        // The page stays in fChangedPages, so closing it will ask about it again.
        return false;
    }
    // The keys now give the objects' places in the file just written.
    if (QPlasmaTreeItem* item = fPageItems.value(page->getLocation()))
        item->setBytesFile(fileName);
    // What is saved is no change any more, in the page and in its forms.
    fChangedPages.erase(page);
    // Forms on other pages were committed above as well, but their pages are not in this file, so
    // they are left as they are.
    for (QCreatable* form : forms()) {
        if (form->isOnLocation(page->getLocation()))
            form->markObjectSaved();
    }
    return true;
}

// Finds a loaded page with the same ID as loc, even when their flags differ. A page that looks for
// a new ID passes itself as except, so that it does not count as being in its own way.
plPageInfo* PagewrightMain::pageWithId(const plLocation& loc, const plPageInfo* except) const
{
    for (const plLocation& loaded : fResMgr.getLocations()) {
        if (loaded.unparse() != loc.unparse())
            continue;
        plPageInfo* page = fResMgr.FindPage(loaded);
        if (page && page != except)
            return page;
    }
    return nullptr;
}

// Class and name together identify an object within a page, so the same name under another class
// is no duplicate. Names are compared exactly.
bool PagewrightMain::pageHoldsObject(const plLocation& loc, short type, const plString& name) const
{
    for (const plKey& key : fResMgr.getKeys(loc, type, true)) {
        if (key->getName() == name)
            return true;
    }
    return false;
}

void PagewrightMain::notePageChanged(const plLocation& loc)
{
    // The set holds page pointers, which is why code that unloads a page erases it there. A
    // location without a loaded page is passed over, so null does not get in.
    if (plPageInfo* page = fResMgr.FindPage(loc))
        fChangedPages.insert(page);
}

void PagewrightMain::noteFormChanges(QCreatable* form)
{
    if (form->objectChanged())
        notePageChanged(form->pageLocation());
}

// Lists the loaded pages among locations that would lose something if they went now, in the
// manager's order. A page counts when it is in fChangedPages or when one of its forms holds edits
// that are not yet in the object; the second case also sets textNotCompiled. Asking has an effect
// of its own: the pane and the forms on these pages are committed.
std::vector<PagewrightMain::UnsavedPage> PagewrightMain::unsavedPages(
    const std::vector<plLocation>& locations)
{
    // The edits still in the pane and the forms are changes too: they would
    // reach the page with the next save.
    guarded(this, [&] { commitProperties(fPaneItem); });
    std::set<const plPageInfo*> withText;
    for (QCreatable* form : forms()) {
        const plLocation loc = form->pageLocation();
        if (!contains(locations, loc))
            continue;
        try {
            // The commit comes first, so that the question whether the form's object changed takes
            // in edits still in its editors.
            form->commitEdits();
            noteFormChanges(form);
        } catch (const std::exception&) {
            // Edits that could not be written back would still be lost, so the page counts as
            // changed. The exception ends here, and one form that cannot commit does not keep the
            // others from being looked at.
            notePageChanged(loc);
        }
        // Asked after the commit, this finds what a commit does not take over, such as PRC text
        // that has yet to be compiled.
        if (form->hasUnwrittenEdits())
            withText.insert(fResMgr.FindPage(loc));
    }
    std::vector<UnsavedPage> unsaved;
    for (const plLocation& loc : fResMgr.getLocations()) {
        plPageInfo* page = fResMgr.FindPage(loc);
        if (contains(locations, loc) && (fChangedPages.count(page) || withText.count(page)))
            unsaved.push_back({ page, withText.count(page) != 0 });
    }
    return unsaved;
}

// Asks before changes in the given pages are lost and returns true when the caller may go ahead.
// Discard goes ahead and Cancel does not; Save goes ahead only if the listed pages were really
// saved. With no locations or no changes there is no question. Callers have to ask before they
// unload or replace anything.
bool PagewrightMain::confirmUnsaved(const std::vector<plLocation>& locations)
{
    if (locations.empty())
        return true;
    const std::vector<UnsavedPage> unsaved = unsavedPages(locations);
    if (unsaved.empty())
        return true;
    QStringList names;
    for (const UnsavedPage& entry : unsaved) {
        const QString name
            = tr("[%1] %2").arg(toQString(entry.page->getAge()), toQString(entry.page->getPage()));
        names << (entry.textNotCompiled ? tr("%1 (PRC text not compiled)").arg(name) : name);
    }
    const QMessageBox::StandardButton answer = Prompts::question(this, tr("Unsaved Changes"),
        tr("These pages have changes that are not saved:\n%1\n\nSave them?")
            .arg(names.join(QLatin1Char('\n'))),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // The pages stay in fChangedPages for now. treeClose and the unload hook in loadFile take them
    // out when the pages go.
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;

    // PRC text goes into its object first, so that the save holds it; text
    // that does not compile (the form said why) keeps everything open.
    for (QCreatable* form : forms()) {
        auto* text = qobject_cast<QPrcEditor*>(form);
        if (!text || !text->isDirty())
            continue;
        if (!contains(locations, form->pageLocation()))
            continue;
        // Whether the text is still dirty afterwards is the sign of success or failure. Text
        // compiled before a failing one stays in its object.
        text->compilePrc();
        if (text->isDirty())
            return false;
    }
    // The list is made again, because compiling changed objects since the question was asked: a
    // page listed for its text alone is now one with changes to save. The item is looked up by
    // location for each page, as a save commits the pane and that can give a page a new item.
    for (const UnsavedPage& entry : unsavedPages(locations)) {
        QPlasmaTreeItem* item = fPageItems.value(entry.page->getLocation());
        if (!item || !savePageItem(item))
            return false;
    }
    return true;
}

// Predicts which loaded pages a load of path would replace, so that loadFile can ask before it
// reads. It has to look for the same files as loadFile does: the pages of an age, or a page with
// the companions its age item lacks. A change to that search belongs in both places.
std::vector<plLocation> PagewrightMain::loadedPagesReadBy(const QString& path) const
{
    // With nothing loaded, no file need be looked at.
    if (fResMgr.getLocations().empty())
        return {};
    QStringList files;
    if (path.endsWith(QLatin1String(".age"), Qt::CaseInsensitive)) {
        files = PageFiles::ageFiles(path);
    } else if (path.endsWith(QLatin1String(".prp"), Qt::CaseInsensitive)) {
        plPageInfo header;
        if (PageFiles::readHeader(path, header)) {
            files << path;
            // The age's other pages come along when its item lacks them.
            const QPlasmaTreeItem* ageItem = ageItemNamed(toQString(header.getAge()));
            if (!ageItem || !ageItem->hasTextures())
                files << PageFiles::companion(path, header, "_Textures.prp");
            if (!ageItem || !ageItem->hasBuiltIn())
                files << PageFiles::companion(path, header, "_BuiltIn.prp");
        }
    }
    // companion returns an empty string when there is no such file, and those entries are dropped
    // before the headers are read.
    files.removeAll(QString());
    std::vector<plLocation> replaced;
    // The location in the header decides, not the file name: a copy under another name still
    // replaces the loaded page at that location. Only headers are read, so this costs little
    // beside the load.
    for (const plLocation& loc : PageFiles::locationsOf(files)) {
        if (fResMgr.FindPage(loc))
            replaced.push_back(loc);
    }
    return replaced;
}

// Saves to the file the page came from, or asks for one when the item has no full path. It returns
// true only when the page was written, which confirmUnsaved needs before it lets the page go.
bool PagewrightMain::savePageItem(QPlasmaTreeItem* item)
{
    plPageInfo* page = item->page();
    if (!page)
        return false;
    // A new page has a name but no folder yet: ask where it goes rather
    // than writing into whatever the working folder is.
    const QString fileName = item->fileName();
    if (fileName.isEmpty() || !QDir::isAbsolutePath(QDir::fromNativeSeparators(fileName))) {
        // With the name Garden_Main and the dialog folder /ages, the dialog offers
        // /ages/Garden_Main.prp.
        saveAs(item, QDir(fDialogDir).filePath(fileName + QStringLiteral(".prp")));
        // saveAs does not report how it ended. A cancelled dialog and a failed write both leave a
        // changed page in fChangedPages, so its absence there means that it was saved.
        return !fChangedPages.count(page);
    }
    return storePage(page, fileName);
}

void PagewrightMain::performSave()
{
    guarded(this, [&] {
        QPlasmaTreeItem* item = plasmaItem(fBrowserTree->currentItem());
        // With an age selected, its pages are saved one after the other. They are gathered first,
        // so that a child that is not a page throws before a single file has been written.
        if (item && item->type() == QPlasmaTreeItem::kAge) {
            std::vector<QPlasmaTreeItem*> pages;
            for (int i = 0; i < item->childCount(); ++i) {
                QPlasmaTreeItem* child = plasmaItem(item->child(i));
                if (!child || child->type() != QPlasmaTreeItem::kPage)
                    throw hsBadParamException(__FILE__, __LINE__, "Got non-page child");
                pages.push_back(child);
            }
            for (QPlasmaTreeItem* page : pages)
                savePageItem(page);
            return;
        }
        // For a page, a folder or an object, the page it lies in is saved. Without a selection
        // there is nothing to do.
        if (QPlasmaTreeItem* pageItem = currentPageItem())
            savePageItem(pageItem);
    });
}

void PagewrightMain::performSaveAs()
{
    guarded(this, [&] {
        QPlasmaTreeItem* item = currentPageItem();
        if (!item)
            return;
        // A new page's name has no folder yet: it is offered in the dialog folder.
        const QString fileName = item->fileName();
        if (fileName.isEmpty())
            saveAs(item, fDialogDir);
        else if (!QDir::isAbsolutePath(QDir::fromNativeSeparators(fileName)))
            saveAs(item, QDir(fDialogDir).filePath(fileName + QStringLiteral(".prp")));
        else
            saveAs(item, fileName);
    });
}

// Asks for a file and a format, then stores the page there. The filter chosen in the dialog is
// what tells the engine version, so no two entries of engineVersions may share a filter text. The
// list must have at least five entries, as their filters are joined by index below.
void PagewrightMain::saveAs(QPlasmaTreeItem* item, const QString& suggestedPath)
{
    const std::vector<EngineVersion>& versions = engineVersions();
    QString selected = versions[1].saveFilter;
    // Offers the filter of the manager's present version first, with entry 1 as the fallback when
    // that version has none.
    for (size_t i = 0; i < versions.size(); ++i) {
        if (!versions[i].saveFilter.isEmpty() && versions[i].version == fResMgr.getVer())
            selected = versions[i].saveFilter;
    }
    const QString filters
        = QStringLiteral("%1;;%2;;%3;;%4;;%5")
              .arg(versions[0].saveFilter, versions[1].saveFilter, versions[2].saveFilter,
                  versions[3].saveFilter, versions[4].saveFilter);
    const QString path
        = Prompts::getSaveFileName(this, tr("Save PRP"), suggestedPath, filters, &selected);
    if (path.isEmpty())
        return;
    // storePage takes no version, so the choice has to reach the manager before the write. It
    // stays set afterwards and becomes the filter offered the next time.
    for (const EngineVersion& entry : versions) {
        if (!entry.saveFilter.isEmpty() && entry.saveFilter == selected)
            fResMgr.setVer(entry.version, true);
    }
    if (item->page())
        storePage(item->page(), path);
    // The folder is remembered even when the write failed, so a second try starts in the same
    // place.
    fDialogDir = QFileInfo(path).absolutePath();
}

/* Browser object actions */

bool PagewrightMain::hasPreviewer(plCreatable* obj)
{
    if (!obj)
        return false;
    const short type = obj->ClassIndex();
    // For class index 1 the object itself decides, since without a draw interface it has nothing
    // to preview. The classes listed below are accepted by their index alone.
    if (type == 1)
        return sceneObjectHasDrawInterface(obj);
    return type == 21 || type == 5 || type == 4 || type == 0 || type == 28;
}

bool PagewrightMain::sceneObjectHasDrawInterface(plCreatable* obj)
{
    plSceneObject* so = plSceneObject::Convert(obj, false);
    return so && so->getDrawInterface().exists();
}

// Puts together the menu for an item from the window's own actions; the result is null without an
// item. The caller deletes the menu, while the actions belong to the window and are used again in
// the next one. The slots behind them work on the current item, so treeItem has to be the current
// item when the menu is run.
QMenu* PagewrightMain::buildContextMenu(QTreeWidgetItem* treeItem)
{
    QPlasmaTreeItem* item = plasmaItem(treeItem);
    if (!item)
        return nullptr;
    QMenu* menu = new QMenu(this);
    switch (item->type()) {
    case QPlasmaTreeItem::kAge:
        menu->addAction(fActTreeClose);
        break;
    case QPlasmaTreeItem::kPage:
        menu->addAction(fActTreeClose);
        menu->addAction(fActTreeImport);
        break;
    case QPlasmaTreeItem::kClassFolder:
        menu->addAction(fActTreeImport);
        break;
    case QPlasmaTreeItem::kObject: {
        plCreatable* obj = item->object();
        menu->addAction(fActTreeEdit);
        menu->addAction(fActTreeEditPRC);
        menu->addAction(fActTreeEditHex);
        menu->addAction(fActTreePreview);
        menu->addAction(fActTreeShowTargets);
        menu->addSeparator();
        menu->addAction(fActTreeDelete);
        menu->addAction(fActTreeImport);
        menu->addAction(fActTreeExport);
        menu->setDefaultAction(fActTreeEdit);
        // These two actions are shared between menus, so their state is set anew for the object at
        // hand. An item whose object is not loaded gets both disabled.
        fActTreePreview->setEnabled(obj && hasPreviewer(obj));
        fActTreeShowTargets->setEnabled(obj && obj->ClassInstance(30));
        break;
    }
    default:
        break;
    }
    return menu;
}

void PagewrightMain::treeContextMenu(QPoint pos)
{
    guarded(this, [&] {
        // The menu is for the item under the pointer; on empty space there
        // is none, and the selection goes too.
        fBrowserTree->setCurrentItem(fBrowserTree->itemAt(pos));
        if (!fBrowserTree->currentItem())
            return;
        // Setting the current item has run treeItemChanged, whose commit may have replaced items.
        // The item is therefore fetched from the tree again instead of being kept from itemAt.
        std::unique_ptr<QMenu> menu(buildContextMenu(fBrowserTree->currentItem()));
        if (menu)
            Prompts::execMenu(menu.get(), fBrowserTree->viewport()->mapToGlobal(pos));
    });
}

// Lays the bytes out 16 to a line, with the offset in eight hex digits in front and an extra space
// before the first and the ninth byte. The bytes 0x41 0x0A alone give a line that reads 00000000,
// two spaces, 41 0a. No bytes give just the heading.
QString hexDumpText(const QByteArray& bytes)
{
    QString text = QStringLiteral("          0  1  2  3  4  5  6  7   8  9  A  B  C  D  E  F  ");
    for (int i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0)
            text += QStringLiteral("\n%1 ").arg(i, 8, 16, QLatin1Char('0'));
        if (i % 8 == 0)
            text += QLatin1Char(' ');
        // A plain char can be signed, and a byte such as 0xFF would then count as -1. The cast
        // keeps the value within 0 to 255, which fits the two digits.
        text += QStringLiteral("%1 ").arg(
            static_cast<unsigned char>(bytes[i]), 2, 16, QLatin1Char('0'));
    }
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return text;
}

// Shows an object's bytes as they lie in the file, not what its present state would be written as.
// Position and length come from the key, so they fit just the file that the keys were last read
// from or written to; storePage updates bytesFile for this reason.
void PagewrightMain::treeEditHex()
{
    QPlasmaTreeItem* item = currentObjectItem();
    if (!item)
        return;
    const plKey key = item->key();
    QTextEdit* view = new QTextEdit(nullptr);
    // The view has no parent to delete it, so it deletes itself when it is closed.
    view->setAttribute(Qt::WA_DeleteOnClose);
    // The name goes in with the last arg, so a percent sign followed by a digit in it is not taken
    // for a place to fill.
    view->setWindowTitle(
        QStringLiteral("[%1] %2")
            .arg(static_cast<unsigned short>(key->getType()), 4, 16, QLatin1Char('0'))
            .arg(toQString(key->getName())));
    view->setLineWrapMode(QTextEdit::NoWrap);
    view->setFont(QFont(QStringLiteral("Courier New"), 10));
    view->setReadOnly(true);

    QByteArray bytes;
    QPlasmaTreeItem* pageItem = fPageItems.value(key->getLocation());
    if (pageItem) {
        // When the file cannot be opened or the position cannot be reached, bytes stays empty and
        // the view shows the heading alone.
        QFile file(pageItem->bytesFile());
        if (file.open(QIODevice::ReadOnly) && file.seek(key->getStartPos()))
            bytes = file.read(key->getDataLen());
    }
    view->setPlainText(hexDumpText(bytes));
    view->show();
    fLastHexView = view;
}

void PagewrightMain::treeDelete()
{
    guarded(this, [&] {
        QPlasmaTreeItem* item = currentObjectItem();
        if (!item)
            return;
        const plKey key = item->key();
        // The forms and then the pane let go of the object before the manager deletes it, and the
        // tree item follows after that. An emptied class folder is removed too, while a page item
        // stays even when its last folder is gone.
        closeObjectWindows(key);
        QTreeWidgetItem* folder = item->parent();
        forgetItem(item);
        notePageChanged(key->getLocation());
        fResMgr.DelObject(key);
        delete item;
        if (folder && folder->childCount() == 0) {
            forgetItem(folder);
            delete folder;
        }
    });
}

void PagewrightMain::treeExport()
{
    QPlasmaTreeItem* item = currentObjectItem();
    if (!item)
        return;
    plCreatable* obj = item->object();
    QString name = toQString(item->key()->getName());
    // These characters are not allowed in Windows file names and become underscores: door:left?
    // turns into door_left_. The object keeps its name; only the suggestion changes.
    name.replace(QRegularExpression(QStringLiteral("[?:/\\\\*\"<>|]")), QStringLiteral("_"));
    const QString suggested
        = tr("%1/[%2]%3.po").arg(fDialogDir, QString::fromLatin1(obj->ClassName()), name);
    const QString path = Prompts::getSaveFileName(this, tr("Export Raw Object"), suggested,
        QStringLiteral("Plasma Objects (*.po *.mof *.uof)"));
    if (path.isEmpty())
        return;
    try {
        hsSafeFileWriter writer(toPlString(path), fResMgr.getVer());
        fResMgr.WriteCreatable(writer.stream(), obj);
        // commit comes last, so an exception while the object is written skips it and goes to the
        // message below.
        writer.commit();
    } catch (const std::exception& ex) {
        Prompts::critical(this, tr("Error"),
            tr("Error Exporting File %1:\n%2").arg(path, QString::fromUtf8(ex.what())));
    }
    fDialogDir = QFileInfo(path).absolutePath();
}

void PagewrightMain::treeImport()
{
    QPlasmaTreeItem* pageItem = nullptr;
    // currentPageItem can throw. In that case the message is shown, pageItem stays null and the
    // next line ends the import.
    guarded(this, [&] { pageItem = currentPageItem(); });
    if (!pageItem || !pageItem->page())
        return;
    const plLocation loc = pageItem->page()->getLocation();
    const QStringList files = Prompts::getOpenFileNames(this, tr("Import Raw Object(s)"),
        fDialogDir, QStringLiteral("Plasma Objects (*.po *.mof *.uof)"));
    for (const QString& file : files) {
        // Each file has a try block of its own, so a bad one is reported and the next is still
        // imported.
        try {
            hsFileStream stream(fResMgr.getVer());
            if (!stream.open(toPlString(file), fmRead))
                throw hsFileException(__FILE__, __LINE__, "Cannot open the file for reading");
            // The object belongs to this pointer until it is filed in the page, so a throw before
            // that point frees it.
            std::unique_ptr<plCreatable> created(fResMgr.ReadCreatable(&stream, false, 0));
            hsKeyedObject* keyed = hsKeyedObject::Convert(created.get(), true);
            if (!keyed || !keyed->getKey().exists())
                throw hsBadParamException(__FILE__, __LINE__, "Invalid object class");
            const plKey key = keyed->getKey();
            // This is tested before the key is moved, so a refused object leaves the page as it
            // was.
            if (pageHoldsObject(loc, key->getType(), key->getName()))
                throw hsBadParamException(__FILE__, __LINE__, kDuplicateObject);
            // The key collector files the key (and with it the object) into the page.
            fResMgr.getKeyCollector().MoveKey(key, loc);
            // The page holds the object from here on. The release follows the move directly,
            // because a throw from the tree code below would otherwise free an object that the
            // page still refers to.
            created.release();
            notePageChanged(loc);
            // The object item is put in its sorted place within the folder, but a folder made for
            // it is appended at the end. That is why the levels above are sorted afterwards.
            addObjectItem(classFolder(loc, key->getType()), key);
            sortBrowser();
        } catch (const std::exception& ex) {
            Prompts::critical(this, tr("Error"),
                tr("Error Importing File %1:\n%2").arg(file, QString::fromUtf8(ex.what())));
        }
        fDialogDir = QFileInfo(file).absolutePath();
    }
}

void PagewrightMain::createNewObject()
{
    guarded(this, [&] {
        if (fResMgr.getLocations().empty()) {
            Prompts::critical(
                this, tr("Error"), tr("You must have at least one page loaded to create objects"));
            return;
        }
        // The selection only supplies the values the dialog starts with. An object, or a folder
        // with objects, gives page and class; a page, an empty folder or an age gives just a page,
        // the age its first one. A type of -1 means that no class is suggested.
        plLocation loc;
        short type = -1;
        QPlasmaTreeItem* item = plasmaItem(fBrowserTree->currentItem());
        if (item && item->type() == QPlasmaTreeItem::kAge && item->childCount() > 0) {
            QPlasmaTreeItem* page = plasmaItem(item->child(0));
            if (!page || page->type() != QPlasmaTreeItem::kPage || !page->page())
                throw hsBadParamException(__FILE__, __LINE__, "Got non-page child");
            loc = page->page()->getLocation();
        } else if (item && item->type() == QPlasmaTreeItem::kPage && item->page()) {
            loc = item->page()->getLocation();
        } else if (item && item->type() == QPlasmaTreeItem::kObject) {
            loc = item->key()->getLocation();
            type = item->key()->getType();
        } else if (item && item->type() == QPlasmaTreeItem::kClassFolder) {
            if (item->childCount() > 0) {
                QPlasmaTreeItem* first = plasmaItem(item->child(0));
                if (!first || first->type() != QPlasmaTreeItem::kObject)
                    throw hsBadParamException(__FILE__, __LINE__, "Got non-KO child");
                loc = first->key()->getLocation();
                type = first->key()->getType();
            } else {
                QPlasmaTreeItem* page = plasmaItem(item->parent());
                if (!page || page->type() != QPlasmaTreeItem::kPage || !page->page())
                    throw hsBadParamException(__FILE__, __LINE__, "Got non-page parent");
                loc = page->page()->getLocation();
            }
        }

        QNewKeyDialog dialog(this);
        dialog.init(&fResMgr, loc, type);
        if (Prompts::exec(&dialog) != QDialog::Accepted)
            return;
        // From here the dialog's answers count, which may name another page and class than the
        // selection did. The test for a duplicate has to use them for that reason.
        const plLocation newLoc = dialog.location();
        const short newType = dialog.type();
        if (pageHoldsObject(newLoc, newType, toPlString(dialog.name()))) {
            Prompts::critical(this, tr("Error"), tr(kDuplicateObject));
            return;
        }
        // As in the import, this pointer owns the object until the manager has it, so a class that
        // has no key is freed again when the exception is thrown.
        std::unique_ptr<plCreatable> created(plFactory::Create(newType));
        hsKeyedObject* keyed = hsKeyedObject::Convert(created.get(), true);
        if (!keyed)
            throw hsBadParamException(__FILE__, __LINE__, "Invalid KeyedObject");
        // The object is named before it is added, so that it enters the page under its final name.
        keyed->init(toPlString(dialog.name()));
        fResMgr.AddObject(newLoc, keyed);
        // keyed stays usable after this, as the object now lives in the page.
        created.release();
        notePageChanged(newLoc);
        addObjectItem(classFolder(newLoc, newType), keyed->getKey());
        sortBrowser();
        // The form is opened last, when the object is filed and has its place in the tree. Should
        // the form fail to open, the new object stays.
        openObjectForm(keyed, -1);
    });
}
