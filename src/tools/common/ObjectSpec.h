#ifndef KV_TOOLS_OBJECTSPEC_H
#define KV_TOOLS_OBJECTSPEC_H

#include "ResManager/plKey.h"
#include "ResManager/plLocation.h"
#include "Util/plString.h"

#include <vector>

class plResManager;

/// An object named on a command line as "type:name".
///
/// The type is the text before the first ':' and the name all the text
/// after it, so a name may hold ':' itself (class names never do). The
/// type is a class name or a class number (base taken from the text, as
/// 0x7C or 124); any other text names no class and is refused. A name that
/// starts with a double quote and does not end with one takes the
/// following arguments, each after one space, until it does; the quotes
/// are then dropped.
struct ObjectSpec {
    short type = -1;
    plString name;

    /// Parses the specifier at args[index]; index moves past any arguments
    /// a quoted name took. False with the reason in `error` ("Unterminated
    /// string", "Unknown class name: <type>") when it does not parse.
    static bool Parse(
        const std::vector<plString>& args, size_t& index, ObjectSpec& spec, plString& error);

    /// The first key of the class in the page, in query order, whose name
    /// is exactly the name and that has an object; empty when none.
    plKey find(const plResManager& mgr, const plLocation& location) const;

    /// The class's name, or its number when it names no class.
    plString typeName() const;
};

#endif
