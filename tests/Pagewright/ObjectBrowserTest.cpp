/*
 * Checks how the main window's tree follows the page and age files it opens. The tree tests write
 * small files into a temporary directory, pass a path to openPath, then compare three views of the
 * result: the tree items, the pages held by the resource manager and the open object forms.
 * Messages raised on the way are caught in ScriptedPrompts, so an empty message list means the
 * load ran without a complaint to the user. The window is built after the directory and the
 * prompts, so it is destroyed before them. The last test drives the load progress dialog alone,
 * without files.
 */
#include "ClassNames.h"
#include "Debug/plDebug.h"
#include "LoadProgress.h"
#include "Objects/plCreatable.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QCreatable.h"
#include "QPlasmaTreeItem.h"
#include "StringConvert.h"

#include <QMdiArea>
#include <QTreeWidget>
#include <QtTest>

namespace {

// One file naming scheme to test. The infix stands between the age name and the page name, so
// "_District" gives Foo_District_Bar.prp and an empty infix gives Foo_Bar.prp.
struct Family {
    const char* name;
    PlasmaVer version;
    const char* infix;
};

// The index into this table is what the data-driven tests receive, and the name labels the row in
// the test output.
const Family kFamilies[] = {
    { "Prime", PlasmaVer::Prime, "_District" },
    { "PotS", PlasmaVer::PotS, "_District" },
    { "MOUL", PlasmaVer::MOUL, "_District" },
    { "EoA", PlasmaVer::EoA, "" },
    { "HexIsle", PlasmaVer::HexIsle, "" },
};

/// The age Foo: pages Bar and Baz, and its textures and built-in pages,
/// written in one version with that version's file names.
void writeFooAge(const TempDir& dir, PlasmaVer ver, const QString& infix, bool withAge = true)
{
    // Both placeholders are filled in one call: infix "_District" and page "Baz" give
    // Foo_District_Baz.prp.
    auto name = [&](const char* page) {
        return tempPath(dir, QStringLiteral("Foo%1_%2.prp").arg(infix, page));
    };
    // The numbers after the names are the sequence prefix, 5 for the whole age, and the page
    // number. The braces hold class number and object name. Bar files class 1 before class 7,
    // though the tree lists Material before Scene Object, so a test on Bar also checks the sorting
    // of the folders.
    writePageFile(name("Bar"), ver, "Foo", "Bar", 5, 0, { { 1, "ObjA" }, { 7, "Mat" } });
    writePageFile(name("Baz"), ver, "Foo", "Baz", 5, 1, { { 0, "Node" } });
    writePageFile(name("Textures"), ver, "Foo", "Textures", 5, -1, { { 4, "Tex" } });
    writePageFile(name("BuiltIn"), ver, "Foo", "BuiltIn", 5, -2, { { 40, "Synch" } });
    // The age file names just Bar and Baz. Textures (-1) and BuiltIn (-2) are left out of it, so
    // if they turn up in the tree, the loader found them by their file names.
    if (withAge)
        writeAgeFile(tempPath(dir, "Foo.age"), 5, { { "Bar", 0 }, { "Baz", 1 } });
}

// Reads the first column of the direct children in tree order and does not descend, so comparing
// the result checks the order of the items as well as their names.
QStringList childTexts(QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

// The same for the top level, where the ages stand. An empty tree gives an empty list.
QStringList topTexts(QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

// Passes the table index rather than the struct, since QtTest can carry an int without registering
// a type. The column name and type must match the QFETCH(int, family) in the tests.
void addFamilyRows()
{
    QTest::addColumn<int>("family");
    for (int i = 0; i < int(std::size(kFamilies)); ++i)
        QTest::newRow(kFamilies[i].name) << i;
}

// Builds the location under which the test pages are looked up. Prefix 5 has to agree with the
// prefix the files are written with, or pageItem and FindPage would find nothing.
plLocation fooLocation(int pageNum)
{
    plLocation loc;
    loc.setSeqPrefix(5);
    loc.setPageNum(pageNum);
    return loc;
}

} // namespace

class ObjectBrowserTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest pairs this slot with its test by the "_data" suffix and runs the test once for each
    // row, so the two names must be changed together.
    void opensAnAgeWithItsPagesAndCompanions_data() { addFamilyRows(); }
    void opensAnAgeWithItsPagesAndCompanions()
    {
        QFETCH(int, family);
        const Family& f = kFamilies[family];
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        writeFooAge(dir, f.version, f.infix);

        // Declared after the directory, so the window goes away first and the files outlive it.
        PagewrightMain window;
        window.openPath(tempPath(dir, "Foo.age"));
        // The failure text may be evaluated even when the check passes, so the empty case is
        // tested before message 0 is indexed.
        QVERIFY2(prompts.messages.empty(),
            prompts.messages.empty() ? "" : qPrintable(prompts.messages[0].text));
        QCOMPARE(topTexts(window.browser()), QStringList({ "Foo" }));
        QTreeWidgetItem* age = window.browser()->topLevelItem(0);
        QCOMPARE(age->type(), int(QPlasmaTreeItem::kAge));
        // The pages stand by name, not by number: in this order their page numbers are 0, 1, -2
        // and -1.
        QCOMPARE(childTexts(age), QStringList({ "Bar", "Baz", "BuiltIn", "Textures" }));
        QCOMPARE(describePage(childItem(age, "Bar")),
            QStringList({ "Material/Mat", "Scene Object/ObjA" }));
        QCOMPARE(describePage(childItem(age, "Baz")), QStringList({ "Scene Node/Node" }));
        QCOMPARE(describePage(childItem(age, "Textures")), QStringList({ "Mipmap/Tex" }));
        QCOMPARE(describePage(childItem(age, "BuiltIn")), QStringList({ "Synched Object/Synch" }));

        QPlasmaTreeItem* bar = plasmaItem(childItem(age, "Bar"));
        // The item holds its path with the platform's separators, so the expected path is
        // converted before the comparison.
        QCOMPARE(bar->fileName(),
            QDir::toNativeSeparators(tempPath(dir, QStringLiteral("Foo%1_Bar.prp").arg(f.infix))));
        // The lookup by location must give the very item that was reached by walking the tree.
        QCOMPARE(window.pageItem(fooLocation(0)), bar);
        // Compared as plain numbers, which QCOMPARE can print when they differ.
        QCOMPARE(uint32_t(window.resManager()->getVer()), uint32_t(f.version));
        // The items carry their keys, and the keys their loaded objects.
        QPlasmaTreeItem* obj = plasmaItem(childItem(childItem(bar, "Scene Object"), "ObjA"));
        QVERIFY(obj->object());
        // 1 is the class number ObjA was written with. The cast gives both sides the same type, as
        // QCOMPARE requires.
        QCOMPARE(obj->object()->ClassIndex(), short(1));
    }

    void opensAPageWithItsCompanions_data() { addFamilyRows(); }
    // Opens a page directly, with no age file on disk. Its textures and built-in pages come along,
    // but Baz, an ordinary page of the same age lying beside it, must not.
    void opensAPageWithItsCompanions()
    {
        QFETCH(int, family);
        const Family& f = kFamilies[family];
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        writeFooAge(dir, f.version, f.infix, false);

        PagewrightMain window;
        window.openPath(tempPath(dir, QStringLiteral("Foo%1_Bar.prp").arg(f.infix)));
        QVERIFY(prompts.messages.empty());
        QCOMPARE(childTexts(window.browser()->topLevelItem(0)),
            QStringList({ "Bar", "BuiltIn", "Textures" }));
    }

    // The file names differ from the usual spelling, and from one another, in case alone, which an
    // exact lookup on a case-sensitive file system would miss. The tree still shows "Bar" and
    // "BuiltIn", the names stored inside the files.
    void companionsAndAgePagesAreFoundWithoutRegardToCase()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        writePageFile(tempPath(dir, "FOO_DISTRICT_BAR.PRP"), PlasmaVer::PotS, "Foo", "Bar", 5, 0,
            { { 1, "ObjA" } });
        // Written without objects: a page with nothing in it must still get its item.
        writePageFile(
            tempPath(dir, "foo_district_textures.prp"), PlasmaVer::PotS, "Foo", "Textures", 5, -1);
        writePageFile(
            tempPath(dir, "Foo_district_Builtin.Prp"), PlasmaVer::PotS, "Foo", "BuiltIn", 5, -2);
        writeAgeFile(tempPath(dir, "FOO.AGE"), 5, { { "Bar", 0 } });

        {
            // This window ends with the block, so the next one starts from an empty tree and has
            // to find the files again by way of the age.
            PagewrightMain window;
            window.openPath(tempPath(dir, "FOO_DISTRICT_BAR.PRP"));
            QVERIFY(prompts.messages.empty());
            QCOMPARE(childTexts(window.browser()->topLevelItem(0)),
                QStringList({ "Bar", "BuiltIn", "Textures" }));
        }
        PagewrightMain window;
        // Here the entry "Bar" of the age has to lead to FOO_DISTRICT_BAR.PRP.
        window.openPath(tempPath(dir, "FOO.AGE"));
        QVERIFY(prompts.messages.empty());
        QCOMPARE(childTexts(window.browser()->topLevelItem(0)),
            QStringList({ "Bar", "BuiltIn", "Textures" }));
    }

