#ifndef PAGEWRIGHT_QSIMULATIONINTERFACE_H
#define PAGEWRIGHT_QSIMULATIONINTERFACE_H

#include "ObjInterfaceHead.h"
#include "QCreatable.h"

/// The form of a simulation interface: owner, synch flags, fourteen
/// properties and its physical.
class QSimulationInterface : public QCreatable {
    Q_OBJECT

public:
    QSimulationInterface(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    const ObjInterfaceHead& head() const { return fHead; }
    QCreatableLink* physicalLink() const { return fPhysicalLink; }

protected slots:
    void setOwner();
    void unsetOwner();
    void setPhysical();
    void unsetPhysical();

private:
    ObjInterfaceHead fHead;
    QCreatableLink* fPhysicalLink;
};

#endif
