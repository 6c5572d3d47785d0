/*
 * Checks, names and serializes the description of one record variable. One keyword table serves
 * the type lookups in both directions, and ParseDefault tests default text against a type while
 * turning it into numbers or a string. setDefault relies on that test but keeps only the text.
 * read passes the stored default through setDefault, so it meets the same rules as one set in
 * code, and write emits the fields in the order read takes them.
 */
#include "SDL/plVarDescriptor.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsStream.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
struct TypeKeyword {
    plVarDescriptor::Type type;
    const char* name;
};
// Searched from the top in either direction. The nested-record type and kNone have no row, so
// TypeName gives null for them and IsKnownType tests them separately.
const TypeKeyword kKeywords[] = {
    { plVarDescriptor::kInt, "INT" },
    { plVarDescriptor::kFloat, "FLOAT" },
    { plVarDescriptor::kBool, "BOOL" },
    { plVarDescriptor::kString, "STRING32" },
    { plVarDescriptor::kKey, "PLKEY" },
    { plVarDescriptor::kCreatable, "CREATABLE" },
    { plVarDescriptor::kDouble, "DOUBLE" },
    { plVarDescriptor::kTime, "TIME" },
    { plVarDescriptor::kByte, "BYTE" },
    { plVarDescriptor::kShort, "SHORT" },
    { plVarDescriptor::kAgeTimeOfDay, "AGETIMEOFDAY" },
    { plVarDescriptor::kVector3, "VECTOR3" },
    { plVarDescriptor::kPoint3, "POINT3" },
    { plVarDescriptor::kRGB, "RGB" },
    { plVarDescriptor::kRGBA, "RGBA" },
    { plVarDescriptor::kQuaternion, "QUATERNION" },
    { plVarDescriptor::kRGB8, "RGB8" },
    { plVarDescriptor::kRGBA8, "RGBA8" },
};

// The whole text has to be a finite number: strtod leaves end at the first character it cannot
// use, so "12abc" stops at 'a' and fails, and "1e999" fails because it overflows to infinity.
bool parseNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
}

