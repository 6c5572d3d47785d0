/*
 * Loads and compares set constants. A set of object pointers beside the item list lets insert drop
 * a repeated object without searching the list.
 */
#include "PycSet.h"

#include "PycData.h"
#include "PycTuple.h"

bool PycSet::equals(PycHandle<PycObject> other) const
{
    auto set = other.cast<PycSet>();
    return set && set->typeLetter == typeLetter && itemsEqual(items, set->items);
}

void PycSet::insert(const PycHandle<PycObject>& item)
{
    if (m_present.insert(item.get()).second)
        items.push_back(item);
}

bool PycSet::loadFrom(PycData& source, PycCodeFile& file)
{
    int32_t count = 0;
    if (!readCount(source, count))
        return false;
    for (int32_t i = 0; i < count; ++i)
        insert(readObject(source, file));
    // Repeats were dropped, so this can be below the count read: None, None, 1 gives 2.
    itemCount = int32_t(items.size());
    return !source.overrun();
}

PycHandle<PycObject> PycSet::itemAt(int index) const
{
    if (index < 0 || size_t(index) >= items.size())
        return nullObject;
    return items[size_t(index)];
}
