#ifndef PAGEWRIGHT_QKEYLIST_H
#define PAGEWRIGHT_QKEYLIST_H

#include "ResManager/plKey.h"

#include <QList>
#include <QTreeWidget>

/// A list of keys, one row each with the object's name and class. A row
/// opens its object's form; the context menu adds a key chosen in the
/// "Find Object" dialog or removes the current row. The list is its own
/// copy: the form reads it back with keys() when it writes its object.
class QKeyList : public QTreeWidget {
    Q_OBJECT

public:
    explicit QKeyList(plKey owner, QWidget* parent = nullptr);

    void addKey(plKey key);
    void delKey(int idx);
    QList<plKey> keys() const { return fKeys; }
    void adjustColumns();

signals:
    void itemAdded(plKey item);
    void itemRemoved(int idx);

protected slots:
    void activateKeyItem(QTreeWidgetItem* item, int column);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QList<plKey> fKeys;
    plKey fOwner;
};

#endif
