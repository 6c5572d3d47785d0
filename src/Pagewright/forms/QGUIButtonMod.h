/*
 * Declares a form that is built for one plCreatable and keeps a pointer to each of its editing
 * widgets. The const getters hand those widgets out, the two protected slots deal with the
 * draggable reference, and commitEdits is the override through which the form's edits are
 * committed.
 */
#ifndef PAGEWRIGHT_QGUIBUTTONMOD_H
#define PAGEWRIGHT_QGUIBUTTONMOD_H

#include "QCreatable.h"

class QComboBox;
class QCreatableLink;
class QKeyList;
class QLineEdit;

/// The form of a GUI button: its animation and mouse-over animation,
/// notify type and draggable.
class QGUIButtonMod : public QCreatable {
    Q_OBJECT

public:
    QGUIButtonMod(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    // A const form still gives out non-const widgets, here and in the getters below, so a caller
    // can change what is shown through them.
    QCreatableLink* baseLink() const { return fControlModLink; }
    QLineEdit* animNameEdit() const { return fAnimName; }
    QKeyList* animationList() const { return fAnimationKeys; }
    QLineEdit* mouseOverNameEdit() const { return fMouseOverAnimName; }
    QKeyList* mouseOverList() const { return fMouseOverKeys; }
    QComboBox* notifyTypeBox() const { return fNotifyType; }
    QCreatableLink* draggableLink() const { return fDraggable; }

protected slots:
    void setDraggable();
    void unsetDraggable();

private:
    QCreatableLink* fControlModLink;
    QLineEdit *fAnimName, *fMouseOverAnimName;
    QKeyList *fAnimationKeys, *fMouseOverKeys;
    QComboBox* fNotifyType;
    QCreatableLink* fDraggable;
};

#endif
