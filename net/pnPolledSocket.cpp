/*
 * Dispatches waiting messages until none is left or DispatchOnce returns false.
 */
#include "pnPolledSocket.h"

#include "pnSocket.h"

void pnPolledSocket::run()
{
    while (fSock->isConnected() && fSock->waitForData(0)) {
        if (!DispatchOnce(fDispatch, fSock))
            break;
    }
}
