/*
 * Builds the two preference pages in code, fills them from QSettings and writes them back when OK
 * is pressed. The constructor and onSave() share one set of setting keys, so a key or option added
 * to one has to be added to the other. Program paths are kept as typed and are only resolved
 * against the application folder to be checked or to open the file dialog. The chosen editor font
 * has no member of its own: it lives as the font of the button that changes it.
 */
#include "OptionsDialog.h"

#include "ProgramPaths.h"
#include "UserDialogs.h"

#include <QCheckBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QTabWidget>
#include <QToolButton>

// Both defaults are relative names, so validProgramPath() looks for them in the application
// folder.
const char* const OptionsDialog::kDefaultPrpEditor = "Pagewright";
const char* const OptionsDialog::kDefaultVaultEditor = "Nodewright";

namespace {
// A program entry is valid when empty or naming a plain file, taken against
// Filewright's folder. Settings carried over from Windows name the programs
// with ".exe", which the main window drops when only the bare file exists;
// the check accepts the same.
bool validProgramPath(const QString& entry)
{
    // An empty entry has to pass before it is resolved, because it would otherwise become the
    // application folder itself, which is not a plain file.
    if (entry.isEmpty())
        return true;
    // A bare name is sought in the application folder alone; the PATH variable is not searched.
    const QString path = resolveAgainstAppDir(entry);
    if (QFile::exists(path) && QFileInfo(path).isFile())
        return true;
    // Cuts the four characters of the suffix, in either case: with only "Pagewright" on disk,
    // "Pagewright.exe" is accepted. The full name was tried first, so an existing ".exe" file
    // wins.
    if (path.endsWith(".exe", Qt::CaseInsensitive)) {
        const QString bare = path.left(path.size() - 4);
        return QFile::exists(bare) && QFileInfo(bare).isFile();
    }
    return false;
}
} // namespace

