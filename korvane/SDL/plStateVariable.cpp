/*
 * Stores the values of one variable in the vector that fits its type, and gives typed access,
 * defaults and binary input and output. The switches in resizeStorage, applyDefault, readElements
 * and writeElements must agree on which vector serves which type. resizeStorage sets fCount to the
 * number of elements, and the loops over elements rely on it. The age time stands apart as one
 * field outside the vectors. Create hands variables of nested records to plSDStateVariable, which
 * replaces counting, defaults, reading and writing with its own.
 */
#include "SDL/plStateVariable.h"

#include "Debug/hsExceptions.h"
#include "SDL/plSDStateVariable.h"
#include "Stream/hsStream.h"

#include <algorithm>

namespace {
typedef plVarDescriptor VD;

// The fewest bytes one stored element of a type takes; counts read from a
// stream are checked against it before anything is allocated.
uint32_t minElementSize(VD::Type type)
{
    switch (type) {
    case VD::kInt:
    case VD::kFloat:
    case VD::kString:
    case VD::kCreatable:
    case VD::kRGB8:
    case VD::kRGBA8:
    case VD::kStateDescriptor:
        return 4;
    case VD::kBool:
    case VD::kByte:
        return 1;
    case VD::kShort:
        return 2;
    case VD::kDouble:
        return 8;
    case VD::kTime:
    case VD::kVector3:
    case VD::kPoint3:
        return 12;
    case VD::kRGB:
    case VD::kRGBA:
    case VD::kQuaternion:
        return 16;
    case VD::kKey:
        return 24;
    default:
        return 0;
    }
}

float toFloat(double value)
{
    return float(value);
}

// Reads a 32-bit length and then the characters, the form writeElements gives a string element. It
// is not the form of readSafeStr, which serves for names.
plString readLongString(hsStream* S)
{
    uint32_t length = S->readInt();
    return S->readStr(length);
}
}

// The caller owns the result, which has no elements set up yet: plStateDataRecord follows with
// setCount for default values or with read for stored ones.
plStateVariable* plStateVariable::Create(plVarDescriptor* desc)
{
    if (!desc)
        throw hsBadParamException(__FILE__, __LINE__, "A state variable needs a descriptor");
    if (desc->getType() == VD::kStateDescriptor)
        return new plSDStateVariable(desc);
    return new plStateVariable(desc);
}

plStateVariable::plStateVariable(plVarDescriptor* desc)
    : fDesc(desc)
{
}

plStateVariable::~plStateVariable() = default;

// The type is tested before the index, so a wrong accessor is reported as such even when the index
// is out of range too. With a count of 4, index 3 passes and 4 throws.
void plStateVariable::check(size_t i, std::initializer_list<VD::Type> types) const
{
    if (std::find(types.begin(), types.end(), fDesc->getType()) == types.end()) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Variable %s is not of the type asked for", fDesc->getName().c_str())
                .str());
    }
    if (i >= fCount) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format(
                "Variable %s has no element %zu (count %zu)", fDesc->getName().c_str(), i, fCount)
                .str());
    }
}

// Like the other indexed accessors, this checks type and index and then returns a reference into
// the vector. The reference must not be kept across setCount or read, which may reallocate the
// vector.
int32_t& plStateVariable::Int(size_t i)
{
    check(i, { VD::kInt });
    return fInts[i];
}

float& plStateVariable::Float(size_t i)
{
    check(i, { VD::kFloat });
    return fFloats[i];
}

// Shares fBytes with Byte, but each accepts only its own type. Elements are whole bytes so that a
// plain reference can be returned, which a std::vector of bool would not allow.
uint8_t& plStateVariable::Bool(size_t i)
{
    check(i, { VD::kBool });
    return fBytes[i];
}

plString& plStateVariable::String(size_t i)
{
    check(i, { VD::kString });
    return fStrings[i];
}

plUoid& plStateVariable::Uoid(size_t i)
{
    check(i, { VD::kKey });
    return fUoids[i];
}

std::vector<uint8_t>& plStateVariable::Creatable(size_t i)
{
    check(i, { VD::kCreatable });
    return fCreatables[i];
}

