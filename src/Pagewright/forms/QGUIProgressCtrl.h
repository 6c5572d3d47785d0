/*
 * Holds the widgets of a progress bar's form from construction until commitEdits reads them; with
 * no slots declared, the class has no other path for writing its values.
 */
#ifndef PAGEWRIGHT_QGUIPROGRESSCTRL_H
#define PAGEWRIGHT_QGUIPROGRESSCTRL_H

#include "GUIFormSupport.h"
#include "QCreatable.h"

class QCreatableLink;
class QFlagGroup;
class QKeyList;
class QLineEdit;

/// The form of a GUI progress bar: flags, range and step, animation.
class QGUIProgressCtrl : public QCreatable {
    Q_OBJECT

public:
    QGUIProgressCtrl(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* baseLink() const { return fControlModLink; }
    QFlagGroup* flagGroup() const { return fFlags; }
    const GUIFormSupport::ValueFields& valueFields() const { return fValues; }
    QLineEdit* animNameEdit() const { return fAnimName; }
    QKeyList* animationList() const { return fAnimKeys; }

private:
    QCreatableLink* fControlModLink;
    QFlagGroup* fFlags;
    // Held by value, so the full type from GUIFormSupport.h is needed here.
    GUIFormSupport::ValueFields fValues;
    QLineEdit* fAnimName;
    QKeyList* fAnimKeys;
};

#endif
