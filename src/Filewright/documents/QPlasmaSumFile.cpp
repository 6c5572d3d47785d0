/*
 * Edits a list of files with their timestamps and MD5 digests, both through commands and directly
 * in the table's cells. The data lives in fSum, and row n of the tree stands for fSum.entries[n].
 * Commands change fSum and then call rebuildTree, while a cell edit arrives in onItemChanged,
 * which checks the text, stores it in the entry and rewrites or restores the cell. Because code
 * that changes cells raises the same signal as a user's edit, it must run with sFillGuard raised.
 * Loading and saving pass through the base class, which calls back into rebuildTree and writeSum.
 */
#include "QPlasmaSumFile.h"

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "FileIcons.h"
#include "StringConvert.h"
#include "UserDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QMenu>
#include <QSettings>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

// Display and parsing share this format, so a text the table shows can be read back unchanged.
const char* const QPlasmaSumFile::kTimeFormat = "yyyy-MM-dd HH:mm:ss";

namespace {
// While not zero, the tree's cell-change notices come from the documents
// themselves (filling the tree, restoring a cell, changing an icon) and are
// not user edits. One counter serves every sum document.
int sFillGuard = 0;

// The result depends on the machine's time zone: 0 shows as 1970-01-01 00:00:00 in UTC and as
// 01:00:00 where the zone was one hour ahead.
QString timeText(uint64_t timestamp)
{
    return QDateTime::fromSecsSinceEpoch(qint64(timestamp), Qt::LocalTime)
        .toString(QPlasmaSumFile::kTimeFormat);
}

// A typed local time as seconds since 1970; false when the text is no time
// in the column's format or lies outside what a sum file can store.
bool parseTimeText(const QString& text, uint64_t& timestamp)
{
    QDateTime when = QDateTime::fromString(text.trimmed(), QPlasmaSumFile::kTimeFormat);
    // This rejects wrong layouts as well as impossible dates such as 2023-02-30. On every false
    // return the caller's timestamp is left untouched.
    if (!when.isValid())
        return false;
    qint64 secs = when.toSecsSinceEpoch();
    // The accepted range is 0 to 4294967295, an unsigned 32-bit count that ends at 2106-02-07
    // 06:28:15 UTC. One second before 1970 gives -1 and is refused.
    if (secs < 0 || secs > qint64(0xFFFFFFFF))
        return false;
    timestamp = uint64_t(secs);
    return true;
}

// The array is returned by value, so its constData() pointer holds only until the end of the
// calling expression, which is long enough for a log call.
QByteArray utf8(const QString& path)
{
    return path.toUtf8();
}
} // namespace

