/*
 * Drives the browser tree of the main window and the actions that work on its current item: hex
 * view, context menu, export, import, deletion, new objects and opening forms. Most tests start
 * from a fixture with two opened pages, select an item, queue the answers that the coming prompts
 * will need and then trigger the action. The outcome is read from the tree, the resource manager,
 * the open forms and the recorded prompts. Answers must be queued before the action, since the
 * action asks for them while it runs.
 */
#include "ClassNames.h"
#include "Objects/hsKeyedObject.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QCreatable.h"
#include "QNewKeyDialog.h"
#include "QPlasmaTreeItem.h"
#include "StringConvert.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

namespace {

/// The page Foo/Bar on disk (two scene objects and a material) and a
/// second, empty page Foo/Baz, both opened.
struct Opened {
    // Member order matters: settings and prompts exist before the window is built, and as members
    // are destroyed in reverse, the window goes before the folder, the prompts and the settings.
    IsolatedSettings settings;
    ScriptedPrompts prompts;
    TempDir dir;
    PagewrightMain window;
    Opened()
    {
        // The numbers in the list are class indices: 1 is Scene Object, 7 is Material. The page
        // lies at location (5, 0), the empty one at (5, 1).
        writePageFile(tempPath(dir, "Foo_Bar.prp"), PlasmaVer::EoA, "Foo", "Bar", 5, 0,
            { { 1, "Rock" }, { 1, "Tree" }, { 7, "Stone" } });
        writePageFile(tempPath(dir, "Foo_Baz.prp"), PlasmaVer::EoA, "Foo", "Baz", 5, 1);
        window.openPath(tempPath(dir, "Foo_Bar.prp"));
        window.openPath(tempPath(dir, "Foo_Baz.prp"));
        // Pins the folder that file dialogs suggest, so that the paths expected in the export
        // tests are known.
        window.setDialogFolder(QString::fromStdString(dir.path().string()));
    }
    QPlasmaTreeItem* bar() { return window.pageItem(location(5, 0)); }
    QPlasmaTreeItem* baz() { return window.pageItem(location(5, 1)); }
    // The folder is looked up by its displayed class name, so this works only while type IDs are
    // hidden. Gives null if the folder or the object is missing.
    QTreeWidgetItem* object(const char* folder, const char* name)
    {
        QTreeWidgetItem* f = childItem(bar(), folder);
        return f ? childItem(f, name) : nullptr;
    }
};

} // namespace

