#ifndef KORVANE_HSTHREAD_H
#define KORVANE_HSTHREAD_H

#include <atomic>
#include <memory>
#include <thread>

/// A thread whose body is the virtual `run`.
///
/// `start` runs `run` on a new thread (once per object). `isFinished` is true
/// while no thread is running: before `start` and after `run` has returned.
/// `wait` blocks until the thread has ended; it returns at once when there is
/// no thread, or when called from the thread itself. An exception that escapes
/// `run` is logged and ends the thread, never the process.
///
/// A subclass must make its `run` return before its own members go away: its
/// destructor (or its owner) stops the body and calls `wait`. The base
/// destructor waits as a last resort.
class hsThread {
public:
    hsThread() = default;
    virtual ~hsThread();
    hsThread(const hsThread&) = delete;
    hsThread& operator=(const hsThread&) = delete;

    /// Starts the thread; throws hsBadParamException when it was started before.
    void start();
    bool isFinished() const { return !fRunning->load(); }
    void wait();
    /// Waits for the thread and releases it, so that it could be started anew.
    virtual void destroy();

protected:
    /// The thread body.
    virtual void run() = 0;

private:
    std::thread fThread;
    // Shared with the thread, which clears it after `run` returns even when
    // the object was destroyed from inside `run`.
    std::shared_ptr<std::atomic<bool>> fRunning = std::make_shared<std::atomic<bool>>(false);
    bool fStarted = false;
};

#endif
