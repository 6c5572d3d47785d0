/*
 * Checks that the slab pool hands out aligned slots that do not overlap, takes them back for
 * reuse, and serves oversized requests and several threads at once. Slots are filled with known
 * bytes and read again later, so a slot given out twice or overlapping another shows up as a
 * changed pattern. Each deallocation passes the size that was asked for.
 */
#include "Util/hsSlabPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

TEST(SlabPool, SlotsAreAlignedDistinctAndReused)
{
    hsSlabPool pool(56);
    // Slot sizes are rounded up to a multiple of 16, so 56 becomes 64.
    EXPECT_EQ(pool.slotSize(), 64u);
    EXPECT_EQ(hsSlabPool(1).slotSize() % 16, 0u);
    // A slot smaller than the free-list link still gets a whole slot.
    hsSlabPool tiny(1);
    EXPECT_EQ(tiny.slotSize(), 16u);
    void* first = tiny.allocate(1);
    void* second = tiny.allocate(1);
    EXPECT_NE(first, second);
    tiny.deallocate(first, 1);
    tiny.deallocate(second, 1);

    // More slots than one slab holds, each written whole: none overlap.
    const size_t count = 100000;
    std::vector<uint8_t*> slots;
    for (size_t i = 0; i < count; ++i) {
        auto* slot = static_cast<uint8_t*>(pool.allocate(56));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(slot) % 16, 0u);
        memset(slot, int(i & 0xFF), 56);
        slots.push_back(slot);
    }
    EXPECT_EQ(std::set<uint8_t*>(slots.begin(), slots.end()).size(), count);
    // Read back only after every slot is filled, so that a later fill running into an earlier slot
    // is caught.
    for (size_t i = 0; i < count; ++i)
        for (size_t b = 0; b < 56; ++b)
            ASSERT_EQ(slots[i][b], uint8_t(i & 0xFF)) << "slot " << i;

    // Every other slot given back and taken again: the slots still in use
    // keep their bytes.
    for (size_t i = 0; i < count; i += 2)
        pool.deallocate(slots[i], 56);
    for (size_t i = 0; i < count; i += 2) {
        slots[i] = static_cast<uint8_t*>(pool.allocate(56));
        // The slots still in use have odd indexes and so hold odd bytes; 0xEE is even and cannot
        // pass for one of them.
        memset(slots[i], 0xEE, 56);
    }
    for (size_t i = 1; i < count; i += 2)
        for (size_t b = 0; b < 56; ++b)
            ASSERT_EQ(slots[i][b], uint8_t(i & 0xFF)) << "slot " << i;
    for (uint8_t* slot : slots)
        pool.deallocate(slot, 56);
    pool.deallocate(nullptr, 56);
}

TEST(SlabPool, LargerRequestsUseTheGeneralAllocator)
{
    // An object of a derived class is larger than a slot.
    hsSlabPool pool(32);
    // 200 bytes do not fit a slot of this pool, yet the block must be usable to its last byte and
    // keep it while a real slot is filled.
    auto* big = static_cast<uint8_t*>(pool.allocate(200));
    memset(big, 0xAB, 200);
    auto* small = static_cast<uint8_t*>(pool.allocate(32));
    memset(small, 0xCD, 32);
    EXPECT_EQ(big[199], 0xAB);
    pool.deallocate(big, 200);
    pool.deallocate(small, 32);
}

TEST(SlabPool, ThreadsShareOnePool)
{
    hsSlabPool pool(48);
    const int threads = 4;
    const int rounds = 20000;
    // Sized before the threads start; each thread appends only to its own entry, so the lists need
    // no lock.
    std::vector<std::vector<uint8_t*>> kept(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < rounds; ++i) {
                auto* slot = static_cast<uint8_t*>(pool.allocate(48));
                memset(slot, t + 1, 48);
                // Odd rounds give the slot back at once, so slots pass between threads while
                // others are kept: 10000 per thread.
                if (i % 2)
                    pool.deallocate(slot, 48);
                else
                    kept[t].push_back(slot);
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    std::set<uint8_t*> all;
    for (int t = 0; t < threads; ++t)
        for (uint8_t* slot : kept[t]) {
            EXPECT_EQ(slot[0], uint8_t(t + 1));
            EXPECT_EQ(slot[47], uint8_t(t + 1));
            all.insert(slot);
        }
    // The set merges equal pointers, so a slot held by two threads would bring the count below 4 *
    // 20000 / 2 = 40000.
    EXPECT_EQ(all.size(), size_t(threads) * rounds / 2);
    for (int t = 0; t < threads; ++t)
        for (uint8_t* slot : kept[t])
            pool.deallocate(slot, 48);
}
