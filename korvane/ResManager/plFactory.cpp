/*
 * Keeps one table entry per unified class index and creates objects from it. Names come from
 * plClassNames, and Register adds a creator, or marks a class abstract by giving none. Create
 * chooses from that state: nothing for unknown or abstract classes, the creator's object for
 * modelled ones, and a raw object for those that have only a name.
 */
#include "ResManager/plFactory.h"

#include "Debug/hsExceptions.h"
#include "Objects/plRawCreatable.h"
#include "Objects/plRawKeyedObject.h"
#include "ResManager/plClassNames.h"

#include <cstring>

namespace {

struct ClassEntry {
    const char* name = nullptr;
    plFactory::Creator creator = nullptr;
    bool registered = false;
};

// Built on first use, so classes can register from static initialisers of
// any translation unit.
ClassEntry* registry()
{
    // A function-local static is initialised once, on the first call, so the names are filled in
    // before any Register call writes its entry and cannot overwrite it later.
    static ClassEntry* entries = [] {
        static ClassEntry table[kClassSlots];
        for (int i = 0; i < kClassSlots; ++i)
            table[i].name = plClassNames[i];
        return table;
    }();
    return entries;
}

bool inRange(short classIdx)
{
    return classIdx >= 0 && classIdx < kClassSlots;
}

} // namespace

bool plFactory::Register(short classIdx, const char* name, Creator creator)
{
    if (!inRange(classIdx) || !name)
        throw hsBadParamException(
            __FILE__, __LINE__, "Class registered outside the class index range");
    // Registering an index again replaces its name and creator; the last call wins.
    ClassEntry& entry = registry()[classIdx];
    entry.name = name;
    entry.creator = creator;
    entry.registered = true;
    return true;
}

bool plFactory::IsValidClass(short classIdx)
{
    return inRange(classIdx) && registry()[classIdx].name != nullptr;
}

bool plFactory::IsKeyedClass(short classIdx)
{
    return IsValidClass(classIdx) && classIdx < kFirstKeylessClass;
}

bool plFactory::IsModelled(short classIdx)
{
    return inRange(classIdx) && registry()[classIdx].creator != nullptr;
}

bool plFactory::IsAbstract(short classIdx)
{
    // The registered flag tells an abstract class from one that was never registered: both have a
    // null creator, but the second can still be made as a raw object.
    return inRange(classIdx) && registry()[classIdx].registered && !registry()[classIdx].creator;
}

plCreatable* plFactory::Create(short classIdx)
{
    if (!IsValidClass(classIdx) || IsAbstract(classIdx))
        return nullptr;
    if (IsModelled(classIdx))
        return registry()[classIdx].creator();
    return CreateRaw(classIdx);
}

plCreatable* plFactory::CreateModelled(short classIdx)
{
    if (!IsModelled(classIdx))
        return nullptr;
    return registry()[classIdx].creator();
}

plCreatable* plFactory::CreateRaw(short classIdx)
{
    // Abstract classes are not refused here, unlike in Create; a name is enough.
    if (!IsValidClass(classIdx))
        return nullptr;
    if (classIdx < kFirstKeylessClass)
        return new plRawKeyedObject(classIdx);
    return new plRawCreatable(classIdx);
}

// Searches the slots in order, so if two share a name the lowest index is returned.
short plFactory::ClassIndex(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < kClassSlots; ++i) {
        const char* entry = registry()[i].name;
        if (entry && strcmp(entry, name) == 0)
            return short(i);
    }
    return -1;
}

const char* plFactory::ClassName(short classIdx)
{
    if (!IsValidClass(classIdx))
        return "(INVALID)";
    return registry()[classIdx].name;
}
