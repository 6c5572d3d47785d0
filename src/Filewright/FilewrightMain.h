#ifndef FILEWRIGHT_FILEWRIGHTMAIN_H
#define FILEWRIGHT_FILEWRIGHTMAIN_H

#include "GameRecord.h"
#include "GameScanner.h"

#include <QList>
#include <QMainWindow>

#include <memory>

class QAction;
class QComboBox;
class QDockWidget;
class QMenu;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QPlasmaDocument;

/// Filewright's main window: one document per tab, the File Browser dock
/// with the selected game's files, a toolbar with the game selector, and the
/// menus that drive the current document.
///
/// Every way of opening a file ends in `loadFile`, which picks the document
/// kind from the file's extension or name, hands pages and images to other
/// programs, and opens everything else in a new tab. Closing a tab or the
/// window asks about unsaved changes first.
class FilewrightMain : public QMainWindow {
    Q_OBJECT

public:
    /// The window's actions, in the order of its menus' table.
    enum Action {
        aNew,
        aOpen,
        aSave,
        aSaveAs,
        aExit,
        aPreferences,
        aReload,
        aShowBrowser,
        aUndo,
        aRedo,
        aCut,
        aCopy,
        aPaste,
        aDelete,
        aSelectAll,
        aAbout,
        aFind,
        aFindNext,
        aReplace,
        aStxNone,
        aStxPython,
        aStxSDL,
        aStxIni,
        aStxConsole,
        aStxXML,
        aStxHex,
        aStxFX,
        aTypeAnsi,
        aTypeUTF8,
        aTypeUTF16,
        aTypeUTF32,
        aExpandAll,
        aCollapseAll,
        aEncNone,
        aEncXtea,
        aEncAes,
        aEncDroid,
        kNumActions
    };

    FilewrightMain();

    /// Opens one file: makes its tab current when it is already open, starts
    /// the page or image editor for pages and images, else opens it in a new
    /// tab as the document kind its extension or name calls for.
    void loadFile(QString filename);
    /// Rebuilds the game list and the game selector from the settings.
    void reloadGames();
    /// Makes a new, unwritten document of a new-file kind (the rows of the
    /// New File dialog); false when nothing was made.
    bool newDocument(unsigned newKind);

    QAction* action(Action which) const { return fActions[which]; }
    QTabWidget* tabs() const { return fTabs; }
    QComboBox* gameCombo() const { return fGameSelector; }
    QTreeWidget* browserTree() const { return fBrowserTree; }
    QMenu* textMenu() const { return fTextMenu; }
    QPlasmaDocument* document(int index) const;
    QPlasmaDocument* currentDocument() const;
    const QList<GameRecord>& games() const { return fGames; }
    int currentGame() const { return fCurrentGame; }
    QString dialogFolder() const { return fDialogDir; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void onNewFile();
    void onOpenFile();
    void onSaveFile();
    void onSaveAs();
    void onRevert();
    void onOptions();
    void onCut();
    void onCopy();
    void onPaste();
    void onDelete();
    void onSelectAll();
    void onUndo();
    void onRedo();
    void onTextFind();
    void onTextFindNext();
    void onTextReplace();
    void onTextCollapseAll();
    void onTextExpandAll();
    void onTextStxNone();
    void onTextStxPython();
    void onTextStxSDL();
    void onTextStxIni();
    void onTextStxConsole();
    void onTextStxXML();
    void onTextStxHex();
    void onTextStxFX();
    void onTextTypeAnsi();
    void onTextTypeUTF8();
    void onTextTypeUTF16();
    void onTextTypeUTF32();
    void onGenEncNone();
    void onGenEncXtea();
    void onGenEncAes();
    void onGenEncDroid();
    void onCloseTab(int idx);
    void onChangeTab(int idx);
    void onSelectGame(int gameId);
    void onBrowserItemActivated(QTreeWidgetItem* item, int column);
    void updateMenuStatus();
    void onDocDirty();
    void onDocClean();

private:
    void createActions();
    void createMenus();
    void message(int icon, const QString& title, const QString& text);
    void startProgram(const QString& setting, const QString& fallback, const QString& argument);
    void startImageEditor(const QString& filename);
    bool decompileCompiled(QString* filename);
    void addDocumentTab(QPlasmaDocument* document, const QString& filename, const QString& tabText);
    void connectDocument(QPlasmaDocument* document);
    void setSyntax(int syntax);
    void setEncoding(int encoding);
    void setEncryption(int type);
    void checkOnly(Action first, int count, int checked);
    void editGamesList();
    void fillBrowser();
    /// Asks about unsaved changes of a document; false when the close must
    /// stop (Cancel, or a save that failed or was abandoned).
    bool resolveUnsaved(QPlasmaDocument* document);
    /// Save, or Save As for a document that must ask for a path.
    bool saveDocument(QPlasmaDocument* document);
    bool saveDocumentAs(QPlasmaDocument* document);

    QString fDialogDir;
    QTabWidget* fTabs;
    QDockWidget* fBrowserDock;
    QAction* fActions[kNumActions];
    QMenu* fTextMenu;
    QMenu* fEncryptMenu;
    QMenu* fHelpMenu;
    QTreeWidget* fBrowserTree;
    QComboBox* fGameSelector;
    QList<GameRecord> fGames;
    int fCurrentGame = 0;
    std::unique_ptr<GameScanner> fScanner;
};

#endif
