#ifndef KORVANE_PLINTERFACEINFOMODIFIER_H
#define KORVANE_PLINTERFACEINFOMODIFIER_H

#include "Objects/Modifier/plSingleModifier.h"
#include "Objects/plFieldIO.h"

/// Lists the interfaces of its scene object for the engine's tools.
class plInterfaceInfoModifier : public plSingleModifier {
    KV_CREATABLE(plInterfaceInfoModifier, 0x00CB, plSingleModifier)
    KV_FIELD_OVERRIDES

public:
    void clearIntfKeys() { fIntfKeys.clear(); }
    void addIntfKey(plKey key) { fIntfKeys.push_back(key); }

    std::vector<plKey> fIntfKeys;

    template <class V> void visitFields(V& v) { v("IntfKeys", fIntfKeys); }
};

#endif
