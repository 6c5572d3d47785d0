/*
 * Declares a form that is filled at construction and then changes its detector in two ways: the
 * receivers through commitEdits, the remote mod and the proxy through the slots.
 */
#ifndef PAGEWRIGHT_QDETECTORMODIFIER_H
#define PAGEWRIGHT_QDETECTORMODIFIER_H

#include "QCreatable.h"

class QCreatableLink;
class QKeyList;

/// The detector properties of any detector: its receivers, remote mod and
/// proxy.
class QDetectorModifier : public QCreatable {
    Q_OBJECT

public:
    QDetectorModifier(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* synchLink() const { return fSynchObjLink; }
    // Rows edited here can differ from the detector's stored receivers until commitEdits runs.
    QKeyList* receiverList() const { return fReceivers; }
    QCreatableLink* remoteModLink() const { return fRemoteModLink; }
    QCreatableLink* proxyLink() const { return fProxyLink; }

protected slots:
    void setRemoteMod();
    void unsetRemoteMod();
    void setProxy();
    void unsetProxy();

private:
    QCreatableLink* fSynchObjLink;
    QKeyList* fReceivers;
    QCreatableLink *fRemoteModLink, *fProxyLink;
};

#endif
