/*
 * Shows menu items as rows and turns user actions into requests that carry a row index. It keeps
 * no reference to the items: addItem copies the texts, and handleUpdate later rewrites them.
 * Adding and editing are left to whoever receives the signals, while removal also drops the row
 * here.
 */
#include "QPopupMenuItemList.h"

#include "Prompts.h"
#include "StringConvert.h"

#include <QContextMenuEvent>
#include <QMenu>

QPopupMenuItemList::QPopupMenuItemList(QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderLabels({ tr("Name"), tr("SubMenu") });
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    connect(this, &QTreeWidget::itemActivated, this, &QPopupMenuItemList::handleActivate);
}

void QPopupMenuItemList::addItem(const pfGUIPopUpMenu::pfMenuItem& item)
{
    new QTreeWidgetItem(
        this, { toQString(item.fName), item.fSubMenu.exists() ? tr("Yes") : tr("No") });
}

QSize QPopupMenuItemList::sizeHint() const
{
    QSize hint = QTreeWidget::sizeHint();
    // Asks for a third more width than the default: a hint of 240 becomes 320. Multiplying first
    // keeps the integer division from losing the fraction.
    hint.setWidth(hint.width() * 4 / 3);
    return hint;
}

void QPopupMenuItemList::handleUpdate(int idx, QString name, bool hasSubMenu)
{
    QTreeWidgetItem* row = topLevelItem(idx);
    // An index without a row, such as -1, gives null and is ignored.
    if (!row)
        return;
    row->setText(0, name);
    row->setText(1, hasSubMenu ? tr("Yes") : tr("No"));
}

void QPopupMenuItemList::handleActivate(QTreeWidgetItem* item, int)
{
    const int row = indexOfTopLevelItem(item);
    // An item that is not at the top level has index -1 and is not reported.
    if (row >= 0)
        emit requestEditItem(row);
}

void QPopupMenuItemList::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* addItemAct = menu.addAction(tr("Add Item..."));
    QAction* editItemAct = menu.addAction(tr("Edit Item..."));
    QAction* delItemAct = menu.addAction(tr("Remove Item"));
    QTreeWidgetItem* current = currentItem();
    delItemAct->setEnabled(current != nullptr);

    QAction* chosen = Prompts::execMenu(&menu, event->globalPos());
    if (chosen == addItemAct) {
        emit requestNewItem();
    } else if (chosen == editItemAct) {
        if (current)
            emit requestEditItem(indexOfTopLevelItem(current));
    } else if (chosen == delItemAct && current) {
        // The request goes out while the row still exists, so the index names the same entry for
        // the receiver. The row is taken out of the tree and deleted afterwards.
        emit requestDelItem(indexOfTopLevelItem(current));
        delete takeTopLevelItem(indexOfTopLevelItem(current));
    }
}
