/*
 * Helpers for the widget tests: they find tree items by the node ID stored in column 0 and send
 * settings to a test folder.
 */
#include "NodewrightTestSupport.h"

#include "NodewrightMain.h"

#include <QSettings>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

QList<QTreeWidgetItem*> itemsOfNode(QTreeWidget* tree, uint32_t id)
{
    QList<QTreeWidgetItem*> found;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // An item without the role reads as 0, so looking for ID 0 finds such items too.
        if ((*it)->data(0, NodewrightMain::NodeIdRole).toLongLong() == qlonglong(id))
            found.append(*it);
    }
    return found;
}

QTreeWidgetItem* itemOfNode(QTreeWidget* tree, uint32_t id)
{
    QList<QTreeWidgetItem*> found = itemsOfNode(tree, id);
    return found.isEmpty() ? nullptr : found.first();
}

QList<uint32_t> childNodeIds(QTreeWidgetItem* item)
{
    QList<uint32_t> ids;
    for (int i = 0; i < item->childCount(); ++i)
        ids.append(uint32_t(item->child(i)->data(0, NodewrightMain::NodeIdRole).toLongLong()));
    return ids;
}

void useTemporarySettings(const QString& folder)
{
    // Qt cannot redirect NativeFormat on Windows and macOS, so settings made without a format use
    // INI files.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}
