/*
 * Declares a form whose core interface links are changed through slots, while its two lists wait
 * for commitEdits(); the accessors expose the child widgets without giving up the form's hold on
 * them.
 */
#ifndef PAGEWRIGHT_QSCENEOBJECT_H
#define PAGEWRIGHT_QSCENEOBJECT_H

#include "QCreatable.h"

class QCreatableLink;
class QKeyList;
class plSceneObject;

/// The scene object form: a link to its synch flags, its four core
/// interfaces, and the lists of further interfaces and modifiers.
class QSceneObject : public QCreatable {
    Q_OBJECT

public:
    QSceneObject(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* synchLink() const { return fSynchObjLink; }
    QCreatableLink* drawLink() const { return fDrawIntfLink; }
    QCreatableLink* simLink() const { return fSimIntfLink; }
    QCreatableLink* coordLink() const { return fCoordIntfLink; }
    QCreatableLink* audioLink() const { return fAudioIntfLink; }
    QKeyList* interfaceList() const { return fInterfaceList; }
    QKeyList* modifierList() const { return fModifierList; }

protected slots:
    // One set and one unset slot per core interface, connected in the constructor. The synch flags
    // link has none, as it opens a part of the same object and holds no key to change.
    void setDraw();
    void setSim();
    void setCoord();
    void setAudio();
    void unsetDraw();
    void unsetSim();
    void unsetCoord();
    void unsetAudio();

private:
    QCreatableLink* fSynchObjLink;
    QCreatableLink* fDrawIntfLink;
    QCreatableLink* fSimIntfLink;
    QCreatableLink* fCoordIntfLink;
    QCreatableLink* fAudioIntfLink;
    QKeyList* fInterfaceList;
    QKeyList* fModifierList;
};

#endif
