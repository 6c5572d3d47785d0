#ifndef KORVANE_PLSTATEVARIABLE_H
#define KORVANE_PLSTATEVARIABLE_H

#include "Math/hsQuat.h"
#include "Math/hsVector3.h"
#include "ResManager/plUoid.h"
#include "SDL/plVarDescriptor.h"
#include "Util/hsColor32.h"
#include "Util/hsColorRGBA.h"
#include "Util/plString.h"
#include "Vault/plUnifiedTime.h"

#include <cstdint>
#include <vector>

class hsStream;
class plResManager;

/// The value of one variable of a state record: its elements, all of the
/// type its descriptor gives, read and written in place through the
/// accessor of that type. An accessor of another type, or an element index
/// past the count, throws hsBadParamException.
///
/// An age-time-of-day variable (kAgeTimeOfDay) holds one time for the whole
/// variable (`AgeTime`) whatever its element count.
class plStateVariable {
public:
    /// Makes the variable a descriptor needs: a plSDStateVariable for nested
    /// records, a plStateVariable otherwise.
    static plStateVariable* Create(plVarDescriptor* desc);

    explicit plStateVariable(plVarDescriptor* desc);
    virtual ~plStateVariable();
    plStateVariable(const plStateVariable&) = delete;
    plStateVariable& operator=(const plStateVariable&) = delete;

    plVarDescriptor* getDescriptor() const { return fDesc; }
    size_t getCount() const { return fCount; }
    /// Changes the element count; new elements take the default. A fixed
    /// count other than the declared one throws hsBadParamException.
    virtual void setCount(size_t count);
    /// Every element (and the age time) back to the descriptor's default.
    virtual void setDefault();

    int32_t& Int(size_t i);
    float& Float(size_t i);
    /// 0 false, anything else true.
    uint8_t& Bool(size_t i);
    plString& String(size_t i);
    plUoid& Uoid(size_t i);
    std::vector<uint8_t>& Creatable(size_t i);
    double& Double(size_t i);
    plUnifiedTime& Time(size_t i);
    uint8_t& Byte(size_t i);
    int16_t& Short(size_t i);
    plUnifiedTime& AgeTime();
    /// Vector3 and Point3 elements.
    hsVector3& Vector(size_t i);
    /// RGB and RGBA elements (RGB keeps an alpha too).
    hsColorRGBA& ColorRGBA(size_t i);
    hsQuat& Quat(size_t i);
    /// RGB8 and RGBA8 elements.
    hsColor32& Color32(size_t i);

    /// The element data of a record (docs/formats.md); `depth` counts the
    /// records this variable is nested in.
    virtual void read(hsStream* S, plResManager* mgr, unsigned depth);
    virtual void write(hsStream* S, plResManager* mgr) const;

protected:
    void check(size_t i, std::initializer_list<plVarDescriptor::Type> types) const;
    void resizeStorage(size_t count);
    void applyDefault(size_t from);
    void readElements(hsStream* S);
    void writeElements(hsStream* S) const;

    plVarDescriptor* fDesc;
    size_t fCount = 0;

    std::vector<int32_t> fInts;
    std::vector<float> fFloats;
    std::vector<uint8_t> fBytes; // bools and bytes
    std::vector<plString> fStrings;
    std::vector<plUoid> fUoids;
    std::vector<std::vector<uint8_t>> fCreatables;
    std::vector<double> fDoubles;
    std::vector<plUnifiedTime> fTimes;
    std::vector<int16_t> fShorts;
    std::vector<hsVector3> fVectors;
    std::vector<hsColorRGBA> fColors;
    std::vector<hsQuat> fQuats;
    std::vector<hsColor32> fColor32s;
    plUnifiedTime fAgeTime;
};

#endif
