/*
 * Builds the four kinds of browser item and answers queries according to that kind. Age and page
 * items store their text and icon when built, whereas an object item serves both through data()
 * from its key. The accessors return null or an empty string when asked of the wrong kind.
 */
#include "QPlasmaTreeItem.h"

#include "ClassNames.h"
#include "Objects/hsKeyedObject.h"
#include "ResManager/plPageInfo.h"
#include "StringConvert.h"

QPlasmaTreeItem::QPlasmaTreeItem(QTreeWidgetItem* parent)
    : QTreeWidgetItem(parent, kClassFolder)
{
    initPagewrightResources();
    setIcon(0, QIcon(QStringLiteral(":/img/folder.png")));
}

QPlasmaTreeItem::QPlasmaTreeItem(QTreeWidget* parent, const QString& ageName)
    : QTreeWidgetItem(parent, kAge)
    , fAgeName(ageName)
{
    initPagewrightResources();
    setText(0, ageName);
    setIcon(0, QIcon(QStringLiteral(":/img/age.png")));
}

QPlasmaTreeItem::QPlasmaTreeItem(QTreeWidgetItem* parent, plPageInfo* page)
    : QTreeWidgetItem(parent, kPage)
    , fPage(page)
{
    initPagewrightResources();
    setText(0, toQString(page->getPage()));
    setIcon(0, QIcon(QStringLiteral(":/img/page.png")));
}

QPlasmaTreeItem::QPlasmaTreeItem(QTreeWidgetItem* parent, const plKey& key)
    : QTreeWidgetItem(parent, kObject)
    , fKey(key)
{
}

QVariant QPlasmaTreeItem::data(int column, int role) const
{
    // An object item whose key does not exist falls through to the base class, like the other
    // kinds and columns.
    if (type() == kObject && column == 0 && fKey.exists()) {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return toQString(fKey->getName());
        if (role == Qt::DecorationRole) {
            const QIcon icon = classIcon(fKey->getType());
            // An empty QVariant tells the view that there is no icon at all.
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
    }
    return QTreeWidgetItem::data(column, role);
}

plCreatable* QPlasmaTreeItem::object() const
{
    if (type() != kObject || !fKey.exists())
        return nullptr;
    return fKey->getObj();
}

plPageInfo* QPlasmaTreeItem::page() const
{
    // setPage() works on an item of any kind, so the type decides here.
    return type() == kPage ? fPage : nullptr;
}

QString QPlasmaTreeItem::ageName() const
{
    return type() == kAge ? fAgeName : QString();
}
