#ifndef KORVANE_PLVARDESCRIPTOR_H
#define KORVANE_PLVARDESCRIPTOR_H

#include "Util/plString.h"

#include <cstdint>
#include <vector>

class hsStream;
class plStateDescriptor;

/// The description of one variable of a state descriptor: its name, its
/// element type, how many elements it holds (a fixed count, or a variable
/// length), its default value and display options, and for nested records
/// the name of the nested descriptor.
class plVarDescriptor {
public:
    /// Element types; the numbers are stored in records and descriptor lists.
    enum Type : uint8_t {
        kInt = 0,
        kFloat = 1,
        kBool = 2,
        kString = 3,
        kKey = 4,
        kStateDescriptor = 5,
        kCreatable = 6,
        kDouble = 7,
        kTime = 8,
        kByte = 9,
        kShort = 10,
        kAgeTimeOfDay = 11,
        kVector3 = 50,
        kPoint3 = 51,
        kRGB = 52,
        kRGBA = 53,
        kQuaternion = 54,
        kRGB8 = 55,
        kRGBA8 = 56,
        kNone = 255,
    };
    /// The largest element count a variable may declare.
    static const uint32_t kMaxCount = 0xFFFF;

    plVarDescriptor() = default;
    plVarDescriptor(const plString& name, Type type, uint32_t count);

    const plString& getName() const { return fName; }
    void setName(const plString& name) { fName = name; }
    Type getType() const { return fType; }
    void setType(Type type) { fType = type; }
    /// The declared count; 0 for a variable-length array ("[]").
    uint32_t getCount() const { return fCount; }
    void setCount(uint32_t count) { fCount = count; }
    bool isVariableLength() const { return fCount == 0; }

    /// The default as written in the descriptor ("" for none); checked
    /// against the type when set (`setDefault` throws hsBadParamException for
    /// a default the type cannot take).
    const plString& getDefault() const { return fDefault; }
    void setDefault(const plString& value);
    const plString& getDefaultOption() const { return fDefaultOption; }
    void setDefaultOption(const plString& option) { fDefaultOption = option; }
    const plString& getDisplayOption() const { return fDisplayOption; }
    void setDisplayOption(const plString& option) { fDisplayOption = option; }

    /// For kStateDescriptor: the nested descriptor's name, and the
    /// descriptor it resolves to (its latest version in the same manager;
    /// null while no descriptor of that name is loaded).
    const plString& getStateDescType() const { return fStateDescType; }
    void setStateDescType(const plString& name) { fStateDescType = name; }
    plStateDescriptor* getStateDesc() const { return fStateDesc; }
    void setStateDesc(plStateDescriptor* desc) { fStateDesc = desc; }

    /// The keyword of a type in descriptor files ("INT", "VECTOR3"...); the
    /// nested-record type has none. Null for a code that is not a type.
    static const char* TypeName(Type type);
    /// The type of a keyword (any letter case); false when there is none.
    static bool TypeFromName(const plString& name, Type& type);
    /// True for the codes listed in `Type`.
    static bool IsKnownType(unsigned code);
    /// Parses a default for a type: the numbers of a number, a boolean
    /// (1 or 0), a time (seconds) or a tuple such as "(1,0,0)", or the text
    /// of a string. False when the type cannot take that default. An empty
    /// default is always accepted and gives no numbers.
    static bool ParseDefault(
        Type type, const plString& value, std::vector<double>& numbers, plString& text);

    /// The binary form inside descriptor lists (docs/formats.md).
    void read(hsStream* S);
    void write(hsStream* S) const;

private:
    plString fName;
    Type fType = kNone;
    uint32_t fCount = 1;
    plString fDefault;
    plString fDefaultOption;
    plString fDisplayOption;
    plString fStateDescType;
    plStateDescriptor* fStateDesc = nullptr;
};

#endif
