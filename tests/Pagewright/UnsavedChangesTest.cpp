/*
 * Opens a small age from disk in a real main window, changes something or merely looks at it, then
 * tries to make the page go away. The checks cover which questions were asked, whether the page
 * went and what its file holds afterwards. Each test body builds its own Opened, so no state
 * passes from one row to the next. Scripted prompts take the place of a user: an answer has to be
 * queued before the step that asks, because closing and loading run to their end inside the call.
 * Prompt messages pile up within a test, so later counts include earlier questions.
 */
#include "ClassNames.h"
#include "Objects/Surface/hsGMaterial.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QEaxSourceSettings.h"
#include "QFlagGroup.h"
#include "QIntEdit.h"
#include "QLinkLabel.h"
#include "QMaterial.h"
#include "QNewKeyDialog.h"
#include "QPlasmaTreeItem.h"
#include "QPrcEditor.h"
#include "QWinSound.h"
#include "ResManager/plPageInfo.h"
#include "StringConvert.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>
#include <QtTest>

#include <functional>

namespace {

/// The age Foo on disk, with the page Bar (two scene objects and a
/// material) and the empty page Baz, opened from its age file.
struct Opened {
    // The members declared before window are built before it and destroyed after it, so the
    // settings, the prompts and the folder outlast the window that works with them.
    IsolatedSettings settings;
    ScriptedPrompts prompts;
    TempDir dir;
    PagewrightMain window;
    QString barFile;
    QByteArray barBytes;

    Opened()
    {
        barFile = tempPath(dir, "Foo_Bar.prp");
        // The last two numbers are the prefix and page number that location(5, 0) looks up later,
        // and the age file below repeats them. In the list, class 1 gives the scene objects, 7 the
        // material and 150 the sound.
        writePageFile(barFile, PlasmaVer::EoA, "Foo", "Bar", 5, 0,
            { { 1, "Rock" }, { 1, "Tree" }, { 7, "Stone" }, { 150, "Surf" } });
        writePageFile(tempPath(dir, "Foo_Baz.prp"), PlasmaVer::EoA, "Foo", "Baz", 5, 1);
        writeAgeFile(tempPath(dir, "Foo.age"), 5, { { "Bar", 0 }, { "Baz", 1 } });
        // Read before the window opens the age, so comparisons are made with a file the window has
        // not touched.
        barBytes = fileBytes(barFile);
        window.openPath(tempPath(dir, "Foo.age"));
        window.setDialogFolder(QString::fromStdString(dir.path().string()));
        window.show();
    }
    QPlasmaTreeItem* age() { return plasmaItem(window.browser()->topLevelItem(0)); }
    QPlasmaTreeItem* bar() { return window.pageItem(location(5, 0)); }
    QPlasmaTreeItem* baz() { return window.pageItem(location(5, 1)); }
    // Gives null when the page has no such folder or the folder no such object. stone() uses the
    // result directly and therefore needs the material to be loaded.
    QTreeWidgetItem* object(const char* folder, const char* name)
    {
        QTreeWidgetItem* f = childItem(bar(), folder);
        return f ? childItem(f, name) : nullptr;
    }
    hsGMaterial* stone()
    {
        return hsGMaterial::Convert(plasmaItem(object("Material", "Stone"))->object());
    }
    QMaterial* openStone()
    {
        window.openObjectForm(stone());
        // Relies on the newest form being the last in the list; the cast gives null if it is of
        // another class.
        return qobject_cast<QMaterial*>(window.forms().back());
    }
    QPrcEditor* openStoneText()
    {
        // Adding kFormPrc to class index 7 asks for the material's PRC text instead of its own
        // form, which the cast below depends on.
        window.openObjectForm(stone(), short(7 | kFormPrc));
        return qobject_cast<QPrcEditor*>(window.forms().back());
    }
    /// The questions about unsaved pages asked so far.
    std::vector<ScriptedPrompts::Message> questions() const
    {
        std::vector<ScriptedPrompts::Message> asked;
        // Selecting by title keeps other messages, such as a compile error, out of the count.
        for (const auto& message : prompts.messages)
            if (message.title == QLatin1String("Unsaved Changes"))
                asked.push_back(message);
        return asked;
    }
};

using Change = std::function<void(Opened&)>;

/// The three ways a loaded page goes away; each says whether it went.
enum Way { kWindowClose, kAgeClose, kLoadOver };

bool leave(Opened& o, Way way)
{
    switch (way) {
    case kWindowClose:
        return o.window.close();
    case kAgeClose:
        o.window.browser()->setCurrentItem(o.age());
        o.window.treeClose();
        // treeClose gives no result here, so the page counts as gone once the tree has no item for
        // it.
        return !o.window.pageItem(location(5, 0));
    case kLoadOver: {
        // A refused load leaves the same page object in place. The old pointer is only compared
        // afterwards, not read, since its page may be gone by then.
        const plPageInfo* before = o.window.resManager()->FindPage(location(5, 0));
        o.window.openPath(o.barFile);
        return o.window.resManager()->FindPage(location(5, 0)) != before;
    }
    }
    return false;
}

} // namespace

