/*
 * Checks the property pane that belongs to the current item of the browser tree, and how its edits
 * reach pages and keys. Edits stay in the widgets until the current item changes or the page is
 * closed, so the tests type into the pane, select something else and then compare the tree, the
 * resource manager and the key. Each test builds its own Shown on the stack, which gives it a
 * fresh window, settings and prompts.
 */
#include "Objects/hsKeyedObject.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QPlasmaTreeItem.h"
#include "StringConvert.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Gives the texts in display order, so comparing them checks the sorting of the ages as well as
// their names.
QStringList topTexts(QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

/// A window showing the age Foo with pages Bar (two objects) and Baz.
struct Shown {
    // Members are built in this order and destroyed in reverse, so the settings and prompts are in
    // place before the window exists and outlast it.
    IsolatedSettings settings;
    ScriptedPrompts prompts;
    PagewrightMain window;
    Shown()
    {
        makePage(window.resManager(), "Foo", "Bar", 5, 0, { { 1, "Rock" }, { 7, "Stone" } });
        makePage(window.resManager(), "Foo", "Baz", 5, 1);
        // makePage puts the page into the resource manager; the tree item comes from this separate
        // call, which also gives it its file name.
        window.addPageToTree(
            window.resManager()->FindPage(location(5, 0)), "/x/Foo_District_Bar.prp");
        window.addPageToTree(
            window.resManager()->FindPage(location(5, 1)), "/x/Foo_District_Baz.prp");
        window.browser()->sortItems(0, Qt::AscendingOrder);
    }
    // Finds a widget of the current pane by object name, or null if the pane has none. Selecting
    // another item changes the pane, so look widgets up again after each selection instead of
    // keeping the pointer.
    template <typename T> T* pane(const char* name) { return window.findChild<T*>(name); }
    // Walks page, class folder and object by their displayed texts, so folder is a display name
    // such as "Scene Object". It looks in page 5, 0 alone, which must still be in the tree under
    // that location.
    QTreeWidgetItem* object(const char* folder, const char* name)
    {
        QTreeWidgetItem* page = window.pageItem(location(5, 0));
        for (int f = 0; f < page->childCount(); ++f) {
            if (page->child(f)->text(0) != folder)
                continue;
            for (int o = 0; o < page->child(f)->childCount(); ++o) {
                if (page->child(f)->child(o)->text(0) == name)
                    return page->child(f)->child(o);
            }
        }
        // Null means that the folder or the object is absent, which the deletion test relies on.
        return nullptr;
    }
};

} // namespace

class PropertyPaneTest : public QObject {
    Q_OBJECT

private slots:
    void eachKindOfItemShowsItsPane()
    {
        Shown s;
        QVERIFY(s.window.findChild<QLabel*>() != nullptr);
        s.window.browser()->setCurrentItem(s.window.browser()->topLevelItem(0));
        QVERIFY(s.pane<QLineEdit>("AgeName")->isReadOnly());
        QCOMPARE(s.pane<QLineEdit>("AgeName")->text(), QStringLiteral("Foo"));
        // Saving under a new name applies to a page, so the action is off for an age, on for a
        // page and off again for an object.
        QVERIFY(!s.window.action("SaveAs")->isEnabled());

        s.window.browser()->setCurrentItem(s.window.pageItem(location(5, 0)));
        QCOMPARE(s.pane<QLineEdit>("AgeName")->text(), QStringLiteral("Foo"));
        QCOMPARE(s.pane<QLineEdit>("PageName")->text(), QStringLiteral("Bar"));
        QCOMPARE(s.pane<QSpinBox>("SeqPrefix")->value(), 5);
        QCOMPARE(s.pane<QSpinBox>("PageNum")->value(), 0);
        QVERIFY(s.window.action("SaveAs")->isEnabled());

        s.window.browser()->setCurrentItem(s.object("Scene Object", "Rock"));
        QCOMPARE(s.pane<QLineEdit>("ObjectName")->text(), QStringLiteral("Rock"));
        // The engine's class name, not the display name.
        QCOMPARE(s.pane<QLabel>("ObjectType")->text(), QStringLiteral("plSceneObject"));
        // The key has no clone IDs yet, so the group starts switched off.
        QVERIFY(!s.pane<QGroupBox>("CloneIDs")->isChecked());
        QVERIFY(!s.window.action("SaveAs")->isEnabled());

        s.window.browser()->setCurrentItem(s.object("Scene Object", "Rock")->parent());
        // A class folder has no object pane, and the widgets of the object shown before must not
        // be found any more.
        QVERIFY(!s.pane<QLineEdit>("ObjectName"));
    }

