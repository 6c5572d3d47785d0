/*
 * Tests the main window's start, its stored settings, its menus and docks, and the ways files
 * reach it. Each test works under its own IsolatedSettings, declared before the window so that it
 * outlasts it. As one main window may exist at a time, tests that restart the program close the
 * first window inside an inner scope. The file tests use names with unsupported endings, so the
 * resulting warnings show which files arrived and in what order.
 */
#include "ClassNames.h"
#include "Debug/hsExceptions.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"

#include <QAction>
#include <QDockWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The type ID switch is global and outlives the window, so it is reset here even when a test
    // stops early on a failed check.
    void cleanup() { setShowTypeIDs(false); }

    void firstStartUsesTheDefaults()
    {
        IsolatedSettings settings;
        PagewrightMain window;
        // Constructing the window is enough to register it and its resource manager for the global
        // accessors.
        QCOMPARE(mainWindow(), &window);
        QCOMPARE(resourceManager(), window.resManager());
        QCOMPARE(window.size(), QSize(800, 600));
        QVERIFY(!window.isMaximized());
        QVERIFY(!window.propertyDock()->isHidden());
        QVERIFY(window.action("ShowProperties")->isChecked());
        QVERIFY(!window.action("ShowTypeIDs")->isChecked());
        // The menu entry and the global switch are separate states that have to agree.
        QVERIFY(!typeIDsShown());
        QVERIFY(window.dialogFolder().isEmpty());
        QVERIFY(window.windowTitle().startsWith(QStringLiteral("Pagewright ")));
        QVERIFY(!window.windowIcon().isNull());
    }

    void closingStoresTheWindowAndTheNextStartRestoresIt()
    {
        IsolatedSettings settings;
        {
            // The scope ends the first window's life before the second is made; two at once would
            // throw.
            PagewrightMain window;
            window.show();
            window.resize(640, 480);
            window.move(30, 40);
            // Toggling the action has to hide the dock at once, not only at the next start.
            window.action("ShowProperties")->setChecked(false);
            QVERIFY(window.propertyDock()->isHidden());
            window.action("ShowTypeIDs")->setChecked(true);
            // Closing is what writes the settings, so all changes have to be made before it.
            window.close();
        }
        // Without this reset the switch would still be on from the first window, and the last
        // check could not show that the setting was read back.
        setShowTypeIDs(false);
        {
            QSettings stored(QStringLiteral("Filewright"), QStringLiteral("Pagewright"));
            QCOMPARE(stored.value("WinSize").toSize(), QSize(640, 480));
            QCOMPARE(stored.value("WinMaximized").toBool(), false);
            QCOMPARE(stored.value("PropertyShow").toBool(), false);
            QCOMPARE(stored.value("ShowTypeIDs").toBool(), true);
            QVERIFY(stored.contains("WinState"));
            // Only the presence of the position is checked, since a window manager may put the
            // window somewhere other than 30, 40.
            QVERIFY(stored.contains("WinPos"));
            QVERIFY(stored.contains("DialogDir"));
            // The dialog folder is stored even when no folder has been used yet, as an empty text.
            QVERIFY(stored.value("DialogDir").toString().isEmpty());
        }
        PagewrightMain window;
        QCOMPARE(window.size(), QSize(640, 480));
        QVERIFY(window.propertyDock()->isHidden());
        QVERIFY(!window.action("ShowProperties")->isChecked());
        QVERIFY(window.action("ShowTypeIDs")->isChecked());
        QVERIFY(typeIDsShown());
    }

    void closingMaximizedStoresTheNormalGeometry()
    {
        IsolatedSettings settings;
        {
            PagewrightMain window;
            // This becomes the normal size that has to be stored later. Storing the maximized size
            // instead would leave the window nothing smaller to return to.
            window.resize(500, 400);
            window.show();
            window.showMaximized();
            // Maximizing can take effect only after the window system answers, so the check runs
            // the event loop until it does.
            QTRY_VERIFY(window.isMaximized());
            window.close();
        }
        QSettings stored(QStringLiteral("Filewright"), QStringLiteral("Pagewright"));
        QCOMPARE(stored.value("WinMaximized").toBool(), true);
        QCOMPARE(stored.value("WinSize").toSize(), QSize(500, 400));
        PagewrightMain window;
        // The window has not been shown yet: the restored state is already set by the constructor.
        QVERIFY(window.isMaximized());
    }

    void aSecondMainWindowIsRefused()
    {
        IsolatedSettings settings;
        {
            PagewrightMain window;
            QVERIFY_EXCEPTION_THROWN(PagewrightMain second, hsBadParamException);
            // The failed construction must not disturb the registration of the first window. A
            // constructor that throws never gets its destructor run, so nothing would repair it
            // later.
            QCOMPARE(mainWindow(), &window);
        }
        // Destroying the window clears both global pointers, which allows the next test to create
        // its own.
        QCOMPARE(mainWindow(), nullptr);
        QCOMPARE(resourceManager(), nullptr);
    }

    void actionsSitInTheirMenus()
    {
        IsolatedSettings settings;
        PagewrightMain window;
        const QList<QMenu*> menus
            = window.menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
        QStringList menuTexts;
        for (QAction* a : window.menuBar()->actions())
            menuTexts << a->text();
        QCOMPARE(menuTexts, QStringList({ "&File", "&Tools", "&Window" }));

        // Separators are turned into "-", so the comparisons below fix the grouping of the entries
        // as well as their order. A new menu entry has to be added to these lists too.
        auto texts = [](QMenu* menu) {
            QStringList result;
            for (QAction* a : menu->actions())
                result << (a->isSeparator() ? QStringLiteral("-") : a->text());
            return result;
        };
        const QList<QAction*> top = window.menuBar()->actions();
        QCOMPARE(texts(top[0]->menu()),
            QStringList({ "New &Page", "-", "&Open...", "&Save", "Sa&ve As...", "-", "E&xit" }));
        QCOMPARE(texts(top[1]->menu()),
            QStringList({ "Show &Properties Pane", "Show Type &IDs", "-", "&New Object..." }));
        QCOMPARE(texts(top[2]->menu()),
            QStringList(
                { "&Previous", "&Next", "-", "&Tile", "&Cascade", "-", "C&lose", "Cl&ose All" }));

        // The tool bar is looked up by object name. QMainWindow::saveState() also identifies tool
        // bars and docks by these names.
        QToolBar* toolBar = window.findChild<QToolBar*>("FileToolBar");
        QVERIFY(toolBar);
        QCOMPARE(toolBar->actions().size(), 3);
        QCOMPARE(toolBar->windowTitle(), QStringLiteral("File Toolbar"));

        QCOMPARE(window.action("Open")->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_O));
        QCOMPARE(window.action("Save")->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_S));
        QCOMPARE(
            window.action("SaveAs")->shortcut(), QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_S));
        QCOMPARE(window.action("Exit")->shortcut(), QKeySequence(Qt::ALT + Qt::Key_F4));
        QCOMPARE(window.action("CloseWindow")->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_W));
        // With no page open there is nothing to save under another name.
        QVERIFY(!window.action("SaveAs")->isEnabled());
        for (const char* name : { "NewPage", "Open", "Save" })
            QVERIFY(!window.action(name)->icon().isNull());

        QDockWidget* browser = window.findChild<QDockWidget*>("BrowserDock");
        QVERIFY(browser);
        QCOMPARE(browser->windowTitle(), QStringLiteral("Object Browser"));
        // The menus checked above have a switch for the properties pane only, so a closed browser
        // could not be brought back from them.
        QVERIFY(!(browser->features() & QDockWidget::DockWidgetClosable));
        QCOMPARE(window.propertyDock()->objectName(), QStringLiteral("PropertyDock"));
        QCOMPARE(window.propertyDock()->windowTitle(), QStringLiteral("Properties"));
        QVERIFY(window.browser()->isHeaderHidden());
        // With this policy the tree sends customContextMenuRequested() instead of handling the
        // event itself.
        QCOMPARE(window.browser()->contextMenuPolicy(), Qt::CustomContextMenu);
        // In this order, next and previous follow how recently the windows were used, not when
        // they were created.
        QCOMPARE(window.mdiArea()->activationOrder(), QMdiArea::ActivationHistoryOrder);
    }

    void droppedFilesOpenInOrderAndNonLocalUrlsAreSkipped()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        PagewrightMain window;
        window.setAcceptDrops(true);
        const QString first = tempPath(dir, "first.txt");
        const QString second = tempPath(dir, "second.dat");
        // The events keep only a pointer to this data, so it has to outlive both of them.
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(first), QUrl("http://example.invalid/x.prp"),
            QUrl::fromLocalFile(second) });

        // In a real drag, Qt delivers the drop only if entering was accepted, so this step is
        // checked separately.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());

        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &drop);
        // Three URLs give two messages: the web address is passed over without a word.
        QCOMPARE(int(prompts.messages.size()), 2);
        QCOMPARE(prompts.messages[0].icon, QMessageBox::Warning);
        QCOMPARE(prompts.messages[0].title, QStringLiteral("Error"));
        // The path appears with the platform's own separators, so the expected text has to be
        // converted in the same way.
        QCOMPARE(prompts.messages[0].text,
            QStringLiteral("%1: Unsupported File Type").arg(QDir::toNativeSeparators(first)));
        QCOMPARE(prompts.messages[1].text,
            QStringLiteral("%1: Unsupported File Type").arg(QDir::toNativeSeparators(second)));
    }

    void theOpenDialogStartsInTheDialogFolderAndRemembersTheLast()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        PagewrightMain window;
        const QString file = tempPath(dir, "notes.txt");
        // One answer is queued, so the second "Open" below finds none and counts as cancelled.
        prompts.openAnswers.push_back({ file });
        window.action("Open")->trigger();
        QCOMPARE(int(prompts.fileRequests.size()), 1);
        QCOMPARE(prompts.fileRequests[0].caption, QStringLiteral("Open File(s)"));
        QCOMPARE(prompts.fileRequests[0].filter,
            QStringLiteral(
                "All supported types (*.age *.prp);;Age Files (*.age);;Page Files (*.prp)"));
        // The folder is remembered although the chosen file only brought up a message.
        QCOMPARE(window.dialogFolder(), QFileInfo(file).absolutePath());
        QCOMPARE(int(prompts.messages.size()), 1);

        // Cancelling changes nothing.
        window.action("Open")->trigger();
        // The second dialog starts in the folder of the first file, and the message count stays at
        // 1 after cancelling.
        QCOMPARE(prompts.fileRequests[1].path, QFileInfo(file).absolutePath());
        QCOMPARE(int(prompts.messages.size()), 1);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
