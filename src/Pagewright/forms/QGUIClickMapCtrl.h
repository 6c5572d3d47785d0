#ifndef PAGEWRIGHT_QGUICLICKMAPCTRL_H
#define PAGEWRIGHT_QGUICLICKMAPCTRL_H

#include "QCreatable.h"

class QCreatableLink;
class QFlagGroup;

/// The form of a GUI click map: its own flags; the rest through "GUI Control Common Properties".
class QGUIClickMapCtrl : public QCreatable {
    Q_OBJECT

public:
    QGUIClickMapCtrl(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* baseLink() const { return fBaseLink; }
    QFlagGroup* flagGroup() const { return fFlags; }

private:
    QCreatableLink* fBaseLink;
    QFlagGroup* fFlags;
};

#endif
