/*
 * Runs the main window of an editor whose open files are tab pages, each page being a document
 * object. Paths from the open dialog, the game browser and drops meet in loadFile, which picks a
 * document kind by extension, or hands the file to an external program. Menu actions go to the
 * current document, and its status, dirty and clean signals come back to refresh the menus and tab
 * titles. The action table, the tab widget and the selected game number are shared by nearly all
 * of this. Actions must exist before menus, and both before the signal connections.
 */
#include "FilewrightMain.h"

#include "GameListDialog.h"
#include "NewFileDialog.h"
#include "OptionsDialog.h"
#include "ProgramPaths.h"
#include "UserDialogs.h"
#include "documents/DecompilePyc.h"
#include "documents/DocumentFactory.h"
#include "documents/FileIcons.h"
#include "documents/QPlasmaPakFile.h"
#include "documents/QPlasmaTextDoc.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

namespace {
// Builds a fresh QSettings on each call. QSettings can be neither copied nor moved, so returning
// it by value relies on the guaranteed elision of C++17. The two names select where the values are
// stored, so changing either would leave existing settings unread.
QSettings filewrightSettings()
{
    return QSettings("Filewright", "Filewright");
}

// Compares exactly and with case, so callers must pass a value in the same case as the list.
bool oneOf(const QString& value, std::initializer_list<const char*> list)
{
    for (const char* candidate : list)
        if (value == QLatin1String(candidate))
            return true;
    return false;
}

// Gives null both for a null document and for one of another kind, so callers can test the result
// alone. The static_cast is checked by nothing but kind(), so a class that reports kDocText must
// derive from QPlasmaTextDoc.
QPlasmaTextDoc* asText(QPlasmaDocument* document)
{
    return document && document->kind() == kDocText ? static_cast<QPlasmaTextDoc*>(document)
                                                    : nullptr;
}

// The filters of Save As for a document, and the one to preselect.
bool saveFilters(QPlasmaDocument* document, QString* filters, QString* selected)
{
    const QString ext = fileExtension(document->filename());
    switch (document->kind()) {
    case kDocText: {
        *filters = QObject::tr(
            "Age Files (*.age);;Config Files (*.cfg);;Console Files (*.fni);;"
            "Hex Isle Levels (*.hex);;Ini Files (*.ini);;Localization Files (*.loc);;"
            "Log Files (*.log);;Relevance Map Files (*.csv);;Python Source Files (*.py);;"
            "SDL Files (*.sdl);;Shader Files (*.fx);;Subtitle Files (*.sub);;"
            "Text Files (*.txt);;All Files (*)");
        // Maps an extension to the filter to preselect. Each second string has to equal an entry
        // of the list above, or the dialog has nothing to match it with. Several extensions may
        // share a filter, as elf does with log.
        static const QList<QPair<const char*, const char*>> byExtension = {
            { "age", "Age Files (*.age)" },
            { "cfg", "Config Files (*.cfg)" },
            { "fni", "Console Files (*.fni)" },
            { "hex", "Hex Isle Levels (*.hex)" },
            { "ini", "Ini Files (*.ini)" },
            { "loc", "Localization Files (*.loc)" },
            { "log", "Log Files (*.log)" },
            { "elf", "Log Files (*.log)" },
            { "csv", "Relevance Map Files (*.csv)" },
            { "py", "Python Source Files (*.py)" },
            { "sdl", "SDL Files (*.sdl)" },
            { "fx", "Shader Files (*.fx)" },
            { "sub", "Subtitle Files (*.sub)" },
        };
        *selected = QObject::tr("Text Files (*.txt)");
        // An extension without a row keeps the Text Files default set above: "txt" and "xml" both
        // end there, while "py" is replaced by the Python filter.
        for (const auto& row : byExtension)
            if (ext == QLatin1String(row.first))
                *selected = QObject::tr(row.second);
        return true;
    }
    case kDocFont:
        *filters = QObject::tr("Plasma Font Files (*.p2f);;All Files (*)");
        *selected = QObject::tr("Plasma Font Files (*.p2f)");
        return true;
    case kDocPackage: {
        // One document class serves three package formats, so the filter follows the package kind
        // held by the document and not its file name. Any kind other than data or font is offered
        // as a Python package.
        const int packageKind = static_cast<QPlasmaPakFile*>(document)->packageKind();
        if (packageKind == kPackageData) {
            *filters = QObject::tr("Cursor Packages (Cursors.dat);;All Files (*)");
            *selected = QObject::tr("Cursor Packages (Cursors.dat)");
        } else if (packageKind == kPackageFont) {
            *filters = QObject::tr("Plasma Font Packages (*.pfp);;All Files (*)");
            *selected = QObject::tr("Plasma Font Packages (*.pfp)");
        } else {
            *filters = QObject::tr("Python Packages (*.pak);;All Files (*)");
            *selected = QObject::tr("Python Packages (*.pak)");
        }
        return true;
    }
    case kDocSum:
        *filters = QObject::tr("Manifest Files (*.sum);;All Files (*)");
        *selected = QObject::tr("Manifest Files (*.sum)");
        return true;
    case kDocDevMode:
        *filters = QObject::tr("Device Mode Files (dev_mode.dat);;All Files (*)");
        *selected = QObject::tr("Device Mode Files (dev_mode.dat)");
        return true;
    // False tells saveDocumentAs to report the type as unsupported; both output strings are then
    // left untouched.
    default:
        return false;
    }
}
} // namespace

