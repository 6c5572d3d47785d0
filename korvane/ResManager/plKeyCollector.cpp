/*
 * Files keys by page location and then by class, keeps ids distinct within a page, and finds keys
 * by identity. Keys enter through file(), which records the collector and location in the key
 * data; those marks make add and addAll skip filed keys and let remove find the right page. Every
 * path that takes keys out clears the marks. Each class list also has a name index of plain
 * pointers that findKey builds on demand, so code that removes or renames keys has to keep
 * byNameValid in mind.
 */
#include "ResManager/plKeyCollector.h"

#include "Debug/hsExceptions.h"

#include <algorithm>

namespace {

// How many keys ahead the passes over a page's keys ask for their memory.
const size_t kAhead = 32;

} // namespace

// Ids below kDenseLimit are single bits in 64-bit words, the others go into a set. Id 130 is bit 2
// of word 2. A word beyond the vector's end means the id was not inserted.
bool plKeyCollector::IdSet::contains(uint32_t id) const
{
    if (id < kDenseLimit) {
        size_t word = id / 64;
        return word < fBits.size() && (fBits[word] >> (id % 64)) & 1;
    }
    return fSparse.count(id) != 0;
}

void plKeyCollector::IdSet::insert(uint32_t id)
{
    if (id < kDenseLimit) {
        size_t word = id / 64;
        // Grows to at least double, so that rising ids do not resize each time: with 4 words,
        // needing word 5 gives max(6, 8) = 8.
        if (word >= fBits.size())
            fBits.resize(std::max(word + 1, fBits.size() * 2));
        fBits[word] |= uint64_t(1) << (id % 64);
        return;
    }
    fSparse.insert(id);
}

void plKeyCollector::IdSet::erase(uint32_t id)
{
    if (id < kDenseLimit) {
        size_t word = id / 64;
        if (word < fBits.size())
            fBits[word] &= ~(uint64_t(1) << (id % 64));
        return;
    }
    fSparse.erase(id);
}

// Keys can outlive the collector through other handles, and their fFiledIn would then point at a
// destroyed object.
plKeyCollector::~plKeyCollector()
{
    clear();
}

void plKeyCollector::unmark(plKeyData* key)
{
    key->fFiledIn = nullptr;
    key->fFiledAt = plLocation();
}

// Files one unfiled key and sets its marks. `lastClass` remembers the class list of the previous
// key, which saves a lookup for runs of one class; it must be null at first and be used with one
// page only.
void plKeyCollector::file(
    PageKeys& page, const plLocation& location, const plKey& key, ClassKeys*& lastClass)
{
    uint32_t id = key->getID();
    // Id 0 means none given yet. A missing or taken id is replaced by the one after the page's
    // highest: with 1, 2 and 7 filed, a second key with id 2 becomes 8. Removing keys does not
    // lower maxID, so this numbering does not go back to fill gaps.
    if (id == 0 || page.ids.contains(id)) {
        id = page.maxID + 1;
        key->setID(id);
    }
    page.ids.insert(id);
    if (id > page.maxID)
        page.maxID = id;
    short type = key->getType();
    if (!lastClass || lastClass->keys.empty() || lastClass->keys.front()->getType() != type)
        lastClass = &page.classes[type];
    lastClass->keys.push_back(key);
    // An index in use is extended at once; one marked invalid is left for findKey to rebuild.
    if (lastClass->byNameValid)
        lastClass->byName.emplace(key->getName().str(), key.get());
    ++page.count;
    key->fFiledIn = this;
    key->fFiledAt = location;
}

void plKeyCollector::add(const plKey& key)
{
    if (!key)
        throw hsBadParamException(__FILE__, __LINE__, "Cannot file an empty key");
    if (key->fFiledIn)
        return;
    ClassKeys* last = nullptr;
    file(fPages[key->getLocation()], key->getLocation(), key, last);
}

