/*
 * Tests the list widgets for keys and plain values, the links to objects and controllers, and the
 * list of a modifier's targets. Before each test init() builds a window with two small pages and
 * collects their keys in fKeys, and cleanup() takes it all down again. A test queues menu choices
 * and a dialog callback in a prompts object, then sends a context menu event or a click, which
 * runs the whole exchange before it returns. Results are read from the widget, from its signals
 * and from the window's open forms.
 */
#include "ClassNames.h"
#include "FormFactory.h"
#include "Objects/Modifier/plModifier.h"
#include "Objects/hsKeyedObject.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QControllerLink.h"
#include "QCreatable.h"
#include "QCreatableLink.h"
#include "QDoubleListWidget.h"
#include "QFindKeyDialog.h"
#include "QIntListWidget.h"
#include "QKeyList.h"
#include "QLinkLabel.h"
#include "QStringListWidget.h"
#include "QTargetList.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QMdiArea>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Menu choices have to be queued beforehand, since sendEvent() returns only after the event has
// been handled. The event does not press a mouse button, so it leaves the current row as it was;
// tests that remove a row select it first.
void openContextMenu(QAbstractScrollArea* area)
{
    // Mouse menus of a scroll area arrive through its viewport.
    QWidget* viewport = area->viewport();
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, QPoint(2, 2), viewport->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(viewport, &event);
}

/// Chooses menu entries by text in submenus too.
class SubmenuPrompts : public ScriptedPrompts {
public:
    // Looks one level down for the front choice and takes it off the queue when found. Otherwise
    // the choice stays queued and the base class looks for it among the top-level entries.
    QAction* execMenu(QMenu* menu, const QPoint& pos) override
    {
        for (QAction* action : menu->actions()) {
            // Plain entries have no submenu, and front() must not be called on an empty queue. The
            // queue is tested again for each entry.
            if (action->menu() && !menuChoices.empty()) {
                for (QAction* sub : action->menu()->actions()) {
                    if (sub->text() == menuChoices.front()) {
                        menuChoices.pop_front();
                        return sub;
                    }
                }
            }
        }
        return ScriptedPrompts::execMenu(menu, pos);
    }
};

/// A modifier with a plain list of targets, standing in for the library's
/// modifier classes.
class ListModifier : public plModifier {
public:
    // This number comes back in the target list test, where 0x7C | 0x4000 gives the form type
    // 0x407C.
    short ClassIndex() const override { return 0x7C; }
    size_t getTargetsCount() const override { return fTargets.size(); }
    // at() throws for an index past the end instead of reading beyond the vector.
    plKey getTarget(size_t idx) const override { return fTargets.at(idx); }
    std::vector<plKey> fTargets;
};

/// The key box's entries, as shown.
QStringList keyBoxTexts(QFindKeyDialog* dlg)
{
    // The texts are in row order, so an index found in this list can be passed straight to
    // setCurrentIndex().
    QStringList texts;
    for (int i = 0; i < dlg->keyBox()->count(); ++i)
        texts << dlg->keyBox()->itemText(i);
    return texts;
}

} // namespace

class ListsAndLinksTest : public QObject {
    Q_OBJECT

    IsolatedSettings* fSettings = nullptr;
    // Made anew for each test, so open forms and unloaded pages do not carry over into the next
    // one.
    PagewrightMain* fWindow = nullptr;
    std::vector<plKey> fKeys; // five objects of page 1;0, then one of page 2;0

private slots:
    // Qt Test calls this before each test function and cleanup() after it, also when the test has
    // failed.
    void init()
    {
        // The settings come before the window, and cleanup() deletes them in the reverse order, so
        // the window never exists without them.
        fSettings = new IsolatedSettings;
        fWindow = new PagewrightMain;
        makePage(fWindow->resManager(), "Age", "One", 1, 0,
            { { 1, "Rock" }, { 1, "Tree" }, { 7, "Stone" }, { 7, "Sand" }, { 22, "Paint" } });
        makePage(fWindow->resManager(), "Age", "Two", 2, 0, { { 4, "Tex" } });
        fKeys.clear();
        // Going class by class fixes the indexes the tests use: 0 Rock, 1 Tree, 2 Stone, 3 Sand, 4
        // Paint. The line after the loop adds Tex as 5.
        for (short type : { 1, 7, 22 })
            for (const plKey& key : fWindow->resManager()->getKeys(location(1, 0), type))
                fKeys.push_back(key);
        fKeys.push_back(fWindow->resManager()->getKeys(location(2, 0), 4)[0]);
    }