OptionsDialog::OptionsDialog(QWidget* parent)
    : QDialog(parent)
{
    auto* tabs = new QTabWidget(this);

    // General: the programs started for pages, the vault and images.
    auto* general = new QWidget(tabs);
    auto* generalLayout = new QGridLayout(general);
    generalLayout->setContentsMargins(8, 8, 8, 8);
    // Completion of the program paths lists drives, folders and programs.
    auto* programs = new QFileSystemModel(this);
    programs->setNameFilters(QStringList("*"));
    // AllDirs keeps folders listed whatever the name filter says, so the user can complete a path
    // step by step; Executable limits the files to those that can be run.
    programs->setFilter(
        QDir::AllDirs | QDir::Drives | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    // QFileSystemModel fetches nothing until a root path is set; the empty path covers the whole
    // file system.
    programs->setRootPath(QString());
    // Each call fills two grid rows: the caption in `row`, then an indent, the edit and the browse
    // button in `row + 1`. That is why the calls below use rows 0, 3 and 6, with the fixed gaps in
    // rows 2 and 5. The edit is passed as a pointer to the member, so the lambda can create the
    // widget and store it there.
    auto addProgramRow
        = [&](int row, const QString& label, QLineEdit** edit, void (OptionsDialog::*slot)()) {
              *edit = new QLineEdit(general);
              (*edit)->setCompleter(new QCompleter(programs, *edit));
              auto* caption = new QLabel(label, general);
              caption->setBuddy(*edit);
              auto* browse = new QToolButton(general);
              browse->setText("...");
              generalLayout->addWidget(caption, row, 0, 1, 3);
              generalLayout->addItem(new QSpacerItem(16, 0, QSizePolicy::Fixed), row + 1, 0);
              generalLayout->addWidget(*edit, row + 1, 1);
              generalLayout->addWidget(browse, row + 1, 2);
              connect(browse, &QToolButton::clicked, this, slot);
          };
    addProgramRow(0, tr("&PRP Editor:"), &fPrpEditorPath, &OptionsDialog::onBrowsePrpEditor);
    generalLayout->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
    addProgramRow(3, tr("&Vault Editor:"), &fVaultEditorPath, &OptionsDialog::onBrowseVaultEditor);
    generalLayout->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Fixed), 5, 0);
    addProgramRow(6, tr("&Image Editor:"), &fImageEditorPath, &OptionsDialog::onBrowseImageEditor);
    // Takes up the spare height, so the program rows stay together at the top of the page.
    generalLayout->addItem(
        new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 0, 1, 3);
    tabs->addTab(general, tr("&General"));

    // Text Editor: two groups side by side.
    auto* editor = new QWidget(tabs);
    auto* editorLayout = new QGridLayout(editor);
    editorLayout->setContentsMargins(8, 8, 8, 8);
    editorLayout->setVerticalSpacing(4);
    fSciMargin = new QCheckBox(tr("Show &margins"), editor);
    fSciFoldMargin = new QCheckBox(tr("Code f&olding"), editor);
    fSciLineNumberMargin = new QCheckBox(tr("&Line numbers"), editor);
    fSciUseSpaces = new QCheckBox(tr("Use &spaces instead of tabs"), editor);
    fSciAutoIndent = new QCheckBox(tr("&Auto-indent"), editor);
    fSciFont = new QPushButton(tr("Editor &Font"), editor);
    fSciIndentGuides = new QCheckBox(tr("Show in&dentation guides"), editor);
    fSciShowWhitespace = new QCheckBox(tr("Show &whitespace"), editor);
    auto* tabLabel = new QLabel(tr("&Tab Width:"), editor);
    fSciTabWidth = new QLineEdit(editor);
    tabLabel->setBuddy(fSciTabWidth);
    fSciLongLineMark = new QCheckBox(tr("Long line mar&ker:"), editor);
    fSciLongLineSize = new QLineEdit(editor);
    fSciTabWidth->setMaximumWidth(40);
    fSciLongLineSize->setMaximumWidth(40);
    fSciTabWidth->setValidator(new QIntValidator(1, 80, fSciTabWidth));
    fSciLongLineSize->setValidator(new QIntValidator(1, 9999, fSciLongLineSize));

    // Column 0 is a narrow indent that puts the two margin options visibly under "Show margins",
    // whose box spans columns 0 and 1. Column 2 separates the left group from the right one in
    // columns 3 and 4, and the stretching item in row 6, column 5 takes the remaining space.
    editorLayout->addWidget(fSciMargin, 0, 0, 1, 2);
    editorLayout->addItem(new QSpacerItem(10, 0, QSizePolicy::Fixed), 1, 0);
    editorLayout->addWidget(fSciFoldMargin, 1, 1);
    editorLayout->addWidget(fSciLineNumberMargin, 2, 1);
    editorLayout->addItem(new QSpacerItem(32, 0, QSizePolicy::Fixed), 0, 2);
    editorLayout->addWidget(fSciUseSpaces, 0, 3, 1, 2);
    editorLayout->addWidget(fSciAutoIndent, 1, 3, 1, 2);
    editorLayout->addWidget(fSciFont, 2, 3, 1, 2);
    editorLayout->addItem(new QSpacerItem(0, 16, QSizePolicy::Minimum, QSizePolicy::Fixed), 3, 0);
    editorLayout->addWidget(fSciIndentGuides, 4, 0, 1, 2);
    editorLayout->addWidget(fSciShowWhitespace, 5, 0, 1, 2);
    editorLayout->addWidget(tabLabel, 4, 3);
    editorLayout->addWidget(fSciTabWidth, 4, 4);
    editorLayout->addWidget(fSciLongLineMark, 5, 3);
    editorLayout->addWidget(fSciLongLineSize, 5, 4);
    editorLayout->addItem(
        new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 6, 5);
    tabs->addTab(editor, tr("Text &Editor"));

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setVerticalSpacing(4);
    layout->addWidget(tabs, 0, 0);
    layout->addWidget(buttons, 1, 0);

    QSettings settings("Filewright", "Filewright");
    // The defaults serve only while a key is missing. An entry that was cleared and saved comes
    // back empty, not as the default program.
    fPrpEditorPath->setText(settings.value("PrpEditorPath", kDefaultPrpEditor).toString());
    fVaultEditorPath->setText(settings.value("VaultEditorPath", kDefaultVaultEditor).toString());
    fImageEditorPath->setText(settings.value("ImageEditorPath", QString()).toString());
    fSciMargin->setChecked(settings.value("SciMargin", true).toBool());
    fSciFoldMargin->setChecked(settings.value("SciFoldMargin", true).toBool());
    fSciLineNumberMargin->setChecked(settings.value("SciLineNumberMargin", true).toBool());
    fSciUseSpaces->setChecked(settings.value("SciUseSpaces", true).toBool());
    fSciAutoIndent->setChecked(settings.value("SciAutoIndent", true).toBool());
    fSciIndentGuides->setChecked(settings.value("SciIndentGuides", false).toBool());
    fSciShowWhitespace->setChecked(settings.value("SciShowWhitespace", false).toBool());
    fSciLongLineMark->setChecked(settings.value("SciLongLineMark", false).toBool());
    // Going through toInt() means a stored value that is not a number shows as 0 instead of as
    // stray text.
    fSciLongLineSize->setText(QString::number(settings.value("SciLongLineSize", 80).toInt()));
    fSciTabWidth->setText(QString::number(settings.value("SciTabWidth", 4).toInt()));
    // Rebuilds the font from its four separate keys; onSave() must write the same four. On the
    // integer scale used here, 50 is QFont::Normal.
    QFont font(settings.value("SciFont", "Courier New").toString());
    font.setPointSize(settings.value("SciFontSize", 10).toInt());
    font.setWeight(settings.value("SciFontWeight", 50).toInt());
    font.setItalic(settings.value("SciFontItalic", false).toBool());
    fSciFont->setFont(font);

    // clicked is emitted for user action and not for setChecked(), so the dependent fields get
    // their first state here and follow the connections below afterwards. Disabling a box leaves
    // its check mark alone, and onSave() still stores it, so hiding the margins does not lose the
    // folding and line number choices.
    fSciFoldMargin->setEnabled(fSciMargin->isChecked());
    fSciLineNumberMargin->setEnabled(fSciMargin->isChecked());
    fSciLongLineSize->setEnabled(fSciLongLineMark->isChecked());
    connect(fSciMargin, &QCheckBox::clicked, fSciFoldMargin, &QWidget::setEnabled);
    connect(fSciMargin, &QCheckBox::clicked, fSciLineNumberMargin, &QWidget::setEnabled);
    connect(fSciLongLineMark, &QCheckBox::clicked, fSciLongLineSize, &QWidget::setEnabled);
    // OK leads to onSave() and not straight to accept(), so a refused path keeps the dialog open
    // with the entries intact.
    connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::onSave);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(fSciFont, &QPushButton::clicked, this, &OptionsDialog::onSetFont);

    // Has to come after the widgets, texts and button font are set, because the size hint is
    // computed from them.
    setFixedSize(sizeHint());
    setWindowTitle(tr("Filewright Preferences"));
}

