#ifndef FILEWRIGHT_QPLASMASUMFILE_H
#define FILEWRIGHT_QPLASMASUMFILE_H

#include "QPlasmaDocument.h"
#include "SumFileData.h"

#include <QPoint>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;
class hsStream;

/// The sum-file document: the entries of a sum file (the game's list of
/// files with their MD5 digests and times) as a three-column tree. Every
/// cell can be edited; entries are added or refreshed from files on disk,
/// removed, or all re-hashed from a chosen game folder. The file is written
/// back in the encryption kind it was read with unless the user picks
/// another one.
class QPlasmaSumFile : public QPlasmaDocument {
    Q_OBJECT

public:
    explicit QPlasmaSumFile(QWidget* parent);

    bool loadFile(const QString& filename) override;
    bool saveTo(const QString& filename) override;

    /// The format in which the Timestamp column shows and takes local times.
    /// It has a four-digit year and no locale-dependent parts, so a typed
    /// date always means the same moment.
    static const char* const kTimeFormat;

    const SumFileData& sumData() const { return fSum; }
    QTreeWidget* tree() const { return fFileList; }
    QAction* updateAllAction() const { return fUpdateAct; }
    QAction* addAction() const { return fAddAct; }
    QAction* removeAction() const { return fDelAct; }

    /// Sets which actions the context menu at `pos` (tree viewport
    /// coordinates) offers, as showing the menu does.
    void prepareContextMenu(QPoint pos);

    /// Fills the tree with one item per entry, after reading the sum file
    /// from `stream` (named `path` in the log) when one is given. False when
    /// the read failed; the entries are then the ones held before.
    bool rebuildTree(hsStream* stream = nullptr, const QString& path = QString());
    /// Writes the sum file to `stream` and closes it; a failure is logged
    /// and gives false.
    bool writeSum(hsStream* stream, const QString& path);

private:
    /// The folder the file dialogs start in: the current game's, else the
    /// last folder a dialog showed.
    QString startFolder() const;
    /// addOrUpdateEntry for one file; a file that cannot be read is reported.
    bool addFile(const QString& path);

private slots:
    void onContextMenu(QPoint pos);
    void onItemChanged(QTreeWidgetItem* item, int column);
    void onUpdate();
    void onAdd();
    void onDel();

private:
    QTreeWidget* fFileList;
    SumFileData fSum;
    QAction* fUpdateAct;
    QAction* fAddAct;
    QAction* fDelAct;
};

#endif
