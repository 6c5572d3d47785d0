// The preferences dialog: its defaults, the program path check and the
// settings it writes.

#include "FilewrightTestSupport.h"

#include "OptionsDialog.h"
#include "ProgramPaths.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

namespace {
// QSettings can be neither copied nor moved, so returning one by value relies on the object being
// built directly in the caller. Instances with the same organization and application name share
// their data within the process, so a fresh one sees what the dialog has just written.
QSettings settings()
{
    return QSettings("Filewright", "Filewright");
}

// Matches the full label, mnemonic ampersand included. Callers dereference the result directly, so
// a changed caption has to be changed here in the tests as well.
QCheckBox* check(QWidget* dialog, const QString& text)
{
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
        if (box->text() == text)
            return box;
    return nullptr;
}

// The line edit of a labelled row (the label's buddy).
QLineEdit* edit(QWidget* dialog, const QString& label)
{
    // A matching label whose buddy is missing or is not a line edit gives nullptr too, because
    // qobject_cast passes null through.
    for (QLabel* l : dialog->findChildren<QLabel*>())
        if (l->text() == label)
            return qobject_cast<QLineEdit*>(l->buddy());
    return nullptr;
}

// The long line entry is labelled by a check box, so there is no QLabel buddy to find it by. It is
// picked out by its maximum width of 40 instead, after ruling out the tab width entry.
QLineEdit* longLineEdit(QWidget* dialog)
{
    QLineEdit* tabWidth = edit(dialog, "&Tab Width:");
    for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
        if (e != tabWidth && e->maximumWidth() == 40)
            return e;
    return nullptr;
}

QPushButton* fontButton(QWidget* dialog)
{
    // The button doubles as the store of the chosen editor font: the tests read and set the choice
    // through its font().
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == "Editor &Font")
            return b;
    return nullptr;
}

void pressOk(QWidget* dialog)
{
    // click() runs the connected slots before it returns, so the result and the saved settings can
    // be checked right after, without showing the dialog or running exec().
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

void makeFile(const QString& path)
{
    QFile file(path);
    // QVERIFY returns from this helper alone. The failure is recorded, but the calling function
    // carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
}
} // namespace

class OptionsDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir fSettingsDir;
    QTemporaryDir fApp;

private slots:
    void initTestCase()
    {
        // The settings are redirected before Qt Test calls init() for the first time, so the
        // clearing there works on the temporary location.
        useTemporarySettings(fSettingsDir);
        setApplicationFolder(fApp.path());
        // The programs are empty files without an ".exe" suffix; the row with Windows names
        // depends on that. The directory made last is for the row that enters a folder as a
        // program.
        makeFile(fApp.filePath("Pagewright"));
        makeFile(fApp.filePath("Nodewright"));
        makeFile(fApp.filePath("viewer"));
        QDir(fApp.path()).mkdir("folder");
    }
    // Runs before each test function and each data row. Checks that a key is absent would
    // otherwise find keys saved by an earlier row.
    void init() { clearFilewrightSettings(); }

    void firstRunShowsTheDefaults();
    void okWritesEveryKey();
    void pathsAreCheckedInOrder_data();
    void pathsAreCheckedInOrder();
    void marginsAndLongLineEnableTheirEntries();
    void browseAndFontPickers();
    void cancelWritesNothing();
};

void OptionsDialogTest::firstRunShowsTheDefaults()
{
    OptionsDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QString("Filewright Preferences"));
    QCOMPARE(edit(&dialog, "&PRP Editor:")->text(), QString("Pagewright"));
    QCOMPARE(edit(&dialog, "&Vault Editor:")->text(), QString("Nodewright"));
    QCOMPARE(edit(&dialog, "&Image Editor:")->text(), QString());
    for (const char* on : { "Show &margins", "Code f&olding", "&Line numbers",
             "Use &spaces instead of tabs", "&Auto-indent" })
        QVERIFY2(check(&dialog, on)->isChecked(), on);
    for (const char* off : { "Show in&dentation guides", "Show &whitespace", "Long line mar&ker:" })
        QVERIFY2(!check(&dialog, off)->isChecked(), off);
    QCOMPARE(edit(&dialog, "&Tab Width:")->text(), QString("4"));
    QCOMPARE(longLineEdit(&dialog)->text(), QString("80"));
    // The entry already holds 80 while its check box is off; it is merely disabled.
    QVERIFY(!longLineEdit(&dialog)->isEnabled());
    const QFont font = fontButton(&dialog)->font();
    // family() gives the requested name, not the font actually matched, so this holds on machines
    // without Courier New.
    QCOMPARE(font.family(), QFont("Courier New").family());
    QCOMPARE(font.pointSize(), 10);
    // 50 is QFont::Normal on the scale where Bold is 75, the weight that okWritesEveryKey saves.
    QCOMPARE(font.weight(), 50);
    QVERIFY(!font.italic());
}