    void aNewAgeNameMovesThePageAndKeepsTheOldAge()
    {
        Shown s;
        s.window.browser()->setCurrentItem(s.window.pageItem(location(5, 0)));
        s.pane<QLineEdit>("AgeName")->setText(QStringLiteral("Elsewhere"));
        s.pane<QLineEdit>("PageName")->setText(QStringLiteral("Moved"));
        // Leaving the page is what writes both edits. Until then the tree and the page still have
        // the old names.
        s.window.browser()->setCurrentItem(s.window.pageItem(location(5, 1)));
        // Foo stays because Baz is still in it; Elsewhere is a new top-level item and sorts before
        // it.
        QCOMPARE(topTexts(s.window.browser()), QStringList({ "Elsewhere", "Foo" }));
        QPlasmaTreeItem* moved = s.window.pageItem(location(5, 0));
        QCOMPARE(moved->text(0), QStringLiteral("Moved"));
        QCOMPARE(moved->parent()->text(0), QStringLiteral("Elsewhere"));
        // Renaming the age and page does not touch the file name, even though that name contains
        // the old ones.
        QCOMPARE(moved->fileName(), QStringLiteral("/x/Foo_District_Bar.prp"));
        QCOMPARE(describePage(moved), QStringList({ "Material/Stone", "Scene Object/Rock" }));
        QCOMPARE(toQString(s.window.resManager()->FindPage(location(5, 0))->getAge()),
            QStringLiteral("Elsewhere"));
        // Re-filing the page must not steal the selection that triggered it.
        QCOMPARE(s.window.browser()->currentItem(), s.window.pageItem(location(5, 1)));

        // Selecting something inside the page while it is re-filed shows the new page item.
        s.window.browser()->setCurrentItem(moved);
        s.pane<QLineEdit>("AgeName")->setText(QStringLiteral("Third"));
        // The item selected here lies inside the page that this very selection causes to be
        // re-filed. Afterwards the page is looked up by location, because moved may no longer be
        // its item.
        s.window.browser()->setCurrentItem(moved->child(0)->child(0));
        QPlasmaTreeItem* again = s.window.pageItem(location(5, 0));
        QCOMPARE(again->parent()->text(0), QStringLiteral("Third"));
        QCOMPARE(s.window.browser()->currentItem(), again);
        QCOMPARE(s.pane<QLineEdit>("PageName")->text(), QStringLiteral("Moved"));
        // Elsewhere remains although its only page has gone to Third: re-filing does not remove an
        // age it empties.
        QCOMPARE(topTexts(s.window.browser()), QStringList({ "Elsewhere", "Foo", "Third" }));
    }

    void aNewLocationMovesTheMapEntry()
    {
        Shown s;
        s.window.browser()->setCurrentItem(s.window.pageItem(location(5, 0)));
        QPlasmaTreeItem* item = s.window.pageItem(location(5, 0));
        s.pane<QSpinBox>("PageNum")->setValue(9);
        s.pane<QCheckBox>("Volatile")->setChecked(true);
        s.pane<QSpinBox>("ReleaseVersion")->setValue(3);
        s.window.browser()->setCurrentItem(s.window.pageItem(location(5, 1)));
        // The page number and the Volatile flag both belong to the location, so they form one new
        // value to search by. The release version is kept in the page itself.
        const plLocation moved = location(5, 9, plLocation::kVolatile);
        // Unlike a new age name, a new location keeps the tree item; it is just found under
        // another location.
        QCOMPARE(s.window.pageItem(moved), item);
        QVERIFY(!s.window.pageItem(location(5, 0)));
        plPageInfo* page = s.window.resManager()->FindPage(moved);
        QVERIFY(page);
        QCOMPARE(page->getReleaseVersion(), 3u);
        // The object keys have to move along with the page, or Rock would no longer be found under
        // the new location.
        QCOMPARE(s.window.resManager()->getKeys(moved, 1).size(), size_t(1));
    }