    void cleanup()
    {
        delete fWindow;
        delete fSettings;
        fWindow = nullptr;
        fSettings = nullptr;
    }

    // Fills the list with the five keys of page One and removes the middle one. The tree rows and
    // keys() are two views of the same entries and must stay in step.
    void keyListShowsNameAndClassAndRemovesByRow()
    {
        ScriptedPrompts prompts;
        QKeyList list(fKeys[0]);
        QCOMPARE(list.headerItem()->text(0), QStringLiteral("Name"));
        QCOMPARE(list.headerItem()->text(1), QStringLiteral("Type"));
        for (int i = 0; i < 5; ++i)
            list.addKey(fKeys[size_t(i)]);
        list.adjustColumns();
        QCOMPARE(list.topLevelItem(2)->text(0), QStringLiteral("Stone"));
        QCOMPARE(list.topLevelItem(2)->text(1), classDisplayName(7));
        QVERIFY(!list.topLevelItem(0)->icon(0).isNull());

        // No current row: "Remove Object" is greyed out.
        openContextMenu(&list);
        QCOMPARE(prompts.menus.back(),
            QStringList({ QStringLiteral("Add Object"), QStringLiteral("Remove Object (off)") }));

        // The spy has to be connected before the removal, as it records only signals sent during
        // its lifetime.
        QSignalSpy removed(&list, &QKeyList::itemRemoved);
        list.setCurrentItem(list.topLevelItem(2));
        prompts.menuChoices.push_back(QStringLiteral("Remove Object"));
        openContextMenu(&list);
        QCOMPARE(removed.size(), 1);
        // The signal carries the row the key had before it was removed. By now row 2 already holds
        // Sand, which moved up from row 3.
        QCOMPARE(removed[0][0].toInt(), 2);
        const QList<plKey> keys = list.keys();
        QCOMPARE(keys.size(), 4);
        QVERIFY(keys[0] == fKeys[0] && keys[1] == fKeys[1] && keys[2] == fKeys[3]
            && keys[3] == fKeys[4]);
        QCOMPARE(list.topLevelItemCount(), 4);
        QCOMPARE(list.topLevelItem(2)->text(0), QStringLiteral("Sand"));
    }

    // Checks what the key dialog shows when it opens, from inside the dialog callback. An empty
    // list takes the page from its owner; a filled one takes page and class from its last row.
    void addObjectPresetsTheOwnersPageOrTheLastRow()
    {
        ScriptedPrompts prompts;
        QKeyList list(fKeys[5]); // owned by the object of page 2;0
        QSignalSpy added(&list, &QKeyList::itemAdded);
        QString page, type;
        // The callback runs while openContextMenu() is still on the stack, so page and type are
        // filled in by the time that call returns. The boxes are read here because this is where
        // the dialog is known to be alive.
        prompts.onDialog = [&](QDialog* dialog) {
            auto* dlg = qobject_cast<QFindKeyDialog*>(dialog);
            page = dlg->locationBox()->currentText();
            type = dlg->typeBox()->currentText();
            return int(QDialog::Accepted);
        };
        prompts.menuChoices.push_back(QStringLiteral("Add Object"));
        openContextMenu(&list);
        QVERIFY(page.contains(QStringLiteral("Two")));
        QCOMPARE(type, classDisplayName(4)); // the page's first (only) class
        QCOMPARE(list.keys().size(), 1);
        // The callback accepted without choosing a key, so the preset one was taken; page Two has
        // just this one object.
        QVERIFY(list.keys()[0] == fKeys[5]);
        QCOMPARE(added.size(), 1);

        // With rows present the last row's page and class are preset.
        QKeyList second(fKeys[5]);
        // The owner is on page Two but this row is on page One, so the checks below show that the
        // row wins over the owner.
        second.addKey(fKeys[2]); // a material of page One
        prompts.onDialog = [&](QDialog* dialog) {
            auto* dlg = qobject_cast<QFindKeyDialog*>(dialog);
            page = dlg->locationBox()->currentText();
            type = dlg->typeBox()->currentText();
            // Sand is picked by its text, so the order of the box does not matter. A missing name
            // would give -1, which clears the selection.
            dlg->keyBox()->setCurrentIndex(keyBoxTexts(dlg).indexOf(QStringLiteral("Sand")));
            return int(QDialog::Accepted);
        };
        prompts.menuChoices.push_back(QStringLiteral("Add Object"));
        openContextMenu(&second);
        QVERIFY(page.contains(QStringLiteral("One")));
        QCOMPARE(type, classDisplayName(7));
        QCOMPARE(second.keys().size(), 2);
        // The new key goes to the end, behind the row that supplied the preset.
        QVERIFY(second.keys()[1] == fKeys[3]);

        // Cancelled: nothing changes and nothing is said.
        QSignalSpy addedAgain(&second, &QKeyList::itemAdded);
        // Rejecting the dialog has to leave both the keys and the signal count as they were: two
        // keys, no signal.
        prompts.onDialog = [](QDialog*) { return int(QDialog::Rejected); };
        prompts.menuChoices.push_back(QStringLiteral("Add Object"));
        openContextMenu(&second);
        QCOMPARE(second.keys().size(), 2);
        QCOMPARE(addedAgain.size(), 0);
    }

