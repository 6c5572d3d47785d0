#ifndef KORVANE_HSSLABPOOL_H
#define KORVANE_HSSLABPOOL_H

#include <atomic>
#include <cstddef>
#include <cstdint>

/// Hands out memory slots of one fixed size, carved from large slabs.
///
/// Pages hold hundreds of thousands of small objects (keys, raw objects)
/// made at once and freed at once; taking them from slabs spares the
/// general allocator's per-block work and header, and lets the system back
/// the slabs with large pages, so filling them takes a few hundred page
/// faults instead of tens of thousands. A freed slot is reused by the next
/// allocation; slabs stay with the pool for the life of the process.
/// Safe to use from several threads.
class hsSlabPool {
public:
    /// Slots of at least `slotSize` bytes, aligned for any object.
    explicit hsSlabPool(size_t slotSize);
    hsSlabPool(const hsSlabPool&) = delete;
    hsSlabPool& operator=(const hsSlabPool&) = delete;

    size_t slotSize() const { return fSlotSize; }

    /// The pool of class T's objects. It is never destroyed: objects may
    /// outlive every other static object.
    template <class T> static hsSlabPool& Of()
    {
        static hsSlabPool* pool = new hsSlabPool(sizeof(T));
        return *pool;
    }

    /// Room for `size` bytes: a slot, or a block of the general allocator
    /// when `size` is larger than a slot (an object of a derived class).
    /// Throws std::bad_alloc when no memory is left.
    void* allocate(size_t size);
    /// Gives back what allocate(size) returned, with the same size.
    void deallocate(void* p, size_t size);

private:
    struct FreeSlot {
        FreeSlot* next;
    };

    void lock();
    void unlock() { fBusy.store(false, std::memory_order_release); }
    void newSlab();

    const size_t fSlotSize;
    std::atomic<bool> fBusy { false };
    FreeSlot* fFree = nullptr;
    uint8_t* fNext = nullptr;
    uint8_t* fEnd = nullptr;
};

/// Defines the operator new and delete that a class declares to take its
/// objects from its pool.
#define KV_SLAB_POOLED(Class)                                                                      \
    void* Class::operator new(size_t size)                                                         \
    {                                                                                              \
        return hsSlabPool::Of<Class>().allocate(size);                                             \
    }                                                                                              \
    void Class::operator delete(void* p, size_t size)                                              \
    {                                                                                              \
        hsSlabPool::Of<Class>().deallocate(p, size);                                               \
    }

#endif