    void aPageIdThatAnotherPageHoldsIsRefused_data()
    {
        QTest::addColumn<int>("pageNum");
        QTest::addColumn<QString>("holder");
        QTest::newRow("same flags") << 1 << "[Foo] Baz";
        // The flags are no part of the page ID.
        QTest::newRow("other flags") << 2 << "[Foo] Qux";
    }
    void aPageIdThatAnotherPageHoldsIsRefused()
    {
        QFETCH(int, pageNum);
        QFETCH(QString, holder);
        Shown s;
        auto* qux = new plPageInfo("Foo", "Qux");
        // The location is set before the page is added, so the manager receives it with its number
        // and flags.
        qux->setLocation(location(5, 2, plLocation::kLocalOnly | plLocation::kReserved));
        s.window.resManager()->AddPage(qux);
        s.window.addPageToTree(qux, "/x/Foo_District_Qux.prp");
        QPlasmaTreeItem* item = s.window.pageItem(location(5, 0));
        s.window.browser()->setCurrentItem(item);
        s.pane<QSpinBox>("PageNum")->setValue(pageNum);
        // A valid edit made together with the refused one, to show that the refusal covers the
        // page ID and not the whole pane.
        s.pane<QLineEdit>("PageName")->setText(QStringLiteral("Renamed"));
        s.window.browser()->setCurrentItem(s.window.pageItem(location(5, 1)));
        QCOMPARE(int(s.prompts.messages.size()), 1);
        QCOMPARE(s.prompts.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(s.prompts.messages[0].text,
            QStringLiteral("The page %1 is loaded with this Page ID already").arg(holder));
        // The other edits are kept; the page stays where it was.
        QCOMPARE(s.window.pageItem(location(5, 0)), item);
        QCOMPARE(toQString(s.window.resManager()->FindPage(location(5, 0))->getPage()),
            QStringLiteral("Renamed"));
        // Bar, Baz and Qux: the refused move neither added a location nor merged two pages into
        // one.
        QCOMPARE(s.window.resManager()->getLocations().size(), size_t(3));
        // Only a changed page ID is checked: a page showing its own again,
        // or changing its flags alone, says nothing.
        s.window.browser()->setCurrentItem(item);
        s.window.browser()->setCurrentItem(s.window.pageItem(location(5, 1)));
        s.window.browser()->setCurrentItem(item);
        s.pane<QCheckBox>("Volatile")->setChecked(true);
        s.window.browser()->setCurrentItem(s.window.pageItem(location(5, 1)));
        // Still the one message from before, after two more times of leaving the page, the second
        // with a changed flag.
        QCOMPARE(int(s.prompts.messages.size()), 1);
        QVERIFY(s.window.resManager()->FindPage(location(5, 0, plLocation::kVolatile)));
    }

    void aRefusedPageIdIsToldOnceWhenThePageCloses()
    {
        Shown s;
        s.window.browser()->setCurrentItem(s.window.pageItem(location(5, 0)));
        s.pane<QSpinBox>("PageNum")->setValue(1);
        // The close writes the pane, and so does the look for unsaved changes
        // that comes after it.
        s.window.treeClose();
        // A total of one also means that no question about saving came up: the refused number left
        // nothing unsaved.
        QCOMPARE(int(s.prompts.messages.size()), 1);
        QCOMPARE(s.prompts.messages[0].text,
            QStringLiteral("The page [Foo] Baz is loaded with this Page ID already"));
        QVERIFY(!s.window.pageItem(location(5, 0)));
        QVERIFY(s.window.pageItem(location(5, 1)));
    }

    void objectNamesMasksAndCloneIdsAreWrittenBack()
    {
        Shown s;
        QTreeWidgetItem* rock = s.object("Scene Object", "Rock");
        // The key is taken before the edits, so the checks below show that this same key was
        // changed and not replaced.
        const plKey key = plasmaItem(rock)->key();
        s.window.browser()->setCurrentItem(rock);
        s.pane<QLineEdit>("ObjectName")->setText(QStringLiteral("Boulder"));
        s.pane<QSpinBox>("LoadMask0")->setValue(3);
        s.pane<QSpinBox>("LoadMask1")->setValue(200);
        // Typed while the clone group is off, so this value must not reach the key.
        s.pane<QSpinBox>("CloneID")->setValue(11);
        s.window.browser()->setCurrentItem(s.window.pageItem(location(5, 1)));
        QCOMPARE(toQString(key->getName()), QStringLiteral("Boulder"));
        QCOMPARE(rock->text(0), QStringLiteral("Boulder"));
        QCOMPARE(int(key->getLoadMask().getQuality(0)), 3);
        QCOMPARE(int(key->getLoadMask().getQuality(1)), 200);
        // The clone IDs group was off: they are left alone.
        QCOMPARE(key->getCloneID(), 0u);

        s.window.browser()->setCurrentItem(rock);
        // With the group on, the same number is now written, together with the player ID.
        s.pane<QGroupBox>("CloneIDs")->setChecked(true);
        s.pane<QSpinBox>("CloneID")->setValue(11);
        s.pane<QSpinBox>("ClonePlayerID")->setValue(22);
        s.window.browser()->setCurrentItem(s.window.pageItem(location(5, 1)));
        QCOMPARE(key->getCloneID(), 11u);
        QCOMPARE(key->getClonePlayerID(), 22u);
        s.window.browser()->setCurrentItem(rock);
        // The pane was left and shown again, so the checked state now comes from the clone IDs
        // stored in the key.
        QVERIFY(s.pane<QGroupBox>("CloneIDs")->isChecked());
    }

    void closingTheShownPageAsksAboutItsEdits()
    {
        Shown s;
        s.window.browser()->setCurrentItem(s.window.pageItem(location(5, 0)));
        s.pane<QLineEdit>("AgeName")->setText(QStringLiteral("Elsewhere"));
        s.pane<QLineEdit>("PageName")->setText(QStringLiteral("Lost"));
        // Queued before treeClose, which asks its question before it returns.
        s.prompts.answers.push_back(QMessageBox::Discard);
        s.window.treeClose();
        QCOMPARE(s.prompts.messages.size(), size_t(1));
        // The question already uses the new names, so the pane's edits are written before the page
        // is checked for unsaved changes.
        QVERIFY(s.prompts.messages[0].text.contains(QStringLiteral("[Elsewhere] Lost")));
        QVERIFY(!s.window.pageItem(location(5, 0)));
        QVERIFY(!s.window.resManager()->FindPage(location(5, 0)));
        // Closing the page leaves no empty Elsewhere behind, and Foo keeps its other page, Baz.
        QCOMPARE(topTexts(s.window.browser()), QStringList({ "Foo" }));
        QCOMPARE(s.window.browser()->topLevelItem(0)->childCount(), 1);
    }

    void deletingTheShownItemDropsItsEdits()
    {
        Shown s;
        QTreeWidgetItem* rock = s.object("Scene Object", "Rock");
        s.window.browser()->setCurrentItem(rock);
        s.pane<QLineEdit>("ObjectName")->setText(QStringLiteral("Lost"));
        // The edited name is still pending in the pane at this point. Deleting the item must drop
        // it, not write it to an object that is going away.
        s.window.treeDelete();
        QVERIFY(!s.object("Scene Object", "Rock"));
        QVERIFY(s.prompts.messages.empty());
        // Changing the selection is what normally writes a pane, so this would bring out an edit
        // that had survived the deletion.
        s.window.browser()->setCurrentItem(s.window.pageItem(location(5, 1)));
        QCOMPARE(
            describePage(s.window.pageItem(location(5, 0))), QStringList({ "Material/Stone" }));
    }
};

QTEST_MAIN(PropertyPaneTest)
#include "PropertyPaneTest.moc"