    void activatingARowOpensItsObjectOrSaysItIsNotLoaded()
    {
        ScriptedPrompts prompts;
        QKeyList list(fKeys[0]);
        list.addKey(fKeys[2]);
        // A key for a page that was never loaded and to which no object was given. It can sit in a
        // list, but there is nothing to open.
        plKey loose(new plKeyData(plUoid(location(9, 9), 7, "Elsewhere")));
        list.addKey(loose);
        QMetaObject::invokeMethod(
            &list, "activateKeyItem", Q_ARG(QTreeWidgetItem*, list.topLevelItem(0)), Q_ARG(int, 0));
        QCOMPARE(fWindow->forms().size(), size_t(1));
        // Row 0 has to open the very object its key refers to, not just some form of the right
        // class.
        QCOMPARE(fWindow->forms()[0]->object(), fKeys[2]->getObj());
        QMetaObject::invokeMethod(
            &list, "activateKeyItem", Q_ARG(QTreeWidgetItem*, list.topLevelItem(1)), Q_ARG(int, 0));
        QCOMPARE(prompts.messages.back().title, QStringLiteral("NULL Object"));
        // The count is still 1 from the first row, so the loose key brought up the message and no
        // form.
        QCOMPARE(fWindow->forms().size(), size_t(1));
    }

