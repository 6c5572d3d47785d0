#ifndef KORVANE_PFPRCTAG_H
#define KORVANE_PFPRCTAG_H

#include "Util/plString.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

/// One element of parsed PRC text: its name, attributes (in document
/// order), text content, child elements and the line it starts on.
///
/// The typed attribute getters throw an hsBadParamException naming the line
/// when the attribute is missing (and no default is given) or does not
/// hold a number of the type asked for.
class pfPrcTag {
public:
    explicit pfPrcTag(const plString& name, unsigned long line = 0)
        : fName(name)
        , fLine(line)
    {
    }

    const plString& getName() const { return fName; }
    unsigned long getLine() const { return fLine; }

    bool hasParam(const plString& name) const;
    /// The attribute's value, or `def` when it is missing.
    plString getParam(const plString& name, const plString& def) const;
    /// The attribute's value; missing throws.
    plString getParam(const plString& name) const;
    long long getParamInt(const plString& name) const;
    long long getParamInt(const plString& name, long long def) const;
    unsigned long long getParamUint(const plString& name) const;
    unsigned long long getParamUint(const plString& name, unsigned long long def) const;
    double getParamDouble(const plString& name) const;
    double getParamDouble(const plString& name, double def) const;
    float getParamFloat(const plString& name) const { return float(getParamDouble(name)); }
    float getParamFloat(const plString& name, float def) const
    {
        return float(getParamDouble(name, def));
    }
    /// "True"/"False" (also "true", "false", "1", "0").
    bool getParamBool(const plString& name) const;
    bool getParamBool(const plString& name, bool def) const;
    const std::vector<std::pair<plString, plString>>& getParams() const { return fParams; }

    /// The text inside the element (the text of its children excluded).
    const plString& getContents() const { return fContents; }
    /// The contents read as hexadecimal bytes, whitespace ignored; anything
    /// else throws.
    std::vector<uint8_t> getHexContents() const;

    size_t countChildren() const { return fChildren.size(); }
    const pfPrcTag* getChild(size_t index) const;
    const std::vector<std::unique_ptr<pfPrcTag>>& getChildren() const { return fChildren; }
    /// The first child with that name, or null.
    const pfPrcTag* findChild(const plString& name) const;
    const pfPrcTag* getFirstChild() const { return getChild(0); }
    const pfPrcTag* getNextSibling() const { return fNext; }
    const pfPrcTag* getParent() const { return fParent; }

    /// Throws the hsBadParamException "PRC line N: <message>".
    [[noreturn]] void fail(const plString& message) const;

    // Building (the parser).
    void addParam(const plString& name, const plString& value);
    void appendContents(const char* text, size_t len);
    pfPrcTag* addChild(std::unique_ptr<pfPrcTag> child);

private:
    plString fName;
    unsigned long fLine;
    std::vector<std::pair<plString, plString>> fParams;
    plString fContents;
    std::vector<std::unique_ptr<pfPrcTag>> fChildren;
    pfPrcTag* fParent = nullptr;
    pfPrcTag* fNext = nullptr;
};

#endif
