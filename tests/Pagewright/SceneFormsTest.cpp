/*
 * Drives the scene object, synched object and scene node forms through a real main window and
 * checks both what they display and what they write back into the objects. Before each test a
 * one-page age is built in memory around the object "Statue"; tests open forms on it, act on the
 * widgets, then read the object's fields directly. Two write paths are told apart: reference slots
 * change the object at once, while lists and flags reach it when the form closes or the page is
 * stored. Menus and dialogs are answered by a ScriptedPrompts object, whose answers have to be
 * queued before the click that needs them. The last test uses a generated sample age instead and
 * compares saved files byte for byte.
 */
#include "ClassNames.h"
#include "Objects/Scene/plSceneNode.h"
#include "Objects/Scene/plSceneObject.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QCreatableLink.h"
#include "QFindKeyDialog.h"
#include "QFlagGroup.h"
#include "QKeyList.h"
#include "QLinkLabel.h"
#include "QSceneNode.h"
#include "QSceneObject.h"
#include "QStringListWidget.h"
#include "QSynchedObject.h"
#include "ResManager/plPageInfo.h"
#include "SampleAge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QtTest>

namespace {

/// Answers the next "Find Object" dialog with the object named `name`
/// (an empty name: no object current), accepted or not.
std::function<int(QDialog*)> choose(const QString& name, bool accept = true,
    QString* presetPage = nullptr, QString* presetType = nullptr)
{
    // Captures by value, so the returned function stays usable after choose() returns. The two
    // preset pointers are copied as pointers, so the strings behind them have to live until the
    // dialog has run.
    return [=](QDialog* dialog) {
        auto* dlg = qobject_cast<QFindKeyDialog*>(dialog);
        // Any other dialog is turned down, so an unexpected prompt can't be accepted by mistake.
        if (!dlg)
            return int(QDialog::Rejected);
        // The presets have to be read before the search below, which moves the type box and would
        // overwrite what the form had preselected.
        if (presetPage)
            *presetPage = dlg->locationBox()->currentText();
        if (presetType)
            *presetType = dlg->typeBox()->currentText();
        if (!name.isEmpty()) {
            // The object may be of another class than the one preset.
            for (int t = 0; t < dlg->typeBox()->count(); ++t) {
                // The key box is searched again after each type change, and the loop stops at the
                // first class that has an entry with this name.
                dlg->typeBox()->setCurrentIndex(t);
                int idx = dlg->keyBox()->findText(name);
                if (idx >= 0) {
                    dlg->keyBox()->setCurrentIndex(idx);
                    break;
                }
            }
        } else {
            // Index -1 is how a combo box says that nothing is current; accepting in this state is
            // the "clear the reference" case.
            dlg->keyBox()->setCurrentIndex(-1);
        }
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    };
}

} // namespace

// QtTest runs init() and cleanup() around each test slot, so every test starts from a fresh window
// and page and none sees another's changes.
class SceneFormsTest : public QObject {
    Q_OBJECT

    IsolatedSettings* fSettings = nullptr;
    PagewrightMain* fWindow = nullptr;
    plSceneObject* fStatue = nullptr;
    // Keys of the page's other objects, fetched again by init(). fSim and fAudio exist on the page
    // but are not attached to the statue, which leaves tests an empty slot and an unused key to
    // work with.
    plKey fPaint, fCoords, fSim, fAudio, fResponder, fPython, fBounds;

    plKey key(short type, const char* name)
    {
        // Names are matched within one class only, and the first match wins. The two keys of type
        // 124 are therefore told apart by name alone.
        for (const plKey& k : fWindow->resManager()->getKeys(location(1, 0), type))
            if (k->getName() == name)
                return k;
        // No match gives an empty key, so a caller that dereferences the result relies on the name
        // being on the page.
        return plKey();
    }

    template <class Form> Form* openForm(plCreatable* obj, short type = -1)
    {
        fWindow->openObjectForm(obj, type);
        // Takes the last entry of forms() as the one just opened, which holds when the call added
        // a new form. The result is null when there is no form or when the last one is of another
        // class than Form.
        return fWindow->forms().empty() ? nullptr : qobject_cast<Form*>(fWindow->forms().back());
    }