    // Goes through the string, integer and double lists in turn. The callback reads how each input
    // dialog was set up, then enters a value and accepts it.
    void valueListsAddThroughTheirInputDialogAndRemoveTheCurrentRow()
    {
        ScriptedPrompts prompts;
        QStringListWidget strings;
        strings.addString(QStringLiteral("one"));
        QString label, title;
        prompts.onDialog = [&](QDialog* dialog) {
            auto* dlg = qobject_cast<QInputDialog*>(dialog);
            label = dlg->labelText();
            title = dlg->windowTitle();
            // An accepted empty text is a value like any other and becomes a row of its own; only
            // a rejected dialog adds nothing.
            dlg->setTextValue(QString());
            return int(QDialog::Accepted);
        };
        prompts.menuChoices.push_back(QStringLiteral("Add Item"));
        openContextMenu(&strings);
        QCOMPARE(title, QStringLiteral("Add Item"));
        QCOMPARE(label, QStringLiteral("Enter a string"));
        QCOMPARE(strings.strings(), QStringList({ QStringLiteral("one"), QString() }));
        QCOMPARE(strings.count(), 2);
        // This is the menu that was opened for the add, when no row was current.
        QCOMPARE(prompts.menus.back().last(), QStringLiteral("Remove Item (off)"));

        // The range 5 to 10 binds the input dialog only; addValue() takes -3 without clamping it.
        QIntListWidget ints(5, 10);
        ints.addValue(-3); // forms may add anything
        // The start values differ from the expected 5, 10 and 5, so the checks would fail if the
        // callback did not run.
        int minimum = 0, maximum = 0, start = -1;
        prompts.onDialog = [&](QDialog* dialog) {
            auto* dlg = qobject_cast<QInputDialog*>(dialog);
            minimum = dlg->intMinimum();
            maximum = dlg->intMaximum();
            start = dlg->intValue();
            dlg->setIntValue(7);
            return int(QDialog::Accepted);
        };
        prompts.menuChoices.push_back(QStringLiteral("Add Item"));
        openContextMenu(&ints);
        QCOMPARE(minimum, 5);
        QCOMPARE(maximum, 10);
        QCOMPARE(start, 5); // 0 clamped into the range
        QCOMPARE(ints.values(), QList<int>({ -3, 7 }));
        QCOMPARE(ints.item(1)->text(), QStringLiteral("7"));

        QDoubleListWidget doubles;
        doubles.addValue(-1.23456789);
        // The row shows six significant digits, while values() keeps the full double, as the
        // comparison further down confirms.
        QCOMPARE(doubles.item(0)->text(), QStringLiteral("-1.23457"));
        double lowest = -1;
        int decimals = 0;
        prompts.onDialog = [&](QDialog* dialog) {
            auto* dlg = qobject_cast<QInputDialog*>(dialog);
            lowest = dlg->doubleMinimum();
            decimals = dlg->doubleDecimals();
            // The dialog's minimum is 0, so -4 is clamped and the accepted value is 0.0, which
            // becomes the second entry.
            dlg->setDoubleValue(-4); // refused by the range
            return int(QDialog::Accepted);
        };
        prompts.menuChoices.push_back(QStringLiteral("Add Item"));
        openContextMenu(&doubles);
        QCOMPARE(lowest, 0.0);
        QCOMPARE(decimals, 3);
        QCOMPARE(doubles.values(), QList<double>({ -1.23456789, 0.0 }));

        // Cancelled input adds nothing; removing takes out the current row.
        prompts.onDialog = [](QDialog*) { return int(QDialog::Rejected); };
        prompts.menuChoices.push_back(QStringLiteral("Add Item"));
        openContextMenu(&doubles);
        QCOMPARE(doubles.values().size(), 2);
        // Removal works on the current row, and without one the entry would be greyed out. Row 0
        // holds -1.23456789, so 0.0 is left.
        doubles.setCurrentRow(0);
        prompts.menuChoices.push_back(QStringLiteral("Remove Item"));
        openContextMenu(&doubles);
        QCOMPARE(doubles.values(), QList<double>({ 0.0 }));
        QCOMPARE(doubles.count(), 1);
    }

    void valueListsPreferTwoThirdsWidthAndHalfHeight()
    {
        QStringListWidget strings;
        // The qualified call bypasses the widget's own sizeHint() and gives the size it starts
        // from.
        QSize base = strings.QAbstractScrollArea::sizeHint();
        // Multiplying before dividing matters in integer arithmetic, where 2 / 3 alone is 0. A
        // base of 256 by 192 would give 170 by 96.
        QCOMPARE(strings.sizeHint(), QSize(base.width() * 2 / 3, base.height() / 2));
        QIntListWidget ints(0, 1);
        QCOMPARE(ints.sizeHint(),
            QSize(ints.QAbstractScrollArea::sizeHint().width() * 2 / 3,
                ints.QAbstractScrollArea::sizeHint().height() / 2));
    }

