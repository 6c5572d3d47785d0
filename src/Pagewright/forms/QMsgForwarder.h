#ifndef PAGEWRIGHT_QMSGFORWARDER_H
#define PAGEWRIGHT_QMSGFORWARDER_H

#include "QCreatable.h"

class QCreatableLink;
class QKeyList;

/// The form of a message forwarder: the keys it forwards to.
class QMsgForwarder : public QCreatable {
    Q_OBJECT

public:
    QMsgForwarder(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* synchLink() const { return fSynchObjLink; }
    QKeyList* keyList() const { return fKeys; }

private:
    QCreatableLink* fSynchObjLink = nullptr;
    QKeyList* fKeys;
};

#endif
