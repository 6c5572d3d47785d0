#ifndef PAGEWRIGHT_QGUIRADIOGROUPCTRL_H
#define PAGEWRIGHT_QGUIRADIOGROUPCTRL_H

#include "QCreatable.h"

class QComboBox;
class QCreatableLink;
class QFlagGroup;
class QKeyList;

/// The form of a GUI radio group: its flag, controls and default control;
/// the default's combo follows the controls list.
class QGUIRadioGroupCtrl : public QCreatable {
    Q_OBJECT

public:
    QGUIRadioGroupCtrl(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* baseLink() const { return fControlModLink; }
    QFlagGroup* flagGroup() const { return fFlags; }
    QKeyList* controlList() const { return fControls; }
    QComboBox* defaultBox() const { return fDefault; }

protected slots:
    void controlAdded(plKey ctrl);
    void controlRemoved(int which);

private:
    QCreatableLink* fControlModLink;
    QFlagGroup* fFlags;
    QKeyList* fControls;
    QComboBox* fDefault;
    // A stored default that names no control (-1 when it names one).
    int fUnlistedDefault = -1;
};

#endif