// Lets a std::function travel through a QVariant as a test data column. The macro has to stand
// outside any namespace and before the first addColumn that uses the type.
Q_DECLARE_METATYPE(Change)

/// Closing the window, closing an age and loading over its pages ask
/// Save / Discard / Cancel when a page has changes that are not saved,
/// and ask nothing when it was only looked at.
class UnsavedChangesTest : public QObject {
    Q_OBJECT

private slots:
    void lookingAtAPageIsNoChange_data()
    {
        // The enum is passed as an int, which Qt's test data already knows; the test body casts it
        // back to Way.
        QTest::addColumn<int>("way");
        QTest::newRow("window close") << int(kWindowClose);
        QTest::newRow("age close") << int(kAgeClose);
        QTest::newRow("load over") << int(kLoadOver);
    }
    void lookingAtAPageIsNoChange()
    {
        QFETCH(int, way);
        Opened o;
        for (const char* name : { "Rock", "Tree" }) {
            o.window.browser()->setCurrentItem(o.object("Scene Object", name));
            o.window.treeEdit();
            o.window.treeEditPRC();
        }
        // Stone is shown as form and as text, closed, then opened again, so the page is left with
        // one form still open.
        o.openStone();
        o.openStoneText();
        o.window.mdiArea()->closeAllSubWindows();
        o.openStone();
        o.window.browser()->setCurrentItem(o.bar());
        o.window.browser()->setCurrentItem(o.age());
        QVERIFY(leave(o, Way(way)));
        QVERIFY(o.questions().empty());
        // Stricter than the check before it: no message of any title may have appeared.
        QVERIFY(o.prompts.messages.empty());
    }

