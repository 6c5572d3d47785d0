/*
 * Declares the form for the properties common to GUI controls. Most widgets hold values that wait
 * for commitEdits, while the key links act through pairs of set and unset slots. setProcType keeps
 * the command field and its label in step with the chosen handler type.
 */
#ifndef PAGEWRIGHT_QGUICONTROLMOD_H
#define PAGEWRIGHT_QGUICONTROLMOD_H

#include "QCreatable.h"

class QCheckBox;
class QComboBox;
class QCreatableLink;
class QFlagGroup;
class QGroupBox;
class QGUIColorScheme;
class QIntEdit;
class QIntListWidget;
class QLabel;
class QLineEdit;

/// The part every GUI control shares: common flags, tag ID, visibility,
/// colour scheme, proc handler, sound indices and four key references.
class QGUIControlMod : public QCreatable {
    Q_OBJECT

public:
    QGUIControlMod(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* synchLink() const { return fSynchObjLink; }
    QFlagGroup* flagGroup() const { return fFlags; }
    QIntEdit* tagIdEdit() const { return fTagID; }
    QCheckBox* visibleBox() const { return fVisible; }
    QCreatableLink* textMapLink() const { return fDynTextMapLink; }
    QCreatableLink* textLayerLink() const { return fDynTextLayerLink; }
    QIntListWidget* soundList() const { return fSoundIndices; }
    QCreatableLink* proxyLink() const { return fProxyLink; }
    QCreatableLink* skinLink() const { return fSkinLink; }
    QComboBox* procTypeBox() const { return fProcType; }
    QLineEdit* commandEdit() const { return fProcCommand; }
    QLabel* commandLabel() const { return fProcCommandLabel; }
    QGroupBox* colorSchemeGroup() const { return fColorSchemeGroup; }
    QGUIColorScheme* colorScheme() const { return fColorScheme; }

protected slots:
    // The bodies of the set and unset slots come from macro lines in the source file that are
    // given the part of the name after the prefix. A new reference needs a pair here, and a macro
    // line and two connections there.
    void setDynTextMap();
    void setDynTextLayer();
    void setProxy();
    void setSkin();
    void unsetDynTextMap();
    void unsetDynTextLayer();
    void unsetProxy();
    void unsetSkin();
    void setProcType(int typeIdx);

private:
    QCreatableLink* fSynchObjLink;
    // Covers bits 0 to 7 only; a control's further flags are edited in its own form.
    QFlagGroup* fFlags;
    QIntEdit* fTagID;
    QCheckBox* fVisible;
    QCreatableLink *fDynTextMapLink, *fDynTextLayerLink;
    QIntListWidget* fSoundIndices;
    QCreatableLink *fProxyLink, *fSkinLink;
    QComboBox* fProcType;
    QLineEdit* fProcCommand;
    // Kept as a member because setProcType enables and disables it together with the command
    // field.
    QLabel* fProcCommandLabel;
    // Its tick mark, not the contents of fColorScheme, decides whether the control has a scheme
    // after a commit.
    QGroupBox* fColorSchemeGroup;
    QGUIColorScheme* fColorScheme;
};

#endif