// Builds the window in dependency order: actions, then the menus that use them, then tabs and
// dock, then saved geometry, then connections. The closing calls bring menus, game list and
// browser to their first state by hand, since no signal has done so yet.
FilewrightMain::FilewrightMain()
{
    setWindowTitle(tr("Filewright %1").arg(FILEWRIGHT_VERSION));
    setWindowIcon(QIcon(":/res/Filewright.png"));
    setDockOptions(QMainWindow::AnimatedDocks);

    createActions();
    createMenus();
    statusBar();

    fTabs = new QTabWidget(this);
    fTabs->setMovable(true);
    fTabs->setTabsClosable(true);
    setCentralWidget(fTabs);

    fBrowserDock = new QDockWidget(tr("File Browser"), this);
    // saveState and restoreState identify docks and toolbars by object name, so renaming this one,
    // or the toolbar's in createMenus, would lose its saved position.
    fBrowserDock->setObjectName("BrowserDock");
    fBrowserTree = new QTreeWidget(fBrowserDock);
    fBrowserTree->setUniformRowHeights(true);
    fBrowserTree->setHeaderHidden(true);
    fBrowserTree->setContextMenuPolicy(Qt::CustomContextMenu);
    fBrowserDock->setWidget(fBrowserTree);
    // The scanner is given the tree to fill, so the tree has to be created first; fillBrowser
    // later starts each scan.
    fScanner.reset(new GameScanner(fBrowserTree));
    fBrowserDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    fBrowserDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
        | QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::LeftDockWidgetArea, fBrowserDock);

    QSettings settings = filewrightSettings();
    resize(settings.value("WinSize", QSize(800, 600)).toSize());
    // Without a stored position the window is not moved at all, which leaves its first placement
    // to the window system.
    if (settings.contains("WinPos"))
        move(settings.value("WinPos").toPoint());
    if (settings.value("WinMaximized", false).toBool())
        showMaximized();
    // Restoring needs the dock and the toolbar to exist already, so this comes after addDockWidget
    // and createMenus. The version 0 must equal the one given to saveState in closeEvent,
    // otherwise Qt refuses the stored state.
    if (settings.contains("WinState"))
        restoreState(settings.value("WinState").toByteArray(), 0);
    if (settings.contains("DialogDir"))
        fDialogDir = settings.value("DialogDir").toString();

    fActions[aShowBrowser]->setChecked(fBrowserDock->isVisible());

    connect(fActions[aNew], &QAction::triggered, this, &FilewrightMain::onNewFile);
    connect(fActions[aOpen], &QAction::triggered, this, &FilewrightMain::onOpenFile);
    connect(fActions[aSave], &QAction::triggered, this, &FilewrightMain::onSaveFile);
    connect(fActions[aSaveAs], &QAction::triggered, this, &FilewrightMain::onSaveAs);
    connect(fActions[aExit], &QAction::triggered, this, &QWidget::close);
    connect(fActions[aPreferences], &QAction::triggered, this, &FilewrightMain::onOptions);
    connect(fActions[aReload], &QAction::triggered, this, &FilewrightMain::onRevert);
    // This pairs with the visibilityChanged connection below: the action shows or hides the dock,
    // and the dock updates the tick when it is closed by its own button. No loop arises, because
    // setChecked does not emit triggered.
    connect(fActions[aShowBrowser], &QAction::triggered, fBrowserDock, &QWidget::setVisible);
    connect(fActions[aUndo], &QAction::triggered, this, &FilewrightMain::onUndo);
    connect(fActions[aRedo], &QAction::triggered, this, &FilewrightMain::onRedo);
    connect(fActions[aCut], &QAction::triggered, this, &FilewrightMain::onCut);
    connect(fActions[aCopy], &QAction::triggered, this, &FilewrightMain::onCopy);
    connect(fActions[aPaste], &QAction::triggered, this, &FilewrightMain::onPaste);
    connect(fActions[aDelete], &QAction::triggered, this, &FilewrightMain::onDelete);
    connect(fActions[aSelectAll], &QAction::triggered, this, &FilewrightMain::onSelectAll);
    connect(fActions[aFind], &QAction::triggered, this, &FilewrightMain::onTextFind);
    connect(fActions[aFindNext], &QAction::triggered, this, &FilewrightMain::onTextFindNext);
    connect(fActions[aReplace], &QAction::triggered, this, &FilewrightMain::onTextReplace);
    connect(fActions[aStxNone], &QAction::triggered, this, &FilewrightMain::onTextStxNone);
    connect(fActions[aStxPython], &QAction::triggered, this, &FilewrightMain::onTextStxPython);
    connect(fActions[aStxSDL], &QAction::triggered, this, &FilewrightMain::onTextStxSDL);
    connect(fActions[aStxIni], &QAction::triggered, this, &FilewrightMain::onTextStxIni);
    connect(fActions[aStxConsole], &QAction::triggered, this, &FilewrightMain::onTextStxConsole);
    connect(fActions[aStxXML], &QAction::triggered, this, &FilewrightMain::onTextStxXML);
    connect(fActions[aStxHex], &QAction::triggered, this, &FilewrightMain::onTextStxHex);
    connect(fActions[aStxFX], &QAction::triggered, this, &FilewrightMain::onTextStxFX);
    connect(fActions[aTypeAnsi], &QAction::triggered, this, &FilewrightMain::onTextTypeAnsi);
    connect(fActions[aTypeUTF8], &QAction::triggered, this, &FilewrightMain::onTextTypeUTF8);
    connect(fActions[aTypeUTF16], &QAction::triggered, this, &FilewrightMain::onTextTypeUTF16);
    connect(fActions[aTypeUTF32], &QAction::triggered, this, &FilewrightMain::onTextTypeUTF32);
    connect(fActions[aExpandAll], &QAction::triggered, this, &FilewrightMain::onTextExpandAll);
    connect(fActions[aCollapseAll], &QAction::triggered, this, &FilewrightMain::onTextCollapseAll);
    connect(fActions[aEncNone], &QAction::triggered, this, &FilewrightMain::onGenEncNone);
    connect(fActions[aEncXtea], &QAction::triggered, this, &FilewrightMain::onGenEncXtea);
    connect(fActions[aEncAes], &QAction::triggered, this, &FilewrightMain::onGenEncAes);
    connect(fActions[aEncDroid], &QAction::triggered, this, &FilewrightMain::onGenEncDroid);
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so
    // reloadGames can refill and preselect the box without running onSelectGame again.
    connect(fGameSelector, QOverload<int>::of(&QComboBox::activated), this,
        &FilewrightMain::onSelectGame);
    connect(
        fBrowserTree, &QTreeWidget::itemActivated, this, &FilewrightMain::onBrowserItemActivated);
    connect(fTabs, &QTabWidget::tabCloseRequested, this, &FilewrightMain::onCloseTab);
    connect(fTabs, &QTabWidget::currentChanged, this, &FilewrightMain::onChangeTab);
    connect(fBrowserDock, &QDockWidget::visibilityChanged, fActions[aShowBrowser],
        &QAction::setChecked);

    // With no tab open there has been no currentChanged signal, so the index -1 is passed by hand
    // to disable the document actions.
    onChangeTab(-1);
    reloadGames();
    // reloadGames restores the number of the selected game but does not touch the tree; this call
    // fills the browser for it.
    onSelectGame(fGameSelector->currentIndex());
}

