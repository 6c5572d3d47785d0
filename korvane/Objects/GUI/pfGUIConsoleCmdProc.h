/*
 * Carries the text of a command in a handler that its constructor marks as kConsoleCmd; the text
 * is set separately, through setCommand.
 */
#ifndef KORVANE_PFGUICONSOLECMDPROC_H
#define KORVANE_PFGUICONSOLECMDPROC_H

#include "Objects/GUI/pfGUICtrlProcWriteableObject.h"
#include "Util/plString.h"

/// A handler that runs a console command.
class pfGUIConsoleCmdProc : public pfGUICtrlProcWriteableObject {
public:
    pfGUIConsoleCmdProc()
        : pfGUICtrlProcWriteableObject(kConsoleCmd)
    {
    }

    const plString& getCommand() const { return fCommand; }
    void setCommand(const plString& command) { fCommand = command; }

private:
    plString fCommand;
};

#endif
