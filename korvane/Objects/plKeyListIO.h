#ifndef KORVANE_PLKEYLISTIO_H
#define KORVANE_PLKEYLISTIO_H

#include "ResManager/plKey.h"

#include <vector>

class hsStream;
class pfPrcHelper;
class pfPrcTag;
class plResManager;

/// Shared helpers of the modelled classes for the key references and key
/// lists in their bodies and PRC elements.
namespace plKeyListIO {

/// A u32 count, then each key as the manager writes a key reference.
void readKeys(hsStream* S, plResManager* mgr, std::vector<plKey>& keys, const char* what);
void writeKeys(hsStream* S, plResManager* mgr, const std::vector<plKey>& keys);

/// <name> holding one <plKey> per key.
void prcWriteKeys(pfPrcHelper* prc, const char* name, const std::vector<plKey>& keys);
std::vector<plKey> prcParseKeys(const pfPrcTag* tag, plResManager* mgr);

/// <name> holding one <plKey> (a null key for an empty one).
void prcWriteKey(pfPrcHelper* prc, const char* name, const plKey& key);
plKey prcParseKey(const pfPrcTag* tag, plResManager* mgr);

} // namespace plKeyListIO

#endif
