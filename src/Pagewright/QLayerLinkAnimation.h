/*
 * Declares the form for a link animation, which keeps pointers to its widgets so that its slots
 * can refresh the key link and commitEdits can read the check box when the edits are saved.
 */
#ifndef PAGEWRIGHT_QLAYERLINKANIMATION_H
#define PAGEWRIGHT_QLAYERLINKANIMATION_H

#include "QCreatable.h"

class QCheckBox;
class QCreatableLink;

/// A linking-book animation: the link key (set at once) and "Leaving Age".
class QLayerLinkAnimation : public QCreatable {
    Q_OBJECT

public:
    QLayerLinkAnimation(plCreatable* obj, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* linkKeyLink() const { return fLinkKeyLink; }
    QCheckBox* leavingAge() const { return fLeavingAge; }

protected slots:
    void setLinkKey();
    void unsetLinkKey();

private:
    QCreatableLink* fAnimLink;
    QCreatableLink* fLinkKeyLink;
    QCheckBox* fLeavingAge;
};

#endif
