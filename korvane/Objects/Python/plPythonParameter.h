#ifndef KORVANE_PLPYTHONPARAMETER_H
#define KORVANE_PLPYTHONPARAMETER_H

#include "ResManager/plKey.h"
#include "Util/plString.h"

#include <cstdint>

class hsStream;
class pfPrcHelper;
class pfPrcTag;
class plResManager;

/// One parameter a Python file modifier passes to its script: an ID, a
/// value type and the value, which is a number (int, float or bool, sharing
/// 32 bits), a string or a key, by type. A copyable value.
///
/// Stream form: u32 ID, u32 value type, then the value: 4 bytes for a
/// number (a bool as 0 or 1), a safe string for text, a key reference for a
/// key, nothing for kInvalid and kNone. Other types throw.
class plPythonParameter {
public:
    enum ValueType : uint32_t {
        kInvalid = 0,
        kInt = 1,
        kFloat = 2,
        kBoolean = 3,
        kString = 4,
        kSceneObject = 5,
        kSceneObjectList = 6,
        kActivator = 7,
        kResponder = 8,
        kDynamicText = 9,
        kGUIDialog = 10,
        kExcludeRegion = 11,
        kAnimation = 12,
        kAnimationName = 13,
        kBehavior = 14,
        kMaterial = 15,
        kGUIPopUpMenu = 16,
        kGUISkin = 17,
        kWaterComponent = 18,
        kSwimCurrentInterface = 19,
        kClusterComponent = 20,
        kMaterialAnimation = 21,
        kGrassShaderComponent = 22,
        kGlobalSDLVar = 23,
        kSubtitle = 24,
        kBlowerComponent = 25,
        kNone = 26,
    };
    enum ValueGroup { kGroupNone, kGroupNumber, kGroupText, kGroupKey, kGroupUnknown };

    plPythonParameter() { fIntValue = 0; }

    /// How a value type keeps its value.
    static ValueGroup GroupOf(uint32_t valueType);

    void read(hsStream* S, plResManager* mgr);
    void write(hsStream* S, plResManager* mgr) const;
    /// <Parameter ID=".." Type=".." [Value=".."]> with a <plKey> for keys.
    void prcWrite(pfPrcHelper* prc) const;
    void prcParse(const pfPrcTag* tag, plResManager* mgr);

    uint32_t fID = 0;
    uint32_t fValueType = kInvalid;
    plKey fObjKey;
    plString fStrValue;
    union {
        int32_t fIntValue;
        float fFloatValue;
        bool fBoolValue;
    };
};

#endif
