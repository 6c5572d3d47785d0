/*
 * Gives value list widgets a common size and a common context menu. The menu code owns the visible
 * rows only on removal; adding a row, and keeping any parallel data in step, is left to the
 * caller's callbacks.
 */
#include "ValueListSupport.h"

#include "Prompts.h"

#include <QContextMenuEvent>
#include <QInputDialog>
#include <QMenu>

QSize valueListSizeHint(const QListWidget* list)
{
    // The qualified call bypasses virtual dispatch. A list whose own sizeHint() calls this
    // function would otherwise recurse without end.
    QSize hint = list->QAbstractScrollArea::sizeHint();
    return QSize(hint.width() * 2 / 3, hint.height() / 2);
}

void runValueListMenu(QListWidget* list, QContextMenuEvent* event, const ValueListTexts& texts,
    const std::function<void(QInputDialog&)>& prepare,
    const std::function<void(QInputDialog&)>& accept, const std::function<void(int)>& remove)
{
    QMenu menu(list);
    QAction* addItem = menu.addAction(texts.addItem);
    QAction* delItem = menu.addAction(texts.removeItem);
    delItem->setEnabled(list->currentItem() != nullptr);

    QAction* chosen = Prompts::execMenu(&menu, event->globalPos());
    if (chosen == addItem) {
        QInputDialog dlg(list);
        dlg.setWindowTitle(texts.addItem);
        prepare(dlg);
        if (Prompts::exec(&dlg) == QDialog::Accepted)
            accept(dlg);
    } else if (chosen == delItem) {
        int row = list->currentRow();
        if (row < 0)
            return;
        // takeItem() hands ownership to the caller, hence the delete. The row was saved beforehand
        // because taking the item changes the current row.
        delete list->takeItem(row);
        remove(row);
    }
}