double& plStateVariable::Double(size_t i)
{
    check(i, { VD::kDouble });
    return fDoubles[i];
}

plUnifiedTime& plStateVariable::Time(size_t i)
{
    check(i, { VD::kTime });
    return fTimes[i];
}

uint8_t& plStateVariable::Byte(size_t i)
{
    check(i, { VD::kByte });
    return fBytes[i];
}

int16_t& plStateVariable::Short(size_t i)
{
    check(i, { VD::kShort });
    return fShorts[i];
}

// Takes no index and ignores the count: a variable of this type has exactly one value.
plUnifiedTime& plStateVariable::AgeTime()
{
    if (fDesc->getType() != VD::kAgeTimeOfDay) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Variable %s holds no age time", fDesc->getName().c_str()).str());
    }
    return fAgeTime;
}

// Both types are accepted because they share fVectors and the same stored form.
hsVector3& plStateVariable::Vector(size_t i)
{
    check(i, { VD::kVector3, VD::kPoint3 });
    return fVectors[i];
}

hsColorRGBA& plStateVariable::ColorRGBA(size_t i)
{
    check(i, { VD::kRGB, VD::kRGBA });
    return fColors[i];
}

hsQuat& plStateVariable::Quat(size_t i)
{
    check(i, { VD::kQuaternion });
    return fQuats[i];
}

hsColor32& plStateVariable::Color32(size_t i)
{
    check(i, { VD::kRGB8, VD::kRGBA8 });
    return fColor32s[i];
}

// Only the vector for the variable's type is resized. The count is set afterwards, so if the
// resize throws, fCount still matches the old vector. New elements do not get the descriptor's
// default here; setCount sees to that, and read overwrites them.
void plStateVariable::resizeStorage(size_t count)
{
    switch (fDesc->getType()) {
    case VD::kInt:
        fInts.resize(count);
        break;
    case VD::kFloat:
        fFloats.resize(count);
        break;
    case VD::kBool:
    case VD::kByte:
        fBytes.resize(count);
        break;
    case VD::kString:
        fStrings.resize(count);
        break;
    case VD::kKey:
        fUoids.resize(count);
        break;
    case VD::kCreatable:
        fCreatables.resize(count);
        break;
    case VD::kDouble:
        fDoubles.resize(count);
        break;
    case VD::kTime:
        fTimes.resize(count);
        break;
    case VD::kShort:
        fShorts.resize(count);
        break;
    case VD::kVector3:
    case VD::kPoint3:
        fVectors.resize(count);
        break;
    case VD::kRGB:
    case VD::kRGBA:
        fColors.resize(count);
        break;
    case VD::kQuaternion:
        fQuats.resize(count);
        break;
    case VD::kRGB8:
    case VD::kRGBA8:
        fColor32s.resize(count);
        break;
    // kAgeTimeOfDay has no vector, but its count is still recorded for write to store.
    default:
        break;
    }
    fCount = count;
}

void plStateVariable::setCount(size_t count)
{
    if (!fDesc->isVariableLength() && count != fDesc->getCount()) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format(
                "Variable %s always holds %u elements", fDesc->getName().c_str(), fDesc->getCount())
                .str());
    }
    if (count > VD::kMaxCount) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format(
                "Variable %s cannot hold %zu elements", fDesc->getName().c_str(), count)
                .str());
    }
    // Growing keeps the existing values: from 2 to 5, only elements 2, 3 and 4 get the default.
    // The old count must be saved first because resizeStorage overwrites it.
    size_t old = fCount;
    resizeStorage(count);
    if (count > old)
        applyDefault(old);
}

void plStateVariable::setDefault()
{
    applyDefault(0);
    // applyDefault has no case for this type, so its single value is set here; with no numbers it
    // becomes 0.
    if (fDesc->getType() == VD::kAgeTimeOfDay) {
        std::vector<double> numbers;
        plString text;
        VD::ParseDefault(fDesc->getType(), fDesc->getDefault(), numbers, text);
        fAgeTime = plUnifiedTime(numbers.empty() ? 0 : uint64_t(numbers[0]), 0);
    }
}

