#ifndef PAGEWRIGHT_QLAYERANIMATION_H
#define PAGEWRIGHT_QLAYERANIMATION_H

#include "QCreatable.h"

class QControllerLink;
class QCreatableLink;
class plController;
class plLayerAnimation;

/// What every animated layer shares: its six controllers (made and removed
/// at once), its base layer (set at once) and a link to its time converter.
/// Nothing is written back on close.
class QLayerAnimation : public QCreatable {
    Q_OBJECT

public:
    enum Controller {
        kPreshade,
        kRuntime,
        kAmbient,
        kSpecular,
        kOpacity,
        kTransform,
        kNumControllers
    };

    QLayerAnimation(plCreatable* obj, QWidget* parent = nullptr);
    void commitEdits() override { }

    QControllerLink* controllerLink(Controller which) const { return fControllers[which]; }
    QCreatableLink* baseLayerLink() const { return fBaseLayerLink; }
    QCreatableLink* timeLink() const { return fTimeLink; }

protected slots:
    void setBaseLayer();
    void unsetBaseLayer();
    void newPreshade(short type) { newController(kPreshade, type); }
    void newRuntime(short type) { newController(kRuntime, type); }
    void newAmbient(short type) { newController(kAmbient, type); }
    void newSpecular(short type) { newController(kSpecular, type); }
    void newOpacity(short type) { newController(kOpacity, type); }
    void newTransform(short type) { newController(kTransform, type); }
    void delPreshade() { setController(kPreshade, nullptr); }
    void delRuntime() { setController(kRuntime, nullptr); }
    void delAmbient() { setController(kAmbient, nullptr); }
    void delSpecular() { setController(kSpecular, nullptr); }
    void delOpacity() { setController(kOpacity, nullptr); }
    void delTransform() { setController(kTransform, nullptr); }

private:
    plLayerAnimation* animation() const;
    void newController(Controller which, short type);
    /// Installs ctl (the layer animation takes it over) and shows it.
    void setController(Controller which, plController* ctl);

    QCreatableLink* fSynchLink;
    QCreatableLink* fBaseLayerLink;
    QControllerLink* fControllers[kNumControllers];
    QCreatableLink* fTimeLink;
};

#endif
