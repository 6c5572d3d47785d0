#include "ObjectSpec.h"

#include "ResManager/plFactory.h"
#include "ResManager/plResManager.h"

bool ObjectSpec::Parse(const std::vector<plString>& args, size_t& index, ObjectSpec& spec)
{
    const plString& text = args[index];
    plString typeText = text.beforeFirst(':');
    spec.type = plFactory::ClassIndex(typeText.c_str());
    if (spec.type < 0)
        spec.type = short(typeText.toInt(0));
    plString name = text.afterLast(':');
    if (name.startsWith("\"")) {
        while (name.len() < 2 || !name.endsWith("\"")) {
            if (index + 1 >= args.size())
                return false;
            name += " " + args[++index];
        }
        name = name.mid(1, name.len() - 2);
    }
    spec.name = name;
    return true;
}

plKey ObjectSpec::find(const plResManager& mgr, const plLocation& location) const
{
    for (const plKey& key : mgr.getKeys(location, type, false))
        if (key->getName() == name && key.isLoaded())
            return key;
    return plKey();
}

plString ObjectSpec::typeName() const
{
    if (plFactory::IsValidClass(type))
        return plFactory::ClassName(type);
    return plString::Format("%d", int(type));
}