    void creatableLinkWithAndWithoutMenu()
    {
        ScriptedPrompts prompts;
        QCreatableLink plain(nullptr, false);
        // Without a menu the link has no menu label at all, so menuLabel() returns null and has to
        // be checked before use.
        QVERIFY(!plain.menuLabel());
        QVERIFY(!plain.linkLabel()->isEnabled());

        QCreatableLink link(nullptr, true);
        QCOMPARE(link.menuLabel()->text(), QStringLiteral("..."));
        link.setText(QStringLiteral("Caption"));
        QCOMPARE(link.linkLabel()->text(), QStringLiteral("Caption"));

        QSignalSpy adds(&link, &QCreatableLink::addObject);
        QSignalSpy dels(&link, &QCreatableLink::delObject);
        // Two choices are queued for three clicks, so the third menu finds no answer and must not
        // send a signal.
        prompts.menuChoices = { QStringLiteral("Set Object..."), QStringLiteral("Remove Object") };
        QTest::mouseClick(link.menuLabel(), Qt::LeftButton);
        QTest::mouseClick(link.menuLabel(), Qt::LeftButton);
        QTest::mouseClick(link.menuLabel(), Qt::LeftButton); // closed without a choice
        QCOMPARE(prompts.menus.front(),
            QStringList({ QStringLiteral("Set Object..."), QStringLiteral("Remove Object") }));
        QCOMPARE(adds.size(), 1);
        QCOMPARE(dels.size(), 1);

        // Keys: empty disables; an unloaded one enables but opens nothing.
        link.setKey(fKeys[2]);
        QVERIFY(link.linkLabel()->isEnabled());
        // With the page loaded, the link gets from the key to the object itself.
        QCOMPARE(link.creatable(), fKeys[2]->getObj());
        link.setKey(plKey());
        QVERIFY(!link.linkLabel()->isEnabled());
        QVERIFY(!link.creatable());
        // Unlike the empty key before it, this one names an object, so the link stays clickable
        // and the click explains why nothing opens.
        link.setKey(plKey(new plKeyData(plUoid(location(9, 9), 7, "Elsewhere"))));
        QVERIFY(link.linkLabel()->isEnabled());
        QTest::mouseClick(link.linkLabel(), Qt::LeftButton);
        QCOMPARE(prompts.messages.back().title, QStringLiteral("NULL Object"));
        QVERIFY(fWindow->forms().empty());

        // A forced form type is passed on.
        plain.setCreatable(fKeys[2]->getObj());
        // The type is set after the object, and the form that opens reports 0x2007 instead of the
        // class number 7.
        plain.setFormType(short(0x2007));
        QVERIFY(plain.linkLabel()->isEnabled());
        QTest::mouseClick(plain.linkLabel(), Qt::LeftButton);
        QCOMPARE(fWindow->forms().size(), size_t(1));
        QCOMPARE(fWindow->forms()[0]->formType(), short(0x2007));
        // Setting a null object puts the link back into its disabled state.
        plain.setCreatable(nullptr);
        QVERIFY(!plain.linkLabel()->isEnabled());
    }

    void aLinkToAnObjectOfAClosedPageSaysItIsNotLoaded()
    {
        ScriptedPrompts prompts;
        QCreatableLink link(nullptr, true);
        // The copy keeps the key itself alive after its page is unloaded; only the object behind
        // it goes away.
        const plKey tex = fKeys.back();
        link.setKey(tex);
        QCOMPARE(link.creatable(), tex->getObj());
        // The link's page goes (closed from the tree, or re-read): the
        // object is freed while the form that shows the link stays open.
        fWindow->resManager()->UnloadPage(location(2, 0));
        // Nobody told the link about the unloading, so it must ask its key for the object at each
        // call. A pointer kept from setKey() would now be dangling.
        QVERIFY(!link.creatable());
        QTest::mouseClick(link.linkLabel(), Qt::LeftButton);
        QCOMPARE(int(prompts.messages.size()), 1);
        QCOMPARE(prompts.messages[0].title, QStringLiteral("NULL Object"));
        QVERIFY(fWindow->forms().empty());
    }