// Fills the elements from the given index up to fCount, so setCount passes the old count and
// setDefault passes 0. The default text is parsed once for all of them.
void plStateVariable::applyDefault(size_t from)
{
    std::vector<double> n;
    plString text;
    // The default was checked when the descriptor was made; a default that
    // does not parse gives the type's zero value.
    if (!VD::ParseDefault(fDesc->getType(), fDesc->getDefault(), n, text))
        n.clear();
    // Missing numbers fall back one by one: if n holds only 0.5, 0.2 and 0.1, a color gets 1 as
    // its fourth component, and an empty n gives 0, 0, 0, 1.
    auto num = [&n](size_t k, double fallback) { return k < n.size() ? n[k] : fallback; };
    for (size_t i = from; i < fCount; ++i) {
        switch (fDesc->getType()) {
        case VD::kInt:
            fInts[i] = int32_t(num(0, 0));
            break;
        case VD::kFloat:
            fFloats[i] = toFloat(num(0, 0));
            break;
        case VD::kBool:
            fBytes[i] = num(0, 0) != 0 ? 1 : 0;
            break;
        case VD::kByte:
            fBytes[i] = uint8_t(num(0, 0));
            break;
        case VD::kString:
            fStrings[i] = text;
            break;
        case VD::kKey:
            // Keys and creatables take nothing from the default text: a key becomes a blank plUoid
            // and a creatable has no bytes.
            fUoids[i] = plUoid();
            break;
        case VD::kCreatable:
            fCreatables[i].clear();
            break;
        case VD::kDouble:
            fDoubles[i] = num(0, 0);
            break;
        case VD::kTime:
            fTimes[i] = plUnifiedTime(uint64_t(num(0, 0)), 0);
            break;
        case VD::kShort:
            fShorts[i] = int16_t(num(0, 0));
            break;
        case VD::kVector3:
        case VD::kPoint3:
            fVectors[i] = hsVector3(toFloat(num(0, 0)), toFloat(num(1, 0)), toFloat(num(2, 0)));
            break;
        case VD::kRGB:
        case VD::kRGBA:
            fColors[i] = hsColorRGBA(
                toFloat(num(0, 0)), toFloat(num(1, 0)), toFloat(num(2, 0)), toFloat(num(3, 1)));
            break;
        case VD::kQuaternion:
            fQuats[i] = hsQuat(
                toFloat(num(0, 0)), toFloat(num(1, 0)), toFloat(num(2, 0)), toFloat(num(3, 1)));
            break;
        case VD::kRGB8:
        case VD::kRGBA8:
            fColor32s[i] = hsColor32(
                uint8_t(num(0, 0)), uint8_t(num(1, 0)), uint8_t(num(2, 0)), uint8_t(num(3, 255)));
            break;
        default:
            break;
        }
    }
}

// Depth plays no part because plain elements do not nest. The stored type must match the
// descriptor exactly, with no conversion, so even kByte data is refused for a kBool variable.
void plStateVariable::read(hsStream* S, plResManager*, unsigned)
{
    unsigned type = S->readByte();
    if (type != fDesc->getType()) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Variable %s is stored as type %u, its descriptor says %u",
                fDesc->getName().c_str(), type, unsigned(fDesc->getType()))
                .str());
    }
    uint32_t count = S->readInt();
    if (count > VD::kMaxCount || (!fDesc->isVariableLength() && count != fDesc->getCount())) {
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Variable %s holds %u elements, its descriptor %s %u",
                fDesc->getName().c_str(), count,
                fDesc->isVariableLength() ? "allows at most" : "says",
                fDesc->isVariableLength() ? VD::kMaxCount : fDesc->getCount())
                .str());
    }
    // The time of day is one value whatever the count says: its elements
    // take no bytes, and the count is bounded above.
    if (uint32_t size = minElementSize(fDesc->getType()))
        S->checkCount(count, size, "element");
    // This sets fCount, which readElements loops over, so it has to come first.
    resizeStorage(count);
    readElements(S);
}

