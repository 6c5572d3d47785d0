/*
 * Holds the links from a scene object to its parts as keys. The single links are private, behind
 * plain getters and setters, while the two lists are public and also have clear and add helpers.
 * The read and write overrides and the IPrc pair carry the same members through the binary and the
 * text form.
 */
#ifndef KORVANE_PLSCENEOBJECT_H
#define KORVANE_PLSCENEOBJECT_H

#include "Objects/plSynchedObject.h"

#include <vector>

/// An object of the scene: its four core interfaces (drawing, simulation,
/// coordinates, audio), further interfaces, its modifiers and the scene
/// node it belongs to.
class plSceneObject : public plSynchedObject {
    KV_CREATABLE(plSceneObject, 0x0001, plSynchedObject)

public:
    plSceneObject() = default;
    // Declaring the moves suppresses the implicit copies, so an object can be moved but not
    // copied.
    plSceneObject(plSceneObject&&) = default;
    plSceneObject& operator=(plSceneObject&&) = default;

    plKey getDrawInterface() const { return fDrawIntf; }
    plKey getSimInterface() const { return fSimIntf; }
    plKey getCoordInterface() const { return fCoordIntf; }
    plKey getAudioInterface() const { return fAudioIntf; }
    void setDrawInterface(plKey key) { fDrawIntf = std::move(key); }
    void setSimInterface(plKey key) { fSimIntf = std::move(key); }
    void setCoordInterface(plKey key) { fCoordIntf = std::move(key); }
    void setAudioInterface(plKey key) { fAudioIntf = std::move(key); }

    void clearInterfaces() { fInterfaces.clear(); }
    // Appends without looking for duplicates; the order of calls is the order written out.
    void addInterface(plKey key) { fInterfaces.push_back(std::move(key)); }
    void clearModifiers() { fModifiers.clear(); }
    void addModifier(plKey key) { fModifiers.push_back(std::move(key)); }

    plKey getSceneNode() const { return fSceneNode; }
    void setSceneNode(plKey key) { fSceneNode = std::move(key); }

    void read(hsStream* S, plResManager* mgr) override;
    void write(hsStream* S, plResManager* mgr) const override;

    std::vector<plKey> fInterfaces;
    std::vector<plKey> fModifiers;

protected:
    void IPrcWrite(pfPrcHelper* prc) const override;
    void IPrcParse(const pfPrcTag* tag, plResManager* mgr) override;

private:
    // Setting one of the four core keys does not add it to fInterfaces; the two are kept apart.
    plKey fDrawIntf;
    plKey fSimIntf;
    plKey fCoordIntf;
    plKey fAudioIntf;
    plKey fSceneNode;
};

#endif
