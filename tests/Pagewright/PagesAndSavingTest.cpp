/*
 * Drives the editor's main window through New Page, Save and Save As and checks the names, prompts
 * and files that result. A test that uses the window first redirects the settings and installs
 * scripted prompts, then creates the window. Answers must be in place before an action is
 * triggered, because trigger() runs the whole command, prompts included, before it returns.
 * Several tests reopen the written file in a second window or manager, so they check what reached
 * the disk and not objects still in memory.
 */
#include "Objects/hsKeyedObject.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QCreatable.h"
#include "QPlasmaTreeItem.h"
#include "QPrcEditor.h"
#include "ResManager/plPageInfo.h"
#include "StringConvert.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

/// Fills the New Page dialog and accepts it.
std::function<int(QDialog*)> newPageAnswer(
    int version, const QString& age, const QString& page, int prefix = 0, int pageNum = 0)
{
    // Captures by value because the returned function is stored in onDialog and runs after this
    // function has ended; references to the age and page arguments could dangle by then.
    return [=](QDialog* dialog) {
        // Another dialog would lack these fields, and findChild would return null for them, so it
        // is rejected before any field is touched.
        if (dialog->windowTitle() != QStringLiteral("New Page..."))
            return int(QDialog::Rejected);
        // The version is a row of the combo box, not a PlasmaVer value: 1 is the PotS entry and 3
        // the Myst 5 one.
        dialog->findChild<QComboBox*>("Version")->setCurrentIndex(version);
        dialog->findChild<QLineEdit*>("Age")->setText(age);
        dialog->findChild<QLineEdit*>("Page")->setText(page);
        dialog->findChild<QSpinBox*>("SeqPrefix")->setValue(prefix);
        dialog->findChild<QSpinBox*>("PageNum")->setValue(pageNum);
        return int(QDialog::Accepted);
    };
}

// Lists file names in the folder itself, without its subfolders. Hidden files are included so that
// a leftover temporary file with a leading dot fails the comparison too.
QStringList filesIn(const TempDir& dir)
{
    return QDir(QString::fromStdString(dir.path().string())).entryList(QDir::Files | QDir::Hidden);
}

