#include "pnThreadHelper.h"

#include "pnSocket.h"
#include "pnSocketInterface.h"

pnThreadHelper::~pnThreadHelper()
{
    stop();
    wait();
}

void pnThreadHelper::run()
{
    while (fRunning) {
        if (!fSock->isConnected())
            break;
        if (!fSock->waitForData(500000))
            continue;
        // A hang-up wakes the wait too; what it left is no message.
        if (!fRunning || !fSock->isConnected())
            break;
        if (!pnSocketInterface::DispatchOnce(fDispatch, fSock))
            break;
    }
}
