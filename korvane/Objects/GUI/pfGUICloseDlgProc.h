#ifndef KORVANE_PFGUICLOSEDLGPROC_H
#define KORVANE_PFGUICLOSEDLGPROC_H

#include "Objects/GUI/pfGUICtrlProcWriteableObject.h"

/// A handler that closes the control's dialog.
class pfGUICloseDlgProc : public pfGUICtrlProcWriteableObject {
public:
    pfGUICloseDlgProc()
        : pfGUICtrlProcWriteableObject(kCloseDlg)
    {
    }
};

#endif
