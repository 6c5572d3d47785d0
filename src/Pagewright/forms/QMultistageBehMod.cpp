/*
 * Edits a multistage behaviour's flags, receivers and animation stages. Flags and receivers stay
 * in their widgets until commitEdits, whereas adding or removing a stage changes the modifier at
 * once. The stage tree and the modifier's stage vector are kept in the same order, so a row's
 * position is the index of its stage; the menu and activation slots both depend on that.
 */
#include "QMultistageBehMod.h"

#include "FormPattern.h"
#include "Objects/Modifier/plMultistageBehMod.h"
#include "QCreatableLink.h"
#include "QKeyList.h"
#include "SubObjectForms.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>
#include <QTreeWidget>

QMultistageBehMod::QMultistageBehMod(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plMultistageBehMod::kClassIndex, parent)
{
    plMultistageBehMod* mod = plMultistageBehMod::Convert(fCreatable, true);

    fSynchObjLink = FormPattern::basePartLink(this, tr("Synch Flags"), 40);

    auto* grpFlags = new QGroupBox(tr("Flags"), this);
    auto* layFlags = new QGridLayout(grpFlags);
    layFlags->setVerticalSpacing(0);
    layFlags->setHorizontalSpacing(8);
    fFreezePhys = new QCheckBox(tr("Freeze Physics"), grpFlags);
    fSmartSeek = new QCheckBox(tr("Smart Seek"), grpFlags);
    fReverseControls = new QCheckBox(tr("Reverse Controls on Release"), grpFlags);
    fFreezePhys->setChecked(mod->fFreezePhys);
    fSmartSeek->setChecked(mod->fSmartSeek);
    fReverseControls->setChecked(mod->fReverseFBControlsOnRelease);
    layFlags->addWidget(fFreezePhys, 0, 0);
    layFlags->addWidget(fSmartSeek, 1, 0);
    layFlags->addWidget(fReverseControls, 2, 0);

    auto* tabs = new QTabWidget(this);
    fStages = SubObjectForms::indexTree(tabs);
    // Adds rows in vector order, which sets up the match between row and stage index that the
    // slots use.
    for (size_t i = 0; i < mod->fStages.size(); ++i)
        SubObjectForms::addIndexRow(fStages, int(i), mod->fStages[i]);
    fReceivers = FormPattern::keyList(mod->getKey(), mod->fReceivers, tabs);
    tabs->addTab(fStages, tr("Animation Stages"));
    tabs->addTab(fReceivers, tr("Receivers"));

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fSynchObjLink, 0, 0);
    layout->addWidget(grpFlags, 1, 0);
    layout->addWidget(tabs, 2, 0);
    SubObjectForms::fitColumns(fStages);
    fReceivers->adjustColumns();

    connect(fStages, &QTreeWidget::customContextMenuRequested, this,
        &QMultistageBehMod::stageContextMenu);
    connect(fStages, &QTreeWidget::itemActivated, this, &QMultistageBehMod::activateStageItem);
}

// Leaves the stages out, as stageContextMenu has already applied those changes.
void QMultistageBehMod::commitEdits()
{
    plMultistageBehMod* mod = plMultistageBehMod::Convert(fCreatable, true);
    mod->fFreezePhys = fFreezePhys->isChecked();
    mod->fSmartSeek = fSmartSeek->isChecked();
    mod->fReverseFBControlsOnRelease = fReverseControls->isChecked();
    FormPattern::commitKeyList(
        fReceivers, [mod] { mod->clearReceivers(); }, [mod](plKey key) { mod->addReceiver(key); });
}

void QMultistageBehMod::stageContextMenu(QPoint pos)
{
    plMultistageBehMod* mod = plMultistageBehMod::Convert(fCreatable, true);
    switch (SubObjectForms::runMenu(fStages, pos, tr("Add Stage..."), tr("Remove Stage"))) {
    case SubObjectForms::kAdd: {
        auto* stage = new plAnimStage;
        // The row is added before the stage, while size() is still the new stage's index: with
        // three stages present it gets 3. After addStage the same expression would give 4.
        SubObjectForms::addIndexRow(fStages, int(mod->fStages.size()), stage);
        mod->addStage(stage);
        break;
    }
    case SubObjectForms::kRemove: {
        const int row = fStages->indexOfTopLevelItem(fStages->currentItem());
        // With no current item, indexOfTopLevelItem returns -1, so the sign is tested before the
        // cast to size_t.
        if (row < 0 || size_t(row) >= mod->fStages.size())
            break;
        // Forms open on this stage have to go first, while the pointer can still be read from the
        // vector; after delStage the same index would name the next stage or none.
        SubObjectForms::discardFormsOf(mod->fStages[row]);
        // takeTopLevelItem hands the item over to the caller, so it must be deleted here. Taking
        // the row out along with the stage keeps later rows matched: after removing row 1 of 3,
        // the old row 2 and its stage both become 1.
        delete fStages->takeTopLevelItem(row);
        mod->delStage(unsigned(row));
        break;
    }
    case SubObjectForms::kNone:
        break;
    }
}

void QMultistageBehMod::activateStageItem(QTreeWidgetItem* item, int)
{
    plMultistageBehMod* mod = plMultistageBehMod::Convert(fCreatable, true);
    const int row = fStages->indexOfTopLevelItem(item);
    // An item that is not at the top level gives -1 and is ignored; otherwise the row picks the
    // stage whose form is opened.
    if (row >= 0 && size_t(row) < mod->fStages.size())
        SubObjectForms::openSubObject(this, mod->fStages[row]);
}
