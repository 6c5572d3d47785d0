#include "PycDict.h"

#include "PycData.h"
#include "PycTuple.h"

bool PycDict::equals(PycHandle<PycObject> other) const
{
    auto dict = other.cast<PycDict>();
    return dict && itemsEqual(keys, dict->keys) && itemsEqual(values, dict->values);
}

bool PycDict::loadFrom(PycData& source, PycCodeFile& file)
{
    // Pairs run until a key that reads as no object (the '0' marker); every
    // pair consumes bytes, so the end of the data ends the loop too.
    for (;;) {
        PycHandle<PycObject> key = readObject(source, file);
        if (!key)
            break;
        keys.push_back(key);
        values.push_back(readObject(source, file));
        if (source.overrun())
            return false;
    }
    itemCount = int32_t(keys.size());
    return !source.overrun();
}

PycHandle<PycObject> PycDict::itemAt(int index) const
{
    if (index < 0 || size_t(index) >= values.size())
        return nullObject;
    return values[size_t(index)];
}
