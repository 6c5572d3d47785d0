/*
 * Declares the interface info form, which keeps its edited keys in a list widget until commitEdits
 * and gives access to that widget and to the synch link.
 */
#ifndef PAGEWRIGHT_QINTERFACEINFOMODIFIER_H
#define PAGEWRIGHT_QINTERFACEINFOMODIFIER_H

#include "QCreatable.h"

class QCreatableLink;
class QKeyList;

/// The form of an interface info modifier: its interface keys.
class QInterfaceInfoModifier : public QCreatable {
    Q_OBJECT

public:
    QInterfaceInfoModifier(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* synchLink() const { return fSynchObjLink; }
    QKeyList* keyList() const { return fKeys; }

private:
    QCreatableLink* fSynchObjLink = nullptr;
    QKeyList* fKeys;
};

#endif
