#ifndef KORVANE_PFGUIPYTHONSCRIPTPROC_H
#define KORVANE_PFGUIPYTHONSCRIPTPROC_H

#include "Objects/GUI/pfGUICtrlProcWriteableObject.h"

/// A handler that passes the event to the dialog's Python script.
class pfGUIPythonScriptProc : public pfGUICtrlProcWriteableObject {
public:
    pfGUIPythonScriptProc()
        : pfGUICtrlProcWriteableObject(kPythonScript)
    {
    }
};

#endif