// There is no init or cleanup here: a test that needs the two pages makes its own Opened, which
// undoes everything when it leaves scope.
class BrowserActionsTest : public QObject {
    Q_OBJECT

private slots:
    void theHexViewLaysOutSixteenBytesALine()
    {
        QByteArray bytes;
        // Twenty bytes from 0xF0 upwards: the first sixteen end at 0xFF and fill one row, then the
        // value wraps to 0x00 and leaves four for the next.
        for (int i = 0; i < 20; ++i)
            bytes.append(char(0xF0 + i));
        const QString text = hexDumpText(bytes);
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Heading, two rows, and the empty piece after the final line break.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0],
            QStringLiteral("          0  1  2  3  4  5  6  7   8  9  A  B  C  D  E  F  "));
        QCOMPARE(lines[1],
            QStringLiteral("00000000  f0 f1 f2 f3 f4 f5 f6 f7  f8 f9 fa fb fc fd fe ff "));
        // A short row stops after its last byte and is not padded. Its offset is 0x10, the sixteen
        // bytes before it.
        QCOMPARE(lines[2], QStringLiteral("00000010  00 01 02 03 "));
        QCOMPARE(lines[3], QString());
        // No bytes still give the heading line.
        QCOMPARE(hexDumpText(QByteArray()),
            QStringLiteral("          0  1  2  3  4  5  6  7   8  9  A  B  C  D  E  F  \n"));
    }

    void theHexViewShowsTheObjectsBytesFromItsFile()
    {
        Opened o;
        QTreeWidgetItem* rock = o.object("Scene Object", "Rock");
        // The key knows where the object starts in its file and how long it is, which lets the
        // test read the same bytes on its own.
        const plKey key = plasmaItem(rock)->key();
        o.window.browser()->setCurrentItem(rock);
        o.window.treeEditHex();
        QTextEdit* view = qobject_cast<QTextEdit*>(o.window.lastHexView());
        QVERIFY(view);
        QCOMPARE(view->windowTitle(), QStringLiteral("[0001] Rock"));
        QVERIFY(view->isReadOnly());
        QFile file(tempPath(o.dir, "Foo_Bar.prp"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.seek(key->getStartPos()));
        QCOMPARE(view->toPlainText(), hexDumpText(file.read(key->getDataLen())));
        // With a length of zero both dumps would be bare headings and agree, so the length is
        // checked as well.
        QVERIFY(key->getDataLen() > 0);
        view->close();
    }

    void afterSaveAsTheHexViewReadsTheFileWritten()
    {
        Opened o;
        // A new object ahead of the others moves their bytes in the copy.
        hsKeyedObject* node = addObject(o.window.resManager(), location(5, 0), 0, "Aaa");
        // The object was added to the resource manager only, so its tree item is made by hand. The
        // class folder passed as parent takes ownership of it.
        new QPlasmaTreeItem(o.window.classFolder(location(5, 0), 0), node->getKey());
        o.window.browser()->setCurrentItem(o.bar());
        const QString copy = tempPath(o.dir, "Copy.prp");
        // The second part of the answer is the chosen file filter.
        o.prompts.saveAnswers.push_back({ copy, QStringLiteral("Myst 5 Pages (*.prp)") });
        o.window.action("SaveAs")->trigger();
        QVERIFY(o.prompts.messages.empty());

        QTreeWidgetItem* rock = o.object("Scene Object", "Rock");
        // After the save the key's start position refers to the copy, where the added object has
        // shifted the data; reading the first file at that offset would give other bytes.
        const plKey key = plasmaItem(rock)->key();
        o.window.browser()->setCurrentItem(rock);
        o.window.treeEditHex();
        QTextEdit* view = qobject_cast<QTextEdit*>(o.window.lastHexView());
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.seek(key->getStartPos()));
        QCOMPARE(view->toPlainText(), hexDumpText(file.read(key->getDataLen())));
        view->close();

        // Read again from its own file, the page's bytes are that file's.
        o.window.openPath(tempPath(o.dir, "Foo_Bar.prp"));
        // The page has been loaded anew, so item and key are looked up again instead of using
        // those found before.
        const plKey reread = plasmaItem(o.object("Scene Object", "Rock"))->key();
        o.window.browser()->setCurrentItem(o.object("Scene Object", "Rock"));
        o.window.treeEditHex();
        view = qobject_cast<QTextEdit*>(o.window.lastHexView());
        QFile original(tempPath(o.dir, "Foo_Bar.prp"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QVERIFY(original.seek(reread->getStartPos()));
        QCOMPARE(view->toPlainText(), hexDumpText(original.read(reread->getDataLen())));
        view->close();
    }

    void theContextMenuFitsTheItem()
    {
        Opened o;
        o.window.browser()->setCurrentItem(o.object("Scene Object", "Rock"));
        // The caller owns the menu that is built, hence the smart pointer here and in the lambda
        // below.
        std::unique_ptr<QMenu> objectMenu(
            o.window.buildContextMenu(o.window.browser()->currentItem()));
        QStringList texts;
        // Writes the menu as text: a dash for a separator and a suffix for a disabled entry, so
        // one comparison covers order, grouping and state.
        for (QAction* a : objectMenu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-")
                                       : a->text() + (a->isEnabled() ? "" : " (off)"));
        // A scene object has neither preview nor target list, so those two entries are present but
        // disabled.
        QCOMPARE(texts,
            QStringList({ "&Edit", "Edit P&RC", "View He&x", "&Preview (off)",
                "Show &Targets (off)", "-", "&Delete", "&Import...", "E&xport..." }));
        QCOMPARE(objectMenu->defaultAction()->text(), QStringLiteral("&Edit"));

        auto entries = [&](QTreeWidgetItem* item) {
            std::unique_ptr<QMenu> menu(o.window.buildContextMenu(item));
            QStringList result;
            for (QAction* a : menu->actions())
                result << a->text();
            return result;
        };
        // Fewer entries further from an object: a page can be closed and imported into, its parent
        // only closed, a class folder only imported into.
        QCOMPARE(entries(o.bar()), QStringList({ "&Close", "&Import..." }));
        QCOMPARE(entries(o.bar()->parent()), QStringList({ "&Close" }));
        QCOMPARE(entries(o.bar()->child(0)), QStringList({ "&Import..." }));
    }

    void aRightClickPicksTheItemUnderIt()
    {
        Opened o;
        // Item rectangles are valid only for rows that are laid out and not hidden in a collapsed
        // parent, so the window is shown and the tree expanded first.
        o.window.show();
        o.window.browser()->expandAll();
        const QRect barRect = o.window.browser()->visualItemRect(o.bar());
        QVERIFY(barRect.isValid());
        // Something other than the page is made current, so the change of selection must come from
        // the click.
        o.window.browser()->setCurrentItem(o.object("Scene Object", "Rock"));
        o.window.treeContextMenu(barRect.center());
        QCOMPARE(o.window.browser()->currentItem(), o.bar());
        QCOMPARE(int(o.prompts.menus.size()), 1);
        QCOMPARE(o.prompts.menus[0], QStringList({ "&Close", "&Import..." }));

        // Below the last item there is nothing to act on: no menu, and the
        // selected object is not offered for deletion.
        o.window.browser()->setCurrentItem(o.object("Scene Object", "Rock"));
        // Collapsing leaves the parent of the pages as the last visible row, with blank space
        // under it.
        o.window.browser()->collapseAll();
        // Eight pixels below the bottom edge of that row; the next check makes sure that no item
        // lies there.
        const QPoint below(4, o.window.browser()->visualItemRect(o.bar()->parent()).bottom() + 8);
        QVERIFY(!o.window.browser()->itemAt(below));
        o.window.treeContextMenu(below);
        QVERIFY(!o.window.browser()->currentItem());
        // Still the one menu from the first click.
        QCOMPARE(int(o.prompts.menus.size()), 1);
    }

    void exportedObjectsImportIntoAnotherPage()
    {
        Opened o;
        o.window.browser()->setCurrentItem(o.object("Scene Object", "Rock"));
        const QString file = tempPath(o.dir, "rock.po");
        o.prompts.saveAnswers.push_back({ file, QString() });
        o.window.treeExport();
        QCOMPARE(o.prompts.fileRequests[0].caption, QStringLiteral("Export Raw Object"));
        // The suggested name is built from the class name in brackets and the object name, inside
        // the dialog folder.
        QCOMPARE(o.prompts.fileRequests[0].path,
            QStringLiteral("%1/[plSceneObject]Rock.po").arg(o.window.dialogFolder()));
        QCOMPARE(
            o.prompts.fileRequests[0].filter, QStringLiteral("Plasma Objects (*.po *.mof *.uof)"));
        QVERIFY(o.prompts.messages.empty());
        QVERIFY(QFileInfo(file).size() > 0);

        // The import goes into the page that is current, here the empty one.
        o.window.browser()->setCurrentItem(o.baz());
        o.prompts.openAnswers.push_back({ file });
        o.window.treeImport();
        // The failure text may be evaluated even when the check passes, so the list is tested for
        // being empty before its first message is read.
        QVERIFY2(o.prompts.messages.empty(),
            o.prompts.messages.empty() ? "" : qPrintable(o.prompts.messages[0].text));
        QCOMPARE(describePage(o.baz()), QStringList({ "Scene Object/Rock" }));
        plKey imported = plasmaItem(o.baz()->child(0)->child(0))->key();
        // The object was exported from (5, 0); its key must be moved to the page that receives it.
        QCOMPARE(imported->getLocation(), location(5, 1));
        QVERIFY(imported->getObj());

        // The same class and name again is refused.
        o.prompts.openAnswers.push_back({ file });
        o.window.treeImport();
        QCOMPARE(int(o.prompts.messages.size()), 1);
        QVERIFY(o.prompts.messages[0].text.startsWith(
            QStringLiteral("Error Importing File %1:\n").arg(file)));
        QCOMPARE(describePage(o.baz()), QStringList({ "Scene Object/Rock" }));
    }

    void anExportIntoAMissingFolderIsTold()
    {
        Opened o;
        o.window.browser()->setCurrentItem(o.object("Scene Object", "Rock"));
        // The folder part does not exist. The export must report this and must not create the
        // folder.
        const QString file = tempPath(o.dir, "missing/rock.po");
        o.prompts.saveAnswers.push_back({ file, QString() });
        o.window.treeExport();
        QCOMPARE(int(o.prompts.messages.size()), 1);
        QCOMPARE(o.prompts.messages[0].icon, QMessageBox::Critical);
        QVERIFY(o.prompts.messages[0].text.startsWith(
            QStringLiteral("Error Exporting File %1:\n").arg(file)));
        QVERIFY(!QFileInfo::exists(QFileInfo(file).absolutePath()));
    }

    void theExportNameLosesCharactersThatFilesCannotHold()
    {
        Opened o;
        // Nine characters between ten letters, each of them one that file names cannot hold on
        // Windows. Each becomes one underscore, so the length stays the same.
        hsKeyedObject* obj
            = addObject(o.window.resManager(), location(5, 1), 1, "a/b:c?d*e\"f<g>h|i\\j");
        new QPlasmaTreeItem(o.window.classFolder(location(5, 1), 1), obj->getKey());
        o.window.browser()->setCurrentItem(o.baz()->child(0)->child(0));
        // No answer is queued for the dialog; the test needs only the path that it was offered.
        o.window.treeExport();
        QCOMPARE(o.prompts.fileRequests[0].path,
            QStringLiteral("%1/[plSceneObject]a_b_c_d_e_f_g_h_i_j.po")
                .arg(o.window.dialogFolder()));
    }

    void aFailedImportSkipsOnlyThatFile()
    {
        Opened o;
        QStringList files;
        for (const char* name : { "Rock", "Tree" }) {
            o.window.browser()->setCurrentItem(o.object("Scene Object", name));
            files << tempPath(o.dir, QStringLiteral("%1.po").arg(name));
            o.prompts.saveAnswers.push_back({ files.back(), QString() });
            o.window.treeExport();
        }
        const QString junk = QString::fromStdString(o.dir.write("junk.po", "nonsense"));
        o.window.browser()->setCurrentItem(o.baz());
        // The bad file stands between two good ones, so the arrival of the second object shows
        // that the import went on after the error.
        o.prompts.openAnswers.push_back({ files[0], junk, files[1] });
        o.window.treeImport();
        QCOMPARE(int(o.prompts.messages.size()), 1);
        QCOMPARE(o.prompts.messages[0].icon, QMessageBox::Critical);
        QVERIFY(o.prompts.messages[0].text.startsWith(
            QStringLiteral("Error Importing File %1:\n").arg(junk)));
        QCOMPARE(describePage(o.baz()), QStringList({ "Scene Object/Rock", "Scene Object/Tree" }));
    }

    void deletingAnObjectClosesItsFormsAndEmptyFolders()
    {
        Opened o;
        QTreeWidgetItem* stone = o.object("Material", "Stone");
        plCreatable* obj = plasmaItem(stone)->object();
        // The low twelve bits of 0x2007 are class 7, Material; the 0x2000 bit asks for the PRC
        // text form in place of the class's own form.
        o.window.openObjectForm(obj, short(0x2007));
        // A form on another object, which has to stay open when the material is deleted.
        o.window.openObjectForm(plasmaItem(o.object("Scene Object", "Rock"))->object());
        QCOMPARE(o.window.forms().size(), size_t(2));
        o.window.browser()->setCurrentItem(stone);
        o.window.treeDelete();
        QCOMPARE(o.window.forms().size(), size_t(1));
        // Stone was the only material, so its folder goes with it.
        QVERIFY(!childItem(o.bar(), "Material"));
        QCOMPARE(o.window.resManager()->getKeys(location(5, 0), 7).size(), size_t(0));
        QVERIFY(o.prompts.messages.empty());
    }

    void showingTypeIdsRenamesAndResortsTheFolders()
    {
        Opened o;
        QCOMPARE(o.bar()->child(0)->text(0), QStringLiteral("Material"));
        // Folders sort by their displayed text. With prefixes [0001] comes before [0007], so Scene
        // Object moves ahead of Material, which precedes it alphabetically.
        o.window.action("ShowTypeIDs")->setChecked(true);
        QCOMPARE(o.bar()->child(0)->text(0), QStringLiteral("[0001] Scene Object"));
        QCOMPARE(o.bar()->child(1)->text(0), QStringLiteral("[0007] Material"));
        // The names shown with this setting are shared by the whole process, so it is switched off
        // again for the tests that follow.
        o.window.action("ShowTypeIDs")->setChecked(false);
        QCOMPARE(o.bar()->child(0)->text(0), QStringLiteral("Material"));
    }

    void newObjectCreatesItInTheChosenPageAndOpensIt()
    {
        Opened o;
        QStringList seen;
        // Runs in place of the user when a dialog opens. It fills in the fields and returns the
        // dialog's result code.
        o.prompts.onDialog = [&](QDialog* dialog) {
            QNewKeyDialog* keyDialog = qobject_cast<QNewKeyDialog*>(dialog);
            // Noted before anything is changed: these are the values that the dialog derived from
            // the current tree item.
            seen << keyDialog->locationBox()->currentText() << keyDialog->typeBox()->currentText();
            keyDialog->nameField()->setText(QStringLiteral("Fresh"));
            return int(QDialog::Accepted);
        };
        o.window.browser()->setCurrentItem(childItem(o.bar(), "Material"));
        o.window.action("NewObject")->trigger();
        QCOMPARE(seen, QStringList({ "[Foo] Bar", "Material" }));
        QCOMPARE(describePage(o.bar()),
            QStringList(
                { "Material/Fresh", "Material/Stone", "Scene Object/Rock", "Scene Object/Tree" }));
        // The new object's form is opened without a further step.
        QCOMPARE(o.window.forms().size(), size_t(1));
        QCOMPARE(o.window.forms()[0]->windowTitle(), QStringLiteral("Material: Fresh"));
    }

    void newObjectRefusesANameItsClassHasInThePage()
    {
        Opened o;
        QString name;
        // The name is captured by reference, so assigning to it later changes what the same
        // handler types next.
        o.prompts.onDialog = [&](QDialog* dialog) {
            qobject_cast<QNewKeyDialog*>(dialog)->nameField()->setText(name);
            return int(QDialog::Accepted);
        };
        o.window.browser()->setCurrentItem(childItem(o.bar(), "Material"));
        name = QStringLiteral("Stone");
        o.window.action("NewObject")->trigger();
        QCOMPARE(int(o.prompts.messages.size()), 1);
        QCOMPARE(o.prompts.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(o.prompts.messages[0].text,
            QStringLiteral("An object of this class with this name is already in the page"));
        // The refused attempt must leave neither a second key nor an open form behind.
        QCOMPARE(o.window.resManager()->getKeys(location(5, 0), 7).size(), size_t(1));
        QVERIFY(o.window.forms().empty());

        // The name of another class's object is free; so is the same name
        // in another page.
        name = QStringLiteral("Rock");
        o.window.action("NewObject")->trigger();
        o.window.browser()->setCurrentItem(o.baz());
        o.prompts.onDialog = [&](QDialog* dialog) {
            auto* keyDialog = qobject_cast<QNewKeyDialog*>(dialog);
            // An empty page has no class folder to select, so the class is chosen explicitly here.
            keyDialog->typeBox()->setCurrentText(QStringLiteral("Material"));
            keyDialog->nameField()->setText(QStringLiteral("Stone"));
            return int(QDialog::Accepted);
        };
        o.window.action("NewObject")->trigger();
        // The count is still that of the first refusal; the two later creations added no message.
        QCOMPARE(int(o.prompts.messages.size()), 1);
        QCOMPARE(describePage(o.bar()),
            QStringList(
                { "Material/Rock", "Material/Stone", "Scene Object/Rock", "Scene Object/Tree" }));
        QCOMPARE(describePage(o.baz()), QStringList({ "Material/Stone" }));
    }

    void newObjectsGoToTheirOwnPageWhenTwoPagesShareAName()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        PagewrightMain window;
        // Both pages have the same age and page name and differ only in location, (5, 0) and (5,
        // 1), so a lookup by displayed name could not tell them apart.
        makePage(window.resManager(), "Foo", "Bar", 5, 0);
        makePage(window.resManager(), "Foo", "Bar", 5, 1);
        window.addPageToTree(window.resManager()->FindPage(location(5, 0)), "Foo_Bar");
        window.addPageToTree(window.resManager()->FindPage(location(5, 1)), "Foo_Bar");
        prompts.onDialog = [&](QDialog* dialog) {
            QNewKeyDialog* keyDialog = qobject_cast<QNewKeyDialog*>(dialog);
            keyDialog->typeBox()->setCurrentText(QStringLiteral("Scene Node"));
            keyDialog->nameField()->setText(QStringLiteral("Fresh"));
            return int(QDialog::Accepted);
        };
        // Selects the second page and leaves the dialog's page choice alone, so the object must
        // end up at (5, 1) while the first page stays empty.
        window.browser()->setCurrentItem(window.pageItem(location(5, 1)));
        window.action("NewObject")->trigger();
        QCOMPARE(window.resManager()->getKeys(location(5, 1), 0).size(), size_t(1));
        QCOMPARE(
            describePage(window.pageItem(location(5, 1))), QStringList({ "Scene Node/Fresh" }));
        QCOMPARE(window.pageItem(location(5, 0))->childCount(), 0);
    }

    void newObjectNeedsAPage()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        PagewrightMain window;
        // With no page there is no place for an object; the action answers with a message only,
        // and no dialog handler is set.
        window.action("NewObject")->trigger();
        QCOMPARE(int(prompts.messages.size()), 1);
        QCOMPARE(prompts.messages[0].text,
            QStringLiteral("You must have at least one page loaded to create objects"));
    }

    void activatingAnObjectOpensItsForm()
    {
        Opened o;
        QTreeWidgetItem* rock = o.object("Material", "Stone");
        o.window.treeItemActivated(rock, 0);
        // Activating a page opens nothing, so the count below stays at one.
        o.window.treeItemActivated(o.bar(), 0);
        QCOMPARE(o.window.forms().size(), size_t(1));
        QCOMPARE(o.window.forms()[0]->metaObject()->className(), "QMaterial");
        // "Edit PRC" opens the text form beside the material's own form.
        o.window.browser()->setCurrentItem(rock);
        o.window.treeEditPRC();
        QCOMPARE(o.window.forms().size(), size_t(2));
        // A material has no preview, and asking for it directly gives a message.
        o.window.treePreview();
        QCOMPARE(o.prompts.messages.back().title, QStringLiteral("Oops"));
    }
};

// Creates the widget application that the windows need and runs the test slots in their order of
// declaration.
QTEST_MAIN(BrowserActionsTest)
#include "BrowserActionsTest.moc"
