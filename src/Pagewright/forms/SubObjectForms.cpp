/*
 * Builds and runs the list part of a form and manages the windows of the listed objects. A form
 * makes its tree with indexTree, fills it with addIndexRow, then calls fitColumns, and passes
 * context-menu positions to runMenu. The class keeps no state: the form acts on the returned
 * choice itself, and must call discardFormsOf before it frees an object.
 */
#include "SubObjectForms.h"

#include "ClassNames.h"
#include "Objects/plCreatable.h"
#include "PagewrightMain.h"
#include "Prompts.h"
#include "QCreatable.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTreeWidget>

QTreeWidget* SubObjectForms::indexTree(QWidget* parent)
{
    auto* tree = new QTreeWidget(parent);
    tree->setColumnCount(2);
    tree->setHeaderLabels({ QObject::tr("Idx"), QObject::tr("Type") });
    tree->setUniformRowHeights(true);
    tree->setRootIsDecorated(false);
    // With this policy the tree shows no menu itself but emits customContextMenuRequested, which
    // the form has to connect.
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    return tree;
}

QTreeWidgetItem* SubObjectForms::addIndexRow(QTreeWidget* tree, int index, const plCreatable* obj)
{
    // Constructing the item with the tree as parent both appends it and gives the tree ownership.
    auto* item = new QTreeWidgetItem(tree);
    item->setText(0, QStringLiteral("%1").arg(index));
    item->setText(1, classDisplayName(obj->ClassIndex()));
    item->setIcon(0, classIcon(obj->ClassIndex()));
    return item;
}

void SubObjectForms::fitColumns(QTreeWidget* tree)
{
    tree->resizeColumnToContents(1);
    tree->resizeColumnToContents(0);
}

SubObjectForms::MenuChoice SubObjectForms::runMenu(
    QTreeWidget* tree, const QPoint& pos, const QString& addText, const QString& removeText)
{
    QMenu menu(tree);
    QAction* add = menu.addAction(addText);
    QAction* remove = menu.addAction(removeText);
    remove->setEnabled(tree->currentItem() != nullptr);
    // The position is relative to the viewport, not to the whole tree with its header, so it is
    // mapped from there.
    QAction* chosen = Prompts::execMenu(&menu, tree->viewport()->mapToGlobal(pos));
    if (chosen == add)
        return kAdd;
    // The current row is tested again, as it could have gone while the menu was open. Any other
    // result, null included, ends as kNone.
    if (chosen == remove && tree->currentItem())
        return kRemove;
    return kNone;
}

void SubObjectForms::openSubObject(QCreatable* form, plCreatable* sub)
{
    PagewrightMain* main = mainWindow();
    if (!main)
        return;
    main->openObjectForm(sub, -1, form->subObjectOwner());
}

void SubObjectForms::discardFormsOf(const plCreatable* sub)
{
    PagewrightMain* main = mainWindow();
    if (!main || !sub)
        return;
    // The list is a copy, so removing windows inside the loop does not disturb it.
    const QList<QMdiSubWindow*> windows = main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : windows) {
        // Null for a window that holds some other kind of widget; such windows are passed over.
        auto* form = qobject_cast<QCreatable*>(window->widget());
        if (form && form->object() == sub) {
            // Deleted rather than closed: its write-back would reach an
            // object that no longer exists.
            main->mdiArea()->removeSubWindow(window);
            delete window;
        }
    }
}