// Creates the actions from a table and files each under its Action value, so the row order is
// free. An action that menus, connections or onChangeTab use must have a row here, as those index
// fActions without a check.
void FilewrightMain::createActions()
{
    struct Row {
        Action id;
        const char* text;
        const char* icon;
        QKeySequence shortcut;
        bool checkable;
    };
    // QT_TR_NOOP merely marks the texts for the translation tools; the lookup happens in the tr
    // call of the loop below. A null icon or an empty key sequence means that the action gets
    // none.
    const Row rows[] = {
        { aNew, QT_TR_NOOP("&New..."), "document-new", QKeySequence("Ctrl+N"), false },
        { aOpen, QT_TR_NOOP("&Open..."), "document-open", QKeySequence("Ctrl+O"), false },
        { aSave, QT_TR_NOOP("&Save"), "document-save", QKeySequence("Ctrl+S"), false },
        { aSaveAs, QT_TR_NOOP("Save &As..."), "document-save-as", QKeySequence("Ctrl+Shift+S"),
            false },
        { aExit, QT_TR_NOOP("E&xit"), "application-exit", QKeySequence("Alt+F4"), false },
        { aPreferences, QT_TR_NOOP("&Preferences..."), nullptr, QKeySequence(), false },
        { aReload, QT_TR_NOOP("Re&load"), "document-revert", QKeySequence("F5"), false },
        { aShowBrowser, QT_TR_NOOP("Show File &Browser"), nullptr, QKeySequence(), true },
        { aUndo, QT_TR_NOOP("&Undo"), "edit-undo", QKeySequence("Ctrl+Z"), false },
        { aRedo, QT_TR_NOOP("&Redo"), "edit-redo", QKeySequence("Ctrl+Shift+Z"), false },
        { aCut, QT_TR_NOOP("Cu&t"), "edit-cut", QKeySequence("Ctrl+X"), false },
        { aCopy, QT_TR_NOOP("&Copy"), "edit-copy", QKeySequence("Ctrl+C"), false },
        { aPaste, QT_TR_NOOP("&Paste"), "edit-paste", QKeySequence("Ctrl+V"), false },
        { aDelete, QT_TR_NOOP("&Delete"), "edit-delete", QKeySequence("Del"), false },
        { aSelectAll, QT_TR_NOOP("Select &All"), "edit-select-all", QKeySequence("Ctrl+A"), false },
        { aAbout, QT_TR_NOOP("&About Filewright"), "help-about", QKeySequence(), false },
        { aFind, QT_TR_NOOP("&Find..."), "edit-find", QKeySequence("Ctrl+F"), false },
        { aFindNext, QT_TR_NOOP("Find &Next"), nullptr, QKeySequence("F3"), false },
        { aReplace, QT_TR_NOOP("&Replace..."), "edit-find-replace", QKeySequence("Ctrl+R"), false },
        { aStxNone, QT_TR_NOOP("&None"), nullptr, QKeySequence(), true },
        { aStxPython, QT_TR_NOOP("&Python"), nullptr, QKeySequence(), true },
        { aStxSDL, QT_TR_NOOP("&SDL"), nullptr, QKeySequence(), true },
        { aStxIni, QT_TR_NOOP("&Age / Ini"), nullptr, QKeySequence(), true },
        { aStxConsole, QT_TR_NOOP("&Console"), nullptr, QKeySequence(), true },
        { aStxXML, QT_TR_NOOP("&XML"), nullptr, QKeySequence(), true },
        { aStxHex, QT_TR_NOOP("&Hex Isle Level"), nullptr, QKeySequence(), true },
        { aStxFX, QT_TR_NOOP("Shader &FX"), nullptr, QKeySequence(), true },
        { aTypeAnsi, QT_TR_NOOP("&ANSI"), nullptr, QKeySequence(), true },
        { aTypeUTF8, QT_TR_NOOP("UTF-&8"), nullptr, QKeySequence(), true },
        { aTypeUTF16, QT_TR_NOOP("UTF-1&6"), nullptr, QKeySequence(), true },
        { aTypeUTF32, QT_TR_NOOP("UTF-&32"), nullptr, QKeySequence(), true },
        { aExpandAll, QT_TR_NOOP("E&xpand All"), nullptr, QKeySequence(), false },
        { aCollapseAll, QT_TR_NOOP("&Collapse All"), nullptr, QKeySequence(), false },
        { aEncNone, QT_TR_NOOP("&None"), nullptr, QKeySequence(), true },
        { aEncXtea, QT_TR_NOOP("&Uru Prime / PotS / UU"), nullptr, QKeySequence(), true },
        { aEncAes, QT_TR_NOOP("Myst &5 / Crowthistle / Hex Isle"), nullptr, QKeySequence(), true },
        { aEncDroid, QT_TR_NOOP("&MOUL / MQO (Requires Key)"), nullptr, QKeySequence(), true },
    };
    for (const Row& row : rows) {
        QAction* action = new QAction(tr(row.text), this);
        if (row.icon)
            action->setIcon(QIcon(QString(":/res/win/%1.png").arg(row.icon)));
        if (!row.shortcut.isEmpty())
            action->setShortcut(row.shortcut);
        action->setCheckable(row.checkable);
        fActions[row.id] = action;
    }
}

// Arranges the existing actions in menus and toolbar, and also creates the game selector, which
// the constructor connects afterwards. It therefore has to run after createActions and before the
// connections.
void FilewrightMain::createMenus()
{
    QMenu* fileMenu = menuBar()->addMenu(tr("&File"));
    fileMenu->addAction(fActions[aNew]);
    fileMenu->addSeparator();
    fileMenu->addAction(fActions[aOpen]);
    fileMenu->addAction(fActions[aSave]);
    fileMenu->addAction(fActions[aSaveAs]);
    fileMenu->addAction(fActions[aReload]);
    fileMenu->addSeparator();
    fileMenu->addAction(fActions[aPreferences]);
    fileMenu->addAction(fActions[aShowBrowser]);
    fileMenu->addSeparator();
    fileMenu->addAction(fActions[aExit]);

    QMenu* editMenu = menuBar()->addMenu(tr("&Edit"));
    editMenu->addAction(fActions[aUndo]);
    editMenu->addAction(fActions[aRedo]);
    editMenu->addSeparator();
    editMenu->addAction(fActions[aCut]);
    editMenu->addAction(fActions[aCopy]);
    editMenu->addAction(fActions[aPaste]);
    editMenu->addAction(fActions[aDelete]);
    editMenu->addSeparator();
    editMenu->addAction(fActions[aSelectAll]);

    fTextMenu = menuBar()->addMenu(tr("&Text"));
    fTextMenu->addAction(fActions[aFind]);
    fTextMenu->addAction(fActions[aFindNext]);
    fTextMenu->addAction(fActions[aReplace]);
    fTextMenu->addSeparator();
    QMenu* syntaxMenu = fTextMenu->addMenu(tr("&Syntax"));
    // Walks the Action values as numbers, so the syntax actions must stay contiguous, from
    // aStxNone to aStxFX. The encoding and encryption loops below need the same of their ranges.
    for (int i = aStxNone; i <= aStxFX; ++i)
        syntaxMenu->addAction(fActions[i]);
    QMenu* encodingMenu = fTextMenu->addMenu(tr("File &Encoding"));
    for (int i = aTypeAnsi; i <= aTypeUTF32; ++i)
        encodingMenu->addAction(fActions[i]);
    fTextMenu->addSeparator();
    fTextMenu->addAction(fActions[aExpandAll]);
    fTextMenu->addAction(fActions[aCollapseAll]);

    // The pointer is kept because onChangeTab puts the Text menu back in front of this one
    // whenever a text document becomes current.
    fEncryptMenu = menuBar()->addMenu(tr("Encr&yption"));
    for (int i = aEncNone; i <= aEncDroid; ++i)
        fEncryptMenu->addAction(fActions[i]);

    fHelpMenu = menuBar()->addMenu(tr("&Help"));
    fHelpMenu->addAction(fActions[aAbout]);

    QToolBar* toolbar = addToolBar(tr("Main Toolbar"));
    toolbar->setObjectName("MainToolBar");
    toolbar->addAction(fActions[aNew]);
    toolbar->addAction(fActions[aOpen]);
    toolbar->addAction(fActions[aSave]);
    toolbar->addSeparator();
    toolbar->addAction(fActions[aCut]);
    toolbar->addAction(fActions[aCopy]);
    toolbar->addAction(fActions[aPaste]);
    toolbar->addSeparator();
    toolbar->addAction(fActions[aUndo]);
    toolbar->addAction(fActions[aRedo]);
    toolbar->addSeparator();
    fGameSelector = new QComboBox(toolbar);
    fGameSelector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* gameLabel = new QLabel(tr("&Game: "), toolbar);
    // The buddy makes the ampersand in the label work: its mnemonic moves the focus to the
    // selector.
    gameLabel->setBuddy(fGameSelector);
    toolbar->addWidget(gameLabel);
    toolbar->addWidget(fGameSelector);
}