// Must equal the filter string of Save As character for character. The preselected or chosen
// filter is one of the entries between the ";;" separators.
const QString kFilters
    = QStringLiteral("Uru Prime/UU Pages (*.prp);;Path of the Shell Pages (*.prp);;"
                     "MOUL Pages (*.prp);;Myst 5 Pages (*.prp);;Hex Isle Pages (*.prp)");

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only supplies the
// rows for its namesake. The tests share no members. Within a test the settings, prompts and
// folder are declared before the window, so the window is destroyed first, while they still exist.
class PagesAndSavingTest : public QObject {
    Q_OBJECT

private slots:
    // The first three rows expect "_District_" between age and page, the last three a plain
    // underscore. The version travels as uint, a type that a test column can hold without
    // registering the enum.
    void newPageNamesItsFileByVersionFamily_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<uint>("value");
        QTest::newRow("UU / Prime") << 0 << "Foo_District_Bar" << uint(PlasmaVer::Prime);
        QTest::newRow("PotS") << 1 << "Foo_District_Bar" << uint(PlasmaVer::PotS);
        QTest::newRow("Uru Live") << 2 << "Foo_District_Bar" << uint(PlasmaVer::MOUL);
        QTest::newRow("Myst 5") << 3 << "Foo_Bar" << uint(PlasmaVer::EoA);
        QTest::newRow("Hex Isle") << 4 << "Foo_Bar" << uint(PlasmaVer::HexIsle);
        QTest::newRow("Universal") << 5 << "Foo_Bar" << uint(PlasmaVer::Universal);
    }

    // Runs once per row. The row's version index goes into the dialog, and the manager's version
    // and the tree item's file name must match the row.
    void newPageNamesItsFileByVersionFamily()
    {
        QFETCH(int, version);
        QFETCH(QString, fileName);
        QFETCH(uint, value);
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        PagewrightMain window;
        QStringList offered;
        // Wraps newPageAnswer so that the untouched dialog can be examined first. The findings go
        // into a local list, since QCOMPARE returns without a value and cannot be used in a
        // function that returns int.
        prompts.onDialog = [&](QDialog* dialog) {
            QComboBox* box = dialog->findChild<QComboBox*>("Version");
            for (int i = 0; i < box->count(); ++i)
                offered << box->itemText(i);
            // A new window must preselect entry 1. Otherwise the dialog is rejected, no page is
            // made, and the checks after the trigger fail.
            if (box->currentIndex() != 1)
                return int(QDialog::Rejected);
            return newPageAnswer(version, "Foo", "Bar", 3, 7)(dialog);
        };
        window.action("NewPage")->trigger();
        QCOMPARE(offered,
            QStringList({ "UU / Prime", "Uru CC / PotS / Alcugs", "Uru Live / MQO",
                "Myst 5 / Crowthistle", "Hex Isle", "Universal (unsupported)" }));
        QCOMPARE(uint32_t(window.resManager()->getVer()), uint32_t(value));
        // Prefix 3 and page number 7 are the values typed into the dialog, so finding the item
        // also proves that both reached the page's location.
        QPlasmaTreeItem* page = window.pageItem(location(3, 7));
        QVERIFY(page);
        QCOMPARE(page->text(0), QStringLiteral("Bar"));
        QCOMPARE(page->parent()->text(0), QStringLiteral("Foo"));
        QCOMPARE(page->fileName(), fileName);
    }

    // No onDialog callback is set, so the scripted prompts reject the dialog as a user's Cancel
    // would.
    void cancellingNewPageChangesNothing()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        PagewrightMain window;
        window.action("NewPage")->trigger();
        QCOMPARE(window.browser()->topLevelItemCount(), 0);
        QVERIFY(window.resManager()->getLocations().empty());
    }

    void aNewPageIsRefusedWhereAPageIsLoaded_data()
    {
        QTest::addColumn<int>("flags");
        QTest::newRow("same flags") << 0;
        // A page ID is prefix and number alone: other flags are no other page.
        QTest::newRow("other flags") << int(plLocation::kLocalOnly | plLocation::kReserved);
    }
    // A refusal must leave the loaded page, the version, the tree and the open form untouched, so
    // each of these gets a recognisable state first and is checked after the attempt.
    void aNewPageIsRefusedWhereAPageIsLoaded()
    {
        QFETCH(int, flags);
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        PagewrightMain window;
        const plLocation loaded = location(77, 3, uint16_t(flags));
        auto* kept = new plPageInfo("Old", "Kept");
        kept->setLocation(loaded);
        window.resManager()->AddPage(kept);
        addObject(window.resManager(), loaded, 1, "Rock");
        // The path need not exist; it only gives the tree item a file name.
        window.addPageToTree(kept, "/x/Old_Kept.prp");
        // PotS differs from the Myst 5 entry chosen in the dialog below, so a command that set the
        // version before refusing the ID would be caught.
        window.resManager()->setVer(PlasmaVer::PotS, true);
        QPlasmaTreeItem* rock = plasmaItem(window.pageItem(loaded)->child(0)->child(0));
        // An open form shows whether the refused command closed forms or dropped objects on its
        // way.
        window.openObjectForm(rock->object());

        // Only the ID, 77 and 3, collides. Age and page names differ, so the refusal cannot come
        // from a comparison of names.
        prompts.onDialog = newPageAnswer(3, "Twin", "Page", 77, 3);
        window.action("NewPage")->trigger();
        QCOMPARE(int(prompts.messages.size()), 1);
        QCOMPARE(prompts.messages[0].icon, QMessageBox::Critical);
        // The message names the page already loaded, as age in brackets and then page, and not the
        // one that was typed.
        QCOMPARE(prompts.messages[0].text,
            QStringLiteral("The page [Old] Kept is loaded with this Page ID already"));
        QCOMPARE(window.resManager()->getLocations().size(), size_t(1));
        QCOMPARE(
            toQString(window.resManager()->FindPage(loaded)->getPage()), QStringLiteral("Kept"));
        QCOMPARE(uint32_t(window.resManager()->getVer()), uint32_t(PlasmaVer::PotS));
        QCOMPARE(window.browser()->topLevelItemCount(), 1);
        QCOMPARE(window.pageItem(loaded)->text(0), QStringLiteral("Kept"));
        QCOMPARE(int(window.forms().size()), 1);
        QVERIFY(rock->object());
    }

    // The last two rows cover versions without a filter of their own, Universal and the unset
    // value 0; both are expected to fall back to the PotS filter.
    void saveAsPreselectsTheFilterOfTheCurrentVersion_data()
    {
        QTest::addColumn<uint>("version");
        QTest::addColumn<QString>("filter");
        QTest::newRow("Prime") << uint(PlasmaVer::Prime) << "Uru Prime/UU Pages (*.prp)";
        QTest::newRow("PotS") << uint(PlasmaVer::PotS) << "Path of the Shell Pages (*.prp)";
        QTest::newRow("MOUL") << uint(PlasmaVer::MOUL) << "MOUL Pages (*.prp)";
        QTest::newRow("EoA") << uint(PlasmaVer::EoA) << "Myst 5 Pages (*.prp)";
        QTest::newRow("Hex Isle") << uint(PlasmaVer::HexIsle) << "Hex Isle Pages (*.prp)";
        QTest::newRow("Universal")
            << uint(PlasmaVer::Universal) << "Path of the Shell Pages (*.prp)";
        QTest::newRow("unset") << 0u << "Path of the Shell Pages (*.prp)";
    }

    // No save answer is queued, so the file dialog counts as cancelled and nothing is written; the
    // recorded request is all that is examined.
    void saveAsPreselectsTheFilterOfTheCurrentVersion()
    {
        QFETCH(uint, version);
        QFETCH(QString, filter);
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        PagewrightMain window;
        makePage(window.resManager(), "Foo", "Bar", 1, 0);
        window.addPageToTree(
            window.resManager()->FindPage(location(1, 0)), "/somewhere/Foo_Bar.prp");
        window.resManager()->setVer(PlasmaVer(version), true);
        // Save As acts on the current tree item, so the page has to be selected before the action
        // is checked and triggered.
        window.browser()->setCurrentItem(window.pageItem(location(1, 0)));
        QVERIFY(window.action("SaveAs")->isEnabled());
        window.action("SaveAs")->trigger();
        QCOMPARE(int(prompts.fileRequests.size()), 1);
        QCOMPARE(prompts.fileRequests[0].caption, QStringLiteral("Save PRP"));
        QCOMPARE(prompts.fileRequests[0].path, QStringLiteral("/somewhere/Foo_Bar.prp"));
        QCOMPARE(prompts.fileRequests[0].filter, kFilters);
        // The recorded filter is the one the editor passed in, noted before an answer could
        // replace it.
        QCOMPARE(prompts.fileRequests[0].selectedFilter, filter);
    }

    // Makes a PotS page, saves it through the MOUL filter and reopens it. The filter picked in the
    // dialog decides the version written.
    void saveAsWritesInTheChosenVersionAndTheFileReopens()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        const QString target = tempPath(dir, "Out.prp");
        {
            PagewrightMain window;
            prompts.onDialog = newPageAnswer(1, "Foo", "Bar", 4, 2);
            window.action("NewPage")->trigger();
            // The object goes straight into the manager, which is why the page is handed to the
            // tree again on the next line, under the name it already had.
            addObject(window.resManager(), location(4, 2), 1, "Rock");
            window.addPageToTree(window.resManager()->FindPage(location(4, 2)), "Foo_District_Bar");
            window.browser()->setCurrentItem(window.pageItem(location(4, 2)));
            // The first half is the path returned by the dialog; the second is written back as the
            // selected filter.
            prompts.saveAnswers.push_back({ target, QStringLiteral("MOUL Pages (*.prp)") });
            window.action("SaveAs")->trigger();
            QVERIFY(prompts.messages.empty());
            // The page was created as PotS, so MOUL here can only come from the filter chosen in
            // Save As.
            QCOMPARE(uint32_t(window.resManager()->getVer()), uint32_t(PlasmaVer::MOUL));
            QCOMPARE(window.dialogFolder(), QFileInfo(target).absolutePath());
            // The page keeps the name it had; Save As does not rename it.
            QCOMPARE(
                window.pageItem(location(4, 2))->fileName(), QStringLiteral("Foo_District_Bar"));
        }
        // An exact list: a temporary file left beside the target would fail it.
        QCOMPARE(filesIn(dir), QStringList({ "Out.prp" }));
        PagewrightMain window;
        // The first window is gone by now, so version and contents come from the file alone.
        window.openPath(target);
        QVERIFY(prompts.messages.empty());
        QCOMPARE(uint32_t(window.resManager()->getVer()), uint32_t(PlasmaVer::MOUL));
        QCOMPARE(
            describePage(window.pageItem(location(4, 2))), QStringList({ "Scene Object/Rock" }));
    }

    // Covers a name that gains an extension, names that keep theirs, a filter with several
    // patterns, where the first one counts, and a filter without any extension.
    void aNameTypedWithoutExtensionGetsTheChosenFiltersOne_data()
    {
        QTest::addColumn<QString>("filters");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("page") << kFilters << "Myst 5 Pages (*.prp)"
                              << "Mine"
                              << "Mine.prp";
        QTest::newRow("page with its extension") << kFilters << "MOUL Pages (*.prp)"
                                                 << "Mine.prp"
                                                 << "Mine.prp";
        QTest::newRow("another extension") << kFilters << "MOUL Pages (*.prp)"
                                           << "Mine.bak"
                                           << "Mine.bak";
        QTest::newRow("raw object") << "Plasma Objects (*.po *.mof *.uof)"
                                    << ""
                                    << "Rock"
                                    << "Rock.po";
        QTest::newRow("no extension in the filter") << "All Files (*)"
                                                    << ""
                                                    << "Any"
                                                    << "Any";
    }

    // Uses a real file dialog that is never shown. "Rock" with the patterns *.po *.mof *.uof has
    // to come back as "Rock.po", while "Mine.bak" under a *.prp filter stays as typed.
    void aNameTypedWithoutExtensionGetsTheChosenFiltersOne()
    {
        QFETCH(QString, filters);
        QFETCH(QString, chosen);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        TempDir dir;
        // The dialog has no parent to delete it, so the unique_ptr is its owner.
        std::unique_ptr<QFileDialog> dialog(Prompts::makeSaveDialog(
            nullptr, QStringLiteral("Save PRP"), tempPath(dir, "Foo_Bar.prp"), filters, &chosen));
        // Qt's own dialog is used in place of the platform's, so the result does not depend on the
        // desktop the test runs on.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        // An empty string in the row means that no filter is asked for, so there is no
        // preselection to compare.
        if (!chosen.isEmpty())
            QCOMPARE(dialog->selectedNameFilter(), chosen);
        dialog->selectFile(tempPath(dir, typed));
        QCOMPARE(dialog->selectedFiles().value(0), tempPath(dir, saved));
    }

    // A page made by New Page has no file yet, so plain Save has to ask for one. Version entry 3
    // gives the name Foo_Bar, and the default prefix and number put the page at location 0, 0.
    void saveOfANewPageAsksWhereItGoes()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        PagewrightMain window;
        window.setDialogFolder(QString::fromStdString(dir.path().string()));
        prompts.onDialog = newPageAnswer(3, "Foo", "Bar");
        window.action("NewPage")->trigger();
        window.browser()->setCurrentItem(window.pageItem(location(0, 0)));
        window.action("Save")->trigger();
        QCOMPARE(int(prompts.fileRequests.size()), 1);
        QCOMPARE(prompts.fileRequests[0].path, tempPath(dir, "Foo_Bar.prp"));
        QCOMPARE(prompts.fileRequests[0].selectedFilter, QStringLiteral("Myst 5 Pages (*.prp)"));
        // Cancelled: nothing is written anywhere.
        QVERIFY(filesIn(dir).isEmpty());
        // The page's bare name would resolve against the working directory, so a save that skipped
        // the question would leave its file there and not in the temporary folder.
        QVERIFY(!QFile::exists("Foo_Bar.prp"));
    }

    // The proposed path joins the dialog folder with the page's name. Version entry 2 is Uru Live,
    // hence the "District" part.
    void saveAsOfANewPageStartsInTheDialogFolder()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        PagewrightMain window;
        window.setDialogFolder(QString::fromStdString(dir.path().string()));
        prompts.onDialog = newPageAnswer(2, "Foo", "Bar");
        window.action("NewPage")->trigger();
        window.browser()->setCurrentItem(window.pageItem(location(0, 0)));
        window.action("SaveAs")->trigger();
        QCOMPARE(prompts.fileRequests[0].path, tempPath(dir, "Foo_District_Bar.prp"));
    }

    // Save over an existing file must keep that file's mode, while Save As to a new name must
    // follow the process's umask.
    void aSavedPageKeepsItsPermissionsAndANewOneGetsTheUsualOnes()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        const QString file = tempPath(dir, "Foo_Bar.prp");
        writePageFile(file, PlasmaVer::EoA, "Foo", "Bar", 5, 0, { { 1, "Rock" } });
        // Equals mode 0640. For a file of the current user Qt reports the owner and user bits
        // alike, so both are listed or the later exact comparison would fail.
        const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
            | QFile::WriteUser | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(file, shared));
        PagewrightMain window;
        window.openPath(file);
        window.browser()->setCurrentItem(window.pageItem(location(5, 0)));
        window.action("Save")->trigger();
        QVERIFY(prompts.messages.empty());
        QCOMPARE(QFile::permissions(file), shared);

        const QString copy = tempPath(dir, "Copy.prp");
        prompts.saveAnswers.push_back({ copy, QStringLiteral("Myst 5 Pages (*.prp)") });
        window.action("SaveAs")->trigger();
        // The umask can only be read by setting it, so it is set to 0 and put back at once. No
        // file may be created between the two calls.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // A bit set in the umask is a permission withheld: with 022 the copy must be readable by
        // group and others, with 077 by neither.
        QCOMPARE(bool(QFile::permissions(copy) & QFile::ReadGroup), !(mask & S_IRGRP));
        QCOMPARE(bool(QFile::permissions(copy) & QFile::ReadOther), !(mask & S_IROTH));
        QVERIFY(QFile::permissions(copy) & QFile::WriteOwner);
    }

    // Saves twice through a symbolic link, first with Save and then with Save As. Writing a new
    // file over the link's own name would turn the link into a plain file and leave the real page
    // unchanged.
    void savingThroughALinkWritesTheFileItNamesAndKeepsTheLink()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        QDir(QString::fromStdString(dir.path().string())).mkdir(QStringLiteral("pages"));
        const QString real = tempPath(dir, "pages/Foo_Bar.prp");
        const QString link = tempPath(dir, "Foo_Bar.prp");
        writePageFile(real, PlasmaVer::EoA, "Foo", "Bar", 5, 0, { { 1, "Rock" } });
        // The link target is relative and is resolved from the link's own folder, so it leads to
        // pages/Foo_Bar.prp under the temporary folder.
        QVERIFY(QFile::link(QStringLiteral("pages/Foo_Bar.prp"), link));
        PagewrightMain window;
        window.openPath(link);
        window.browser()->setCurrentItem(window.pageItem(location(5, 0)));
        window.action("Save")->trigger();
        // Switching to MOUL makes this write distinguishable, because the fixture was written as
        // Myst 5.
        prompts.saveAnswers.push_back({ link, QStringLiteral("MOUL Pages (*.prp)") });
        window.action("SaveAs")->trigger();
        QVERIFY(prompts.messages.empty());
        QVERIFY(QFileInfo(link).isSymLink());
        // The link itself is the only entry here, as the pages folder is not listed. The real
        // file's folder is checked next, so a stray file on either side is noticed.
        QCOMPARE(filesIn(dir), QStringList({ "Foo_Bar.prp" }));
        QCOMPARE(QDir(QFileInfo(real).absolutePath()).entryList(QDir::Files | QDir::Hidden),
            QStringList({ "Foo_Bar.prp" }));
        // Reads the real path, not the link: finding MOUL there proves that the write went through
        // to the target.
        plResManager back;
        back.ReadPage(toPlString(real));
        QCOMPARE(uint32_t(back.getVer()), uint32_t(PlasmaVer::MOUL));
    }

    // Before writing, Save has to collect pending edits from the open forms and from the property
    // pane. Text in a PRC form is the exception: it stays in the form until it is compiled.
    void saveWritesTheFormsAndThePaneFirst()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        const QString file = tempPath(dir, "Foo_District_Bar.prp");
        const QString other = tempPath(dir, "Foo_District_Baz.prp");
        writePageFile(file, PlasmaVer::PotS, "Foo", "Bar", 5, 0, { { 1, "Rock" }, { 7, "Stone" } });
        writePageFile(other, PlasmaVer::PotS, "Foo", "Baz", 5, 1, { { 1, "Far" } });
        // Declared outside the block because the form keeps a pointer to it and must not outlive
        // it.
        int commits = 0;
        QString compiledText;
        {
            PagewrightMain window;
            window.openPath(file);
            window.openPath(other);
            QPlasmaTreeItem* page = window.pageItem(location(5, 0));
            // The Material folder comes before the Scene Object folder in the tree, so Rock is
            // under child 1 although it was listed first in the fixture.
            QTreeWidgetItem* rockItem = page->child(1)->child(0);
            QCOMPARE(rockItem->text(0), QStringLiteral("Rock"));
            plCreatable* rock = plasmaItem(rockItem)->object();
            plCreatable* far
                = plasmaItem(window.pageItem(location(5, 1))->child(0)->child(0))->object();
            // A form of another page is written back into its object too.
            window.mdiArea()
                ->addSubWindow(new CountingForm(far, far->ClassIndex(), &commits))
                ->show();
            // A PRC form's uncompiled text does not reach the object.
            window.openObjectForm(rock, short(0x2001));
            // The form just opened is the last in the list. The cast gives null for any other kind
            // of form.
            QPrcEditor* prc = qobject_cast<QPrcEditor*>(window.forms().back());
            compiledText = prc->editor()->text();
            // The broken markup could not compile, so an attempt by Save to compile it would show
            // up as a message or a changed object.
            prc->editor()->setText(compiledText + QStringLiteral("<garbage"));

            window.browser()->setCurrentItem(rockItem);
            // setText does not emit editingFinished, so the new name is still a pending edit in
            // the pane when Save starts.
            window.findChild<QLineEdit*>("ObjectName")->setText(QStringLiteral("Boulder"));
            window.action("Save")->trigger();
            QVERIFY(prompts.messages.empty());
            // Exactly one write-back, although the form's object is on the page that is not being
            // saved.
            QCOMPARE(commits, 1);
            // The form must still hold its uncompiled text after the save, neither applied nor
            // thrown away.
            QVERIFY(prc->isDirty());
            QCOMPARE(rockItem->text(0), QStringLiteral("Boulder"));
        }
        QCOMPARE(filesIn(dir), QStringList({ "Foo_District_Bar.prp", "Foo_District_Baz.prp" }));
        PagewrightMain window;
        window.openPath(file);
        QCOMPARE(describePage(window.pageItem(location(5, 0))),
            QStringList({ "Material/Stone", "Scene Object/Boulder" }));
    }

    // Counterpart to the uncompiled text above: once compiled, an edit is in the object and has to
    // survive saving and reopening.
    void aCompiledObjectReachesTheSavedPage()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        const QString file = tempPath(dir, "Foo_Bar.prp");
        writePageFile(file, PlasmaVer::EoA, "Foo", "Bar", 5, 0, { { 8, "Stone" } });
        {
            PagewrightMain window;
            window.openPath(file);
            plCreatable* stone
                = plasmaItem(window.pageItem(location(5, 0))->child(0)->child(0))->object();
            window.openObjectForm(stone);
            QPrcEditor* prc = qobject_cast<QPrcEditor*>(window.forms()[0]);
            QString text = prc->editor()->text();
            // Gives the empty RawData element three bytes, C0 FF EE. If the pattern matched
            // nothing, the text would stay as it was and the last check would fail.
            text.replace(QRegularExpression(QStringLiteral("<RawData[^>]*/>")),
                QStringLiteral("<RawData Size=\"3\">C0FFEE</RawData>"));
            prc->editor()->setText(text);
            // Has to come before Save, which does not compile the text of a form by itself.
            prc->compilePrc();
            window.browser()->setCurrentItem(window.pageItem(location(5, 0)));
            window.action("Save")->trigger();
            QVERIFY(prompts.messages.empty());
        }
        PagewrightMain window;
        window.openPath(file);
        plCreatable* stone
            = plasmaItem(window.pageItem(location(5, 0))->child(0)->child(0))->object();
        // Builds the text anew from the reloaded object, so the bytes found in it have been
        // through the file.
        QPrcEditor reopened(stone);
        QVERIFY(reopened.editor()->text().contains(QStringLiteral("C0FFEE")));
    }

    // With an age item selected, Save covers the pages below it.
    void saveOnAnAgeWritesEachOfItsPages()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        const QString bar = tempPath(dir, "Foo_Bar.prp");
        const QString baz = tempPath(dir, "Foo_Baz.prp");
        writePageFile(bar, PlasmaVer::EoA, "Foo", "Bar", 5, 0, { { 1, "Rock" } });
        writePageFile(baz, PlasmaVer::EoA, "Foo", "Baz", 5, 1, { { 1, "Tree" } });
        {
            PagewrightMain window;
            window.openPath(bar);
            window.openPath(baz);
            // These two objects exist only in memory, so finding each one after reopening proves
            // that both files were rewritten.
            addObject(window.resManager(), location(5, 0), 7, "NewBar");
            addObject(window.resManager(), location(5, 1), 7, "NewBaz");
            // Both pages belong to the age Foo, so the first top-level item is their common
            // parent.
            window.browser()->setCurrentItem(window.browser()->topLevelItem(0));
            window.action("Save")->trigger();
            QVERIFY(prompts.messages.empty());
        }
        PagewrightMain window;
        window.openPath(bar);
        window.openPath(baz);
        QCOMPARE(describePage(window.pageItem(location(5, 0))),
            QStringList({ "Material/NewBar", "Scene Object/Rock" }));
        QCOMPARE(describePage(window.pageItem(location(5, 1))),
            QStringList({ "Material/NewBaz", "Scene Object/Tree" }));
    }

    // The failure must be reported and must leave the previous file byte for byte as it was, with
    // nothing beside it.
    void aFailedWriteKeepsTheOldFile()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        TempDir dir;
        const QString file = tempPath(dir, "Foo_Bar.prp");
        writePageFile(file, PlasmaVer::EoA, "Foo", "Bar", 5, 0, { { 1, "Rock" } });
        // Taken before the window opens the file, as the reference for the comparison after the
        // failed save.
        const std::string before = TempDir::read(file.toStdString());
        PagewrightMain window;
        window.openPath(file);
        window.browser()->setCurrentItem(window.pageItem(location(5, 0)));
        // A sequence prefix the page format cannot hold makes the write fail.
        window.findChild<QSpinBox*>("SeqPrefix")->setValue(5000000);
        window.action("Save")->trigger();
        QCOMPARE(int(prompts.messages.size()), 1);
        QCOMPARE(prompts.messages[0].icon, QMessageBox::Critical);
        // Only the start of the message is fixed; the reason after the line break is left open,
        // and the whole text is printed if the check fails.
        QVERIFY2(prompts.messages[0].text.startsWith(
                     QStringLiteral("Error Saving File %1:\n").arg(file)),
            qPrintable(prompts.messages[0].text));
        QCOMPARE(TempDir::read(file.toStdString()), before);
        // A partly written temporary file would appear here as a second entry.
        QCOMPARE(filesIn(dir), QStringList({ "Foo_Bar.prp" }));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(PagesAndSavingTest)
#include "PagesAndSavingTest.moc"
