#ifndef PAGEWRIGHT_QPLASMATREEITEM_H
#define PAGEWRIGHT_QPLASMATREEITEM_H

#include "ResManager/plKey.h"

#include <QTreeWidgetItem>

class plPageInfo;
class plCreatable;

/// An item of the object browser: an age, a page of it, a class folder of
/// the page or an object of that class. The kind is the item's type number.
class QPlasmaTreeItem : public QTreeWidgetItem {
public:
    enum Kind { kClassFolder = 1000, kAge = 1001, kPage = 1002, kObject = 1003 };

    /// A class folder; the caller sets its text.
    explicit QPlasmaTreeItem(QTreeWidgetItem* parent);
    /// An age item at the top of the tree.
    QPlasmaTreeItem(QTreeWidget* parent, const QString& ageName);
    /// A page item under its age; the resource manager keeps owning the page.
    QPlasmaTreeItem(QTreeWidgetItem* parent, plPageInfo* page);
    /// An object item under its class folder. Its text is the key's object
    /// name and its icon the class's, both read from the key when shown:
    /// the item stores nothing but the key, so that a page of a great many
    /// objects fills the browser quickly.
    QPlasmaTreeItem(QTreeWidgetItem* parent, const plKey& key);

    QVariant data(int column, int role) const override;

    /// The object the key of an object item refers to (null when not loaded).
    plCreatable* object() const;
    /// The page record of a page item.
    plPageInfo* page() const;
    /// The age name of an age item.
    QString ageName() const;
    QString fileName() const { return fFileName; }
    /// The file whose bytes the page's keys describe: the file last written
    /// by Save As, else the page's own file.
    QString bytesFile() const { return fBytesFile.isEmpty() ? fFileName : fBytesFile; }
    void setBytesFile(const QString& path) { fBytesFile = path; }

    const plKey& key() const { return fKey; }
    void setPage(plPageInfo* page) { fPage = page; }
    void setFileName(const QString& name) { fFileName = name; }

    bool hasBuiltIn() const { return fHasBuiltIn; }
    bool hasTextures() const { return fHasTextures; }
    void setHasBuiltIn(bool loaded) { fHasBuiltIn = loaded; }
    void setHasTextures(bool loaded) { fHasTextures = loaded; }

private:
    plKey fKey;
    plPageInfo* fPage = nullptr;
    bool fHasBuiltIn = false;
    bool fHasTextures = false;
    QString fAgeName;
    QString fFileName;
    QString fBytesFile;
};

/// The item as a browser item, or null for any other item.
inline QPlasmaTreeItem* plasmaItem(QTreeWidgetItem* item)
{
    return item && item->type() >= QPlasmaTreeItem::kClassFolder
            && item->type() <= QPlasmaTreeItem::kObject
        ? static_cast<QPlasmaTreeItem*>(item)
        : nullptr;
}

#endif