// An index outside the tabs, such as -1 when none is open, makes widget() return null, and
// qobject_cast passes null on. Callers therefore test the result instead of the index.
QPlasmaDocument* FilewrightMain::document(int index) const
{
    return qobject_cast<QPlasmaDocument*>(fTabs->widget(index));
}

QPlasmaDocument* FilewrightMain::currentDocument() const
{
    return document(fTabs->currentIndex());
}

// The icon arrives as a plain int and is cast back unchecked, so pass only QMessageBox::Icon
// values.
void FilewrightMain::message(int icon, const QString& title, const QString& text)
{
    UserDialogs::current().message(static_cast<QMessageBox::Icon>(icon), this, title, text);
}

// Takes the program path from the named setting, or from the fallback if that setting is absent,
// and starts it detached with one argument. The path is first passed through resolveAgainstAppDir.
void FilewrightMain::startProgram(
    const QString& setting, const QString& fallback, const QString& argument)
{
    QString program
        = resolveAgainstAppDir(filewrightSettings().value(setting, fallback).toString());
    // Settings written on Windows name the programs with ".exe"; here they
    // have no suffix.
    if (program.endsWith(".exe", Qt::CaseInsensitive) && !QFileInfo::exists(program)) {
        // Four characters are cut for ".exe", so "tools/Editor.exe" becomes "tools/Editor". The
        // shorter name is used only if such a file exists; otherwise the configured path is tried
        // unchanged.
        QString bare = program.left(program.size() - 4);
        if (QFileInfo::exists(bare))
            program = bare;
    }
    UserDialogs::current().startDetached(program, { argument });
}

// Unlike the other external programs, the image editor has no default, so an empty setting ends
// here with a message. This is why the fallback given to startProgram below can be empty.
void FilewrightMain::startImageEditor(const QString& filename)
{
    const QString editor = filewrightSettings().value("ImageEditorPath").toString();
    if (editor.isEmpty()) {
        message(QMessageBox::Information, tr("No Image Editor set"),
            tr("Error: You have not set any image editor yet.  Please set one in the "
               "Filewright Options to edit this file."));
        return;
    }
    startProgram("ImageEditorPath", QString(), filename);
}

bool FilewrightMain::decompileCompiled(QString* filename)
{
    // Compiled Python is shown through its decompiled source beside it.
    if (!decompilePyc(this, *filename, nullptr))
        return false;
    *filename = sourcePathFor(*filename);
    return true;
}

// Opens a path in a new tab, or brings forward the tab that already shows it. The name is taken by
// value because the compiled Python branch replaces it with the path of the source. Types for
// other programs return early, before any document is created.
void FilewrightMain::loadFile(QString filename)
{
    for (int i = 0; i < fTabs->count(); ++i) {
        QPlasmaDocument* open = document(i);
        if (open && open->filename() == filename) {
            fTabs->setCurrentIndex(i);
            return;
        }
    }

    QString ext = fileExtension(filename);
    QString name = fileNamePart(filename);
    QString lowerName = name.toLower();

    DocumentKind kind;
    // Extensions decide first; the few .dat files are recognised by their full name in lower case,
    // since that extension alone does not tell their kind.
    if (oneOf(ext,
            { "age", "cfg", "csv", "elf", "fni", "fx", "hex", "ini", "loc", "log", "mfs", "py",
                "sdl", "sub", "txt", "xml", "inf", "mfold", "mlist" })) {
        kind = kDocText;
    } else if (ext == "p2f") {
        kind = kDocFont;
    } else if (ext == "pfp" || ext == "pak" || lowerName == "cursors.dat"
        || lowerName == "resource.dat") {
        kind = kDocPackage;
    } else if (ext == "sum") {
        kind = kDocSum;
    } else if (ext == "prp") {
        startProgram("PrpEditorPath", "Pagewright", filename);
        return;
    } else if (ext == "pyc") {
        if (!decompileCompiled(&filename))
            return;
        // These must be worked out again after the path has changed. The tab then shows the name
        // of the source, and setting ext to "py" gives it Python highlighting further down.
        name = fileNamePart(filename);
        lowerName = name.toLower();
        ext = "py";
        kind = kDocText;
    } else if (ext == "tga" || ext == "jpg") {
        startImageEditor(filename);
        return;
    } else if (lowerName == "dev_mode.dat") {
        kind = kDocDevMode;
    } else {
        message(QMessageBox::Critical, tr("Unsupported File Type"),
            tr("Error: File %1 has an unsupported file type (%2)").arg(lowerName, ext));
        return;
    }

    QPlasmaDocument* doc = createDocument(kind, this);
    if (!doc) {
        message(QMessageBox::Critical, tr("Oops"),
            tr("No editor is currently available for %1").arg(lowerName));
        return;
    }
    // The page is added before the file is read. If it is the first tab, Qt makes it current at
    // once and onChangeTab runs on a document that is still empty, hence the explicit refresh at
    // the end.
    const int index = fTabs->addTab(doc, fileIcon(filename), name);
    if (!doc->loadFile(filename)) {
        message(QMessageBox::Critical, tr("Oops"), tr("Loading %1 failed.").arg(filename));
        // removeTab takes the page out but does not delete it, so the document has to be deleted
        // separately.
        fTabs->removeTab(index);
        delete doc;
        return;
    }

    if (QPlasmaTextDoc* text = asText(doc)) {
        // Extensions without a branch, such as txt or log, keep StxNone.
        int syntax = StxNone;
        if (ext == "fni" || ext == "cfg")
            syntax = StxConsole;
        else if (ext == "fx")
            syntax = StxFX;
        else if (ext == "hex")
            syntax = StxHex;
        else if (ext == "age")
            syntax = StxIni;
        else if (ext == "py")
            syntax = StxPython;
        else if (ext == "sdl")
            syntax = StxSDL;
        else if (ext == "loc" || ext == "sub" || ext == "xml")
            syntax = StxXML;
        else if (lowerName == "serverconfig.ini")
            syntax = StxNone;
        else if (ext == "ini")
            syntax = text->guessIniSyntax();
        text->setSyntax(syntax);
    }

    // Connecting after the load keeps signals sent while loading from reaching the window, so they
    // cannot mark the tab as changed.
    connectDocument(doc);
    // setCurrentIndex emits currentChanged only if the index changes. For a first tab, index 0 is
    // already current, so this direct call is what updates the menus from the loaded document. For
    // a second tab, the change from 0 to 1 emits the signal and onChangeTab runs for the new page.
    onChangeTab(fTabs->currentIndex());
    fTabs->setCurrentIndex(fTabs->count() - 1);
}

