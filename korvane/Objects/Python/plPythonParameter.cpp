/*
 * Converts one script parameter between memory, the stream and PRC. The value type decides
 * everything: GroupOf sorts it into a group, and the group picks which member holds the value and
 * how it is stored. The int, float and bool members share one union, so code must use the view
 * that matches fValueType.
 */
#include "Objects/Python/plPythonParameter.h"

#include "Debug/hsExceptions.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "ResManager/plResManager.h"
#include "Stream/hsStream.h"

#include <climits>
#include <cstring>

namespace {

// The bool view's byte, read without a bool load: the other views may have
// left any value in it.
bool boolView(const bool& value)
{
    unsigned char byte;
    std::memcpy(&byte, &value, 1);
    return byte != 0;
}

} // namespace

// Names the number and text types one by one and treats the remaining values below kNone as keys.
// So 5 (kSceneObject) gives kGroupKey, 23 (kGlobalSDLVar) gives kGroupText, and 27 gives
// kGroupUnknown. A new type that is not a key needs its own case here, or it would be taken for a
// key or for unknown.
plPythonParameter::ValueGroup plPythonParameter::GroupOf(uint32_t valueType)
{
    switch (valueType) {
    case kInvalid:
    case kNone:
        return kGroupNone;
    case kInt:
    case kFloat:
    case kBoolean:
        return kGroupNumber;
    case kString:
    case kAnimationName:
    case kGlobalSDLVar:
    case kSubtitle:
        return kGroupText;
    default:
        return valueType < kNone ? kGroupKey : kGroupUnknown;
    }
}

void plPythonParameter::read(hsStream* S, plResManager* mgr)
{
    fID = S->readInt();
    fValueType = S->readInt();
    switch (GroupOf(fValueType)) {
    case kGroupNone:
        break;
    case kGroupNumber:
        if (fValueType == kBoolean) {
            // Clears all four bytes first, since the bool assignment sets only its own part of the
            // union.
            fIntValue = 0;
            fBoolValue = S->readInt() != 0;
        } else {
            // Serves floats too, by moving their raw bits: 1.0f arrives as 0x3F800000 and is then
            // seen through fFloatValue.
            fIntValue = int32_t(S->readInt());
        }
        break;
    case kGroupText:
        fStrValue = S->readSafeStr();
        break;
    case kGroupKey:
        fObjKey = mgr->readKey(S);
        break;
    case kGroupUnknown:
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Python parameter %u has the unknown value type %u", fID, fValueType)
                .c_str());
    }
}

void plPythonParameter::write(hsStream* S, plResManager* mgr) const
{
    // The type is checked before the first write, so an unknown one throws without leaving half a
    // parameter in the stream.
    ValueGroup group = GroupOf(fValueType);
    if (group == kGroupUnknown)
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Python parameter %u has the unknown value type %u", fID, fValueType)
                .c_str());
    S->writeInt(fID);
    S->writeInt(fValueType);
    // A float goes out as its raw bits through fIntValue, the mirror of read; a bool is reduced to
    // exactly 0 or 1.
    if (group == kGroupNumber)
        S->writeInt(
            fValueType == kBoolean ? (boolView(fBoolValue) ? 1u : 0u) : uint32_t(fIntValue));
    else if (group == kGroupText)
        S->writeSafeStr(fStrValue);
    else if (group == kGroupKey)
        mgr->writeKey(S, fObjKey);
}

void plPythonParameter::prcWrite(pfPrcHelper* prc) const
{
    ValueGroup group = GroupOf(fValueType);
    prc->startTag("Parameter");
    prc->writeParam("ID", unsigned(fID));
    prc->writeParam("Type", unsigned(fValueType));
    if (fValueType == kInt)
        prc->writeParam("Value", int(fIntValue));
    else if (fValueType == kFloat)
        prc->writeParam("Value", fFloatValue);
    else if (fValueType == kBoolean)
        prc->writeParam("Value", boolView(fBoolValue));
    else if (group == kGroupText)
        prc->writeParam("Value", fStrValue);
    // A key parameter stays open here because its key is written as a child tag; the other groups
    // end at once.
    prc->endTag(group != kGroupKey);
    if (group == kGroupKey) {
        plResManager::PrcWriteKey(prc, fObjKey);
        prc->closeTag();
    }
}

void plPythonParameter::prcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() != "Parameter")
        tag->fail(plString::Format("expected <Parameter>, found <%s>", tag->getName().c_str()));
    // Everything is parsed into a local parameter and copied over this one at the end, so a
    // rejected tag changes nothing, and members the type does not use return to their defaults.
    plPythonParameter param;
    unsigned long long id = tag->getParamUint("ID");
    unsigned long long type = tag->getParamUint("Type");
    if (id > 0xFFFFFFFFull)
        tag->fail("the parameter ID does not fit in 32 bits");
    // The range test must come before the cast: 4294967297 cut to 32 bits would be 1 and pass as
    // kInt.
    if (type > 0xFFFFFFFFull || GroupOf(uint32_t(type)) == kGroupUnknown)
        tag->fail(plString::Format("unknown Python parameter type %llu", type));
    param.fID = uint32_t(id);
    param.fValueType = uint32_t(type);
    ValueGroup group = GroupOf(param.fValueType);
    if (param.fValueType == kInt) {
        // Read in 64 bits so that a value such as 2147483648 is caught instead of wrapping; a
        // missing Value counts as 0.
        long long value = tag->getParamInt("Value", 0);
        if (value < INT32_MIN || value > INT32_MAX)
            tag->fail("the integer value does not fit in 32 bits");
        param.fIntValue = int32_t(value);
    } else if (param.fValueType == kFloat) {
        param.fFloatValue = tag->getParamFloat("Value", 0.0f);
    } else if (param.fValueType == kBoolean) {
        param.fIntValue = 0;
        param.fBoolValue = tag->getParamBool("Value", false);
    } else if (group == kGroupText) {
        // Reached only by the key and valueless groups once the text test fails, where a Value
        // attribute is an error.
        param.fStrValue = tag->getParam("Value", "");
    } else if (tag->hasParam("Value")) {
        tag->fail("a parameter of this type has no Value");
    }
    if (group == kGroupKey) {
        // The count is tested first, so the first child is looked at only when there is one.
        if (tag->countChildren() != 1 || tag->getFirstChild()->getName() != "plKey")
            tag->fail("a key parameter must hold exactly one <plKey>");
        param.fObjKey = mgr->prcParseKey(tag->getFirstChild());
    } else if (tag->countChildren()) {
        tag->fail("only a key parameter holds a <plKey>");
    }
    *this = param;
}