void OptionsDialogTest::okWritesEveryKey()
{
    OptionsDialog dialog(nullptr);
    ScriptedDialogs dialogs;
    edit(&dialog, "&Image Editor:")->setText("viewer");
    check(&dialog, "Show &whitespace")->setChecked(true);
    check(&dialog, "&Auto-indent")->setChecked(false);
    // The box starts unchecked, so one click turns it on.
    check(&dialog, "Long line mar&ker:")->click();
    longLineEdit(&dialog)->setText("120");
    // setText() bypasses the validator, which is how an empty entry can reach the save.
    edit(&dialog, "&Tab Width:")->setText("");
    QFont chosen("Monospace", 13, 75, true);
    fontButton(&dialog)->setFont(chosen);
    pressOk(&dialog);

    QVERIFY(dialogs.messages.isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QSettings s = settings();
    QCOMPARE(s.value("PrpEditorPath").toString(), QString("Pagewright"));
    QCOMPARE(s.value("VaultEditorPath").toString(), QString("Nodewright"));
    QCOMPARE(s.value("ImageEditorPath").toString(), QString("viewer")); // stored as typed
    QCOMPARE(s.value("SciShowWhitespace").toBool(), true);
    QCOMPARE(s.value("SciAutoIndent").toBool(), false);
    // The margin box was not touched, so this shows that unchanged defaults are written along with
    // the edits.
    QCOMPARE(s.value("SciMargin").toBool(), true);
    QCOMPARE(s.value("SciLongLineMark").toBool(), true);
    QCOMPARE(s.value("SciLongLineSize").toInt(), 120);
    QCOMPARE(s.value("SciTabWidth").toInt(), 0); // an emptied entry is saved as 0
    QCOMPARE(s.value("SciFont").toString(), chosen.family());
    QCOMPARE(s.value("SciFontSize").toInt(), 13);
    QCOMPARE(s.value("SciFontWeight").toInt(), 75);
    QCOMPARE(s.value("SciFontItalic").toBool(), true);

    // The tab width refuses what is out of range while typing.
    QLineEdit* tab = edit(&dialog, "&Tab Width:");
    tab->clear();
    // Keys arrive one at a time and a refused one is dropped: "-" is rejected and "9" stays. In
    // "100" the third digit is rejected, leaving "10".
    QTest::keyClicks(tab, "-9");
    QCOMPARE(tab->text(), QString("9"));
    tab->clear();
    QTest::keyClicks(tab, "100");
    QCOMPARE(tab->text(), QString("10"));
}

void OptionsDialogTest::pathsAreCheckedInOrder_data()
{
    QTest::addColumn<QString>("prp");
    QTest::addColumn<QString>("vault");
    QTest::addColumn<QString>("image");
    // An empty warning marks a row whose paths must be accepted.
    QTest::addColumn<QString>("warning");
    // Two paths are wrong but one message is expected, so checking stops at the first failure, the
    // PRP editor.
    QTest::newRow("both invalid") << "missing"
                                  << "missing"
                                  << ""
                                  << "You have entered an invalid path to your PRP editor.";
    QTest::newRow("vault invalid") << "Pagewright"
                                   << "missing"
                                   << ""
                                   << "You have entered an invalid path to your Vault editor.";
    // The folder exists, so existence alone is not enough to pass. The empty paths before it are
    // accepted.
    QTest::newRow("image is a folder") << ""
                                       << ""
                                       << "folder"
                                       << "You have entered an invalid path to your Image editor.";
    // Covers a name relative to the application folder and an absolute path; on disk both programs
    // lack the ".exe".
    QTest::newRow("windows names of existing programs")
        << "Pagewright.exe" << fApp.filePath("Nodewright.exe") << ""
        << "";
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << "";
}

void OptionsDialogTest::pathsAreCheckedInOrder()
{
    QFETCH(QString, prp);
    QFETCH(QString, vault);
    QFETCH(QString, image);
    QFETCH(QString, warning);
    OptionsDialog dialog(nullptr);
    ScriptedDialogs dialogs;
    edit(&dialog, "&PRP Editor:")->setText(prp);
    edit(&dialog, "&Vault Editor:")->setText(vault);
    edit(&dialog, "&Image Editor:")->setText(image);
    pressOk(&dialog);
    if (warning.isEmpty()) {
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The text is kept as typed: "Pagewright.exe" is saved with its suffix although the file
        // found is "Pagewright".
        QCOMPARE(settings().value("PrpEditorPath").toString(), prp);
        QCOMPARE(settings().value("VaultEditorPath").toString(), vault);
    } else {
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().icon, QMessageBox::Warning);
        QCOMPARE(dialogs.messages.first().title, QString("Invalid Path"));
        QCOMPARE(dialogs.messages.first().text, warning);
        // Rejected is also the result of a dialog that has not finished, so this shows that OK did
        // not accept it.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!settings().contains("PrpEditorPath"));
        // A key unrelated to paths is missing too, so the check comes before any writing.
        QVERIFY(!settings().contains("SciMargin"));
    }
}

