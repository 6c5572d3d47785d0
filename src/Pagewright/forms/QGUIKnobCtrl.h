/*
 * Keeps pointers to the widgets of a knob's form and hands them out through const accessors. The
 * range and step widgets sit together in one ValueFields struct held by value, which is why
 * GUIFormSupport.h is included while the widget classes are just forward-declared.
 */
#ifndef PAGEWRIGHT_QGUIKNOBCTRL_H
#define PAGEWRIGHT_QGUIKNOBCTRL_H

#include "GUIFormSupport.h"
#include "QCreatable.h"

class QCreatableLink;
class QFlagGroup;
class QFloatEdit;
class QKeyList;
class QLineEdit;

/// The form of a GUI knob: flags, range and step, animation and the
/// animation's start and end positions.
class QGUIKnobCtrl : public QCreatable {
    Q_OBJECT

public:
    QGUIKnobCtrl(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* baseLink() const { return fControlModLink; }
    QFlagGroup* flagGroup() const { return fFlags; }
    const GUIFormSupport::ValueFields& valueFields() const { return fValues; }
    QLineEdit* animNameEdit() const { return fAnimName; }
    QKeyList* animationList() const { return fAnimationKeys; }
    // There is no range check: axis must be 0, 1 or 2, the size of the arrays.
    QFloatEdit* startPos(int axis) const { return fStartPos[axis]; }
    QFloatEdit* endPos(int axis) const { return fEndPos[axis]; }

private:
    QCreatableLink* fControlModLink;
    QFlagGroup* fFlags;
    GUIFormSupport::ValueFields fValues;
    QLineEdit* fAnimName;
    QKeyList* fAnimationKeys;
    QFloatEdit* fStartPos[3];
    QFloatEdit* fEndPos[3];
};

#endif
