#ifndef PAGEWRIGHT_QGUIMENUITEM_H
#define PAGEWRIGHT_QGUIMENUITEM_H

#include "QCreatable.h"

class QCreatableLink;
class QFlagGroup;

/// The form of a GUI menu item: its own flags; the rest through "GUI Button Common Properties".
class QGUIMenuItem : public QCreatable {
    Q_OBJECT

public:
    QGUIMenuItem(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* baseLink() const { return fBaseLink; }
    QFlagGroup* flagGroup() const { return fFlags; }

private:
    QCreatableLink* fBaseLink;
    QFlagGroup* fFlags;
};

#endif