    // The page opened is itself number -1. One Textures item in the result shows that it was not
    // added a second time as its own companion.
    void aPageOfTheTexturesNumberLooksOnlyForTheBuiltInPage()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        writePageFile(tempPath(dir, "Foo_Textures.prp"), PlasmaVer::EoA, "Foo", "Textures", 5, -1);
        writePageFile(tempPath(dir, "Foo_BuiltIn.prp"), PlasmaVer::EoA, "Foo", "BuiltIn", 5, -2);
        PagewrightMain window;
        window.openPath(tempPath(dir, "Foo_Textures.prp"));
        QVERIFY(prompts.messages.empty());
        QCOMPARE(
            childTexts(window.browser()->topLevelItem(0)), QStringList({ "BuiltIn", "Textures" }));
    }

    // Opening Bar brings in both companions. The textures file is then rewritten with a second
    // mipmap, which makes a second read visible.
    void companionsAreReadOncePerAge()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        writeFooAge(dir, PlasmaVer::MOUL, "_District", false);
        PagewrightMain window;
        window.openPath(tempPath(dir, "Foo_District_Bar.prp"));
        // The textures page changes on disk; opening another page of the age
        // does not read it again.
        writePageFile(tempPath(dir, "Foo_District_Textures.prp"), PlasmaVer::MOUL, "Foo",
            "Textures", 5, -1, { { 4, "Tex" }, { 4, "Tex2" } });
        window.openPath(tempPath(dir, "Foo_District_Baz.prp"));
        QTreeWidgetItem* age = window.browser()->topLevelItem(0);
        QCOMPARE(childTexts(age), QStringList({ "Bar", "Baz", "BuiltIn", "Textures" }));
        // A second read of the file would have added Mipmap/Tex2 here.
        QCOMPARE(describePage(childItem(age, "Textures")), QStringList({ "Mipmap/Tex" }));
    }

    // Opens one path twice with different contents in between. The location stays 5/0 while the
    // page name and the object list change, so the page must be matched by location, not by name.
    void reopeningAPageRefreshesItInPlaceAndClosesItsForms()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        const QString bar = tempPath(dir, "Foo_District_Bar.prp");
        writePageFile(bar, PlasmaVer::PotS, "Foo", "Bar", 5, 0, { { 1, "ObjA" } });
        PagewrightMain window;
        window.openPath(bar);
        QPlasmaTreeItem* pageItem = window.pageItem(fooLocation(0));
        QVERIFY(pageItem);
        // The path in the tree runs from the page through the class folder to the object.
        QPlasmaTreeItem* obj = plasmaItem(childItem(childItem(pageItem, "Scene Object"), "ObjA"));
        window.openObjectForm(obj->object());
        QCOMPARE(window.forms().size(), size_t(1));

        // Overwrites the file while its page is loaded and a form on ObjA is open.
        writePageFile(
            bar, PlasmaVer::PotS, "Foo", "Renamed", 5, 0, { { 1, "ObjA" }, { 1, "ObjB" } });
        // The page is selected, so the property pane shows its old values.
        window.browser()->setCurrentItem(pageItem);
        window.openPath(bar);
        QVERIFY(prompts.messages.empty());
        // The same pointer as before: the item was refilled, not replaced by a new one.
        QCOMPARE(window.pageItem(fooLocation(0)), pageItem);
        QCOMPARE(childTexts(window.browser()->topLevelItem(0)), QStringList({ "Renamed" }));
        QCOMPARE(describePage(pageItem), QStringList({ "Scene Object/ObjA", "Scene Object/ObjB" }));
        // The form showed an object of the earlier load, which the reopened page replaces, so it
        // must leave both the form list and the MDI area.
        QCOMPARE(window.forms().size(), size_t(0));
        QCOMPARE(window.mdiArea()->subWindowList().size(), 0);
        // Moving the selection writes none of the old values into the page read.
        window.browser()->setCurrentItem(pageItem->child(0));
        QCOMPARE(toQString(window.resManager()->FindPage(fooLocation(0))->getPage()),
            QStringLiteral("Renamed"));
        // The manager's page and the tree text are checked separately, because a late write from
        // the property pane could reach either of them.
        QCOMPARE(pageItem->text(0), QStringLiteral("Renamed"));
    }

    // Both files claim prefix 5, page 0, but belong to different ages. One location can hold one
    // page, so the later file takes the place of the earlier.
    void aPageOfAnotherAgeAtAShownLocationReplacesItsItem()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        const QString bar = tempPath(dir, "Foo_District_Bar.prp");
        const QString other = tempPath(dir, "Qux_District_Other.prp");
        writePageFile(bar, PlasmaVer::PotS, "Foo", "Bar", 5, 0, { { 1, "ObjA" } });
        writePageFile(other, PlasmaVer::PotS, "Qux", "Other", 5, 0, { { 7, "Mat" } });
        PagewrightMain window;
        window.openPath(bar);
        // The page is selected, so the property pane shows it.
        window.browser()->setCurrentItem(window.pageItem(fooLocation(0)));
        window.openPath(other);
        QVERIFY(prompts.messages.empty());
        // Bar was the one page shown under Foo, so the Foo item goes with it.
        QCOMPARE(topTexts(window.browser()), QStringList({ "Qux" }));
        QPlasmaTreeItem* pageItem = window.pageItem(fooLocation(0));
        QCOMPARE(pageItem->text(0), QStringLiteral("Other"));
        QCOMPARE(pageItem->parent()->text(0), QStringLiteral("Qux"));
        QCOMPARE(pageItem->fileName(), QDir::toNativeSeparators(other));
        QCOMPARE(describePage(pageItem), QStringList({ "Material/Mat" }));

        // The pane follows the page now shown: moving the selection writes
        // none of the old page's names into the new one.
        window.browser()->setCurrentItem(pageItem);
        window.browser()->setCurrentItem(pageItem->child(0));
        plPageInfo* page = window.resManager()->FindPage(fooLocation(0));
        QCOMPARE(toQString(page->getAge()), QStringLiteral("Qux"));
        QCOMPARE(toQString(page->getPage()), QStringLiteral("Other"));
        // Checked again after the selection has moved, since an old age name written back could
        // also show up in the tree.
        QCOMPARE(topTexts(window.browser()), QStringList({ "Qux" }));
    }

    // The number stored in the page file decides where the page is shown, not the number the age
    // gives for it.
    void aPageThatIsNotWhereItsAgeSaysIsShownAllTheSame()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        // The age names page 0, but the file holds page 3.
        writePageFile(tempPath(dir, "Foo_District_Bar.prp"), PlasmaVer::PotS, "Foo", "Bar", 5, 3,
            { { 1, "ObjA" } });
        writeAgeFile(tempPath(dir, "Foo.age"), 5, { { "Bar", 0 } });
        PagewrightMain window;
        window.openPath(tempPath(dir, "Foo.age"));
        QVERIFY(prompts.messages.empty());
        // Every page the manager holds is in the tree, so it can be saved and closed.
        for (const plLocation& loc : window.resManager()->getLocations())
            QVERIFY(window.pageItem(loc));
        // Found under 3, the number in the file, where the age file says 0.
        QVERIFY(window.pageItem(fooLocation(3)));
        QCOMPARE(describePage(window.pageItem(fooLocation(3))),
            QStringList({ "Scene Object/ObjA" }));
    }

    void aBadFileShowsAnErrorAndKeepsEarlierPages()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        writePageFile(tempPath(dir, "Foo_District_Bar.prp"), PlasmaVer::PotS, "Foo", "Bar", 5, 0,
            { { 1, "ObjA" } });
        // The file exists but its bytes do not form a page. The next path is not written at all,
        // so the two failures are a file that cannot be parsed and one that is absent.
        const QString bad
            = QString::fromStdString(dir.write("Junk.prp", std::string("not a page at all")));
        const QString missing = tempPath(dir, "Missing.prp");
        PagewrightMain window;
        window.openPath(tempPath(dir, "Foo_District_Bar.prp"));
        window.openPath(bad);
        window.openPath(missing);
        QCOMPARE(int(prompts.messages.size()), 2);
        // The messages arrive in the order of the openPath calls, the junk file first.
        for (int i = 0; i < 2; ++i) {
            const QString path = QDir::toNativeSeparators(i == 0 ? bad : missing);
            QCOMPARE(prompts.messages[i].icon, QMessageBox::Warning);
            QCOMPARE(prompts.messages[i].title, QStringLiteral("Error"));
            // Compares just the beginning, so the wording of the reason that follows stays free.
            QVERIFY2(prompts.messages[i].text.startsWith(
                         QStringLiteral("Error Loading File %1:\n").arg(path)),
                qPrintable(prompts.messages[i].text));
            // A text longer than the fixed part proves that some reason was given.
            QVERIFY(prompts.messages[i].text.size()
                > QStringLiteral("Error Loading File %1:\n").arg(path).size());
        }
        QCOMPARE(topTexts(window.browser()), QStringList({ "Foo" }));
        QCOMPARE(
            describePage(window.pageItem(fooLocation(0))), QStringList({ "Scene Object/ObjA" }));
    }

    // A page listed by the age but absent on disk is a matter for the log. The other pages load
    // and the user is not prompted.
    void anAgeNamingAMissingPageLogsAWarning()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        writePageFile(tempPath(dir, "Foo_District_Bar.prp"), PlasmaVer::PotS, "Foo", "Bar", 5, 0);
        writeAgeFile(tempPath(dir, "Foo.age"), 5, { { "Bar", 0 }, { "Gone", 3 } });
        QStringList warnings;
        // The sink writes into a local list by reference, so it must not stay installed after this
        // test returns.
        plDebug::SetCaptureSink([&](int level, const std::string& line) {
            if (level == plDebug::kWarnings)
                warnings << QString::fromStdString(line);
        });
        PagewrightMain window;
        window.openPath(tempPath(dir, "Foo.age"));
        // Removed before the first check, because a failing QVERIFY or QCOMPARE returns from the
        // test at once.
        plDebug::SetCaptureSink(nullptr);
        QVERIFY(prompts.messages.empty());
        QCOMPARE(childTexts(window.browser()->topLevelItem(0)), QStringList({ "Bar" }));
        QCOMPARE(warnings.size(), 1);
        // The missing file's name is put together from the age's file name, the infix and the page
        // name. "contains" leaves room for other text around the message.
        QVERIFY2(warnings[0].contains(
                     QStringLiteral("Could not find page Foo_District_Gone.prp referenced from %1")
                         .arg(QDir::toNativeSeparators(tempPath(dir, "Foo.age")))),
            qPrintable(warnings[0]));
    }

    void closingPagesAndAgesUnloadsThemWithTheirForms()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        writeFooAge(dir, PlasmaVer::PotS, "_District");
        PagewrightMain window;
        window.openPath(tempPath(dir, "Foo.age"));
        QTreeWidgetItem* age = window.browser()->topLevelItem(0);
        // The object pointers are fetched while both pages are loaded. After Bar is closed just
        // node is used again, and its page is still open then.
        plCreatable* objA
            = plasmaItem(childItem(childItem(childItem(age, "Bar"), "Scene Object"), "ObjA"))
                  ->object();
        plCreatable* node
            = plasmaItem(childItem(childItem(childItem(age, "Baz"), "Scene Node"), "Node"))
                  ->object();
        window.openObjectForm(objA);
        window.openObjectForm(node);
        QCOMPARE(window.forms().size(), size_t(2));

        // treeClose takes the browser's current item, so the selection has to be set first.
        window.browser()->setCurrentItem(childItem(age, "Bar"));
        window.treeClose();
        QCOMPARE(childTexts(age), QStringList({ "Baz", "BuiltIn", "Textures" }));
        QVERIFY(!window.resManager()->FindPage(fooLocation(0)));
        QVERIFY(!window.pageItem(fooLocation(0)));
        QCOMPARE(window.forms().size(), size_t(1));
        // Checks which form is left: the one on Baz's object, not the one on the closed page.
        QCOMPARE(window.forms()[0]->object(), node);

        window.browser()->setCurrentItem(age);
        // Closing the age item closes the pages below it, companions included, as the empty
        // location list shows. The age item is gone from the tree afterwards, so the test does not
        // touch it again.
        window.treeClose();
        QCOMPARE(window.browser()->topLevelItemCount(), 0);
        QVERIFY(window.resManager()->getLocations().empty());
        QVERIFY(window.forms().empty());

        // Opening the age again reads its companions again.
        window.openPath(tempPath(dir, "Foo.age"));
        QCOMPARE(childTexts(window.browser()->topLevelItem(0)),
            QStringList({ "Bar", "Baz", "BuiltIn", "Textures" }));
    }

    void closingTheLastPageOfAnAgeRemovesTheAge()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        writePageFile(tempPath(dir, "Solo_Page.prp"), PlasmaVer::EoA, "Solo", "Page", 9, 0,
            { { 1, "Thing" } });
        writePageFile(tempPath(dir, "Other_Page.prp"), PlasmaVer::EoA, "Other", "Page", 8, 0);
        PagewrightMain window;
        window.openPath(tempPath(dir, "Solo_Page.prp"));
        window.openPath(tempPath(dir, "Other_Page.prp"));
        // Ages stand by name, not in opening order: Solo was opened first but comes second, hence
        // index 1 below.
        QCOMPARE(topTexts(window.browser()), QStringList({ "Other", "Solo" }));
        QTreeWidgetItem* solo = window.browser()->topLevelItem(1);
        window.browser()->setCurrentItem(solo->child(0));
        window.treeClose();
        QCOMPARE(topTexts(window.browser()), QStringList({ "Other" }));
        // A class folder or an object is not closed.
        QTreeWidgetItem* other = window.browser()->topLevelItem(0)->child(0);
        // The current item is now Other's one page, so closing it removes the last age and leaves
        // the tree empty.
        window.browser()->setCurrentItem(other);
        window.treeClose();
        QCOMPARE(topTexts(window.browser()), QStringList());
    }

    void objectsStandInTheOrderOfTheBrowsersOwnSort()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        const QString file = tempPath(dir, "Foo_Bar.prp");
        // Filed out of order: case, accents, digits, an empty name, other
        // scripts and a name given twice.
        writePageFile(file, PlasmaVer::PotS, "Foo", "Bar", 5, 0,
            { { 1, "b" }, { 1, "B" }, { 1, "a" }, { 1, "\xC3\x81" }, { 1, "\xC3\xA4" },
                { 1, "z10" }, { 1, "z9" }, { 1, "Zebra" }, { 1, "a" }, { 1, "" },
                { 1, "\xE6\x97\xA5\xE6\x9C\xAC" }, { 1, "Object 10" }, { 1, "Object 2" },
                { 7, "m" }, { 7, "M" }, { 7, "l" } });
        // Thirteen objects of class 1 and three of class 7 were filed, which makes the sixteen
        // items expected below.
        PagewrightMain window;
        window.openPath(file);
        QTreeWidgetItem* page = window.pageItem(location(5, 0));
        // Collects the items folder by folder. It returns pointers, not texts, so the two objects
        // named "a" can be told apart.
        auto shown = [&] {
            std::vector<QTreeWidgetItem*> items;
            for (int f = 0; f < page->childCount(); ++f)
                for (int o = 0; o < page->child(f)->childCount(); ++o)
                    items.push_back(page->child(f)->child(o));
            return items;
        };
        const std::vector<QTreeWidgetItem*> before = shown();
        QCOMPARE(before.size(), size_t(16));
        // Sorting a tree that already stands in its own order must move nothing. If the loader
        // ordered names by another rule, for instance z9 against z10, some pointer would change
        // place.
        window.browser()->sortItems(0, Qt::AscendingOrder);
        QVERIFY(shown() == before);
        // Text and icon come from the key.
        const plKey first = plasmaItem(before[0])->key();
        QCOMPARE(before[0]->text(0), toQString(first->getName()));
        // QIcon has no equality operator; equal cache keys show that both icons share the same
        // data.
        QCOMPARE(before[0]->icon(0).cacheKey(), classIcon(first->getType()).cacheKey());
    }

    // Drives the dialog by hand: each call gives the page, the position and the total. Without a
    // page it falls back to a fixed name.
    void theProgressDialogNamesEachPage()
    {
        QWidget parent;
        LoadProgress progress(&parent);
        progress.start();
        QCOMPARE(progress.labelText(), QStringLiteral("Please Wait..."));
        progress.update(nullptr, 0, 4);
        QCOMPARE(progress.labelText(), QStringLiteral("Loading <Unknown Page>..."));
        QCOMPARE(progress.maximum(), 4);
        plPageInfo page("Foo", "Bar");
        progress.update(&page, 2, 10);
        QCOMPARE(progress.labelText(), QStringLiteral("Loading Bar..."));
        QCOMPARE(progress.maximum(), 10);
        QCOMPARE(progress.value(), 2);
        // The same page again only moves the bar.
        progress.update(&page, 3, 99);
        // The 99 passed along with the same page is ignored, so the maximum stays at 10 while the
        // value goes from 2 to 3.
        QCOMPARE(progress.maximum(), 10);
        QCOMPARE(progress.value(), 3);
    }
};

// Supplies main() with the application object that widgets need. The include after it brings in
// the moc output for the Q_OBJECT class declared in a source file.
QTEST_MAIN(ObjectBrowserTest)
#include "ObjectBrowserTest.moc"
