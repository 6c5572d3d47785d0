/*
 * Checks that hsThread runs its body on another thread, reports when it has finished and survives
 * an exception, and that hsMutex keeps other threads out. Small subclasses supply the bodies: one
 * counts, one throws, one spins until it is opened. Each waits in its own destructor, so a test
 * may leave its scope while the thread still runs.
 */
#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "Util/hsMutex.h"
#include "Util/hsThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

class CountingThread : public hsThread {
public:
    CountingThread(hsMutex& lock, int& counter)
        : fLock(lock)
        , fCounter(counter)
    {
    }
    // Waiting here, before this part of the object is destroyed, keeps run() from using fLock and
    // fCounter after they are gone.
    ~CountingThread() override { wait(); }

protected:
    void run() override
    {
        for (int i = 0; i < 10000; ++i) {
            // Taken for each increment, so two threads can interleave; without it the plain int
            // would be a data race.
            std::lock_guard<hsMutex> guard(fLock);
            ++fCounter;
        }
    }

private:
    hsMutex& fLock;
    int& fCounter;
};

class ThrowingThread : public hsThread {
public:
    ~ThrowingThread() override { wait(); }

protected:
    void run() override { throw hsBadParamException(__FILE__, __LINE__, "boom"); }
};

class GateThread : public hsThread {
public:
    ~GateThread() override
    {
        // The gate opens first, since waiting on a closed gate would never return.
        open = true;
        wait();
    }
    std::atomic<bool> open { false };

protected:
    void run() override
    {
        while (!open)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

} // namespace

TEST(hsThread, RunsTheBodyOnAThreadAndWaitsForIt)
{
    hsMutex lock;
    int counter = 0;
    {
        CountingThread a(lock, counter), b(lock, counter);
        EXPECT_TRUE(a.isFinished()); // nothing runs before start
        a.start();
        b.start();
        a.wait();
        b.wait();
        EXPECT_TRUE(a.isFinished());
        EXPECT_THROW(a.start(), hsBadParamException);
    }
    EXPECT_EQ(counter, 20000);
}

TEST(hsThread, ReportsWhileRunningAndCanStartAgainAfterDestroy)
{
    GateThread gate;
    gate.start();
    EXPECT_FALSE(gate.isFinished());
    gate.open = true;
    gate.destroy();
    EXPECT_TRUE(gate.isFinished());
    // Closing the gate again keeps the second body from ending at once, so the check below cannot
    // race.
    gate.open = false;
    gate.start(); // released by destroy
    EXPECT_FALSE(gate.isFinished());
}

TEST(hsThread, AnExceptionInTheBodyIsLoggedNotFatal)
{
    std::vector<std::string> lines;
    plDebug::SetCaptureSink([&](int, const std::string& line) { lines.push_back(line); });
    {
        ThrowingThread thread;
        thread.start();
        thread.wait();
        EXPECT_TRUE(thread.isFinished());
    }
    // The sink refers to the local lines, so it is removed before they go away.
    plDebug::SetCaptureSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Unhandled exception in thread: boom");
}

TEST(hsMutex, TryLockFailsWhileAnotherThreadHoldsIt)
{
    hsMutex lock;
    lock.lock();
    bool acquired = true;
    std::thread other([&] { acquired = lock.try_lock(); });
    other.join();
    EXPECT_FALSE(acquired);
    lock.unlock();
    {
        hsMutexLocker guard(lock);
        std::thread again([&] { acquired = lock.try_lock(); });
        again.join();
        EXPECT_FALSE(acquired);
    }
    EXPECT_TRUE(lock.try_lock());
    lock.unlock();
}
