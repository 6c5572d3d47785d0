#ifndef PAGEWRIGHT_QPOPUPMENUITEMLIST_H
#define PAGEWRIGHT_QPOPUPMENUITEMLIST_H

#include "Objects/GUI/pfGUIPopUpMenu.h"

#include <QTreeWidget>

/// The items of a pop-up menu, one row each: name and whether it opens a
/// sub-menu. Its menu asks the owning form to add, edit or remove items.
class QPopupMenuItemList : public QTreeWidget {
    Q_OBJECT

public:
    explicit QPopupMenuItemList(QWidget* parent = nullptr);
    void addItem(const pfGUIPopUpMenu::pfMenuItem& item);
    QSize sizeHint() const override;

signals:
    void requestNewItem();
    void requestEditItem(int idx);
    void requestDelItem(int idx);

public slots:
    void handleUpdate(int idx, QString name, bool hasSubMenu);

protected slots:
    void handleActivate(QTreeWidgetItem* item, int column);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

#endif
