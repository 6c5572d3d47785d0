#include "Util/hsSlabPool.h"

#include <new>
#include <thread>

#include <sys/mman.h>

namespace {

// Large enough for the system to back a slab with one large page.
constexpr size_t kSlabSize = size_t(2) << 20;

// Under the address checker each slot comes from the general allocator,
// which then sees any use of a slot after it was given back.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kChecked = true;
#else
constexpr bool kChecked = false;
#endif
#else
constexpr bool kChecked = false;
#endif

} // namespace

hsSlabPool::hsSlabPool(size_t slotSize)
    : fSlotSize(((slotSize < sizeof(FreeSlot) ? sizeof(FreeSlot) : slotSize) + 15) & ~size_t(15))
{
}

void hsSlabPool::lock()
{
    // Held only for a few instructions: spinning is cheaper than a mutex.
    while (fBusy.exchange(true, std::memory_order_acquire))
        while (fBusy.load(std::memory_order_relaxed))
            std::this_thread::yield();
}

void hsSlabPool::newSlab()
{
    // Twice the size, so that an aligned slab lies inside; the rest is
    // given back.
    void* got
        = mmap(nullptr, 2 * kSlabSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (got == MAP_FAILED)
        throw std::bad_alloc();
    uint8_t* raw = static_cast<uint8_t*>(got);
    uint8_t* slab = reinterpret_cast<uint8_t*>(
        (reinterpret_cast<uintptr_t>(raw) + kSlabSize - 1) & ~uintptr_t(kSlabSize - 1));
    if (slab > raw)
        munmap(raw, size_t(slab - raw));
    uint8_t* rawEnd = raw + 2 * kSlabSize;
    if (rawEnd > slab + kSlabSize)
        munmap(slab + kSlabSize, size_t(rawEnd - (slab + kSlabSize)));
#ifdef MADV_HUGEPAGE
    // Only advice: without large pages the slab works all the same.
    madvise(slab, kSlabSize, MADV_HUGEPAGE);
#endif
    fNext = slab;
    fEnd = slab + kSlabSize - kSlabSize % fSlotSize;
}

void* hsSlabPool::allocate(size_t size)
{
    if (kChecked || size > fSlotSize)
        return ::operator new(size);
    lock();
    void* slot;
    if (fFree) {
        slot = fFree;
        fFree = fFree->next;
    } else {
        if (fNext == fEnd) {
            try {
                newSlab();
            } catch (...) {
                unlock();
                throw;
            }
        }
        slot = fNext;
        fNext += fSlotSize;
    }
    unlock();
    return slot;
}

void hsSlabPool::deallocate(void* p, size_t size)
{
    if (!p)
        return;
    if (kChecked || size > fSlotSize) {
        ::operator delete(p);
        return;
    }
    FreeSlot* freed = static_cast<FreeSlot*>(p);
    lock();
    freed->next = fFree;
    fFree = freed;
    unlock();
}