    // Closing the subwindows is what makes the forms write their lists and flags back, so tests
    // call this before they check those fields.
    void closeForms() { fWindow->mdiArea()->closeAllSubWindows(); }

private slots:
    void init()
    {
        // The settings object is created before the window and deleted after it, so it is in place
        // for the window's whole life.
        fSettings = new IsolatedSettings;
        fWindow = new PagewrightMain;
        makePage(fWindow->resManager(), "Age", "One", 1, 0,
            { { 1, "Statue" }, { 22, "Paint" }, { 21, "Coords" }, { 28, "Sim" }, { 17, "Audio" },
                { 124, "Responder" }, { 124, "Python" }, { 12, "Bounds" } });
        fStatue = plSceneObject::Convert(key(1, "Statue")->getObj());
        fPaint = key(22, "Paint");
        fCoords = key(21, "Coords");
        fSim = key(28, "Sim");
        fAudio = key(17, "Audio");
        fResponder = key(124, "Responder");
        fPython = key(124, "Python");
        fBounds = key(12, "Bounds");
        // Only the draw and coordinate slots are filled. Simulation and audio stay empty so that
        // tests can see both an enabled and a disabled link.
        fStatue->setDrawInterface(fPaint);
        fStatue->setCoordInterface(fCoords);
        fStatue->addInterface(fBounds);
        // The order matters to the tests: Responder becomes row 0 of the modifier list and Python
        // row 1.
        fStatue->addModifier(fResponder);
        fStatue->addModifier(fPython);
    }

    void cleanup()
    {
        delete fWindow;
        delete fSettings;
        fWindow = nullptr;
        fSettings = nullptr;
    }

    void sceneObjectFormShowsItsInterfacesAndLists()
    {
        ScriptedPrompts prompts;
        auto* form = openForm<QSceneObject>(fStatue);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(1));
        QCOMPARE(form->drawLink()->text(), classDisplayName(22));
        QCOMPARE(form->drawLink()->text(), QStringLiteral("Draw Interface"));
        QCOMPARE(form->simLink()->text(), QStringLiteral("Simulation Interface"));
        QCOMPARE(form->coordLink()->text(), QStringLiteral("Coordinate Interface"));
        QCOMPARE(form->audioLink()->text(), QStringLiteral("Audio Interface"));
        // A link is enabled exactly when its slot holds a key: draw and coordinate were set in
        // init(), simulation and audio were not.
        QVERIFY(form->drawLink()->linkLabel()->isEnabled());
        QVERIFY(!form->simLink()->linkLabel()->isEnabled());
        QVERIFY(form->coordLink()->linkLabel()->isEnabled());
        QVERIFY(!form->audioLink()->linkLabel()->isEnabled());
        QVERIFY(form->drawLink()->menuLabel());
        QCOMPARE(form->synchLink()->text(), QStringLiteral("Synch Flags"));
        // The synch link leads to another form of the same object and holds no reference, so it
        // has no menu for setting or removing one.
        QVERIFY(!form->synchLink()->menuLabel());
        QCOMPARE(form->interfaceList()->keys().size(), 1);
        QCOMPARE(form->modifierList()->topLevelItem(1)->text(0), QStringLiteral("Python"));