void plStateVariable::readElements(hsStream* S)
{
    for (size_t i = 0; i < fCount; ++i) {
        switch (fDesc->getType()) {
        case VD::kInt:
            fInts[i] = int32_t(S->readInt());
            break;
        case VD::kFloat:
            fFloats[i] = S->readFloat();
            break;
        // The byte is kept as stored, so test a kBool for nonzero and not for 1.
        case VD::kBool:
        case VD::kByte:
            fBytes[i] = S->readByte();
            break;
        case VD::kString:
            fStrings[i] = readLongString(S);
            break;
        case VD::kKey:
            fUoids[i].readMaybeEmpty(S);
            break;
        case VD::kCreatable: {
            uint32_t size = S->readInt();
            // At one byte per unit, the size is compared with the stream before the buffer is
            // allocated.
            S->checkCount(size, 1, "creatable byte");
            fCreatables[i].assign(size, 0);
            if (size)
                S->read(size, fCreatables[i].data());
            break;
        }
        case VD::kDouble:
            fDoubles[i] = S->readDouble();
            break;
        case VD::kTime:
            fTimes[i].read(S);
            break;
        case VD::kShort:
            fShorts[i] = int16_t(S->readShort());
            break;
        case VD::kVector3:
        case VD::kPoint3:
            fVectors[i].read(S);
            break;
        case VD::kRGB:
        case VD::kRGBA:
            fColors[i].read(S);
            break;
        case VD::kQuaternion:
            fQuats[i].read(S);
            break;
        case VD::kRGB8:
        case VD::kRGBA8:
            fColor32s[i].color = S->readInt();
            break;
        default:
            break;
        }
    }
    // Stands outside the loop, so one time is read whatever the count: for a count of 3 the loop
    // passes three times without reading, then this reads once.
    if (fDesc->getType() == VD::kAgeTimeOfDay)
        fAgeTime.read(S);
}

void plStateVariable::write(hsStream* S, plResManager*) const
{
    S->writeByte(fDesc->getType());
    S->writeInt(uint32_t(fCount));
    writeElements(S);
}

// Each case has to write what the matching case of readElements reads. Nothing in the stream marks
// where an element ends, so one difference in size would shift everything after it.
void plStateVariable::writeElements(hsStream* S) const
{
    for (size_t i = 0; i < fCount; ++i) {
        switch (fDesc->getType()) {
        case VD::kInt:
            S->writeInt(uint32_t(fInts[i]));
            break;
        case VD::kFloat:
            S->writeFloat(fFloats[i]);
            break;
        case VD::kBool:
        case VD::kByte:
            S->writeByte(fBytes[i]);
            break;
        case VD::kString:
            S->writeInt(uint32_t(fStrings[i].len()));
            S->writeStr(fStrings[i]);
            break;
        case VD::kKey:
            fUoids[i].writeMaybeEmpty(S);
            break;
        case VD::kCreatable:
            S->writeInt(uint32_t(fCreatables[i].size()));
            if (!fCreatables[i].empty())
                S->write(fCreatables[i].size(), fCreatables[i].data());
            break;
        case VD::kDouble:
            S->writeDouble(fDoubles[i]);
            break;
        case VD::kTime:
            fTimes[i].write(S);
            break;
        case VD::kShort:
            // The cast keeps the bits: -1 goes out as 0xFFFF, and readElements turns it back into
            // -1.
            S->writeShort(uint16_t(fShorts[i]));
            break;
        case VD::kVector3:
        case VD::kPoint3:
            fVectors[i].write(S);
            break;
        case VD::kRGB:
        case VD::kRGBA:
            fColors[i].write(S);
            break;
        case VD::kQuaternion:
            fQuats[i].write(S);
            break;
        case VD::kRGB8:
        case VD::kRGBA8:
            S->writeInt(fColor32s[i].color);
            break;
        default:
            break;
        }
    }
    // Written once after the loop, which puts out nothing for this type, just where readElements
    // looks for it.
    if (fDesc->getType() == VD::kAgeTimeOfDay)
        fAgeTime.write(S);
}
