/*
 * Loads tuple constants item by item and provides the pairwise comparison that sets use as well.
 */
#include "PycTuple.h"

#include "PycData.h"

bool itemsEqual(
    const std::vector<PycHandle<PycObject>>& left, const std::vector<PycHandle<PycObject>>& right)
{
    if (left.size() != right.size())
        return false;
    for (size_t i = 0; i < left.size(); ++i) {
        // An empty handle has type '0', so two missing items match, while a missing one differs
        // from None.
        if (objectType(left[i]) != objectType(right[i]))
            return false;
        if (left[i] && !left[i]->equals(right[i]))
            return false;
    }
    return true;
}

bool PycTuple::equals(PycHandle<PycObject> other) const
{
    auto tuple = other.cast<PycTuple>();
    return tuple && itemsEqual(items, tuple->items);
}

bool PycTuple::loadFrom(PycData& source, PycCodeFile& file)
{
    if (!readCount(source, itemCount))
        return false;
    items.resize(size_t(itemCount));
    // An item that could not be read stays as an empty handle, so the others keep their positions.
    for (auto& item : items)
        item = readObject(source, file);
    return !source.overrun();
}

PycHandle<PycObject> PycTuple::itemAt(int index) const
{
    if (index < 0 || size_t(index) >= items.size())
        return nullObject;
    return items[size_t(index)];
}
