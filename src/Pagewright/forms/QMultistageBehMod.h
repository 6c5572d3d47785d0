#ifndef PAGEWRIGHT_QMULTISTAGEBEHMOD_H
#define PAGEWRIGHT_QMULTISTAGEBEHMOD_H

#include "QCreatable.h"

class QCheckBox;
class QCreatableLink;
class QKeyList;
class QTreeWidget;
class QTreeWidgetItem;

/// The form of a multistage behaviour: its three flags, its stages (added
/// and removed at once) and its receivers (written back on close).
class QMultistageBehMod : public QCreatable {
    Q_OBJECT

public:
    QMultistageBehMod(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* synchLink() const { return fSynchObjLink; }
    QCheckBox* freezePhysBox() const { return fFreezePhys; }
    QCheckBox* smartSeekBox() const { return fSmartSeek; }
    QCheckBox* reverseControlsBox() const { return fReverseControls; }
    QTreeWidget* stageTree() const { return fStages; }
    QKeyList* receiverList() const { return fReceivers; }

protected slots:
    void stageContextMenu(QPoint pos);
    void activateStageItem(QTreeWidgetItem* item, int column);

private:
    QCreatableLink* fSynchObjLink;
    QCheckBox *fFreezePhys, *fSmartSeek, *fReverseControls;
    QTreeWidget* fStages;
    QKeyList* fReceivers;
};

#endif
