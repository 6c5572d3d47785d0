/*
 * Lists pairs of drawable key and drawable index, and lets the user add or remove a pair or open
 * the materials it uses. The keys live in the base list and the indices in fIndices, so row n must
 * mean the same pair in both; addDrawable and delDrawable change the two together. Opening
 * materials goes from the row's index to its spans, from each span to a material number, and from
 * there to a loaded object.
 */
#include "QDrawableList.h"

#include "ClassNames.h"
#include "Debug/hsExceptions.h"
#include "Objects/Geometry/plDrawableSpans.h"
#include "PagewrightMain.h"
#include "Prompts.h"
#include "QFindDrawKeyDialog.h"
#include "StringConvert.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSpinBox>

QDrawableList::QDrawableList(plKey owner, QWidget* parent)
    : QKeyList(owner, parent)
    , fDrawOwner(owner)
{
    setHeaderLabels({ tr("Key"), tr("Drawable") });
}

void QDrawableList::addDrawable(plKey drawable, int index)
{
    addKey(drawable);
    // addKey has just made the row, so it is the last one. Its columns are then rewritten: the
    // index replaces what the base list put first, and the drawable's name and icon move to the
    // second column.
    QTreeWidgetItem* item = topLevelItem(topLevelItemCount() - 1);
    item->setText(0, QStringLiteral("%1").arg(index));
    item->setIcon(0, QIcon());
    item->setText(1, drawable.exists() ? toQString(drawable->getName()) : QString());
    item->setIcon(1, drawable.exists() ? classIcon(drawable->getType()) : QIcon());
    fIndices.append(index);
}

void QDrawableList::delDrawable(int row)
{
    if (row < 0 || row >= fIndices.size())
        return;
    // Key and index go in the same call; dropping just one would shift the later rows against
    // their indices.
    delKey(row);
    fIndices.removeAt(row);
}

void QDrawableList::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* add = menu.addAction(tr("Add Object"));
    QAction* remove = menu.addAction(tr("Remove Object"));
    menu.addSeparator();
    QAction* materials = menu.addAction(tr("Open Materials"));
    remove->setEnabled(currentItem() != nullptr);

    QAction* chosen = Prompts::execMenu(&menu, event->globalPos());
    // With no current item the row is -1, which both delDrawable and openMaterials turn away.
    const int row = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
    if (chosen == add) {
        QFindDrawKeyDialog dlg(this);
        dlg.init(resourceManager(), fDrawOwner.exists() ? fDrawOwner->getLocation() : plLocation());
        if (Prompts::exec(&dlg) == QDialog::Accepted && dlg.selection().exists())
            addDrawable(dlg.selection(), dlg.indexBox()->value());
    } else if (chosen == remove) {
        delDrawable(row);
    } else if (chosen == materials) {
        openMaterials(row);
    }
}

void QDrawableList::openMaterials(int row)
{
    if (row < 0 || row >= fIndices.size())
        return;
    const plKey key = keys()[row];
    if (!key.exists() || !key.isLoaded())
        return;
    // An object of another class gives null here and is caught by the test below.
    plDrawableSpans* spans = plDrawableSpans::Convert(key->getObj(), false);
    PagewrightMain* main = mainWindow();
    if (!spans || !main)
        return;
    // A drawable index or span number out of range opens nothing.
    std::vector<plCreatable*> objects;
    try {
        for (uint32_t span : spans->getDIIndex(fIndices[row]).fIndices) {
            // A material number past the end skips that span alone: with 3 materials, 2 is looked
            // up and 3 is passed over.
            const uint32_t material = spans->getIcicle(int(span)).fMaterialIdx;
            if (material >= spans->fMaterials.size())
                continue;
            const plKey matKey = spans->fMaterials[material];
            objects.push_back(matKey.isLoaded() ? matKey->getObj() : nullptr);
        }
    } catch (const hsException&) {
        return;
    }
    // Forms open after the whole loop has succeeded, so a bad span late in the list does not leave
    // some materials already open.
    for (plCreatable* obj : objects)
        main->openObjectForm(obj, -1);
}
