#ifndef NODEWRIGHT_QSDLTREEITEM_H
#define NODEWRIGHT_QSDLTREEITEM_H

#include <QString>
#include <QTreeWidgetItem>

class plStateVariable;

/// The value text of a state variable: its elements joined by ", ", or for
/// nested records "(SDL Record: <type>)".
QString sdlValueText(plStateVariable* var);

/// A tree item for one state variable: its name and value text, and for
/// nested records the nested variables below it (under "Item [n]" groups
/// when there are two or more records). The variable is not owned.
class QSDLTreeItem : public QTreeWidgetItem {
public:
    enum { Type = QTreeWidgetItem::UserType };

    QSDLTreeItem();
    ~QSDLTreeItem() override;

    plStateVariable* variable() const { return fVariable; }
    /// Shows the variable and rebuilds the item's children.
    void setVariable(plStateVariable* var);

private:
    plStateVariable* fVariable = nullptr;
};

#endif