// Cells are edited by clicking a selected row or pressing the edit key. Sorting is left off, since
// onItemChanged and onDel use a row's index as an entry index.
QPlasmaSumFile::QPlasmaSumFile(QWidget* parent)
    : QPlasmaDocument(kDocSum, parent)
{
    fFileList = new QTreeWidget(this);
    fFileList->setUniformRowHeights(true);
    fFileList->setRootIsDecorated(false);
    fFileList->setEditTriggers(
        QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    fFileList->setContextMenuPolicy(Qt::CustomContextMenu);
    fFileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fFileList->setHeaderLabels(QStringList { "Filename", "Timestamp", "MD5" });

    fUpdateAct = new QAction(QIcon(":/res/win/view-refresh.png"), tr("&Update all..."), this);
    fAddAct = new QAction(QIcon(":/res/win/list-add.png"), tr("&Add / Update..."), this);
    fDelAct = new QAction(QIcon(":/res/win/list-remove.png"), tr("&Remove"), this);

    QToolBar* toolbar = new QToolBar(this);
    toolbar->setOrientation(Qt::Vertical);
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar->setIconSize(QSize(22, 22));
    toolbar->addAction(fUpdateAct);
    toolbar->addSeparator();
    toolbar->addAction(fAddAct);
    toolbar->addAction(fDelAct);

    QGridLayout* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(fFileList, 0, 0);
    layout->addWidget(toolbar, 0, 1);

    connect(
        fFileList, &QTreeWidget::customContextMenuRequested, this, &QPlasmaSumFile::onContextMenu);
    connect(fFileList, &QTreeWidget::itemChanged, this, &QPlasmaSumFile::onItemChanged);
    connect(fUpdateAct, &QAction::triggered, this, &QPlasmaSumFile::onUpdate);
    connect(fAddAct, &QAction::triggered, this, &QPlasmaSumFile::onAdd);
    connect(fDelAct, &QAction::triggered, this, &QPlasmaSumFile::onDel);
}

// Without a stream it only refreshes the rows from fSum. All items are deleted and made anew, so
// no item pointer survives a call.
bool QPlasmaSumFile::rebuildTree(hsStream* stream, const QString& path)
{
    fFileList->clear();
    // A failed read changes nothing, so the tree goes on showing the entries
    // the document still holds (none in a document that was never loaded).
    bool read = true;
    if (stream) {
        try {
            fSum.read(stream);
        } catch (const std::exception& error) {
            plDebug::Error("Error reading SUM file %s: %s", utf8(path).constData(), error.what());
            read = false;
        }
    }

    // Counting up and down, instead of setting a flag, lets this run inside another guarded
    // section without ending that section's protection.
    ++sFillGuard;
    QList<QTreeWidgetItem*> items;
    items.reserve(int(fSum.entries.size()));
    for (const SumEntry& entry : fSum.entries) {
        QString name = toQString(entry.path);
        QTreeWidgetItem* item = new QTreeWidgetItem(
            QStringList { name, timeText(entry.timestamp), toQString(entry.digest.toHex()) });
        item->setIcon(0, fileIcon(name));
        // Tree items are not editable by default; without this flag the edit triggers set in the
        // constructor would have no effect.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        items.append(item);
    }
    fFileList->addTopLevelItems(items);
    --sFillGuard;
    return read;
}

bool QPlasmaSumFile::writeSum(hsStream* stream, const QString& path)
{
    try {
        fSum.write(stream);
        // The close belongs to the write: an error at this point must also return false, so that
        // saveGameFile does not treat the save as complete.
        stream->close();
        return true;
    } catch (const std::exception& error) {
        plDebug::Error("Error writing SUM file %s: %s", utf8(path).constData(), error.what());
        return false;
    }
}

bool QPlasmaSumFile::loadFile(const QString& filename)
{
    if (!loadGameFile(filename, "Error reading SUM file",
            [&](hsStream* stream) { return rebuildTree(stream, filename); }))
        return false;
    fFileList->resizeColumnToContents(2);
    fFileList->resizeColumnToContents(1);
    fFileList->resizeColumnToContents(0);
    return QPlasmaDocument::loadFile(filename);
}

bool QPlasmaSumFile::saveTo(const QString& filename)
{
    if (!saveGameFile(filename, "Error writing SUM file",
            [&](hsStream* stream) { return writeSum(stream, filename); }))
        return false;
    return QPlasmaDocument::saveTo(filename);
}

QString QPlasmaSumFile::startFolder() const
{
    QSettings settings("Filewright", "Filewright");
    QString folder = settings.value("DialogDir").toString();
    const QString game = settings.value("CurrentGame").toString();
    if (!game.isEmpty()) {
        // From here on keys are looked up inside the Games group, so CurrentGame must already have
        // been read.
        settings.beginGroup("Games");
        const QStringList record = settings.value(game).toStringList();
        // A record whose first item is empty leaves the general dialog folder in place.
        if (!record.isEmpty() && !record.first().isEmpty())
            folder = record.first();
    }
    return folder;
}

// Changes fSum only, so the caller must rebuild the tree afterwards. A failure is shown to the
// user and returned as false; the callers ignore the result and go on with their next file.
bool QPlasmaSumFile::addFile(const QString& path)
{
    try {
        fSum.addOrUpdateEntry(toPlString(path));
        return true;
    } catch (const std::exception& error) {
        UserDialogs::current().message(
            QMessageBox::Critical, this, tr("Error"), QString::fromUtf8(error.what()));
        return false;
    }
}

void QPlasmaSumFile::onAdd()
{
    const QStringList files = UserDialogs::current().getOpenFileNames(
        this, tr("Add / update files"), startFolder(), "All Files (*)");
    for (const QString& file : files)
        addFile(file);
    if (!files.isEmpty()) {
        rebuildTree();
        makeDirty();
    }
}

void QPlasmaSumFile::onUpdate()
{
    const QString folder = UserDialogs::current().getExistingDirectory(
        this, tr("Select Game directory"), startFolder());
    if (folder.isEmpty())
        return;
    // The loop uses an index and reads the size afresh each time, because addFile works on fSum
    // while the loop is running.
    for (size_t i = 0; i < fSum.entries.size(); ++i) {
        // Only the file name counts: the entry's own folder is not used.
        const QString name = toQString(SumFileData::FileNameOf(fSum.entries[i].path));
        // With the folder /game, an entry stored as dat/city.prp is looked for at /game/city.prp.
        // When no such file exists, the entry keeps its old timestamp and digest.
        const QString file = folder + QDir::separator() + name;
        if (!name.isEmpty() && QFileInfo(file).isFile())
            addFile(file);
    }
    rebuildTree();
    makeDirty();
}

void QPlasmaSumFile::onDel()
{
    const QList<QTreeWidgetItem*> selected = fFileList->selectedItems();
    for (QTreeWidgetItem* item : selected) {
        // The row is looked up anew for each item, because earlier removals shift the later ones.
        // With rows 1 and 3 selected, removing row 1 moves the other item to row 2, and its entry
        // has moved to index 2 as well.
        int row = fFileList->indexOfTopLevelItem(item);
        if (row >= 0 && size_t(row) < fSum.entries.size()) {
            fSum.entries.erase(fSum.entries.begin() + row);
            // Deleting the item also takes it out of the tree, which keeps rows and entries in
            // step for the next lookup.
            delete item;
        }
    }
    rebuildTree();
    makeDirty();
}

// A multiple selection is kept so that Remove applies to all of it. Otherwise the item under the
// pointer becomes current, and over blank space there is no current item and Remove is disabled.
void QPlasmaSumFile::prepareContextMenu(QPoint pos)
{
    if (fFileList->selectedItems().size() > 1) {
        fDelAct->setEnabled(true);
    } else {
        QTreeWidgetItem* item = fFileList->itemAt(pos);
        fFileList->setCurrentItem(item);
        fDelAct->setEnabled(item != nullptr);
    }
}

void QPlasmaSumFile::onContextMenu(QPoint pos)
{
    prepareContextMenu(pos);
    QMenu menu(this);
    menu.addAction(fUpdateAct);
    menu.addSeparator();
    menu.addAction(fAddAct);
    menu.addAction(fDelAct);
    menu.exec(fFileList->viewport()->mapToGlobal(pos));
}

// Stores a cell edit in the matching entry. Accepted text is written back in the table's own form,
// and a refused time or digest is reported and replaced by the value the entry still holds.
void QPlasmaSumFile::onItemChanged(QTreeWidgetItem* item, int column)
{
    if (sFillGuard != 0)
        return;
    const int row = fFileList->indexOfTopLevelItem(item);
    if (row < 0 || size_t(row) >= fSum.entries.size())
        return;
    // The setText and setIcon calls below raise itemChanged again and would re-enter this method.
    // From here on every path has to reach the reset at the end, because a guard left raised would
    // make all sum documents ignore edits.
    sFillGuard = 1;
    SumEntry& entry = fSum.entries[size_t(row)];

    if (column == 0) {
        const plString path = toPlString(item->text(0));
        // Confirming a cell without changing its path leaves the document's dirty state alone.
        if (path != entry.path) {
            entry.path = path;
            item->setIcon(0, fileIcon(item->text(0)));
            makeDirty();
        }
    } else if (column == 1) {
        const QString text = item->text(1);
        uint64_t timestamp = 0;
        if (parseTimeText(text, timestamp)) {
            entry.timestamp = timestamp;
            item->setText(1, timeText(timestamp));
            makeDirty();
        } else {
            UserDialogs::current().message(
                QMessageBox::Critical, this, tr("Error"), tr("Invalid date/time: %1").arg(text));
            item->setText(1, timeText(entry.timestamp));
        }
    } else if (column == 2) {
        const QString text = item->text(2);
        const QByteArray digits = text.toLatin1();
        // The length is tested on the original text, so exactly 32 characters, or 128 bits, are
        // required before the digits themselves are checked.
        if (text.size() == 32 && plMD5Hash::IsHex(digits.constData())) {
            // Four groups of eight digits, first group first: the digest
            // shows the same digits again after a save and a reload.
            uint32_t words[4];
            for (int i = 0; i < 4; ++i)
                words[i] = text.mid(i * 8, 8).toUInt(nullptr, 16);
            entry.digest.setFromWords(words);
            item->setText(2, toQString(entry.digest.toHex()));
            makeDirty();
        } else {
            UserDialogs::current().message(
                QMessageBox::Critical, this, tr("Error"), tr("Invalid MD5 hash"));
            item->setText(2, toQString(entry.digest.toHex()));
        }
    }
    sFillGuard = 0;
}
