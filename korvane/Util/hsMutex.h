#ifndef KORVANE_HSMUTEX_H
#define KORVANE_HSMUTEX_H

#include <mutex>

/// A non-recursive mutual-exclusion lock. It meets the standard Lockable
/// requirements, so `std::lock_guard<hsMutex>` works on it.
class hsMutex {
public:
    hsMutex() = default;
    hsMutex(const hsMutex&) = delete;
    hsMutex& operator=(const hsMutex&) = delete;

    void lock() { fMutex.lock(); }
    void unlock() { fMutex.unlock(); }
    /// Takes the lock when it is free; false when another thread holds it.
    bool try_lock() { return fMutex.try_lock(); }

private:
    std::mutex fMutex;
};

/// Holds an hsMutex for the lifetime of the object.
class hsMutexLocker {
public:
    explicit hsMutexLocker(hsMutex& mutex)
        : fMutex(mutex)
    {
        fMutex.lock();
    }
    ~hsMutexLocker() { fMutex.unlock(); }
    hsMutexLocker(const hsMutexLocker&) = delete;
    hsMutexLocker& operator=(const hsMutexLocker&) = delete;

private:
    hsMutex& fMutex;
};

#endif
