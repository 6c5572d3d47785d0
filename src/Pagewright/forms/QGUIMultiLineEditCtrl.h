#ifndef PAGEWRIGHT_QGUIMULTILINEEDITCTRL_H
#define PAGEWRIGHT_QGUIMULTILINEEDITCTRL_H

#include "QCreatable.h"

class QCreatableLink;

/// The form of a GUI multi-line edit: its scroll control, set and removed at once.
class QGUIMultiLineEditCtrl : public QCreatable {
    Q_OBJECT

public:
    QGUIMultiLineEditCtrl(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* baseLink() const { return fControlModLink; }
    QCreatableLink* scrollCtrlLink() const { return fScrollCtrl; }

protected slots:
    void setScrollCtrl();
    void unsetScrollCtrl();

private:
    QCreatableLink* fControlModLink;
    QCreatableLink* fScrollCtrl;
};

#endif
