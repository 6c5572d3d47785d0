#ifndef PAGEWRIGHT_QSPAWNMODIFIER_H
#define PAGEWRIGHT_QSPAWNMODIFIER_H

#include "QCreatable.h"

class QCreatableLink;

/// The form of a spawn point, which has nothing of its own to edit: it
/// only leads to the synch flags.
class QSpawnModifier : public QCreatable {
    Q_OBJECT

public:
    QSpawnModifier(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override { }

    QCreatableLink* synchLink() const { return fSynchObjLink; }

private:
    QCreatableLink* fSynchObjLink;
};

#endif