// Joins a document to the window. Both ways of opening a tab call this once, after the document is
// set up; a second call would deliver each signal twice and put two markers on the title.
void FilewrightMain::connectDocument(QPlasmaDocument* document)
{
    connect(document, &QPlasmaDocument::statusChanged, this, &FilewrightMain::updateMenuStatus);
    connect(document, &QPlasmaDocument::becameDirty, this, &FilewrightMain::onDocDirty);
    connect(document, &QPlasmaDocument::becameClean, this, &FilewrightMain::onDocClean);
}

// Creates an unsaved document from a row of the table below. newKind is the row number, so the
// order of the rows has to agree with the numbers NewFileDialog returns. Returns false after a
// message if the number is out of range or no editor can be created.
bool FilewrightMain::newDocument(unsigned newKind)
{
    // The default encryption is the one of the selected game.
    int gameType = 0;
    // fCurrentGame counts from 1, with 0 for no game, so game 1 is fGames.at(0). The upper bound
    // guards against a number beyond the present list.
    if (fCurrentGame > 0 && fCurrentGame <= fGames.size())
        gameType = fGames.at(fCurrentGame - 1).type;
    plEncryptedStream::EncryptionType gameEncryption = plEncryptedStream::EncNone;
    if (gameType == kGameUru || gameType == kGameMOUL || gameType == kGameMQO)
        gameEncryption = plEncryptedStream::EncXtea;
    else if (gameType == kGameMyst5 || gameType == kGameCrowthistle || gameType == kGameHexIsle)
        gameEncryption = plEncryptedStream::EncAes;
    // Two game types use a different cipher for some files. With kGameMOUL selected, a new .age
    // file gets EncXtea, a new .sdl or .pak file gets EncDroid, and a .py file stays unencrypted.
    const plEncryptedStream::EncryptionType keyedOrGame
        = (gameType == kGameMOUL || gameType == kGameMQO) ? plEncryptedStream::EncDroid
                                                          : gameEncryption;

    struct Row {
        const char* name;
        DocumentKind kind;
        int syntax;
        int encoding;
        plEncryptedStream::EncryptionType encryption;
    };
    const plEncryptedStream::EncryptionType none = plEncryptedStream::EncNone;
    // The syntax and encoding columns are read for text documents alone; the zeros in other rows
    // are placeholders.
    const Row rows[] = {
        { "Unnamed.age", kDocText, StxIni, TypeAnsi, gameEncryption },
        { "Unnamed.fni", kDocText, StxConsole, TypeAnsi, gameEncryption },
        { "Unnamed.sum", kDocSum, 0, 0, gameEncryption },
        { "Unnamed.csv", kDocText, StxNone, TypeAnsi, gameEncryption },
        { "Unnamed.p2f", kDocFont, 0, 0, none },
        { "Unnamed.py", kDocText, StxPython, TypeAnsi, none },
        { "Unnamed.pak", kDocPackage, 0, 0, keyedOrGame },
        { "Unnamed.sdl", kDocText, StxSDL, TypeAnsi, keyedOrGame },
        { "Unnamed.loc", kDocText, StxXML, TypeUTF16, none },
        { "Unnamed.sub", kDocText, StxXML, TypeUTF16, gameEncryption },
        { "Cursors.dat", kDocPackage, 0, 0, gameEncryption },
        { "Fonts.pfp", kDocPackage, 0, 0, gameEncryption },
        { "Unnamed.hex", kDocText, StxHex, TypeAnsi, none },
        { "Unnamed.fx", kDocText, StxFX, TypeAnsi, none },
    };
    // The table has 14 rows, so 0 to 13 are valid. As the parameter is unsigned, a negative number
    // passed in turns into a huge one and is rejected here as well.
    if (newKind >= sizeof(rows) / sizeof(rows[0])) {
        message(QMessageBox::Critical, tr("Unsupported File Type"),
            tr("Error: Cannot create unsupported file type"));
        return false;
    }
    const Row& row = rows[newKind];
    QPlasmaDocument* doc = createDocument(row.kind, this);
    if (!doc) {
        message(QMessageBox::Critical, tr("Oops"),
            tr("No editor is currently available for this file type"));
        return false;
    }
    const QString name = QString::fromLatin1(row.name);
    fTabs->addTab(doc, fileIcon(name), name);
    doc->setUnwrittenName(name);
    doc->setEncryption(row.encryption);
    if (QPlasmaTextDoc* text = asText(doc)) {
        text->setSyntax(row.syntax);
        text->setEncoding(row.encoding);
    } else if (doc->kind() == kDocPackage) {
        // The numbers 10 and 11 are the rows of Cursors.dat and Fonts.pfp above. Inserting a row
        // before them means changing these too, or new packages would get the wrong kind.
        static_cast<QPlasmaPakFile*>(doc)->setPackageKind(newKind == 10 ? kPackageData
                : newKind == 11                                         ? kPackageFont
                                                                        : kPackagePython);
    }
    // The setters above may count as changes, so the document is declared clean before its signals
    // are connected. A new tab thus starts without the "* " marker.
    doc->makeClean();
    connectDocument(doc);
    // As in loadFile, this covers the first tab, where setCurrentIndex changes nothing and so
    // emits no signal.
    onChangeTab(fTabs->currentIndex());
    fTabs->setCurrentIndex(fTabs->count() - 1);
    return true;
}

void FilewrightMain::onNewFile()
{
    NewFileDialog dialog(this);
    dialog.setModal(true);
    if (UserDialogs::current().exec(&dialog) != QDialog::Accepted)
        return;
    newDocument(dialog.selectedKind());
}

