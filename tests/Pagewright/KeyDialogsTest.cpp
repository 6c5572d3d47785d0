/*
 * Checks which page, class and object the two key dialogs show and return, without opening either
 * on screen. The tests build a resource manager in memory, pass it to a dialog's init with a
 * starting key, or a location and class, and then read the combo boxes and the resulting
 * selection. In the find dialog the boxes form a chain, where the page decides the classes and the
 * class decides the objects. Each test builds its own manager, so no state passes between them.
 */
#include "ClassNames.h"
#include "Objects/hsKeyedObject.h"
#include "PagewrightTestSupport.h"
#include "QFindKeyDialog.h"
#include "QNewKeyDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {

QStringList rows(QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

/// Two pages: the first with two scene objects and a material, the second
/// with a scene object named like one of the first page's and a mipmap.
struct TwoPages {
    plResManager mgr;
    TwoPages()
    {
        makePage(&mgr, "Alpha", "One", 1, 0, { { 1, "Rock" }, { 1, "Tree" }, { 7, "Stone" } });
        makePage(&mgr, "Beta", "Two", 2, 0, { { 1, "Rock" }, { 4, "Tex" } });
    }
    // The index counts only objects of one class on one page, so key(1, 1, 1) is Tree and key(1,
    // 7, 0) is Stone. The entry must exist, as nothing here checks the range.
    plKey key(int prefix, short type, int index)
    {
        return mgr.getKeys(location(prefix, 0), type)[index];
    }
};

} // namespace

class KeyDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void anEmptyKeyShowsTheFirstPageClassAndObject()
    {
        // Declared before the dialog because locals are destroyed in reverse order, so the manager
        // outlives the dialog that was given its address.
        TwoPages pages;
        QFindKeyDialog dialog;
        dialog.init(&pages.mgr, plKey());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Find Object..."));
        QCOMPARE(rows(dialog.locationBox()), QStringList({ "[Alpha] One", "[Beta] Two" }));
        QVERIFY(!dialog.locationBox()->itemIcon(0).isNull());
        QCOMPARE(rows(dialog.typeBox()), QStringList({ "Scene Object", "Material" }));
        QCOMPARE(rows(dialog.keyBox()), QStringList({ "Rock", "Tree" }));
        QCOMPARE(dialog.selection(), pages.key(1, 1, 0));
    }

    void aKeyIsSelectedByIdentityNotByName()
    {
        TwoPages pages;
        QFindKeyDialog dialog;
        // Both pages hold a class 1 object called Rock, so a search by name alone could stop at
        // the first page's. Expecting page row 1 and this exact key rules that out.
        const plKey rock2 = pages.key(2, 1, 0);
        dialog.init(&pages.mgr, rock2);
        QCOMPARE(dialog.locationBox()->currentIndex(), 1);
        QCOMPARE(dialog.typeBox()->currentText(), QStringLiteral("Scene Object"));
        QCOMPARE(dialog.selection(), rock2);
        QVERIFY(dialog.selection() != pages.key(1, 1, 0));

        // Tree is the second object of its class, so merely selecting the first row would fail
        // here.
        const plKey tree = pages.key(1, 1, 1);
        QFindKeyDialog second;
        second.init(&pages.mgr, tree);
        QCOMPARE(second.locationBox()->currentIndex(), 0);
        QCOMPARE(second.selection(), tree);
    }

    void aLocationAndClassPresetTheBoxes()
    {
        TwoPages pages;
        QFindKeyDialog unset;
        // An unset location leaves the first page; a class it lacks is not chosen.
        unset.init(&pages.mgr, plLocation(), short(0x4C));
        QCOMPARE(unset.locationBox()->currentIndex(), 0);
        QCOMPARE(unset.typeBox()->currentText(), QStringLiteral("Scene Object"));

        QFindKeyDialog preset;
        // Mipmap is the second class on this page, so the check fails if the preset is ignored and
        // the first row stays current.
        preset.init(&pages.mgr, location(2, 0), 4);
        QCOMPARE(preset.locationBox()->currentIndex(), 1);
        QCOMPARE(preset.typeBox()->currentText(), QStringLiteral("Mipmap"));
        QCOMPARE(rows(preset.keyBox()), QStringList({ "Tex" }));

        QFindKeyDialog material;
        material.init(&pages.mgr, location(1, 0), 7);
        QCOMPARE(material.selection(), pages.key(1, 7, 0));
    }

    void changingABoxRefillsTheBoxesBelowIt()
    {
        TwoPages pages;
        QFindKeyDialog dialog;
        dialog.init(&pages.mgr, plKey());
        // Alpha has two scene objects and Beta one, so a row count of 1 shows that the object box
        // was refilled along with the class box.
        dialog.locationBox()->setCurrentIndex(1);
        QCOMPARE(rows(dialog.typeBox()), QStringList({ "Scene Object", "Mipmap" }));
        QCOMPARE(rows(dialog.keyBox()).size(), 1);
        // findText returns -1 for a missing entry, which would clear the class box and make the
        // row check below fail.
        const int mipmapRow = dialog.typeBox()->findText(QStringLiteral("Mipmap"));
        dialog.typeBox()->setCurrentIndex(mipmapRow);
        QCOMPARE(rows(dialog.keyBox()), QStringList({ "Tex" }));
        QCOMPARE(dialog.locationBox()->currentIndex(), 1);
    }

    void anEmptyClassGivesAnEmptyKey()
    {
        plResManager mgr;
        makePage(&mgr, "Alpha", "Empty", 1, 0);
        QFindKeyDialog dialog;
        dialog.init(&mgr, plKey());
        QCOMPARE(dialog.typeBox()->count(), 0);
        QVERIFY(!dialog.selection().exists());
    }

    void theNewObjectDialogOffersTheFixedClasses()
    {
        TwoPages pages;
        // The loop requires a strictly negative comparison, so names that differ only in case fail
        // just as a wrongly ordered pair does.
        const std::vector<short> types = newObjectTypes();
        QCOMPARE(types.size(), size_t(62));
        // In the order of their names.
        for (size_t i = 1; i < types.size(); ++i)
            QVERIFY2(classDisplayName(types[i - 1])
                         .compare(classDisplayName(types[i]), Qt::CaseInsensitive)
                    < 0,
                qPrintable(classDisplayName(types[i])));

        QNewKeyDialog dialog;
        // Page 2 holds only classes 1 and 4, yet class 7 must stay selected: the choice does not
        // depend on what the page already contains.
        dialog.init(&pages.mgr, location(2, 0), 7);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("New Object..."));
        QCOMPARE(dialog.typeBox()->count(), 62);
        QCOMPARE(dialog.typeBox()->itemText(0), QStringLiteral("2-Way Win Audible"));
        QCOMPARE(dialog.location(), location(2, 0));
        QCOMPARE(dialog.type(), short(7));
        QVERIFY(dialog.name().isEmpty());
        dialog.nameField()->setText(QStringLiteral("Fresh"));
        QCOMPARE(dialog.name(), QStringLiteral("Fresh"));

        QNewKeyDialog defaults;
        // With no location and -1 as the class, the dialog falls back to the first page and class
        // 83.
        defaults.init(&pages.mgr, plLocation(), -1);
        QCOMPARE(defaults.location(), location(1, 0));
        QCOMPARE(defaults.type(), short(83));
    }
};

// QTEST_MAIN supplies main and runs the private slots as tests. The moc output is included last
// because the Q_OBJECT class is defined in this source file and must be complete first.
QTEST_MAIN(KeyDialogsTest)
#include "KeyDialogsTest.moc"
