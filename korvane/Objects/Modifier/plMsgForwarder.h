#ifndef KORVANE_PLMSGFORWARDER_H
#define KORVANE_PLMSGFORWARDER_H

#include "Objects/hsKeyedObject.h"
#include "Objects/plFieldIO.h"

/// Passes every message it receives on to its forward keys. Keyed, not
/// synched.
class plMsgForwarder : public hsKeyedObject {
    KV_CREATABLE(plMsgForwarder, 0x00A8, hsKeyedObject)
    KV_FIELD_OVERRIDES

public:
    void clearForwardKeys() { fForwardKeys.clear(); }
    void addForwardKey(plKey key) { fForwardKeys.push_back(key); }

    std::vector<plKey> fForwardKeys;

    template <class V> void visitFields(V& v) { v("ForwardKeys", fForwardKeys); }
};

#endif