void FilewrightMain::onOpenFile()
{
    const QStringList files
        = UserDialogs::current().getOpenFileNames(this, tr("Open File(s)"), fDialogDir,
            tr("All supported Plasma Files (*.age *.cfg *.ini *.fni Cursors.dat dev_mode.dat *.hex "
               "*.loc *.sub *.log *.elf *.sum *.p2f *.pfp *.pak *.py *.pyc *.csv *.sdl *.fx *.mfs "
               "*.txt *.xml *.inf *.mfold *.mlist);;"
               "Age Files (*.age);;Config Files (*.cfg *.ini);;Console Files (*.fni);;"
               "Cursor Packages (Cursors.dat);;Device Mode Files (dev_mode.dat);;"
               "Hex Isle Levels (*.hex);;Localization Files (*.loc *.sub);;"
               "Log Files (*.log *.elf);;Manifest Files (*.sum);;Plasma Font Files (*.p2f);;"
               "Plasma Font Packages (*.pfp);;Python Packages (*.pak);;"
               "Python Source Files (*.py);;Python Bytecode (*.pyc);;"
               "Relevance Map Files (*.csv);;SDL Files (*.sdl);;Shader Files (*.fx);;"
               "All Files (*)"));
    // Cancelling the dialog gives an empty list and the loop does nothing. The folder is
    // remembered from each chosen file, so the last one decides where the next dialog opens.
    for (const QString& file : files) {
        loadFile(file);
        fDialogDir = QFileInfo(file).absolutePath();
    }
}

// Asks for a path and writes the document there. Returns false on an unsupported kind, a cancelled
// dialog or a failed write; resolveUnsaved passes that on, so that a tab or the window stays open
// when nothing was saved.
bool FilewrightMain::saveDocumentAs(QPlasmaDocument* doc)
{
    QString filters, selected;
    if (!saveFilters(doc, &filters, &selected)) {
        message(QMessageBox::Critical, tr("Unsupported File Type"),
            tr("Error: Cannot save unsupported file type"));
        return false;
    }
    QString start = doc->filename();
    // A document that was never written has a bare name such as "Unnamed.py", which is placed in
    // the last used folder. Otherwise the dialog starts at the document's own path.
    if (doc->isNeverWritten() && !fDialogDir.isEmpty())
        start = QDir(fDialogDir).filePath(start);
    const QString path
        = UserDialogs::current().getSaveFileName(this, tr("Save File"), start, filters, &selected);
    if (path.isEmpty())
        return false;
    if (!doc->saveTo(path)) {
        message(QMessageBox::Critical, tr("Oops"), tr("Writing to %1 failed.").arg(path));
        return false;
    }
    // The folder and the title change only after a successful write. Setting the whole title also
    // drops a "* " marker if it is still there.
    fDialogDir = QFileInfo(path).absolutePath();
    const int index = fTabs->indexOf(doc);
    if (index >= 0)
        fTabs->setTabText(index, fileNamePart(path));
    return true;
}

// Writes to the document's own path, or goes through Save As if the document demands it. The
// result has the same meaning as that of saveDocumentAs.
bool FilewrightMain::saveDocument(QPlasmaDocument* doc)
{
    if (doc->mustSaveAs())
        return saveDocumentAs(doc);
    if (!doc->saveTo(doc->filename())) {
        message(
            QMessageBox::Critical, tr("Oops"), tr("Writing to %1 failed.").arg(doc->filename()));
        return false;
    }
    return true;
}

void FilewrightMain::onSaveFile()
{
    QPlasmaDocument* doc = currentDocument();
    if (!doc)
        return;
    // A document that must be saved under a new name gets the dialog even when it is unchanged.
    // Any other unchanged document is not written at all.
    if (doc->mustSaveAs())
        saveDocumentAs(doc);
    else if (doc->isDirty())
        saveDocument(doc);
}

void FilewrightMain::onSaveAs()
{
    if (QPlasmaDocument* doc = currentDocument())
        saveDocumentAs(doc);
}

void FilewrightMain::onRevert()
{
    QPlasmaDocument* doc = currentDocument();
    // A document made by New has no file to go back to; its bare name could
    // only read some other file of the working folder.
    if (!doc || doc->isNeverWritten())
        return;
    if (doc->isDirty()) {
        const auto answer = UserDialogs::current().question(this, tr("Are you sure?"),
            tr("You have unsaved changes in %1.\nAre you sure you want to revert to the last "
               "saved version?")
                .arg(doc->filename()),
            QMessageBox::Yes | QMessageBox::No);
        // Closing the question without choosing Yes counts as No, so the edits are kept.
        if (answer != QMessageBox::Yes)
            return;
    }
    doc->loadFile(doc->filename());
}

void FilewrightMain::onOptions()
{
    OptionsDialog dialog(this);
    if (UserDialogs::current().exec(&dialog) != QDialog::Accepted)
        return;
    // Open documents are told to read the settings again only after the dialog is accepted; a
    // cancelled dialog leaves them alone.
    for (int i = 0; i < fTabs->count(); ++i)
        if (QPlasmaDocument* doc = document(i))
            doc->updateSettings();
}

// The editing slots from here to onRedo share one pattern: pass the command to the current
// document, then ask it again what is possible, since a cut may, for instance, enable Undo and
// Paste.
void FilewrightMain::onCut()
{
    if (QPlasmaDocument* doc = currentDocument()) {
        doc->performCut();
        updateMenuStatus();
    }
}

void FilewrightMain::onCopy()
{
    if (QPlasmaDocument* doc = currentDocument()) {
        doc->performCopy();
        updateMenuStatus();
    }
}

void FilewrightMain::onPaste()
{
    if (QPlasmaDocument* doc = currentDocument()) {
        doc->performPaste();
        updateMenuStatus();
    }
}

void FilewrightMain::onDelete()
{
    if (QPlasmaDocument* doc = currentDocument()) {
        doc->performDelete();
        updateMenuStatus();
    }
}

void FilewrightMain::onSelectAll()
{
    if (QPlasmaDocument* doc = currentDocument()) {
        doc->performSelectAll();
        updateMenuStatus();
    }
}

void FilewrightMain::onUndo()
{
    if (QPlasmaDocument* doc = currentDocument()) {
        doc->performUndo();
        updateMenuStatus();
    }
}

void FilewrightMain::onRedo()
{
    if (QPlasmaDocument* doc = currentDocument()) {
        doc->performRedo();
        updateMenuStatus();
    }
}

// The Text menu slots go through asText, so they do nothing when no tab is open or the current one
// holds another kind of document.
void FilewrightMain::onTextFind()
{
    if (QPlasmaTextDoc* text = asText(currentDocument()))
        text->textFind();
}

void FilewrightMain::onTextFindNext()
{
    if (QPlasmaTextDoc* text = asText(currentDocument()))
        text->textFindNext();
}

void FilewrightMain::onTextReplace()
{
    if (QPlasmaTextDoc* text = asText(currentDocument()))
        text->textReplace();
}

void FilewrightMain::onTextCollapseAll()
{
    if (QPlasmaTextDoc* text = asText(currentDocument()))
        text->collapseAll();
}

