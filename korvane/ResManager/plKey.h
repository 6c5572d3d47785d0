#ifndef KORVANE_PLKEY_H
#define KORVANE_PLKEY_H

#include "ResManager/plKeyData.h"

#include <cstddef>
#include <functional>

/// A handle to reference-counted key data; empty when it holds none.
///
/// Copies share the same key data: `==` compares that identity, not names.
/// Reach the data's fields through `->`.
class plKey {
public:
    plKey() = default;
    plKey(std::nullptr_t) { }
    /// Takes a reference on the data (`plKey key(new plKeyData)` is fine).
    plKey(plKeyData* data)
        : fData(data)
    {
        if (fData)
            fData->addRef();
    }
    plKey(const plKey& other)
        : plKey(other.fData)
    {
    }
    plKey(plKey&& other) noexcept
        : fData(other.fData)
    {
        other.fData = nullptr;
    }
    ~plKey()
    {
        if (fData)
            fData->release();
    }
    plKey& operator=(const plKey& other)
    {
        if (other.fData)
            other.fData->addRef();
        if (fData)
            fData->release();
        fData = other.fData;
        return *this;
    }
    plKey& operator=(plKey&& other) noexcept
    {
        if (this != &other) {
            if (fData)
                fData->release();
            fData = other.fData;
            other.fData = nullptr;
        }
        return *this;
    }

    bool exists() const { return fData != nullptr; }
    explicit operator bool() const { return fData != nullptr; }
    /// True when the key has its object.
    bool isLoaded() const { return fData && fData->getObj(); }

    plKeyData* operator->() const { return fData; }
    plKeyData& operator*() const { return *fData; }
    plKeyData* get() const { return fData; }

    bool operator==(const plKey& other) const { return fData == other.fData; }
    bool operator!=(const plKey& other) const { return fData != other.fData; }
    bool operator==(const plKeyData* other) const { return fData == other; }
    bool operator!=(const plKeyData* other) const { return fData != other; }
    /// Orders by identity (for containers).
    bool operator<(const plKey& other) const { return std::less<plKeyData*>()(fData, other.fData); }

    /// The key data's text, or "(NULL)" for an empty key.
    plString toString() const { return fData ? fData->toString() : plString("(NULL)"); }

private:
    plKeyData* fData = nullptr;
};

namespace std {
template <> struct hash<plKey> {
    size_t operator()(const plKey& key) const { return std::hash<plKeyData*>()(key.get()); }
};
}

#endif