    // Each row holds a function that makes one change in a freshly opened age. It must not raise a
    // message box itself, because the test checks for that before it queues an answer.
    void everyKindOfChangeIsAskedAbout_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("form edited and closed") << Change([](Opened& o) {
            o.openStone()->flags()->flag(3)->setChecked(true);
            o.window.mdiArea()->closeAllSubWindows();
        });
        QTest::newRow("form edited, still open")
            << Change([](Opened& o) { o.openStone()->flags()->flag(3)->setChecked(true); });
        QTest::newRow("PRC text compiled") << Change([](Opened& o) {
            QPrcEditor* text = o.openStoneText();
            QString prc = text->editor()->text();
            // The pattern takes whatever value stands between the quotes and stops at the closing
            // one, so the rest of the text stays as it was.
            prc.replace(QRegularExpression(QStringLiteral("CompFlags=\"[^\"]*\"")),
                QStringLiteral("CompFlags=\"5\""));
            text->editor()->setText(prc);
            text->compilePrc();
            // With the editor clean again, the later question has to come from the compiled
            // material. A failing QVERIFY returns from this lambda only; the test body carries on.
            QVERIFY(!text->isDirty());
        });
        QTest::newRow("PRC text not compiled") << Change([](Opened& o) {
            // Only the text differs here. The material is unchanged, so the question depends on
            // the uncompiled editor alone.
            o.openStoneText()->editor()->insertAt(QStringLiteral("<!-- x -->"), 0, 0);
        });
        QTest::newRow("EAX settings") << Change([](Opened& o) {
            // Asks for the form of class 72 on an object of class 150; that form is the one
            // carrying the EAX link.
            o.window.openObjectForm(
                plasmaItem(o.object("Win32 Static Sound", "Surf"))->object(), 72);
            emit qobject_cast<QWinSound*>(o.window.forms().back())->eaxLink()->activated();
            o.window.mdiArea()->closeAllSubWindows();
            // The EAX window is no MDI subwindow and is still open after the call above. The edit
            // is thus made after the sound's form was closed.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* eax = qobject_cast<QEaxSourceSettings*>(top)) {
                    eax->roomEdit()->setText(QStringLiteral("-300"));
                    eax->close();
                }
            }
        });
        QTest::newRow("new object") << Change([](Opened& o) {
            // The hook fills in the dialog and returns its result code. It is cleared after the
            // action so that no later dialog is handled by it.
            o.prompts.onDialog = [](QDialog* dialog) {
                qobject_cast<QNewKeyDialog*>(dialog)->nameField()->setText(QStringLiteral("New"));
                return int(QDialog::Accepted);
            };
            o.window.browser()->setCurrentItem(childItem(o.bar(), "Material"));
            o.window.action("NewObject")->trigger();
            o.prompts.onDialog = nullptr;
            o.window.mdiArea()->closeAllSubWindows();
        });
        QTest::newRow("deleted object") << Change([](Opened& o) {
            o.window.browser()->setCurrentItem(o.object("Scene Object", "Tree"));
            o.window.treeDelete();
        });
        QTest::newRow("property pane") << Change([](Opened& o) {
            o.window.browser()->setCurrentItem(o.object("Scene Object", "Rock"));
            o.window.findChild<QLineEdit*>("ObjectName")->setText(QStringLiteral("Stone Two"));
        });
        QTest::newRow("new page") << Change([](Opened& o) {
            o.prompts.onDialog = [](QDialog* dialog) {
                dialog->findChild<QLineEdit*>("Age")->setText(QStringLiteral("Foo"));
                dialog->findChild<QLineEdit*>("Page")->setText(QStringLiteral("Fresh"));
                dialog->findChild<QSpinBox*>("SeqPrefix")->setValue(5);
                // Page number 7 is free beside 0 and 1, and the age name Foo keeps the check for
                // "[Foo] " valid for this row.
                dialog->findChild<QSpinBox*>("PageNum")->setValue(7);
                return int(QDialog::Accepted);
            };
            o.window.action("NewPage")->trigger();
            o.prompts.onDialog = nullptr;
        });
    }
    void everyKindOfChangeIsAskedAbout()
    {
        QFETCH(Change, change);
        Opened o;
        change(o);
        QVERIFY(o.prompts.messages.empty());
        o.prompts.answers.push_back(QMessageBox::Cancel);
        QVERIFY(!o.window.close());
        QCOMPARE(o.questions().size(), size_t(1));
        QCOMPARE(o.questions()[0].icon, QMessageBox::Question);
        QCOMPARE(o.questions()[0].buttons,
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        // Only the age is checked, since the row with a new page changes Fresh and not Bar.
        QVERIFY(o.questions()[0].text.contains(QStringLiteral("[Foo] ")));
        QVERIFY(o.window.pageItem(location(5, 0)));
        // Asked once more, Discard lets the window go.
        o.prompts.answers.push_back(QMessageBox::Discard);
        QVERIFY(o.window.close());
        QCOMPARE(o.questions().size(), size_t(2));
        QCOMPARE(fileBytes(o.barFile), o.barBytes);
    }

    void theAnswersDecideForEachWay_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("answer");
        const std::pair<const char*, Way> ways[] = { { "window close", kWindowClose },
            { "age close", kAgeClose }, { "load over", kLoadOver } };
        const std::pair<const char*, QMessageBox::StandardButton> answers[]
            = { { "cancel", QMessageBox::Cancel }, { "discard", QMessageBox::Discard },
                  { "save", QMessageBox::Save } };
        // Pairs each way with each answer, 3 x 3 = 9 rows, with names such as "age close,
        // discard".
        for (const auto& way : ways)
            for (const auto& answer : answers)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(way.first, answer.first)))
                    << int(way.second) << int(answer.second);
    }
    void theAnswersDecideForEachWay()
    {
        QFETCH(int, way);
        QFETCH(int, answer);
        Opened o;
        QMaterial* form = o.openStone();
        // Checkbox 3 stands for bit 3 of the flags, 1 << 3 = 0x8, the value looked for below in
        // memory and on disk.
        form->flags()->flag(3)->setChecked(true);
        o.prompts.answers.push_back(QMessageBox::StandardButton(answer));
        const bool left = leave(o, Way(way));
        QCOMPARE(o.questions().size(), size_t(1));
        QVERIFY(o.questions()[0].text.contains(QStringLiteral("[Foo] Bar")));
        QVERIFY(!o.questions()[0].text.contains(QStringLiteral("[Foo] Baz")));
        QCOMPARE(left, answer != QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) {
            // Nothing went: the form and its edit are still there.
            QCOMPARE(o.window.forms().size(), size_t(1));
            QVERIFY(o.stone()->fCompFlags & 0x8);
        }
        if (answer == QMessageBox::Save) {
            QVERIFY(fileBytes(o.barFile) != o.barBytes);
            // A second manager reads the file anew, so the flags compared are those on disk and
            // not those in the window's memory.
            plResManager check;
            plPageInfo* page = check.ReadPage(toPlString(o.barFile));
            for (const plKey& key : check.getKeys(page->getLocation(), 7))
                QCOMPARE(hsGMaterial::Convert(key->getObj())->fCompFlags, 0x8u);
        } else {
            QCOMPARE(fileBytes(o.barFile), o.barBytes);
        }
        // Only loading over leaves a freshly read page in an open window. Closing it must add no
        // question, so the count stays at 1.
        if (way == kLoadOver && answer != QMessageBox::Cancel) {
            // The page read again is no change of its own.
            QVERIFY(o.window.close());
            QCOMPARE(o.questions().size(), size_t(1));
        }
    }

    void aSavedPageIsAskedAboutNoMore()
    {
        Opened o;
        o.openStone()->flags()->flag(3)->setChecked(true);
        o.window.browser()->setCurrentItem(o.bar());
        o.window.performSave();
        QVERIFY(fileBytes(o.barFile) != o.barBytes);
        // The form stays open, holding what was saved.
        QCOMPARE(o.window.forms().size(), size_t(1));
        QVERIFY(o.window.close());
        QVERIFY(o.questions().empty());
    }

    void textThatDoesNotCompileKeepsEverything()
    {
        Opened o;
        QPrcEditor* text = o.openStoneText();
        // The element is never closed, so compiling fails. Save must then stop the closing and
        // leave both the file and the form alone.
        text->editor()->setText(QStringLiteral("<hsGMaterial>"));
        o.prompts.answers.push_back(QMessageBox::Save);
        QVERIFY(!o.window.close());
        // The question comes first and the error after it, hence back() here and front() below.
        QCOMPARE(o.prompts.messages.back().title, QStringLiteral("Compile Error"));
        QVERIFY(o.questions().front().text.contains(QStringLiteral("(PRC text not compiled)")));
        QCOMPARE(fileBytes(o.barFile), o.barBytes);
        QCOMPARE(o.window.forms().size(), size_t(1));
    }

    void aNewPageAsksWhereItGoesAndCancellingKeepsTheWindow()
    {
        Opened o;
        o.prompts.onDialog = [](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("Age")->setText(QStringLiteral("New"));
            dialog->findChild<QLineEdit*>("Page")->setText(QStringLiteral("Page"));
            dialog->findChild<QSpinBox*>("SeqPrefix")->setValue(9);
            return int(QDialog::Accepted);
        };
        o.window.action("NewPage")->trigger();
        o.prompts.onDialog = nullptr;
        // No file name is queued with this Save, so the request for one goes unanswered and the
        // window has to stay open.
        o.prompts.answers.push_back(QMessageBox::Save);
        QVERIFY(!o.window.close());
        QCOMPARE(o.prompts.fileRequests.size(), size_t(1));
        // The dialog's page number was left alone, and the page is expected at 0.
        QVERIFY(o.window.resManager()->FindPage(location(9, 0)));

        // Saved where the dialog says, it is no change any more.
        const QString path = tempPath(o.dir, "New_Page.prp");
        o.prompts.answers.push_back(QMessageBox::Save);
        o.prompts.saveAnswers.push_back({ path, QStringLiteral("Myst 5 Pages (*.prp)") });
        QVERIFY(o.window.close());
        QVERIFY(!fileBytes(path).isEmpty());
        QCOMPARE(o.questions().size(), size_t(2));
    }
};

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(UnsavedChangesTest)
#include "UnsavedChangesTest.moc"
