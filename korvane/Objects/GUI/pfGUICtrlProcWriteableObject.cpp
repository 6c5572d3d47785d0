/*
 * Converts GUI handlers to and from the binary stream and PRC. Both readers take a type number,
 * let Create build the matching subclass and then fill in the console command, the only data
 * stored besides the type. The caller owns the handler it gets back. A null handler and type kNull
 * stand for each other in both directions.
 */
#include "Objects/GUI/pfGUICtrlProcWriteableObject.h"

#include "Debug/hsExceptions.h"
#include "Objects/GUI/pfGUICloseDlgProc.h"
#include "Objects/GUI/pfGUIConsoleCmdProc.h"
#include "Objects/GUI/pfGUIPythonScriptProc.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "Stream/hsStream.h"

#include <memory>

pfGUICtrlProcWriteableObject* pfGUICtrlProcWriteableObject::Create(uint32_t type)
{
    switch (type) {
    case kConsoleCmd:
        return new pfGUIConsoleCmdProc;
    case kPythonScript:
        return new pfGUIPythonScriptProc;
    case kCloseDlg:
        return new pfGUICloseDlgProc;
    default:
        return nullptr;
    }
}

pfGUICtrlProcWriteableObject* pfGUICtrlProcWriteableObject::Read(hsStream* S)
{
    uint32_t type = S->readInt();
    if (type == kNull)
        return nullptr;
    // Holds the new handler so that it is freed if reading the command throws; release() then
    // passes it to the caller.
    std::unique_ptr<pfGUICtrlProcWriteableObject> proc(Create(type));
    if (!proc)
        throw hsBadParamException(
            __FILE__, __LINE__, plString::Format("Unknown GUI handler type %u", type).c_str());
    // Must mirror Write, which puts a string after the type for kConsoleCmd alone; a mismatch
    // would shift everything read after it.
    if (auto* cmd = dynamic_cast<pfGUIConsoleCmdProc*>(proc.get()))
        cmd->setCommand(S->readSafeStr());
    return proc.release();
}

void pfGUICtrlProcWriteableObject::Write(hsStream* S, const pfGUICtrlProcWriteableObject* proc)
{
    uint32_t type = proc ? proc->getType() : uint32_t(kNull);
    // setType accepts any number, so the type is checked before a byte is written: 3 passes, 4
    // throws.
    if (type > kCloseDlg)
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("Cannot write a GUI handler of unknown type %u", type).c_str());
    S->writeInt(type);
    if (type == kConsoleCmd) {
        // A plain handler given the console type writes an empty command.
        auto* cmd = dynamic_cast<const pfGUIConsoleCmdProc*>(proc);
        S->writeSafeStr(cmd ? cmd->getCommand() : plString());
    }
}

void pfGUICtrlProcWriteableObject::PrcWrite(
    pfPrcHelper* prc, const pfGUICtrlProcWriteableObject* proc)
{
    prc->startTag("Handler");
    prc->writeParam("Type", unsigned(proc ? proc->getType() : uint32_t(kNull)));
    if (proc && proc->getType() == kConsoleCmd) {
        auto* cmd = dynamic_cast<const pfGUIConsoleCmdProc*>(proc);
        prc->writeParam("Command", cmd ? cmd->getCommand() : plString());
    }
    prc->endTag(true);
}

pfGUICtrlProcWriteableObject* pfGUICtrlProcWriteableObject::PrcParse(const pfPrcTag* tag)
{
    if (tag->getName() != "Handler")
        tag->fail(plString::Format("expected <Handler>, found <%s>", tag->getName().c_str()));
    unsigned long long type = tag->getParamUint("Type", kNull);
    if (type == kNull)
        return nullptr;
    // The type is 64 bits wide here, so the range test comes before the cast: 4294967297 would
    // otherwise wrap to 1 and give a console handler.
    std::unique_ptr<pfGUICtrlProcWriteableObject> proc(
        type <= kCloseDlg ? Create(uint32_t(type)) : nullptr);
    if (!proc)
        tag->fail(plString::Format("unknown handler type %llu", type));
    if (auto* cmd = dynamic_cast<pfGUIConsoleCmdProc*>(proc.get()))
        cmd->setCommand(tag->getParam("Command", ""));
    else if (tag->hasParam("Command"))
        tag->fail("only a console-command handler has a Command");
    return proc.release();
}