// Splits "(a,b,c)" into its parts; a text without parentheses is one part.
bool splitTuple(const std::string& text, std::vector<std::string>& parts)
{
    parts.clear();
    if (text.empty() || text[0] != '(') {
        parts.push_back(text);
        return true;
    }
    // A lone "(" is refused here, so at least two characters remain and the length given to substr
    // cannot wrap. "()" passes and yields one empty part, which parseNumber then refuses.
    if (text.back() != ')')
        return false;
    std::string inner = text.substr(1, text.size() - 2);
    size_t start = 0;
    while (true) {
        size_t comma = inner.find(',', start);
        std::string part
            = inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t first = part.find_first_not_of(" \t");
        size_t last = part.find_last_not_of(" \t");
        parts.push_back(first == std::string::npos ? "" : part.substr(first, last - first + 1));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

bool inRange(const std::vector<double>& numbers, double low, double high, bool whole)
{
    for (double v : numbers) {
        if (v < low || v > high || (whole && v != std::floor(v)))
            return false;
    }
    return true;
}
}

plVarDescriptor::plVarDescriptor(const plString& name, Type type, uint32_t count)
    : fName(name)
    , fType(type)
    , fCount(count)
{
}

const char* plVarDescriptor::TypeName(Type type)
{
    for (const TypeKeyword& keyword : kKeywords) {
        if (keyword.type == type)
            return keyword.name;
    }
    return nullptr;
}

bool plVarDescriptor::TypeFromName(const plString& name, Type& type)
{
    for (const TypeKeyword& keyword : kKeywords) {
        if (name.compareNoCase(keyword.name) == 0) {
            type = keyword.type;
            return true;
        }
    }
    return false;
}

bool plVarDescriptor::IsKnownType(unsigned code)
{
    if (code == kStateDescriptor || code == kNone)
        return true;
    for (const TypeKeyword& keyword : kKeywords) {
        if (keyword.type == code)
            return true;
    }
    return false;
}

bool plVarDescriptor::ParseDefault(
    Type type, const plString& value, std::vector<double>& numbers, plString& text)
{
    numbers.clear();
    text = plString();
    // This comes before the switch so that types which refuse any written default, such as nested
    // records, still accept having none.
    if (value.empty())
        return true;
    switch (type) {
    case kString:
        text = value;
        return true;
    case kKey:
        return value.compareNoCase("nil") == 0;
    case kBool:
        if (value.compareNoCase("true") == 0 || value == "1") {
            numbers.push_back(1);
            return true;
        }
        if (value.compareNoCase("false") == 0 || value == "0") {
            numbers.push_back(0);
            return true;
        }
        return false;
    case kStateDescriptor:
    case kCreatable:
    case kNone:
        return false;
    default:
        break;
    }

    std::vector<std::string> parts;
    if (!splitTuple(value.str(), parts))
        return false;
    // From here on a false result can leave numbers partly filled, so they count only when the
    // call returns true.
    for (const std::string& part : parts) {
        double v;
        if (!parseNumber(part, v))
            return false;
        numbers.push_back(v);
    }
    const size_t n = numbers.size();
    switch (type) {
    case kInt:
        return n == 1 && inRange(numbers, -2147483648.0, 2147483647.0, true);
    case kShort:
        return n == 1 && inRange(numbers, -32768, 32767, true);
    case kByte:
        return n == 1 && inRange(numbers, 0, 255, true);
    case kFloat:
        // 3.4e38 lies just under the largest float (about 3.4028e38), so an accepted value stays
        // finite when narrowed to float.
        return n == 1 && inRange(numbers, -3.4e38, 3.4e38, false);
    case kDouble:
        return n == 1;
    case kTime:
    case kAgeTimeOfDay:
        // The upper bound is 2^64 - 2048, the largest double below 2^64, so an accepted time fits
        // an unsigned 64-bit integer.
        return n == 1 && inRange(numbers, 0, 18446744073709549568.0, true);
    case kVector3:
    case kPoint3:
        return n == 3 && inRange(numbers, -3.4e38, 3.4e38, false);
    case kRGB:
    case kRGBA:
        return (n == 3 || n == 4) && inRange(numbers, -3.4e38, 3.4e38, false);
    case kQuaternion:
        return n == 4 && inRange(numbers, -3.4e38, 3.4e38, false);
    case kRGB8:
    case kRGBA8:
        return (n == 3 || n == 4) && inRange(numbers, 0, 255, true);
    default:
        return false;
    }
}

void plVarDescriptor::setDefault(const plString& value)
{
    std::vector<double> numbers;
    plString text;
    // The check uses the current fType, so the type has to be set before the default; a later
    // setType does not test it again. On failure the old default stays.
    if (!ParseDefault(fType, value, numbers, text)) {
        // A default can be any length: the message quotes only its start.
        const char* typeName = TypeName(fType);
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Variable %s: %s is not a default of type %s", fName.c_str(),
                value.quotedExcerpt().c_str(), typeName ? typeName : "(nested record)")
                .str());
    }
    fDefault = value;
}

void plVarDescriptor::read(hsStream* S)
{
    // Fields go into a local descriptor that replaces this one only after everything has been read
    // and checked, so an exception changes nothing here. Its fStateDesc is null, so a nested
    // variable has to be resolved again after a read.
    plVarDescriptor var;
    var.fName = S->readSafeStr();
    unsigned type = S->readByte();
    if (!IsKnownType(type) || type == kNone) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Variable %s has the unknown type %u", var.fName.c_str(), type).str());
    }
    var.fType = Type(type);
    var.fCount = S->readInt();
    if (var.fCount > kMaxCount) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Variable %s declares %u elements (at most %u)", var.fName.c_str(),
                var.fCount, kMaxCount)
                .str());
    }
    var.fStateDescType = S->readSafeStr();
    if (var.fType == kStateDescriptor && var.fStateDescType.empty()) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Nested variable %s names no descriptor", var.fName.c_str()).str());
    }
    // Needs fType from above: while it is still kNone, ParseDefault would refuse any default that
    // is not empty.
    var.setDefault(S->readSafeStr());
    var.fDefaultOption = S->readSafeStr();
    var.fDisplayOption = S->readSafeStr();
    *this = var;
}

void plVarDescriptor::write(hsStream* S) const
{
    S->writeSafeStr(fName);
    S->writeByte(fType);
    S->writeInt(fCount);
    // Written for plain types too, since read expects a string in this place whatever the type.
    S->writeSafeStr(fStateDescType);
    S->writeSafeStr(fDefault);
    S->writeSafeStr(fDefaultOption);
    S->writeSafeStr(fDisplayOption);
}
