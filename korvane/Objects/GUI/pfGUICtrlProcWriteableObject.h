#ifndef KORVANE_PFGUICTRLPROCWRITEABLEOBJECT_H
#define KORVANE_PFGUICTRLPROCWRITEABLEOBJECT_H

#include <cstdint>

class hsStream;
class pfPrcHelper;
class pfPrcTag;

/// What a GUI control does when it is used: the base of the handlers a
/// control or a menu item holds. Not a creatable; allocate with plain
/// `new` and delete through this base.
///
/// Stream form: a u32 type, then the type's data (the console command as a
/// safe string for kConsoleCmd, nothing for the others). PRC form:
/// <Handler Type="..." [Command="..."]/>.
class pfGUICtrlProcWriteableObject {
public:
    enum Type : uint32_t { kNull = 0, kConsoleCmd = 1, kPythonScript = 2, kCloseDlg = 3 };

    pfGUICtrlProcWriteableObject() = default;
    explicit pfGUICtrlProcWriteableObject(uint32_t type)
        : fType(type)
    {
    }
    virtual ~pfGUICtrlProcWriteableObject() = default;

    uint32_t getType() const { return fType; }
    void setType(uint32_t type) { fType = type; }

    /// A new handler of the stored type (null for kNull); an unknown type
    /// throws hsBadParamException.
    static pfGUICtrlProcWriteableObject* Read(hsStream* S);
    /// Writes the handler (null writes kNull).
    static void Write(hsStream* S, const pfGUICtrlProcWriteableObject* proc);
    /// Writes <Handler .../> (<Handler Type="0"/> for null).
    static void PrcWrite(pfPrcHelper* prc, const pfGUICtrlProcWriteableObject* proc);
    /// A new handler from a <Handler> element (null for type 0).
    static pfGUICtrlProcWriteableObject* PrcParse(const pfPrcTag* tag);
    /// A new handler of `type` (null for kNull or an unknown type).
    static pfGUICtrlProcWriteableObject* Create(uint32_t type);

private:
    uint32_t fType = kNull;
};

#endif
