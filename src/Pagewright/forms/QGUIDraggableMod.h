#ifndef PAGEWRIGHT_QGUIDRAGGABLEMOD_H
#define PAGEWRIGHT_QGUIDRAGGABLEMOD_H

#include "QCreatable.h"

class QCreatableLink;
class QFlagGroup;

/// The form of a GUI draggable: its own flags; the rest through "GUI Control Common Properties".
class QGUIDraggableMod : public QCreatable {
    Q_OBJECT

public:
    QGUIDraggableMod(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* baseLink() const { return fBaseLink; }
    QFlagGroup* flagGroup() const { return fFlags; }

private:
    QCreatableLink* fBaseLink;
    QFlagGroup* fFlags;
};

#endif
