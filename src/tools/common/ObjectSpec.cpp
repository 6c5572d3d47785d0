/*
 * Turns a "type:name" argument into a class number and an object name, and looks that object up in
 * a page. Parse has the class resolved first and then gathers the name, joining further arguments
 * while a quote stays open. The filled-in spec is what find matches against a page's keys.
 */
#include "ObjectSpec.h"

#include "ResManager/plFactory.h"
#include "ResManager/plResManager.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

// A class name, or a number that fits a class index. Anything else, a
// mistyped class name above all, must not be read as a number: strtol
// would make it 0, the scene-node class.
bool classFromText(const plString& text, short& type)
{
    type = plFactory::ClassIndex(text.c_str());
    if (type >= 0)
        return true;
    if (text.empty() || !isdigit(static_cast<unsigned char>(text.c_str()[0])))
        return false;
    char* end = nullptr;
    errno = 0;
    // Base 0 lets the prefix decide: "0x7C" and "124" both give 124, and "010" gives 8. The digit
    // test above has already refused the signs and leading spaces strtol would accept.
    long number = strtol(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || number < 0 || number > 0x7FFF)
        return false;
    type = short(number);
    return true;
}

} // namespace

bool ObjectSpec::Parse(
    const std::vector<plString>& args, size_t& index, ObjectSpec& spec, plString& error)
{
    const plString& text = args[index];
    const plString typeText = text.beforeFirst(':');
    if (!classFromText(typeText, spec.type)) {
        error = "Unknown class name: " + typeText;
        return false;
    }
    plString name = text.afterFirst(':');
    if (name.startsWith("\"")) {
        // The length test keeps a lone quote from serving as both the opening and the closing one.
        while (name.len() < 2 || !name.endsWith("\"")) {
            if (index + 1 >= args.size()) {
                error = "Unterminated string";
                return false;
            }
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