// Shared by the three browse slots. The file dialog starts from the current entry made absolute,
// so a relative name opens in the application folder. A chosen file is put into the edit as
// returned and is checked only by onSave().
void OptionsDialog::browse(QLineEdit* edit, const QString& caption)
{
    const QString file = UserDialogs::current().getOpenFileName(
        this, caption, resolveAgainstAppDir(edit->text()), tr("Executables (*.exe)"));
    // An empty answer means the dialog was cancelled, and the old entry stays.
    if (!file.isEmpty())
        edit->setText(file);
}

void OptionsDialog::onBrowsePrpEditor()
{
    browse(fPrpEditorPath, tr("Select PRP Editor"));
}

void OptionsDialog::onBrowseVaultEditor()
{
    browse(fVaultEditorPath, tr("Select Vault Editor"));
}

void OptionsDialog::onBrowseImageEditor()
{
    browse(fImageEditorPath, tr("Select Image Editor"));
}

void OptionsDialog::onSetFont()
{
    // The button shows the choice and also stores it until onSave() reads it. Cancelling needs no
    // test, since getFont() then returns the font it was given.
    fSciFont->setFont(
        UserDialogs::current().getFont(fSciFont->font(), this, tr("Select Editor Font")));
}

void OptionsDialog::onSave()
{
    // The texts are only marked for translation here and are translated by tr(check.text) when
    // shown.
    const struct {
        QLineEdit* edit;
        const char* text;
    } checks[] = {
        { fPrpEditorPath, QT_TR_NOOP("You have entered an invalid path to your PRP editor.") },
        { fVaultEditorPath, QT_TR_NOOP("You have entered an invalid path to your Vault editor.") },
        { fImageEditorPath, QT_TR_NOOP("You have entered an invalid path to your Image editor.") },
    };
    // All three paths are checked before the first setValue(), so a bad one leaves every stored
    // setting as it was. The first failure ends the loop, and the user sees one message at a time.
    for (const auto& check : checks) {
        if (!validProgramPath(check.edit->text())) {
            UserDialogs::current().message(
                QMessageBox::Warning, this, tr("Invalid Path"), tr(check.text));
            return;
        }
    }

    QSettings settings("Filewright", "Filewright");
    // Stores the text as typed: a relative name stays relative, and a ".exe" ending accepted for a
    // bare file is kept.
    settings.setValue("PrpEditorPath", fPrpEditorPath->text());
    settings.setValue("VaultEditorPath", fVaultEditorPath->text());
    settings.setValue("ImageEditorPath", fImageEditorPath->text());
    settings.setValue("SciMargin", fSciMargin->isChecked());
    settings.setValue("SciFoldMargin", fSciFoldMargin->isChecked());
    settings.setValue("SciLineNumberMargin", fSciLineNumberMargin->isChecked());
    settings.setValue("SciUseSpaces", fSciUseSpaces->isChecked());
    settings.setValue("SciAutoIndent", fSciAutoIndent->isChecked());
    settings.setValue("SciIndentGuides", fSciIndentGuides->isChecked());
    settings.setValue("SciShowWhitespace", fSciShowWhitespace->isChecked());
    settings.setValue("SciLongLineMark", fSciLongLineMark->isChecked());
    settings.setValue("SciLongLineSize", fSciLongLineSize->text().toInt());
    settings.setValue("SciTabWidth", fSciTabWidth->text().toInt());
    const QFont font = fSciFont->font();
    settings.setValue("SciFont", font.family());
    settings.setValue("SciFontSize", font.pointSize());
    settings.setValue("SciFontWeight", font.weight());
    // Any slanted style counts, so an oblique font is stored as italic and comes back as italic.
    settings.setValue("SciFontItalic", font.style() != QFont::StyleNormal);
    accept();
}