void FilewrightMain::onTextExpandAll()
{
    if (QPlasmaTextDoc* text = asText(currentDocument()))
        text->expandAll();
}

// Makes a run of separate checkable actions behave as one exclusive choice. Clicking toggles just
// the clicked action, so the whole run is set again: for first aTypeAnsi, count 4 and checked 2,
// aTypeUTF16 is ticked and the other three are cleared. setChecked does not emit triggered, so no
// slot runs again.
void FilewrightMain::checkOnly(Action first, int count, int checked)
{
    for (int i = 0; i < count; ++i)
        fActions[first + i]->setChecked(i == checked);
}

// The syntax value is also used as an offset from aStxNone, so the Stx constants must run from 0
// to 7 in the order of the actions. The ticks change only if there is a text document to apply the
// value to.
void FilewrightMain::setSyntax(int syntax)
{
    if (QPlasmaTextDoc* text = asText(currentDocument())) {
        text->setSyntax(syntax);
        checkOnly(aStxNone, 8, syntax);
    }
}

// The Type constants double as offsets from aTypeAnsi, in the same way.
void FilewrightMain::setEncoding(int encoding)
{
    if (QPlasmaTextDoc* text = asText(currentDocument())) {
        text->setEncoding(encoding);
        checkOnly(aTypeAnsi, 4, encoding);
    }
}

// Applies to every document kind, not just text. Here the values of the library's EncryptionType
// serve as offsets from aEncNone, so the four actions must keep the order of that enum.
void FilewrightMain::setEncryption(int type)
{
    if (QPlasmaDocument* doc = currentDocument()) {
        doc->setEncryption(static_cast<plEncryptedStream::EncryptionType>(type));
        checkOnly(aEncNone, 4, type);
    }
}

void FilewrightMain::onTextStxNone()
{
    setSyntax(StxNone);
}
void FilewrightMain::onTextStxPython()
{
    setSyntax(StxPython);
}
void FilewrightMain::onTextStxSDL()
{
    setSyntax(StxSDL);
}
void FilewrightMain::onTextStxIni()
{
    setSyntax(StxIni);
}
void FilewrightMain::onTextStxConsole()
{
    setSyntax(StxConsole);
}
void FilewrightMain::onTextStxXML()
{
    setSyntax(StxXML);
}
void FilewrightMain::onTextStxHex()
{
    setSyntax(StxHex);
}
void FilewrightMain::onTextStxFX()
{
    setSyntax(StxFX);
}
void FilewrightMain::onTextTypeAnsi()
{
    setEncoding(TypeAnsi);
}
void FilewrightMain::onTextTypeUTF8()
{
    setEncoding(TypeUTF8);
}
void FilewrightMain::onTextTypeUTF16()
{
    setEncoding(TypeUTF16);
}
void FilewrightMain::onTextTypeUTF32()
{
    setEncoding(TypeUTF32);
}
void FilewrightMain::onGenEncNone()
{
    setEncryption(plEncryptedStream::EncNone);
}
void FilewrightMain::onGenEncXtea()
{
    setEncryption(plEncryptedStream::EncXtea);
}
void FilewrightMain::onGenEncAes()
{
    setEncryption(plEncryptedStream::EncAes);
}
void FilewrightMain::onGenEncDroid()
{
    setEncryption(plEncryptedStream::EncDroid);
}

// Decides whether a document may be closed. True means it was clean, was saved now, or its changes
// were given up with No; false means the user cancelled or the save did not succeed, and the
// caller must keep it open.
bool FilewrightMain::resolveUnsaved(QPlasmaDocument* doc)
{
    if (!doc->isDirty())
        return true;
    const auto answer = UserDialogs::current().question(this, tr("Save Changes?"),
        tr("You have unsaved changes in %1.\nWould you like to save before closing?")
            .arg(doc->filename()),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No)
        return true;
    if (answer != QMessageBox::Yes)
        return false;
    return saveDocument(doc);
}

void FilewrightMain::onCloseTab(int idx)
{
    QPlasmaDocument* doc = document(idx);
    if (!doc || !resolveUnsaved(doc))
        return;
    // The tab is looked up again after the prompt instead of trusting idx. Removing it may make
    // another tab current, which runs onChangeTab; the document itself survives removeTab and is
    // deleted afterwards.
    fTabs->removeTab(fTabs->indexOf(doc));
    delete doc;
}

// Sets menus and ticks for the tab at idx, or for no tab if idx is negative. It first switches
// everything specific to a document off, then turns on what this document supports, so nothing
// carries over from the previous tab.
void FilewrightMain::onChangeTab(int idx)
{
    menuBar()->removeAction(fTextMenu->menuAction());
    fTextMenu->setEnabled(false);
    for (Action a : { aFind, aFindNext, aReplace, aExpandAll, aCollapseAll })
        fActions[a]->setEnabled(false);
    // This single range covers syntax and encoding actions together, so aTypeAnsi has to follow
    // aStxFX directly in the Action enum.
    for (int i = aStxNone; i <= aTypeUTF32; ++i)
        fActions[i]->setEnabled(false);
    for (int i = aEncNone; i <= aEncDroid; ++i)
        fActions[i]->setEnabled(false);
    checkOnly(aStxNone, 8, 0);
    checkOnly(aTypeAnsi, 4, 0);
    checkOnly(aEncNone, 4, 0);

    QPlasmaDocument* doc = idx < 0 ? nullptr : document(idx);
    if (!doc) {
        // updateMenuStatus returns early without a document, so the edit actions have to be
        // disabled here.
        for (Action a :
            { aSave, aSaveAs, aReload, aCut, aCopy, aPaste, aDelete, aSelectAll, aUndo, aRedo })
            fActions[a]->setEnabled(false);
        return;
    }

    for (Action a : { aSave, aSaveAs, aReload })
        fActions[a]->setEnabled(true);
    for (int i = aEncNone; i <= aEncDroid; ++i)
        fActions[i]->setEnabled(true);
    if (QPlasmaTextDoc* text = asText(doc)) {
        // The menu was taken out of the bar above and goes back in front of Encryption, which
        // keeps its place fixed. For other kinds of document it stays out.
        menuBar()->insertMenu(fEncryptMenu->menuAction(), fTextMenu);
        fTextMenu->setEnabled(true);
        for (Action a : { aFind, aFindNext, aReplace, aExpandAll, aCollapseAll })
            fActions[a]->setEnabled(true);
        for (int i = aStxNone; i <= aTypeUTF32; ++i)
            fActions[i]->setEnabled(true);
        // The range checks keep the tick on the first entry if a document reports a value without
        // an action of its own, for example an encryption type of 4 or more. checkOnly would
        // otherwise clear the whole group.
        if (text->syntax() >= 0 && text->syntax() < 8)
            checkOnly(aStxNone, 8, text->syntax());
        if (text->encoding() >= 0 && text->encoding() < 4)
            checkOnly(aTypeAnsi, 4, text->encoding());
    }
    const int type = doc->encryption();
    if (type >= 0 && type < 4)
        checkOnly(aEncNone, 4, type);
    // A document just made current has sent no status yet.
    updateMenuStatus();
}

