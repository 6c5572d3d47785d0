/*
 * Keeps a list of keys in step with the rows of a tree widget, so that a row's index is also the
 * index of its key. addKey and delKey change both sides together, and activation and removal find
 * the key through the row's index. The context menu uses the same two methods and then emits a
 * signal, while direct calls to them emit none.
 */
#include "QKeyList.h"

#include "ClassNames.h"
#include "Objects/hsKeyedObject.h"
#include "PagewrightMain.h"
#include "Prompts.h"
#include "QFindKeyDialog.h"
#include "StringConvert.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>

QKeyList::QKeyList(plKey owner, QWidget* parent)
    : QTreeWidget(parent)
    , fOwner(owner)
{
    setColumnCount(2);
    setHeaderLabels(QStringList { tr("Name"), tr("Type") });
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    connect(this, &QTreeWidget::itemActivated, this, &QKeyList::activateKeyItem);
}

void QKeyList::addKey(plKey key)
{
    auto* item = new QTreeWidgetItem(this);
    // A form may hold an empty key in its list; it gets an empty row, so
    // that rows and keys stay paired.
    if (key.exists()) {
        item->setText(0, toQString(key->getName()));
        item->setIcon(0, classIcon(key->getType()));
        item->setText(1, classDisplayName(key->getType()));
    }
    // Appended for an empty key too, since the row has been created by then.
    fKeys.append(key);
}

void QKeyList::delKey(int idx)
{
    // An index of -1, which Qt gives for an item that is not in the tree, changes neither side.
    if (idx < 0 || idx >= fKeys.size())
        return;
    // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
    delete takeTopLevelItem(idx);
    fKeys.removeAt(idx);
}

void QKeyList::adjustColumns()
{
    resizeColumnToContents(1);
    resizeColumnToContents(0);
}

void QKeyList::activateKeyItem(QTreeWidgetItem* item, int)
{
    int idx = indexOfTopLevelItem(item);
    if (idx < 0 || idx >= fKeys.size())
        return;
    const plKey& key = fKeys[idx];
    plCreatable* obj = key.exists() ? key->getObj() : nullptr;
    if (PagewrightMain* main = mainWindow())
        main->openObjectForm(obj, -1);
}

void QKeyList::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* addObj = menu.addAction(tr("Add Object"));
    QAction* delObj = menu.addAction(tr("Remove Object"));
    delObj->setEnabled(currentItem() != nullptr);

    QAction* chosen = Prompts::execMenu(&menu, event->globalPos());
    if (chosen == addObj) {
        QFindKeyDialog dlg(this);
        // The dialog starts on the owner's page while the list is empty, and afterwards on the
        // page and class of the last key.
        if (fKeys.isEmpty()) {
            dlg.init(resourceManager(), fOwner.exists() ? fOwner->getLocation() : plLocation(), -1);
        } else {
            const plKey& last = fKeys.last();
            if (last.exists())
                dlg.init(resourceManager(), last->getLocation(), last->getType());
            else
                dlg.init(resourceManager(), plLocation(), -1);
        }
        // An empty page offers no object: accepting it adds nothing.
        plKey selection;
        if (Prompts::exec(&dlg) == QDialog::Accepted && (selection = dlg.selection()).exists()) {
            addKey(selection);
            // Emitted once the row and key are in place, so a slot calling keys() already sees the
            // new key.
            emit itemAdded(selection);
        }
    } else if (chosen == delObj) {
        // The index is taken before the row is deleted; itemRemoved then reports where the key
        // stood, and keys() no longer holds it.
        int idx = indexOfTopLevelItem(currentItem());
        delKey(idx);
        emit itemRemoved(idx);
    }
}
