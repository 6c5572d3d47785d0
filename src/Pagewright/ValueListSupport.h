#ifndef PAGEWRIGHT_VALUELISTSUPPORT_H
#define PAGEWRIGHT_VALUELISTSUPPORT_H

#include <QListWidget>

#include <functional>

class QContextMenuEvent;
class QInputDialog;

// What the three value lists share: their size hint and their context menu.

/// Two thirds of the scroll area's preferred width and half its height.
QSize valueListSizeHint(const QListWidget* list);

/// The texts of the menu and dialog, translated by the list's own class.
struct ValueListTexts {
    QString addItem; // "Add Item", also the dialog's title
    QString removeItem; // "Remove Item"
};

/// Pops up "Add Item" / "Remove Item" at the event. "Add Item" runs an
/// input dialog that `prepare` sets up and calls `accept` only when the
/// user confirmed it; "Remove Item" takes out the current row and calls
/// `remove` with its index.
void runValueListMenu(QListWidget* list, QContextMenuEvent* event, const ValueListTexts& texts,
    const std::function<void(QInputDialog&)>& prepare,
    const std::function<void(QInputDialog&)>& accept, const std::function<void(int)>& remove);

#endif