// Asks the current document, not the sender, what it can do. A statusChanged signal from a tab in
// the background therefore cannot put its state into the menus.
void FilewrightMain::updateMenuStatus()
{
    QPlasmaDocument* doc = currentDocument();
    if (!doc)
        return;
    fActions[aCut]->setEnabled(doc->canCut());
    fActions[aCopy]->setEnabled(doc->canCopy());
    fActions[aPaste]->setEnabled(doc->canPaste());
    fActions[aDelete]->setEnabled(doc->canDelete());
    fActions[aSelectAll]->setEnabled(doc->canSelectAll());
    fActions[aUndo]->setEnabled(doc->canUndo());
    fActions[aRedo]->setEnabled(doc->canRedo());
}

void FilewrightMain::onDocDirty()
{
    // sender() is valid only while a signal is being delivered, so this slot and onDocClean cannot
    // be called directly. indexOf gives -1 for a null sender or a page that is not in the tabs.
    const int index = fTabs->indexOf(qobject_cast<QWidget*>(sender()));
    if (index >= 0)
        fTabs->setTabText(index, "* " + fTabs->tabText(index));
}

void FilewrightMain::onDocClean()
{
    const int index = fTabs->indexOf(qobject_cast<QWidget*>(sender()));
    // Checking for the marker first protects titles that have none, as after Save As has set a new
    // one. "* level.age" becomes "level.age", the two characters being the star and the space.
    if (index >= 0 && fTabs->tabText(index).startsWith("* "))
        fTabs->setTabText(index, fTabs->tabText(index).mid(2));
}

// Rebuilds the game list and the selector from the settings. The item data carries the meaning: 0
// for no game, 1 and up for position in fGames plus one, and -1 for the entry that opens the list
// editor.
void FilewrightMain::reloadGames()
{
    QSettings settings = filewrightSettings();
    settings.beginGroup("Games");
    fGames.clear();
    fGameSelector->clear();
    fGameSelector->addItem(tr("(None)"), 0);
    for (const QString& key : settings.childKeys()) {
        const QStringList value = settings.value(key).toStringList();
        GameRecord game;
        game.name = key;
        // Each key holds a list of path and type. QStringList::value returns an empty string for a
        // missing element, so a short entry gives an empty path or type 0 instead of reading past
        // the end.
        game.path = value.value(0);
        game.type = value.value(1).toInt();
        fGames.append(game);
        // The size is read after the append, so the first game gets 1, the second 2, which is the
        // numbering fCurrentGame uses.
        fGameSelector->addItem(gameTypeIcon(game.type), key, fGames.size());
    }
    fGameSelector->insertSeparator(fGameSelector->count());
    fGameSelector->addItem(tr("Edit Games List..."), -1);
    // CurrentGame is stored outside the Games group, so the group must be closed before it is
    // read.
    settings.endGroup();

    const QString current = settings.value("CurrentGame").toString();
    // The selection is saved by name and looked up again here, so it survives changes in the order
    // of the list. A name that is no longer found leaves 0, which selects "(None)".
    fCurrentGame = 0;
    if (!current.isEmpty())
        for (int i = 0; i < fGames.size(); ++i)
            if (fGames.at(i).name == current)
                fCurrentGame = i + 1;
    // The number works as a row index too, because "(None)" takes row 0 and game n sits in row n.
    fGameSelector->setCurrentIndex(fCurrentGame);
}

void FilewrightMain::editGamesList()
{
    GameListDialog dialog(this);
    UserDialogs::current().exec(&dialog);
}

// Without a valid game the tree is emptied; otherwise the scanner gets the type and path of the
// game, together with the two user folders.
void FilewrightMain::fillBrowser()
{
    if (fCurrentGame <= 0 || fCurrentGame > fGames.size()) {
        fBrowserTree->clear();
        return;
    }
    const GameRecord& game = fGames.at(fCurrentGame - 1);
    fScanner->scanGame(game.type, game.path, localAppDataFolder(), documentsFolder());
}

// gameId is the row in the selector; the number that matters comes from that row's item data.
void FilewrightMain::onSelectGame(int gameId)
{
    const int data = fGameSelector->itemData(gameId).toInt();
    if (data == -1) {
        editGamesList();
        // Reloading picks up what the dialog stored and moves the selector from the edit entry
        // back to the saved game. CurrentGame is not written on this branch, so the edit entry
        // never becomes the selection.
        reloadGames();
    } else {
        QSettings settings = filewrightSettings();
        // Row 0 is saved as an empty string, which reloadGames reads as no game. Any other game is
        // saved by its visible name, the same text as its key in the Games group.
        settings.setValue("CurrentGame",
            fGameSelector->currentIndex() <= 0 ? QString() : fGameSelector->currentText());
        fCurrentGame = data;
    }
    fillBrowser();
}

void FilewrightMain::onBrowserItemActivated(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    const QString data = item->data(0, Qt::UserRole).toString();
    // The item's user data is normally a path. A leading '<' marks an entry that cannot be opened,
    // and activating it does nothing.
    if (data.startsWith('<'))
        return;
    if (data.startsWith("VAULT:")) {
        // mid(6) drops the six characters of "VAULT:", so "VAULT:/data/x" passes "/data/x" to the
        // vault program.
        startProgram("VaultEditorPath", "Nodewright", data.mid(6));
        return;
    }
    loadFile(data);
}

// Settles every changed document before anything is stored. The first refusal stops the close, and
// as no tab has been removed by then, documents answered with No are still open with their
// changes.
void FilewrightMain::closeEvent(QCloseEvent* event)
{
    for (int i = 0; i < fTabs->count(); ++i) {
        QPlasmaDocument* doc = document(i);
        if (doc && !resolveUnsaved(doc)) {
            event->ignore();
            return;
        }
    }
    QSettings settings = filewrightSettings();
    // The maximized flag must be read before showNormal clears it. Size and position are read
    // after that call, so they describe the normal window and not the maximized one.
    settings.setValue("WinMaximized", isMaximized());
    showNormal();
    settings.setValue("WinSize", size());
    settings.setValue("WinPos", pos());
    settings.setValue("WinState", saveState(0));
    settings.setValue("DialogDir", fDialogDir);
    event->accept();
}

void FilewrightMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void FilewrightMain::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls()) {
        const QString path = url.toLocalFile();
        // toLocalFile returns an empty string for a URL that is not a local file, such as a web
        // link; those are skipped and the rest of the drop is still loaded.
        if (!path.isEmpty())
            loadFile(path);
    }
}
