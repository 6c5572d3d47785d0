/*
 * Answers queries about one parsed element and links elements into a tree. The typed getters fetch
 * the text with getParam, trim it and require the conversion to use all of it. Errors go through
 * fail(), which throws. The overloads with a default use it only when the attribute is absent, so
 * a malformed value still throws. Each element owns its children, while fParent and fNext are
 * plain pointers set by addChild.
 */
#include "PRC/pfPrcTag.h"

#include "Debug/hsExceptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

void pfPrcTag::fail(const plString& message) const
{
    throw hsBadParamException(
        __FILE__, __LINE__, plString::Format("PRC line %lu: %s", fLine, message.c_str()).str());
}

bool pfPrcTag::hasParam(const plString& name) const
{
    for (const auto& param : fParams)
        if (param.first == name)
            return true;
    return false;
}

plString pfPrcTag::getParam(const plString& name, const plString& def) const
{
    // Attributes are searched in order, so the first of two equal names would win.
    for (const auto& param : fParams)
        if (param.first == name)
            return param.second;
    return def;
}

plString pfPrcTag::getParam(const plString& name) const
{
    for (const auto& param : fParams)
        if (param.first == name)
            return param.second;
    fail(plString::Format("<%s> is missing the attribute %s", fName.c_str(), name.c_str()));
}

long long pfPrcTag::getParamInt(const plString& name) const
{
    plString text = getParam(name).trim();
    char* end = nullptr;
    // strtoll sets errno on overflow but doesn't clear it on success, so an old ERANGE would look
    // like a failure.
    errno = 0;
    // Base 0 follows the C prefixes: "0x1F" gives 31 and "010" gives 8.
    long long value = strtoll(text.c_str(), &end, 0);
    // Empty text needs its own test, because strtoll would return 0 with end at the terminator.
    // For "12a", end stops at the 'a'.
    if (text.empty() || *end != '\0' || errno == ERANGE)
        fail(plString::Format("%s=\"%s\" is not an integer", name.c_str(), text.c_str()));
    return value;
}

long long pfPrcTag::getParamInt(const plString& name, long long def) const
{
    return hasParam(name) ? getParamInt(name) : def;
}

unsigned long long pfPrcTag::getParamUint(const plString& name) const
{
    plString text = getParam(name).trim();
    char* end = nullptr;
    errno = 0;
    unsigned long long value = strtoull(text.c_str(), &end, 0);
    // strtoull accepts a minus sign and wraps the value, turning "-1" into the largest number, so
    // the sign is refused here.
    if (text.empty() || text[0] == '-' || *end != '\0' || errno == ERANGE)
        fail(plString::Format("%s=\"%s\" is not an unsigned integer", name.c_str(), text.c_str()));
    return value;
}

unsigned long long pfPrcTag::getParamUint(const plString& name, unsigned long long def) const
{
    return hasParam(name) ? getParamUint(name) : def;
}

double pfPrcTag::getParamDouble(const plString& name) const
{
    plString text = getParam(name).trim();
    char* end = nullptr;
    // strtod also accepts "inf" and "nan", so the result need not be finite.
    double value = strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0')
        fail(plString::Format("%s=\"%s\" is not a number", name.c_str(), text.c_str()));
    return value;
}

double pfPrcTag::getParamDouble(const plString& name, double def) const
{
    return hasParam(name) ? getParamDouble(name) : def;
}

bool pfPrcTag::getParamBool(const plString& name) const
{
    plString text = getParam(name).trim();
    if (text == "True" || text == "true" || text == "1")
        return true;
    if (text == "False" || text == "false" || text == "0")
        return false;
    fail(plString::Format("%s=\"%s\" is not True or False", name.c_str(), text.c_str()));
}

bool pfPrcTag::getParamBool(const plString& name, bool def) const
{
    return hasParam(name) ? getParamBool(name) : def;
}

std::vector<uint8_t> pfPrcTag::getHexContents() const
{
    std::vector<uint8_t> bytes;
    const std::string& text = fContents.str();
    bytes.reserve(text.size() / 2);
    // Holds the first digit of a pair, or -1 when none is waiting; 0 can't mark that, being a
    // valid digit.
    int high = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        else
            fail(plString::Format(
                "<%s> holds a character that is not a hexadecimal digit", fName.c_str()));
        if (high < 0) {
            high = v;
        } else {
            // For "3F", high is 3 and v is 15, giving 48 | 15 = 63.
            bytes.push_back(uint8_t((high << 4) | v));
            high = -1;
        }
    }
    if (high >= 0)
        fail(plString::Format("<%s> holds an odd number of hexadecimal digits", fName.c_str()));
    return bytes;
}

const pfPrcTag* pfPrcTag::getChild(size_t index) const
{
    // Null past the end lets getFirstChild() work on an element without children.
    return index < fChildren.size() ? fChildren[index].get() : nullptr;
}

const pfPrcTag* pfPrcTag::findChild(const plString& name) const
{
    for (const auto& child : fChildren)
        if (child->getName() == name)
            return child.get();
    return nullptr;
}

void pfPrcTag::addParam(const plString& name, const plString& value)
{
    fParams.emplace_back(name, value);
}

void pfPrcTag::appendContents(const char* text, size_t len)
{
    fContents += plString(text, len);
}

pfPrcTag* pfPrcTag::addChild(std::unique_ptr<pfPrcTag> child)
{
    child->fParent = this;
    // The previous last child must be linked before the push, while back() still refers to it.
    // Growth of the vector moves only the owning pointers, so fNext and the parser's stack stay
    // valid.
    if (!fChildren.empty())
        fChildren.back()->fNext = child.get();
    fChildren.push_back(std::move(child));
    return fChildren.back().get();
}
