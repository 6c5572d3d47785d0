/*
 * Declares the form of a GUI dialog. Plain values sit in widgets until commitEdits reads them,
 * while the render mod, proc receiver and scene node each have a link widget with a set and an
 * unset slot.
 */
#ifndef PAGEWRIGHT_QGUIDIALOGMOD_H
#define PAGEWRIGHT_QGUIDIALOGMOD_H

#include "QCreatable.h"

class QCheckBox;
class QCreatableLink;
class QGUIColorScheme;
class QIntEdit;
class QKeyList;
class QLineEdit;

/// The form of a GUI dialog: modal flag, colour scheme, name, tag ID,
/// version, controls and its render mod, proc receiver and scene node.
class QGUIDialogMod : public QCreatable {
    Q_OBJECT

public:
    QGUIDialogMod(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCheckBox* modalBox() const { return fModal; }
    QIntEdit* tagIdEdit() const { return fTagID; }
    QIntEdit* versionEdit() const { return fVersion; }
    QLineEdit* nameEdit() const { return fName; }
    QCreatableLink* renderModLink() const { return fRenderMod; }
    QCreatableLink* procReceiverLink() const { return fProcReceiver; }
    QCreatableLink* sceneNodeLink() const { return fSceneNode; }
    QGUIColorScheme* colorScheme() const { return fColorScheme; }
    QKeyList* controlList() const { return fControls; }

protected slots:
    // The source file generates these bodies from one macro line per reference, so renaming a slot
    // means changing that line and its connection too.
    void setRenderMod();
    void setProcReceiver();
    void setSceneNode();
    void unsetRenderMod();
    void unsetProcReceiver();
    void unsetSceneNode();

private:
    // Placed in the form's top row by the constructor; commitEdits does not read it.
    QCreatableLink* fSynchObjLink;
    QCheckBox* fModal;
    QIntEdit *fTagID, *fVersion;
    QLineEdit* fName;
    QCreatableLink *fRenderMod, *fProcReceiver, *fSceneNode;
    QGUIColorScheme* fColorScheme;
    QKeyList* fControls;
};

#endif
