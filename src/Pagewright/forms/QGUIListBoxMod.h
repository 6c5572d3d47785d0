/*
 * Splits the editing of a list box between commitEdits, for the flags, and two slots, for the
 * scroll control.
 */
#ifndef PAGEWRIGHT_QGUILISTBOXMOD_H
#define PAGEWRIGHT_QGUILISTBOXMOD_H

#include "QCreatable.h"

class QCreatableLink;
class QFlagGroup;

/// The form of a GUI list box: its ten flags and scroll control.
class QGUIListBoxMod : public QCreatable {
    Q_OBJECT

public:
    QGUIListBoxMod(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* baseLink() const { return fControlModLink; }
    QFlagGroup* flagGroup() const { return fFlags; }
    QCreatableLink* scrollCtrlLink() const { return fScrollCtrl; }

protected slots:
    // Run by the addObject and delObject signals of fScrollCtrl, without waiting for commitEdits.
    void setScrollCtrl();
    void unsetScrollCtrl();

private:
    QCreatableLink* fControlModLink;
    QFlagGroup* fFlags;
    QCreatableLink* fScrollCtrl;
};

#endif
