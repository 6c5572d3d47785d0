/*
 * Loads a count followed by that many objects, and compares lists through itemsEqual.
 */
#include "PycList.h"

#include "PycData.h"
#include "PycTuple.h"

bool PycList::equals(PycHandle<PycObject> other) const
{
    auto list = other.cast<PycList>();
    return list && itemsEqual(items, list->items);
}

bool PycList::loadFrom(PycData& source, PycCodeFile& file)
{
    // A rejected count must stop here, before it reaches reserve.
    if (!readCount(source, itemCount))
        return false;
    items.reserve(size_t(itemCount));
    // Empty handles are stored too, so later items keep their index.
    for (int32_t i = 0; i < itemCount; ++i)
        items.push_back(readObject(source, file));
    return !source.overrun();
}

PycHandle<PycObject> PycList::itemAt(int index) const
{
    if (index < 0 || size_t(index) >= items.size())
        return nullObject;
    return items[size_t(index)];
}
