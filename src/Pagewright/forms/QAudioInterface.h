#ifndef PAGEWRIGHT_QAUDIOINTERFACE_H
#define PAGEWRIGHT_QAUDIOINTERFACE_H

#include "ObjInterfaceHead.h"
#include "QCreatable.h"

/// The form of an audio interface: owner, synch flags, "Disable" and the
/// audible it plays through.
class QAudioInterface : public QCreatable {
    Q_OBJECT

public:
    QAudioInterface(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    const ObjInterfaceHead& head() const { return fHead; }
    QCreatableLink* audibleLink() const { return fAudibleLink; }

protected slots:
    void setOwner();
    void unsetOwner();
    void setAudible();
    void unsetAudible();

private:
    ObjInterfaceHead fHead;
    QCreatableLink* fAudibleLink;
};

#endif
