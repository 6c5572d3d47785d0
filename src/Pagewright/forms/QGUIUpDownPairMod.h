/*
 * Declares the up/down pair form, whose slots change the two control keys on the pair while
 * commitEdits handles the value fields.
 */
#ifndef PAGEWRIGHT_QGUIUPDOWNPAIRMOD_H
#define PAGEWRIGHT_QGUIUPDOWNPAIRMOD_H

#include "GUIFormSupport.h"
#include "QCreatable.h"

class QCreatableLink;

/// The form of a GUI up/down pair: range, step and its two buttons.
class QGUIUpDownPairMod : public QCreatable {
    Q_OBJECT

public:
    QGUIUpDownPairMod(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* baseLink() const { return fControlModLink; }
    const GUIFormSupport::ValueFields& valueFields() const { return fValues; }
    QCreatableLink* upLink() const { return fUpControl; }
    QCreatableLink* downLink() const { return fDownControl; }

protected slots:
    void setUpCtrl();
    void setDownCtrl();
    void unsetUpCtrl();
    void unsetDownCtrl();

private:
    QCreatableLink* fControlModLink;
    // Filled in the constructor and read back by commitEdits, so edits to these fields reach the
    // pair only at commit.
    GUIFormSupport::ValueFields fValues;
    QCreatableLink *fUpControl, *fDownControl;
};

#endif
