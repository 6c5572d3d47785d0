/*
 * Declares a form with one link to the common control properties and three widgets for the
 * control's own data, all created in the constructor and read again by commitEdits.
 */
#ifndef PAGEWRIGHT_QGUICHECKBOXCTRL_H
#define PAGEWRIGHT_QGUICHECKBOXCTRL_H

#include "QCreatable.h"

class QCheckBox;
class QCreatableLink;
class QKeyList;
class QLineEdit;

/// The form of a GUI check box: its animation and checked state.
class QGUICheckBoxCtrl : public QCreatable {
    Q_OBJECT

public:
    QGUICheckBoxCtrl(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* baseLink() const { return fControlModLink; }
    QLineEdit* animNameEdit() const { return fAnimName; }
    QKeyList* animationList() const { return fAnimKeys; }
    // Its state reaches the control only when commitEdits runs, not when the box is clicked.
    QCheckBox* checkedBox() const { return fChecked; }

private:
    QCreatableLink* fControlModLink;
    QLineEdit* fAnimName;
    QKeyList* fAnimKeys;
    QCheckBox* fChecked;
};

#endif
