/*
 * Shows a package as a flat list and lets the user add, delete and extract its entries. The
 * contents live in fPackage and the tree is only a view of them: row n stands for entries[n],
 * which delete and extract rely on. Loading and saving go through the base class, which opens the
 * stream and calls back into loadPackage or writePackage. Edits change fPackage first, then
 * loadPackage without a stream rebuilds the rows and makeDirty reports the change. Both extract
 * commands call extractToFolder once per entry, with one overwrite state for the whole run.
 */
#include "QPlasmaPakFile.h"

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "FileIcons.h"
#include "StringConvert.h"
#include "UserDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QMenu>
#include <QSettings>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

// Sorting is left off in the tree, because a row's index is used directly as an index into
// fPackage.entries. The toolbar and the context menu share the same QAction objects, so enabling
// or disabling one affects both places.
QPlasmaPakFile::QPlasmaPakFile(QWidget* parent)
    : QPlasmaDocument(kDocPackage, parent)
{
    fFileList = new QTreeWidget(this);
    fFileList->setUniformRowHeights(true);
    fFileList->setRootIsDecorated(false);
    fFileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fFileList->setContextMenuPolicy(Qt::CustomContextMenu);
    fFileList->setHeaderLabels(QStringList { tr("Filename"), tr("Size") });

    fAddAct = new QAction(QIcon(":/res/win/list-add.png"), tr("&Add / Update..."), this);
    fDelAct = new QAction(QIcon(":/res/win/list-remove.png"), tr("&Delete"), this);
    fExtractAct = new QAction(QIcon(":/res/win/document-save.png"), tr("&Extract..."), this);
    fExtractAllAct = new QAction(QIcon(":/img/pak.png"), tr("Ex&tract all..."), this);

    QToolBar* toolbar = new QToolBar(this);
    toolbar->setOrientation(Qt::Vertical);
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar->setIconSize(QSize(22, 22));
    toolbar->addAction(fAddAct);
    toolbar->addAction(fDelAct);
    toolbar->addSeparator();
    toolbar->addAction(fExtractAct);
    toolbar->addAction(fExtractAllAct);

    QGridLayout* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(fFileList, 0, 0);
    layout->addWidget(toolbar, 0, 1);

    connect(
        fFileList, &QTreeWidget::customContextMenuRequested, this, &QPlasmaPakFile::onContextMenu);
    connect(fAddAct, &QAction::triggered, this, &QPlasmaPakFile::onAdd);
    connect(fDelAct, &QAction::triggered, this, &QPlasmaPakFile::onDel);
    connect(fExtractAct, &QAction::triggered, this, &QPlasmaPakFile::onExtract);
    connect(fExtractAllAct, &QAction::triggered, this, &QPlasmaPakFile::onExtractAll);
}

// Any value other than the data and font kinds becomes the Python kind, so the cast is only
// applied to values known to be in the enum.
void QPlasmaPakFile::setPackageKind(int kind)
{
    fPackage.kind
        = (kind == kPackageData || kind == kPackageFont) ? PackageKind(kind) : kPackagePython;
}

// A font's glyph height is its bitmap height divided by the number of characters: a height of 3072
// with 256 characters gives 12. A font without characters shows 0 instead of dividing by zero.
QString QPlasmaPakFile::entryDescription(const PackageEntry& entry) const
{
    if (fPackage.kind == kPackageFont) {
        const size_t chars = entry.font.getNumCharacters();
        const uint32_t rows = chars ? uint32_t(entry.font.getBitmapHeight() / chars) : 0;
        return tr("%1 (w), %2 (h), %3 chars")
            .arg(entry.font.getBitmapWidth())
            .arg(rows)
            .arg(qulonglong(chars));
    }
    // The L in %L1 formats the number for the locale, so 12345 appears as 12,345 in an English
    // one.
    return tr("%L1 bytes").arg(qulonglong(entry.dataSize()));
}

QString QPlasmaPakFile::fileFilter() const
{
    switch (fPackage.kind) {
    case kPackageData:
        return tr("Targa Images (*.tga)");
    case kPackageFont:
        return tr("Plasma Fonts (*.p2f)");
    default:
        return tr("Python Bytecode (*.pyc *.pyo)");
    }
}

