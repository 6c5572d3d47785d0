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
    setText(0, toQString(key->getName()));
    setIcon(0, classIcon(key->getType()));
}

plCreatable* QPlasmaTreeItem::object() const
{
    if (type() != kObject || !fKey.exists())
        return nullptr;
    return fKey->getObj();
}

plPageInfo* QPlasmaTreeItem::page() const
{
    return type() == kPage ? fPage : nullptr;
}

QString QPlasmaTreeItem::ageName() const
{
    return type() == kAge ? fAgeName : QString();
}