    void controllerLinkOffersTheControllerClasses()
    {
        // The controller classes sit in the submenu under "Create...", which is why this test
        // needs SubmenuPrompts.
        SubmenuPrompts prompts;
        QControllerLink link(QStringLiteral("Position"), nullptr, true);
        QCOMPARE(link.linkLabel()->text(), QStringLiteral("Position"));
        QSignalSpy created(&link, &QCreatableLink::createObject);
        QSignalSpy deleted(&link, &QCreatableLink::delObject);

        QStringList entries;
        prompts.menuChoices.push_back(QStringLiteral("TM Controller"));
        QTest::mouseClick(link.menuLabel(), Qt::LeftButton);
        QCOMPARE(created.size(), 1);
        // The link only announces the chosen class number and does not create a controller. It
        // therefore stays empty, and the next menu still has "Delete" greyed out.
        QCOMPARE(created[0][0].value<short>(), short(571));

        // Without an object "Delete" is greyed out.
        QTest::mouseClick(link.menuLabel(), Qt::LeftButton);
        QCOMPARE(prompts.menus.back(),
            QStringList({ QStringLiteral("Create..."), QStringLiteral("Delete (off)") }));
        // The presence of an object is enough to enable "Delete"; the one used here is not a
        // controller.
        link.setCreatable(fKeys[2]->getObj());
        prompts.menuChoices.push_back(QStringLiteral("Delete"));
        QTest::mouseClick(link.menuLabel(), Qt::LeftButton);
        QCOMPARE(deleted.size(), 1);

        // The submenu's order and classes.
        struct Check : ScriptedPrompts {
            QStringList texts;
            QList<int> types;
            // While it lives, this object answers the menus in place of prompts. It reads the
            // entries during the call and returns null, which counts as closing the menu without a
            // choice.
            QAction* execMenu(QMenu* menu, const QPoint&) override
            {
                for (QAction* action : menu->actions()[0]->menu()->actions()) {
                    texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
                    // A separator has no data and yields 0. It still gets an entry, so both lists
                    // use the same index for the same row.
                    types << action->data().toInt();
                }
                return nullptr;
            }
        } check;
        QTest::mouseClick(link.menuLabel(), Qt::LeftButton);
        // The 17 entries include separators, so the last index is 16.
        QCOMPARE(check.texts.size(), 17);
        QCOMPARE(check.texts[0], QStringLiteral("Ease Controller"));
        QCOMPARE(check.texts[7], QStringLiteral("-"));
        QCOMPARE(check.texts[16], QStringLiteral("MOUL/Myst 5 Controller"));
        QCOMPARE(check.types[16], 555);
        QCOMPARE(check.types[15], 970);
    }

    void targetListShowsAModifiersTargetsInOrder()
    {
        ScriptedPrompts prompts;
        // The modifier is on the stack and declared before the form, so the form is destroyed
        // first and never outlives the object it shows.
        ListModifier mod;
        mod.init("Mod");
        mod.fTargets = { fKeys[1], fKeys[0], fKeys[4] };
        // Adding the 0x4000 bit to the class number asks for the target list, here 0x407C. There
        // is no parent widget, so the unique_ptr owns the form.
        std::unique_ptr<QCreatable> form(createObjectForm(&mod, nullptr, short(0x7C | 0x4000)));
        auto* targets = qobject_cast<QTargetList*>(form.get());
        QVERIFY(targets);
        QCOMPARE(targets->formType(), short(0x407C));
        QCOMPARE(targets->list()->topLevelItemCount(), 3);
        QCOMPARE(targets->list()->topLevelItem(0)->text(0), QStringLiteral("Tree"));
        QCOMPARE(targets->list()->topLevelItem(2)->text(0), QStringLiteral("Paint"));
        QVERIFY(targets->windowIcon().isNull());
        QVERIFY(targets->windowTitle().endsWith(QStringLiteral(": Mod")));
        // The targets cannot be written back, so the list offers no edits.
        targets->list()->setCurrentItem(targets->list()->topLevelItem(0));
        openContextMenu(targets->list());
        // A row is current, so an editable list would have offered its removal. No menu was run at
        // all.
        QVERIFY(prompts.menus.empty());
        targets->commitEdits();
        // Committing must leave the modifier alone: all three targets are still there.
        QCOMPARE(mod.fTargets.size(), size_t(3));
        QCOMPARE(targets->list()->topLevelItemCount(), 3);

        // A class that is not a modifier gets the PRC text form instead.
        std::unique_ptr<QCreatable> other(
            createObjectForm(fKeys[2]->getObj(), nullptr, short(7 | 0x4000)));
        // The object is of class 7, so the requested type is 0x4007. Only the object's real class
        // decides whether a target list is possible.
        QCOMPARE(
            QString::fromLatin1(other->metaObject()->className()), QStringLiteral("QPrcEditor"));
    }
};

QTEST_MAIN(ListsAndLinksTest)
#include "ListsAndLinksTest.moc"
