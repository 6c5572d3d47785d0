#ifndef FILEWRIGHT_QPLASMAPAKFILE_H
#define FILEWRIGHT_QPLASMAPAKFILE_H

#include "DecompilePyc.h"
#include "PackageData.h"
#include "QPlasmaDocument.h"

class QAction;
class QTreeWidget;
class hsStream;

/// The package document: Python packages (".pak"), data packages
/// ("Cursors.dat", "resource.dat") and font packages (".pfp"). It lists the
/// entries with their sizes, adds or updates entries from files, deletes
/// them, and extracts them into a folder (Python entries as compiled files
/// with their source beside them).
class QPlasmaPakFile : public QPlasmaDocument {
    Q_OBJECT

public:
    explicit QPlasmaPakFile(QWidget* parent);

    bool loadFile(const QString& filename) override;
    bool saveTo(const QString& filename) override;

    PackageKind packageKind() const { return fPackage.kind; }
    /// The kind of a new package (New makes Python, cursor or font ones).
    void setPackageKind(int kind);
    const PackageData& package() const { return fPackage; }
    QTreeWidget* entryList() const { return fFileList; }

    /// The size column of an entry.
    QString entryDescription(const PackageEntry& entry) const;
    /// The file-dialog filter for adding entries of this package's kind.
    QString fileFilter() const;

    /// Writes one entry into a folder (asking before replacing a file, as
    /// `state` says) and, for a Python package, its source beside it.
    void extractToFolder(const PackageEntry& entry, const QString& folder, OverwriteState* state);

private slots:
    void onContextMenu(const QPoint& pos);
    void onAdd();
    void onDel();
    void onExtract();
    void onExtractAll();

private:
    bool loadPackage(hsStream* stream, const QString& path);
    bool writePackage(hsStream* stream, const QString& path);
    QString startFolder() const;

    QTreeWidget* fFileList;
    PackageData fPackage;
    QAction* fAddAct;
    QAction* fDelAct;
    QAction* fExtractAct;
    QAction* fExtractAllAct;
};

#endif
