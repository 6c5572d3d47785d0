#ifndef KORVANE_PLKEYCOLLECTOR_H
#define KORVANE_PLKEYCOLLECTOR_H

#include "ResManager/plKey.h"
#include "ResManager/plLocation.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/// Files keys by page (location) and class.
///
/// Within a page, classes are kept in ascending unified index and the keys
/// of a class in the order they were filed, until `sortKeys` orders them by
/// object ID. Every filed key has an object ID unique in its page: a key
/// filed with ID 0 or with an ID the page already uses gets the page's
/// highest ID plus one.
///
/// The `checkKeys` flag of the queries: false lists every filed key; true
/// lists only keys whose object is loaded (a page also files keys that
/// objects refer to but that were never loaded).
///
/// A filed key's location changes only through the collector (MoveKey,
/// changeLocation). The collector holds handles only; objects belong to the
/// resource manager.
class plKeyCollector {
public:
    plKeyCollector() = default;
    ~plKeyCollector();
    plKeyCollector(const plKeyCollector&) = delete;
    plKeyCollector& operator=(const plKeyCollector&) = delete;

    /// Files the key under its own location and class. A key that is
    /// already filed (here or in another collector) is left where it is.
    void add(const plKey& key);
    /// Files many keys of one location at once, in order (the page reader).
    void addAll(const plLocation& location, const std::vector<plKey>& keys);
    /// Unfiles the key (the key data itself stays valid).
    void remove(const plKey& key);
    /// Files the key under another location, updating the key's location
    /// (and giving it an object ID unique there).
    void MoveKey(const plKey& key, const plLocation& location);
    /// Orders each class's keys of the page by object ID. Classes are always
    /// in ascending index order.
    void sortKeys(const plLocation& location);

    std::vector<short> getTypes(const plLocation& location, bool checkKeys = false) const;
    std::vector<plKey> getKeys(
        const plLocation& location, short type, bool checkKeys = false) const;
    unsigned countKeys(const plLocation& location, bool checkKeys = false) const;
    /// Every location that has keys filed, ascending.
    std::vector<plLocation> getLocations() const;
    bool hasLocation(const plLocation& location) const;
    /// True while the key is filed in this collector.
    bool isFiled(const plKey& key) const;

    /// The filed key of the same object (location, class, name and clone
    /// IDs), or an empty key.
    plKey findKey(const plUoid& uoid) const;
    /// Unfiles every key of a page and returns them in filing order.
    std::vector<plKey> removeLocation(const plLocation& location);
    /// Files every key of `from` under `to`, updating their locations.
    void changeLocation(const plLocation& from, const plLocation& to);
    /// Unfiles everything.
    void clear();

    /// Direct, read-only access to one class's keys of a page (null when
    /// there are none); valid until the collector changes.
    const std::vector<plKey>* keyList(const plLocation& location, short type) const;

private:
    struct ClassKeys {
        std::vector<plKey> keys;
        // Name lookup, built on first use; a renamed key is found by the
        // linear fallback, which marks the lookup for rebuilding.
        mutable std::unordered_multimap<std::string, plKeyData*> byName;
        mutable bool byNameValid = false;
    };
    /// The object IDs a page uses: a bitmap for the usual small, dense IDs
    /// and a set for the rest.
    class IdSet {
    public:
        bool contains(uint32_t id) const;
        void insert(uint32_t id);
        void erase(uint32_t id);

    private:
        static const uint32_t kDenseLimit = 1u << 24;
        std::vector<uint64_t> fBits;
        std::unordered_set<uint32_t> fSparse;
    };
    struct PageKeys {
        std::map<short, ClassKeys> classes;
        IdSet ids;
        uint32_t maxID = 0;
        size_t count = 0;
    };

    void file(PageKeys& page, const plLocation& location, const plKey& key, ClassKeys*& lastClass);
    static void unmark(plKeyData* key);

    std::map<plLocation, PageKeys> fPages;
};

#endif
