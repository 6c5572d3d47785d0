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
        if (fSock->waitForData(500000) && !pnSocketInterface::DispatchOnce(fDispatch, fSock))
            break;
    }
}
