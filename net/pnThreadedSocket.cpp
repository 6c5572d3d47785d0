/*
 * Owns a reader thread that uses the borrowed dispatcher and socket, and waits for it before
 * deleting its helper.
 */
#include "pnThreadedSocket.h"

#include "pnThreadHelper.h"

pnThreadedSocket::~pnThreadedSocket()
{
    if (fThread && !fThread->isFinished()) {
        fThread->stop();
        fThread->wait();
    }
    delete fThread;
}

void pnThreadedSocket::run()
{
    if (fThread)
        return;
    fThread = new pnThreadHelper(fDispatch, fSock);
    fThread->setRunning();
    fThread->start();
}