// Makes two passes: the first reserves list space for each run of one class, the second files the
// keys. Keys of classes A, A, B reserve two places and then one. Empty keys and keys already filed
// anywhere are skipped.
void plKeyCollector::addAll(const plLocation& location, const std::vector<plKey>& keys)
{
    if (keys.empty())
        return;
    PageKeys& page = fPages[location];
    ClassKeys* last = nullptr;
    // Room for each run of keys of one class before they are filed.
    for (size_t i = 0; i < keys.size();) {
        size_t j = i;
        while (j < keys.size() && keys[j] && keys[j]->getType() == keys[i]->getType()) {
            // A page files many keys at once: ask for the next ones early.
            if (j + kAhead < keys.size())
                __builtin_prefetch(keys[j + kAhead].get());
            ++j;
        }
        if (j == i) {
            ++i;
            continue;
        }
        auto& list = page.classes[keys[i]->getType()].keys;
        list.reserve(list.size() + (j - i));
        i = j;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i + kAhead < keys.size())
            __builtin_prefetch(keys[i + kAhead].get(), 1);
        const plKey& key = keys[i];
        if (!key || key->fFiledIn)
            continue;
        // The key's own location must agree with the page it is filed under, because findKey picks
        // the page from the location in the uoid.
        if (key->getLocation() != location)
            key->getUoid().setLocation(location);
        file(page, location, key, last);
    }
}

bool plKeyCollector::isFiled(const plKey& key) const
{
    return key && key->fFiledIn == this;
}

void plKeyCollector::remove(const plKey& key)
{
    if (!key || key->fFiledIn != this)
        return;
    // Uses the location recorded at filing, since the key's uoid may have been given another one
    // since.
    auto pageIt = fPages.find(key->fFiledAt);
    if (pageIt == fPages.end())
        return;
    PageKeys& page = pageIt->second;
    auto cls = page.classes.find(key->getType());
    if (cls == page.classes.end())
        return;
    auto& list = cls->second.keys;
    auto it = std::find(list.begin(), list.end(), key);
    if (it == list.end())
        return;
    // `key` may refer to the very list element erased below, so this copy keeps the data alive and
    // still names the right key afterwards.
    plKey hold = key;
    unmark(hold.get());
    page.ids.erase(hold->getID());
    --page.count;
    list.erase(it);
    // The index still holds a plain pointer to the removed key.
    cls->second.byNameValid = false;
    // Emptied classes and pages are dropped, so that getTypes and getLocations do not report them.
    if (list.empty())
        page.classes.erase(cls);
    if (page.count == 0)
        fPages.erase(pageIt);
}

// Also takes a key that is not filed, as remove then does nothing. The id is kept unless it is 0
// or taken on the target page, where file() gives a new one.
void plKeyCollector::MoveKey(const plKey& key, const plLocation& location)
{
    if (!key)
        throw hsBadParamException(__FILE__, __LINE__, "Cannot move an empty key");
    if (key->fFiledIn && key->fFiledIn != this)
        throw hsBadParamException(__FILE__, __LINE__, "The key is filed in another collector");
    remove(key);
    key->getUoid().setLocation(location);
    ClassKeys* last = nullptr;
    file(fPages[location], location, key, last);
}

// Sorts each class list on its own. The name index stays valid because it points to key data and
// not to list positions, but findKey settles ties by list order, so sorting can change which
// duplicate it returns.
void plKeyCollector::sortKeys(const plLocation& location)
{
    auto pageIt = fPages.find(location);
    if (pageIt == fPages.end())
        return;
    for (auto& cls : pageIt->second.classes) {
        std::stable_sort(cls.second.keys.begin(), cls.second.keys.end(),
            [](const plKey& a, const plKey& b) { return a->getID() < b->getID(); });
    }
}

std::vector<short> plKeyCollector::getTypes(const plLocation& location, bool checkKeys) const
{
    std::vector<short> types;
    auto pageIt = fPages.find(location);
    if (pageIt == fPages.end())
        return types;
    for (const auto& cls : pageIt->second.classes) {
        if (checkKeys
            && std::none_of(cls.second.keys.begin(), cls.second.keys.end(),
                [](const plKey& key) { return key.isLoaded(); }))
            continue;
        types.push_back(cls.first);
    }
    return types;
}

std::vector<plKey> plKeyCollector::getKeys(
    const plLocation& location, short type, bool checkKeys) const
{
    const std::vector<plKey>* list = keyList(location, type);
    if (!list)
        return {};
    if (!checkKeys)
        return *list;
    std::vector<plKey> keys;
    for (const plKey& key : *list)
        if (key.isLoaded())
            keys.push_back(key);
    return keys;
}

