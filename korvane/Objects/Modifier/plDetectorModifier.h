#ifndef KORVANE_PLDETECTORMODIFIER_H
#define KORVANE_PLDETECTORMODIFIER_H

#include "Objects/Modifier/plSingleModifier.h"
#include "Objects/plFieldIO.h"

/// Base of the detectors: it notifies its receivers when its condition is
/// met, optionally through a remote modifier or a proxy.
class plDetectorModifier : public plSingleModifier {
    KV_CREATABLE(plDetectorModifier, 0x0024, plSingleModifier)
    KV_FIELD_OVERRIDES

public:
    plKey getRemoteMod() const { return fRemoteMod; }
    void setRemoteMod(plKey key) { fRemoteMod = key; }

    plKey getProxy() const { return fProxy; }
    void setProxy(plKey key) { fProxy = key; }

    void clearReceivers() { fReceivers.clear(); }
    void addReceiver(plKey receiver) { fReceivers.push_back(receiver); }

    std::vector<plKey> fReceivers;

    template <class V> void visitFields(V& v)
    {
        v("Receivers", fReceivers);
        v("RemoteMod", fRemoteMod);
        v("Proxy", fProxy);
    }

private:
    plKey fRemoteMod;
    plKey fProxy;
};

#endif