void OptionsDialogTest::marginsAndLongLineEnableTheirEntries()
{
    OptionsDialog dialog(nullptr);
    // Margins are on by default, so this click turns them off. The dependent boxes are disabled
    // but keep their check marks, which is why SciFoldMargin is still saved as true below.
    check(&dialog, "Show &margins")->click();
    QVERIFY(!check(&dialog, "Code f&olding")->isEnabled());
    QVERIFY(!check(&dialog, "&Line numbers")->isEnabled());
    QVERIFY(check(&dialog, "Code f&olding")->isChecked());
    check(&dialog, "Long line mar&ker:")->click();
    QVERIFY(longLineEdit(&dialog)->isEnabled());
    ScriptedDialogs dialogs;
    pressOk(&dialog);
    QCOMPARE(settings().value("SciMargin").toBool(), false);
    QCOMPARE(settings().value("SciFoldMargin").toBool(), true);

    settings().setValue("SciMargin", false);
    settings().setValue("SciLongLineMark", true);
    // A second dialog must derive the enabled states from the stored values, with no click to
    // trigger them.
    OptionsDialog again(nullptr);
    QVERIFY(!check(&again, "&Line numbers")->isEnabled());
    QVERIFY(longLineEdit(&again)->isEnabled());
}

void OptionsDialogTest::browseAndFontPickers()
{
    OptionsDialog dialog(nullptr);
    ScriptedDialogs dialogs;
    dialogs.openName.enqueue("/opt/editor");
    // Invoking by name reaches the slot whatever its access level. On the same thread the call is
    // direct, so its effect can be checked on the next line.
    QMetaObject::invokeMethod(&dialog, "onBrowsePrpEditor");
    QCOMPARE(edit(&dialog, "&PRP Editor:")->text(), QString("/opt/editor"));
    // The file dialog starts at the full path of the previous entry: "Pagewright" is resolved
    // against the application folder.
    QCOMPARE(dialogs.openCalls.last(),
        QString("Select PRP Editor|%1|Executables (*.exe)").arg(fApp.filePath("Pagewright")));
    QMetaObject::invokeMethod(&dialog, "onBrowseVaultEditor"); // cancelled
    QCOMPARE(edit(&dialog, "&Vault Editor:")->text(), QString("Nodewright"));

    const QFont before = fontButton(&dialog)->font();
    QMetaObject::invokeMethod(&dialog, "onSetFont"); // cancelled keeps the font
    QCOMPARE(fontButton(&dialog)->font(), before);
    dialogs.fonts.enqueue(QFont("Serif", 14));
    QMetaObject::invokeMethod(&dialog, "onSetFont");
    QCOMPARE(fontButton(&dialog)->font().pointSize(), 14);
}

void OptionsDialogTest::cancelWritesNothing()
{
    OptionsDialog dialog(nullptr);
    check(&dialog, "Show &whitespace")->setChecked(true);
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // No keys at all, so building the dialog does not store its defaults either.
    QVERIFY(settings().allKeys().isEmpty());
}

// The class has Q_OBJECT in a .cpp file, so the generated moc code must be included after its
// definition.
QTEST_MAIN(OptionsDialogTest)
#include "OptionsDialogTest.moc"