// With a null stream nothing is read and the rows are only rebuilt from fPackage, which is how the
// list is refreshed after an edit. A failed read is logged and returns false, but the rows are
// still filled from whatever entries fPackage then holds.
bool QPlasmaPakFile::loadPackage(hsStream* stream, const QString& path)
{
    // This deletes every row item, so item pointers taken from the tree earlier must not be used
    // after a call to this method.
    fFileList->clear();
    bool read = true;
    if (stream) {
        try {
            fPackage.read(stream);
        } catch (const std::exception& error) {
            plDebug::Error(
                "Error reading Package file %s: %s", path.toUtf8().constData(), error.what());
            read = false;
        }
    }
    QList<QTreeWidgetItem*> rows;
    // Rows are appended in entry order, which keeps row and entry indexes equal.
    for (const PackageEntry& entry : fPackage.entries) {
        const QString name = toQString(fPackage.entryName(entry));
        auto* row = new QTreeWidgetItem(QStringList { name, entryDescription(entry) });
        row->setIcon(0, fileIcon(name));
        rows.append(row);
    }
    fFileList->addTopLevelItems(rows);
    return read;
}

bool QPlasmaPakFile::writePackage(hsStream* stream, const QString& path)
{
    try {
        fPackage.write(stream);
        // Closing stays inside the try block, so an error raised while the stream is being closed
        // also counts as a failed write and is passed on to saveGameFile as false.
        stream->close();
        return true;
    } catch (const std::exception& error) {
        plDebug::Error(
            "Error writing package file %s: %s", path.toUtf8().constData(), error.what());
        return false;
    }
}

bool QPlasmaPakFile::loadFile(const QString& filename)
{
    if (!loadGameFile(filename, "Error reading Package file",
            [&](hsStream* stream) { return loadPackage(stream, filename); }))
        return false;
    fFileList->resizeColumnToContents(1);
    fFileList->resizeColumnToContents(0);
    return QPlasmaDocument::loadFile(filename);
}

bool QPlasmaPakFile::saveTo(const QString& filename)
{
    if (!saveGameFile(filename, "Error writing package file",
            [&](hsStream* stream) { return writePackage(stream, filename); }))
        return false;
    return QPlasmaDocument::saveTo(filename);
}

// The general dialog folder is the fallback; the first item in the current game's record takes its
// place when there is such a record.
QString QPlasmaPakFile::startFolder() const
{
    QSettings settings("Filewright", "Filewright");
    QString folder = settings.value("DialogDir").toString();
    const QString game = settings.value("CurrentGame").toString();
    if (!game.isEmpty()) {
        // CurrentGame has to be read before this call, because the group prefixes every later key:
        // a game named "demo" is then looked up as Games/demo.
        settings.beginGroup("Games");
        const QStringList record = settings.value(game).toStringList();
        if (!record.isEmpty())
            folder = record.first();
    }
    return folder;
}

void QPlasmaPakFile::onContextMenu(const QPoint& pos)
{
    // With two or more rows selected the selection is left alone, so the menu acts on all of them.
    // Otherwise the row under the pointer becomes the current one, and Delete and Extract are
    // disabled when the click hit no row.
    if (fFileList->selectedItems().size() < 2) {
        QTreeWidgetItem* item = fFileList->itemAt(pos);
        if (item)
            fFileList->setCurrentItem(item);
        fDelAct->setEnabled(item != nullptr);
        fExtractAct->setEnabled(item != nullptr);
    } else {
        fDelAct->setEnabled(true);
        fExtractAct->setEnabled(true);
    }
    QMenu menu(this);
    menu.addAction(fAddAct);
    menu.addAction(fDelAct);
    menu.addSeparator();
    menu.addAction(fExtractAct);
    menu.addAction(fExtractAllAct);
    // The position arrives in the viewport's coordinates, as itemAt also expects, so it is the
    // viewport and not the tree that must map it to the screen.
    menu.exec(fFileList->viewport()->mapToGlobal(pos));
}

void QPlasmaPakFile::onAdd()
{
    const QStringList files = UserDialogs::current().getOpenFileNames(
        this, tr("Add / update files"), startFolder(), fileFilter());
    // Each file has its own try block, so one that cannot be added is reported and the remaining
    // files are still processed.
    for (const QString& file : files) {
        try {
            fPackage.addFile(toPlString(QDir::toNativeSeparators(file)));
        } catch (const std::exception& error) {
            plDebug::Error("Error reading %s: %s", file.toUtf8().constData(), error.what());
            UserDialogs::current().message(QMessageBox::Critical, this, tr("Error"),
                tr("Could not add %1:\n%2").arg(file, QString::fromUtf8(error.what())));
        }
    }
    if (!files.isEmpty()) {
        // One rebuild after the loop is enough, since addFile changes only fPackage and not the
        // rows.
        loadPackage(nullptr, QString());
        makeDirty();
    }
}

