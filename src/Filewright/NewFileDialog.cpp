/*
 * Offers the kinds of file that can be made as a list narrowed by a game filter. A constant table
 * gives each kind a bit mask of the filters that show it; populateFileList() tests that mask
 * whenever the filter changes and stores the kind in the list item, where selectedKind() finds it.
 * The filter index is read from the settings in the constructor and written back in the
 * destructor.
 */
#include "NewFileDialog.h"

#include "documents/FileIcons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>

namespace {
// Filter indices: 0 all games, then game types 1 to 6.
constexpr unsigned kAll = 0x7F;
// Builds a mask with one bit per filter index, so only({ 0, 3, 4 }) is 1 + 8 + 16 = 0x19. Index 0
// has to be named as well, or the row is missing under "All Supported Games".
constexpr unsigned only(std::initializer_list<int> indices)
{
    unsigned mask = 0;
    for (int i : indices)
        mask |= 1u << i;
    return mask;
}
// The complement within the seven filter bits: allBut({ 1, 4 }) is 0x7F & ~0x12 = 0x6D, which
// keeps index 0.
constexpr unsigned allBut(std::initializer_list<int> indices)
{
    return kAll & ~only(indices);
}

struct KindRow {
    const char* text;
    unsigned kind;
    const char* iconOf;
    unsigned filters;
    /// Rows listed for every filter or for all but some are also listed
    /// when the filter is none of the seven.
    bool general;
};

// The context given to QT_TRANSLATE_NOOP must stay the class name, because tr(row.text) looks the
// text up under it.
const KindRow kKindRows[] = {
    { QT_TRANSLATE_NOOP("NewFileDialog", "Age File"), kNewAge, ".age", kAll, true },
    { QT_TRANSLATE_NOOP("NewFileDialog", "Cursor Package"), kNewCursors, "cursors.dat",
        only({ 0, 3, 4 }), false },
    { QT_TRANSLATE_NOOP("NewFileDialog", "Fni File"), kNewFni, ".fni", kAll, true },
    { QT_TRANSLATE_NOOP("NewFileDialog", "Font File"), kNewFont, ".p2f", kAll, true },
    { QT_TRANSLATE_NOOP("NewFileDialog", "Font Package"), kNewFontPackage, ".pfp",
        only({ 0, 3, 4 }), false },
    { QT_TRANSLATE_NOOP("NewFileDialog", "Hex Isle Level"), kNewHex, ".hex", only({ 0, 5 }),
        false },
    { QT_TRANSLATE_NOOP("NewFileDialog", "Localization File"), kNewLoc, ".loc", allBut({ 1, 4 }),
        true },
    { QT_TRANSLATE_NOOP("NewFileDialog", "Manifest (SUM) File"), kNewSum, ".sum", allBut({ 2, 6 }),
        true },
    { QT_TRANSLATE_NOOP("NewFileDialog", "Python Script"), kNewPython, ".py", kAll, true },
    { QT_TRANSLATE_NOOP("NewFileDialog", "Python Package"), kNewPak, ".pak", kAll, true },
    { QT_TRANSLATE_NOOP("NewFileDialog", "SDL File"), kNewSdl, ".sdl", kAll, true },
    { QT_TRANSLATE_NOOP("NewFileDialog", "Shader Source"), kNewFx, ".fx", only({ 0, 5 }), false },
    { QT_TRANSLATE_NOOP("NewFileDialog", "Subtitle File"), kNewSub, ".sub", only({ 0, 3, 5 }),
        false },
    { QT_TRANSLATE_NOOP("NewFileDialog", "VisRegion (CSV) File"), kNewCsv, ".csv", allBut({ 5 }),
        true },
};
} // namespace

NewFileDialog::NewFileDialog(QWidget* parent)
    : QDialog(parent)
{
    auto* label = new QLabel(tr("Game &Filter:"), this);
    fGameFilter = new QComboBox(this);
    label->setBuddy(fGameFilter);
    // The order of these entries fixes the indices that the masks in kKindRows and the saved
    // setting refer to.
    fGameFilter->addItem(tr("All Supported Games"));
    fGameFilter->addItem(QIcon(":/img/gm_URU.png"), tr("UU, Alcugs, Uru CC"));
    fGameFilter->addItem(QIcon(":/img/gm_URU.png"), tr("Uru Live"));
    fGameFilter->addItem(QIcon(":/img/gm_EOA.png"), tr("Myst 5"));
    fGameFilter->addItem(QIcon(":/img/gm_CT.png"), tr("Crowthistle"));
    fGameFilter->addItem(QIcon(":/img/gm_HI.png"), tr("Hex Isle"));
    fGameFilter->addItem(QIcon(":/img/gm_MQO.png"), tr("MagiQuest Online"));
    fFileList = new QListWidget(this);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Create"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setVerticalSpacing(8);
    layout->setHorizontalSpacing(4);
    layout->addWidget(label, 0, 0);
    layout->addWidget(fGameFilter, 0, 1);
    layout->addWidget(fFileList, 1, 0, 1, 2);
    layout->addWidget(buttons, 2, 0, 1, 2);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(fGameFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        QOverload<int>::of(&NewFileDialog::populateFileList));
    connect(fFileList, &QListWidget::itemActivated, this, &NewFileDialog::onItemActivated);

    // A changed index fires the slot connected above, but a saved 0 equals the index the combo box
    // already has and emits nothing, so the list is also filled directly.
    fGameFilter->setCurrentIndex(
        QSettings("Filewright", "Filewright").value("NewFileFilter", 0).toInt());
    populateFileList();
    setWindowTitle(tr("New File..."));
}

NewFileDialog::~NewFileDialog()
{
    // Runs however the dialog was closed, Cancel included. The combo box still exists here, since
    // child widgets are deleted later, by the base class destructor.
    QSettings("Filewright", "Filewright").setValue("NewFileFilter", fGameFilter->currentIndex());
}

unsigned NewFileDialog::selectedKind() const
{
    QListWidgetItem* item = fFileList->currentItem();
    // With no current row the answer is ~0u, which matches no NewFileKind; 0 would be taken for
    // kNewAge.
    return item ? item->data(Qt::UserRole).toUInt() : ~0u;
}

// Takes the index that currentIndexChanged sends and drops it, because the other overload reads
// the combo box itself.
void NewFileDialog::populateFileList(int)
{
    populateFileList();
}

void NewFileDialog::populateFileList()
{
    fFileList->clear();
    const int filter = fGameFilter->currentIndex();
    for (const KindRow& row : kKindRows) {
        // The range is tested first because -1, a combo box with nothing selected, cannot be a
        // shift count. Filter 5 tests bit 0x20, so a row with only({ 0, 5 }) = 0x21 is listed.
        const bool listed
            = (filter >= 0 && filter <= 6) ? (row.filters & (1u << filter)) != 0 : row.general;
        if (!listed)
            continue;
        // Passing the list as parent appends the item and makes the list its owner, so the next
        // clear() deletes it.
        auto* item = new QListWidgetItem(fileIcon(row.iconOf), tr(row.text), fFileList);
        item->setData(Qt::UserRole, row.kind);
    }
    if (!fFileList->currentItem() && fFileList->count() > 0)
        fFileList->setCurrentRow(0);
}

void NewFileDialog::onItemActivated(QListWidgetItem*)
{
    accept();
}
