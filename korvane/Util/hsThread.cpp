/*
 * Runs a virtual body on a std::thread and tracks it with a shared running flag and a start-once
 * flag. Waiting joins the thread, and destroy then permits another start.
 */
#include "Util/hsThread.h"

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"

hsThread::~hsThread()
{
    // From inside the body this returns without joining, and destroying a still joinable
    // std::thread would terminate the process.
    wait();
    // Destroyed from inside its own body: the thread ends on its own.
    if (fThread.joinable())
        fThread.detach();
}

void hsThread::start()
{
    if (fStarted)
        throw hsBadParamException(__FILE__, __LINE__, "Thread already started");
    fStarted = true;
    *fRunning = true;
    std::shared_ptr<std::atomic<bool>> running = fRunning;
    fThread = std::thread([this, running] {
        try {
            run();
        } catch (const std::exception& ex) {
            plDebug::Error("Unhandled exception in thread: %s", ex.what());
        } catch (...) {
            plDebug::Error("Unhandled exception in thread");
        }
        *running = false;
    });
}

void hsThread::wait()
{
    // A thread can't join itself, so a call from the body must return here.
    if (!fThread.joinable() || fThread.get_id() == std::this_thread::get_id())
        return;
    fThread.join();
}

void hsThread::destroy()
{
    if (fThread.joinable() && fThread.get_id() == std::this_thread::get_id())
        return; // cannot release the thread from inside it
    wait();
    fStarted = false;
}