void QPlasmaPakFile::onDel()
{
    // Rows are removed from the last index down, so each index still names
    // the entry it was selected for.
    QList<int> rows;
    for (QTreeWidgetItem* item : fFileList->selectedItems())
        rows.append(fFileList->indexOfTopLevelItem(item));
    if (rows.isEmpty())
        return;
    // The selection comes in no guaranteed order, hence the sort. With rows 1 and 3 selected,
    // entry 3 is erased first and then entry 1; going upwards, erasing 1 would move old entry 4 to
    // index 3 and the wrong one would go.
    std::sort(rows.begin(), rows.end());
    for (int i = rows.size() - 1; i >= 0; --i)
        if (rows[i] >= 0 && size_t(rows[i]) < fPackage.entries.size())
            fPackage.entries.erase(fPackage.entries.begin() + rows[i]);
    loadPackage(nullptr, QString());
    makeDirty();
}

void QPlasmaPakFile::onExtract()
{
    QList<int> rows;
    for (QTreeWidgetItem* item : fFileList->selectedItems())
        rows.append(fFileList->indexOfTopLevelItem(item));
    if (rows.isEmpty())
        return;
    const QString folder = UserDialogs::current().getExistingDirectory(
        this, tr("Select Extract location"), startFolder());
    if (folder.isEmpty())
        return;
    // The state lives for one run: a "to all" answer covers the remaining entries of this
    // extraction, and the next extraction asks again.
    OverwriteState state = kOverwriteAsk;
    for (int row : rows)
        if (row >= 0 && size_t(row) < fPackage.entries.size())
            extractToFolder(fPackage.entries[size_t(row)], folder, &state);
}

void QPlasmaPakFile::onExtractAll()
{
    const QString folder = UserDialogs::current().getExistingDirectory(
        this, tr("Select Extract location"), startFolder());
    if (folder.isEmpty())
        return;
    OverwriteState state = kOverwriteAsk;
    for (const PackageEntry& entry : fPackage.entries)
        extractToFolder(entry, folder, &state);
}

// Settles the target name, then whether an existing file may be replaced, and only then writes.
// Each refusal or failure returns early and affects this entry alone, so the callers simply go on
// to the next one.
void QPlasmaPakFile::extractToFolder(
    const PackageEntry& entry, const QString& folder, OverwriteState* state)
{
    QString name = toQString(fPackage.entryName(entry));
    // A Python entry is written in compiled form, so "door.py" becomes "door.pyc" on disk.
    if (fPackage.kind == kPackagePython)
        name.replace(".py", ".pyc");
    // Stored names come from the package: only the last part is used, so an
    // entry cannot write outside the chosen folder.
    name = fileNamePart(name);
    if (name.isEmpty() || name == "." || name == "..") {
        UserDialogs::current().message(QMessageBox::Critical, this, tr("Error"),
            tr("Entry %1 has no usable file name").arg(toQString(fPackage.entryName(entry))));
        return;
    }
    const QString path = folder + QDir::separator() + name;

    // Replace-all passes both tests below and goes straight to writing, while keep-all leaves
    // without a question.
    if (QFileInfo::exists(path)) {
        if (*state == kOverwriteKeepAll)
            return;
        if (*state == kOverwriteAsk) {
            const auto answer = UserDialogs::current().question(this, tr("Replace file"),
                tr("File %1 already exists.  Would you like to replace it?").arg(name),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll | QMessageBox::NoToAll);
            if (answer == QMessageBox::YesToAll) {
                *state = kOverwriteReplaceAll;
            } else if (answer == QMessageBox::NoToAll) {
                *state = kOverwriteKeepAll;
                return;
            } else if (answer != QMessageBox::Yes) {
                // Any answer other than the ones above skips this file only; the state stays at
                // asking, so the next existing file brings up the question again.
                return;
            }
        }
    }

    // The lookup is made only for its known flag. An unrecognised version, or an entry without
    // data, produces a warning and extraction still continues.
    if (fPackage.kind == kPackagePython && entry.data) {
        bool known = false;
        PackageData::pycMagicFor(*entry.data, &known);
        if (!known) {
            UserDialogs::current().message(QMessageBox::Critical, nullptr,
                tr("Error parsing Python blob"),
                tr("Could not determine Python code blob version.  Assuming 2.3"));
        }
    } else if (fPackage.kind == kPackagePython) {
        UserDialogs::current().message(QMessageBox::Critical, nullptr,
            tr("Error parsing Python blob"),
            tr("Could not determine Python code blob version.  Assuming 2.3"));
    }
    try {
        fPackage.extractEntry(entry, toPlString(QDir::toNativeSeparators(path)));
    } catch (const std::exception& error) {
        plDebug::Error("Error writing %s: %s", path.toUtf8().constData(), error.what());
        UserDialogs::current().message(QMessageBox::Critical, this, tr("Error"),
            tr("Could not write %1:\n%2").arg(path, QString::fromUtf8(error.what())));
        return;
    }
    if (fPackage.kind == kPackagePython)
        decompilePyc(this, path, state);
}
