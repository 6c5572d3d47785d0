#ifndef PAGEWRIGHT_SUBOBJECTFORMS_H
#define PAGEWRIGHT_SUBOBJECTFORMS_H

#include <QString>

class QCreatable;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class plCreatable;

/// The steps of forms that list unkeyed sub-objects of their object (a
/// time converter's callbacks, a behaviour's stages): the numbered tree
/// of rows, its add and remove menu, and the sub-objects' own forms.
class SubObjectForms {
public:
    /// A two-column tree headed "Idx" and "Type", with uniform rows, no
    /// root decoration and the custom context-menu policy.
    static QTreeWidget* indexTree(QWidget* parent);
    /// Appends a row showing index and the class of obj.
    static QTreeWidgetItem* addIndexRow(QTreeWidget* tree, int index, const plCreatable* obj);
    /// Resizes the columns to their contents, column 1 first.
    static void fitColumns(QTreeWidget* tree);

    enum MenuChoice { kNone, kAdd, kRemove };
    /// Pops up the add/remove menu at the tree's viewport position pos;
    /// the remove entry is disabled without a current row.
    static MenuChoice runMenu(
        QTreeWidget* tree, const QPoint& pos, const QString& addText, const QString& removeText);

    /// Opens sub's own form beside form; it belongs to the keyed object
    /// behind form, so it goes away with that object's page.
    static void openSubObject(QCreatable* form, plCreatable* sub);
    /// Takes away, without writing back, every form of sub, which its
    /// owner is about to free.
    static void discardFormsOf(const plCreatable* sub);
};

#endif