// Returns the collector's own list, not a copy. Do not hold the pointer across calls that file or
// remove keys, which can change the list or destroy it.
const std::vector<plKey>* plKeyCollector::keyList(const plLocation& location, short type) const
{
    auto pageIt = fPages.find(location);
    if (pageIt == fPages.end())
        return nullptr;
    auto cls = pageIt->second.classes.find(type);
    if (cls == pageIt->second.classes.end())
        return nullptr;
    return &cls->second.keys;
}

unsigned plKeyCollector::countKeys(const plLocation& location, bool checkKeys) const
{
    auto pageIt = fPages.find(location);
    if (pageIt == fPages.end())
        return 0;
    // The running count answers at once; counting loaded keys has to visit each one.
    if (!checkKeys)
        return unsigned(pageIt->second.count);
    unsigned count = 0;
    for (const auto& cls : pageIt->second.classes)
        for (const plKey& key : cls.second.keys)
            if (key.isLoaded())
                ++count;
    return count;
}

std::vector<plLocation> plKeyCollector::getLocations() const
{
    std::vector<plLocation> locations;
    for (const auto& page : fPages)
        locations.push_back(page.first);
    return locations;
}

bool plKeyCollector::hasLocation(const plLocation& location) const
{
    return fPages.count(location) != 0;
}

// Looks the name up in the class index, filters by sameObject, and falls back to a scan of the
// list. Although const, it may rebuild or invalidate the index, so concurrent calls need a lock
// outside.
plKey plKeyCollector::findKey(const plUoid& uoid) const
{
    auto pageIt = fPages.find(uoid.getLocation());
    if (pageIt == fPages.end())
        return plKey();
    auto cls = pageIt->second.classes.find(uoid.getType());
    if (cls == pageIt->second.classes.end())
        return plKey();
    const ClassKeys& keys = cls->second;
    if (!keys.byNameValid) {
        keys.byName.clear();
        keys.byName.reserve(keys.keys.size());
        for (const plKey& key : keys.keys)
            keys.byName.emplace(key->getName().str(), key.get());
        keys.byNameValid = true;
    }
    auto range = keys.byName.equal_range(uoid.getName().str());
    std::vector<plKeyData*> matches;
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->getUoid().sameObject(uoid))
            matches.push_back(it->second);
    plKeyData* best = matches.size() == 1 ? matches[0] : nullptr;
    if (matches.size() > 1) {
        // Several keys of one identity: the first filed one wins.
        for (const plKey& key : keys.keys)
            if (std::find(matches.begin(), matches.end(), key.get()) != matches.end()) {
                best = key.get();
                break;
            }
    }
    if (best)
        return plKey(best);
    // A key renamed after the index was built is not found under its new name, so the list itself
    // decides. A hit here proves the index stale, and the next search rebuilds it. A search for a
    // missing key costs a full scan of its class.
    for (const plKey& key : keys.keys) {
        if (key->getUoid().sameObject(uoid)) {
            keys.byNameValid = false;
            return key;
        }
    }
    return plKey();
}

// Hands the page's keys to the caller, unmarked but with their ids and old location unchanged.
std::vector<plKey> plKeyCollector::removeLocation(const plLocation& location)
{
    std::vector<plKey> keys;
    auto pageIt = fPages.find(location);
    if (pageIt == fPages.end())
        return keys;
    keys.reserve(pageIt->second.count);
    for (auto& cls : pageIt->second.classes) {
        std::vector<plKey>& list = cls.second.keys;
        for (size_t i = 0; i < list.size(); ++i) {
            // Pages have many keys: ask for the next ones early.
            if (i + kAhead < list.size())
                __builtin_prefetch(list[i + kAhead].get(), 1);
            // Must come before the move, which leaves the list's handle empty.
            unmark(list[i].get());
            keys.push_back(std::move(list[i]));
        }
    }
    fPages.erase(pageIt);
    return keys;
}

void plKeyCollector::changeLocation(const plLocation& from, const plLocation& to)
{
    if (from == to)
        return;
    // Taking the keys out first clears their marks, without which addAll would skip them. If the
    // target page already has keys the two are merged, and ids that clash there are replaced.
    std::vector<plKey> keys = removeLocation(from);
    for (const plKey& key : keys)
        key->getUoid().setLocation(to);
    addAll(to, keys);
}

void plKeyCollector::clear()
{
    // The marks are cleared while the lists still hold their references; once the pages are gone
    // the key data may be too.
    for (auto& page : fPages)
        for (auto& cls : page.second.classes)
            for (plKey& key : cls.second.keys)
                unmark(key.get());
    fPages.clear();
}