        auto* grid = qobject_cast<QGridLayout*>(form->layout());
        QVERIFY(grid);
        QCOMPARE(grid->contentsMargins(), QMargins(8, 8, 8, 8));
        QCOMPARE(grid->itemAtPosition(0, 0)->widget(), form->synchLink());
        auto* tabs = qobject_cast<QTabWidget*>(grid->itemAtPosition(2, 0)->widget());
        QVERIFY(tabs);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Interfaces"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Modifiers"));

        // The interface link opens the interface's own form; the synch link
        // opens the synch flags form of the same object.
        QTest::mouseClick(form->coordLink()->linkLabel(), Qt::LeftButton);
        // Forms are appended in the order they open: index 0 is the scene object form, 1 the
        // coordinate interface and 2 the synch flags form.
        QCOMPARE(fWindow->forms().size(), size_t(2));
        QCOMPARE(fWindow->forms()[1]->object(), fCoords->getObj());
        QTest::mouseClick(form->synchLink()->linkLabel(), Qt::LeftButton);
        QCOMPARE(fWindow->forms().size(), size_t(3));
        QVERIFY(qobject_cast<QSynchedObject*>(fWindow->forms()[2]));
        // The cast gives both sides the same pointer type, which QCOMPARE needs, and compares the
        // address of the plCreatable part.
        QCOMPARE(fWindow->forms()[2]->object(), static_cast<plCreatable*>(fStatue));
    }

    void listsChangeTheObjectOnlyWhenTheFormCloses()
    {
        ScriptedPrompts prompts;
        auto* form = openForm<QSceneObject>(fStatue);
        // Row 0 is Responder, so only Python should be left after the close.
        form->modifierList()->delKey(0);
        form->interfaceList()->addKey(fAudio);
        // Still two modifiers: the deletion so far exists only in the list widget.
        QCOMPARE(fStatue->fModifiers.size(), size_t(2));
        closeForms();
        QCOMPARE(fStatue->fModifiers, std::vector<plKey>({ fPython }));
        // The added key goes to the end, after the one that was there.
        QCOMPARE(fStatue->fInterfaces, std::vector<plKey>({ fBounds, fAudio }));
    }

    void setSlotsWriteAtOnceAndUnsetClears()
    {
        ScriptedPrompts prompts;
        auto* form = openForm<QSceneObject>(fStatue);

        // An empty reference presets the form's page and the slot's class.
        QString page, type;
        prompts.onDialog = choose(QStringLiteral("Sim"), true, &page, &type);
        // The menu choice and the dialog handler are both in place before the click, because the
        // click runs the menu and the dialog before it returns.
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QTest::mouseClick(form->simLink()->menuLabel(), Qt::LeftButton);
        QVERIFY(page.contains(QStringLiteral("One")));
        QCOMPARE(type, classDisplayName(28));
        // No close or commit comes first: a slot writes to the object as soon as the dialog is
        // accepted.
        QCOMPARE(fStatue->getSimInterface(), fSim);
        QVERIFY(form->simLink()->linkLabel()->isEnabled());
        QCOMPARE(form->simLink()->creatable(), fSim->getObj());
        QCOMPARE(form->simLink()->text(), QStringLiteral("Simulation Interface"));

        // A set key presets its own page and class; a cancel changes nothing.
        prompts.onDialog = choose(QStringLiteral("Audio"), false, &page, &type);
        // The handler does select Audio in the dialog before it rejects, so an unchanged draw
        // interface shows that the selection is dropped on cancel.
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QTest::mouseClick(form->drawLink()->menuLabel(), Qt::LeftButton);
        QCOMPARE(type, classDisplayName(22));
        QCOMPARE(fStatue->getDrawInterface(), fPaint);

        // Accepted with no object current: the reference is cleared.
        prompts.onDialog = choose(QString());
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QTest::mouseClick(form->drawLink()->menuLabel(), Qt::LeftButton);
        QVERIFY(!fStatue->getDrawInterface().exists());
        QVERIFY(!form->drawLink()->linkLabel()->isEnabled());

        // Unset keeps the class caption and disables the link.
        prompts.menuChoices.push_back(QStringLiteral("Remove Object"));
        QTest::mouseClick(form->coordLink()->menuLabel(), Qt::LeftButton);
        QVERIFY(!fStatue->getCoordInterface().exists());
        QVERIFY(!form->coordLink()->linkLabel()->isEnabled());
        QCOMPARE(form->coordLink()->text(), QStringLiteral("Coordinate Interface"));

        // Saving with the form open keeps what the slots wrote and writes
        // the lists as shown.
        form->modifierList()->delKey(1);
        TempDir dir;
        // Storing has to flush the open form's lists first. Row 1, Python, was deleted just above
        // and no form has closed, yet only Responder may remain afterwards.
        QVERIFY(fWindow->storePage(
            fWindow->resManager()->FindPage(location(1, 0)), tempPath(dir, "One.prp")));
        QCOMPARE(fStatue->getSimInterface(), fSim);
        QCOMPARE(fStatue->fModifiers, std::vector<plKey>({ fResponder }));
    }

    void synchedObjectFormShowsTheLowFlagsAndKeepsTheOthers()
    {
        ScriptedPrompts prompts;
        // The low byte 0x5A is 0101 1010 in binary, so bits 1, 3, 4 and 6 are set. The 24 bits
        // above it are all ones, so losing any of them on the way back would show.
        fStatue->fFlags = 0xFFFFFF5A;
        fStatue->setExclude("first");
        fStatue->setExclude("second");
        fStatue->setVolatile("glow");
        auto* form = openForm<QSynchedObject>(fStatue, 40);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(40));
        QCOMPARE(form->flagGroup()->title(), QStringLiteral("Synched Object Flags"));
        const QList<int> set = { 1, 3, 4, 6 };
        // Compares all eight boxes, the clear ones too, so a box wired to the wrong bit fails.
        for (int bit = 0; bit < 8; ++bit)
            QCOMPARE(form->flagGroup()->flag(bit)->isChecked(), set.contains(bit));
        QGridLayout* cells = form->flagGroup()->grid();
        auto cell = [&](int row, int col) {
            return qobject_cast<QCheckBox*>(cells->itemAtPosition(row, col)->widget())->text();
        };
        QCOMPARE(cell(0, 1), QStringLiteral("Don't Synch Game Messages"));
        QCOMPARE(cell(2, 0), QStringLiteral("Has Volatile States"));
        QCOMPARE(cell(3, 1), QStringLiteral("Exclude All Persistent States"));
        QCOMPARE(cells->verticalSpacing(), 0);
        QCOMPARE(cells->horizontalSpacing(), 8);
        QCOMPARE(form->excludeList()->strings(),
            QStringList({ QStringLiteral("first"), QStringLiteral("second") }));

        // Untouched: every bit comes back, the shown and the others.
        closeForms();
        QCOMPARE(fStatue->fFlags, 0xFFFFFF5Au);
        QCOMPARE(fStatue->fExcludes, std::vector<plString>({ "first", "second" }));
        QCOMPARE(fStatue->fVolatiles, std::vector<plString>({ "glow" }));

        // The first form is gone after closeForms(), so the pointer is taken again from a newly
        // opened one.
        form = openForm<QSynchedObject>(fStatue, 40);
        form->flagGroup()->flag(1)->setChecked(false);
        form->flagGroup()->flag(7)->setChecked(true);
        form->volatileList()->addString(QStringLiteral("f\u00f6am"));
        closeForms();
        // Clearing bit 1 turns 0x5A into 0x58, and setting bit 7 turns that into 0xD8; the upper
        // 24 bits stay as they were.
        QCOMPARE(fStatue->fFlags, 0xFFFFFFD8u);
        // The character U+00F6 is stored as the UTF-8 bytes C3 B6. The literal is split after \xB6
        // because the "a" that follows is a hex digit and would otherwise be read as part of the
        // escape.
        QCOMPARE(fStatue->fVolatiles,
            std::vector<plString>({ "glow",
                "f\xC3\xB6"
                "am" }));
    }

    void sceneNodeFormListsItsObjects()
    {
        ScriptedPrompts prompts;
        auto* node
            = plSceneNode::Convert(addObject(fWindow->resManager(), location(1, 0), 0, "Node"));
        // The second entry is a draw interface key, not a scene object, so the form has to list
        // and keep keys whatever their class.
        node->fSceneObjects = { fStatue->getKey(), fPaint };
        auto* form = openForm<QSceneNode>(node);
        QVERIFY(form);
        QCOMPARE(form->sceneObjectList()->topLevelItemCount(), 2);
        QCOMPARE(form->poolObjectList()->topLevelItemCount(), 0);
        form->sceneObjectList()->delKey(0);
        closeForms();
        QCOMPARE(node->fSceneObjects, std::vector<plKey>({ fPaint }));
        QVERIFY(node->fPoolObjects.empty());
    }

    void openingAndClosingFormsLeavesASamplePageByteIdentical()
    {
        ScriptedPrompts prompts;
        TempDir dir;
        std::vector<std::string> paths = WriteSampleAge(dir.path().string(), PlasmaVer::MOUL);
        // Only this one of the written files is opened; its path is kept as the reference for both
        // comparisons below.
        const QString original = QString::fromStdString(paths[1]); // the main page
        fWindow->openPath(original);
        QVERIFY(prompts.messages.empty());

        plPageInfo* page = nullptr;
        // The manager also holds the page that init() made, so the sample page has to be looked up
        // by its name.
        for (const plLocation& loc : fWindow->resManager()->getLocations()) {
            plPageInfo* candidate = fWindow->resManager()->FindPage(loc);
            if (candidate->getPage() == SampleAgeInfo::MainPage())
                page = candidate;
        }
        QVERIFY(page);
        const plLocation loc = page->getLocation();
        int opened = 0;
        for (short type : { 0, 1 }) {
            for (const plKey& k : fWindow->resManager()->getKeys(loc, type)) {
                fWindow->openObjectForm(k->getObj());
                // Opens the synch flags form as well, so two forms on the same object both write
                // back on save and must not disturb each other's fields.
                fWindow->openObjectForm(k->getObj(), 40);
                opened += 2;
            }
        }
        // Two forms are opened per object, so four means at least two objects were found and the
        // comparison below is not passed by an empty loop.
        QVERIFY(opened >= 4);
        // Saved with the forms open, and again after they closed.
        const QString open = tempPath(dir, "open.prp");
        QVERIFY(fWindow->storePage(page, open));
        // Catches any change a form makes merely by loading its values into widgets and writing
        // them back.
        QCOMPARE(fileBytes(open), fileBytes(original));
        closeForms();
        QVERIFY(fWindow->forms().empty());
        const QString closed = tempPath(dir, "closed.prp");
        QVERIFY(fWindow->storePage(page, closed));
        QCOMPARE(fileBytes(closed), fileBytes(original));
    }
};

// Supplies main() with a QApplication. The .moc include below is needed because the Q_OBJECT class
// is defined in this source file, not in a header.
QTEST_MAIN(SceneFormsTest)
#include "SceneFormsTest.moc"
