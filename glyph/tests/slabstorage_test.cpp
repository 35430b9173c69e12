/*
 * Checks that SlabStorage lays objects of one size side by side within a block, reuses freed slots
 * in last-in, first-out order, and gives concurrent callers slots that do not overlap. Each test
 * builds its own storage from an object size and a per-block count, and releases what it still
 * holds before that storage goes out of scope. The two tests about slot placement skip themselves
 * when each object is allocated alone; the thread test runs either way.
 */
#include "glyph/tallowmark/slabstorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

namespace {

using tallowmark::SlabStorage;

constexpr bool kEachObjectAlone = SlabStorage::kEachObjectAlone;

std::uintptr_t address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

TEST(SlabStorage, ObjectsMadeInARowLieInARow) {
    if (kEachObjectAlone)
        GTEST_SKIP() << "under AddressSanitizer each object is allocated on its own";
    SlabStorage storage(136, 4);
    std::vector<void*> objects;
    // Nine objects fill two blocks of four and begin a third. Objects 4 and 8 open new blocks, so
    // their distance from the object before them is not checked.
    for (int n = 0; n < 9; ++n)
        objects.push_back(storage.allocate());
    // 136 bytes take 144 with the alignment of new; a block holds four.
    for (std::size_t k : {1u, 2u, 3u, 5u, 6u, 7u})
        EXPECT_EQ(address(objects[k]) - address(objects[k - 1]), 144u) << "object " << k;
    for (void* object : objects) {
        EXPECT_EQ(address(object) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
        storage.release(object);
    }
}

TEST(SlabStorage, AReleasedSlotIsHandedOutAgainLastFreedFirst) {
    if (kEachObjectAlone)
        GTEST_SKIP() << "under AddressSanitizer each object is allocated on its own";
    SlabStorage storage(24, 16);
    void* a = storage.allocate();
    void* b = storage.allocate();
    void* c = storage.allocate();
    storage.release(a);
    storage.release(c);
    EXPECT_EQ(storage.allocate(), c);
    EXPECT_EQ(storage.allocate(), a);
    // Both freed slots are taken again by now, so d needs a fresh one; b is still held and must
    // not be handed out twice.
    void* d = storage.allocate();
    EXPECT_NE(d, b);
    for (void* object : {a, b, c, d})
        storage.release(object);
}

// Slots never overlap, whoever allocates them: four threads each keep 2,000 objects and write into
// every byte of theirs.
TEST(SlabStorage, ThreadsGetSlotsOfTheirOwn) {
    SlabStorage storage(40, 64);
    constexpr int kThreads = 4;
    constexpr int kEach = 2000;
    std::vector<std::vector<void*>> kept(kThreads);
    std::vector<std::thread> threads;
    // The outer vector has its full size before the first thread starts, so each captured
    // reference stays valid and each thread appends to its own list without a lock.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&storage, &mine = kept[std::size_t(t)], t] {
            for (int n = 0; n < kEach; ++n) {
                auto* bytes = static_cast<unsigned char*>(storage.allocate());
                std::fill(bytes, bytes + 40, static_cast<unsigned char>(t + 1));
                mine.push_back(bytes);
                // Releasing at n = 0, 3, ..., 1998 mixes 667 releases per thread into the
                // allocations of the others, and leaves each thread 1,333 objects.
                if (n % 3 == 0) {
                    storage.release(mine.back());
                    mine.pop_back();
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<std::uintptr_t> starts;
    for (int t = 0; t < kThreads; ++t)
        for (void* object : kept[std::size_t(t)]) {
            const auto* bytes = static_cast<const unsigned char*>(object);
            for (int k = 0; k < 40; ++k)
                ASSERT_EQ(bytes[k], t + 1) << "another thread wrote into this slot";
            starts.insert(address(object));
        }
    std::size_t total = 0;
    for (const auto& mine : kept)
        total += mine.size();
    // The set drops duplicates, so equal counts (4 * 1,333 = 5,332) prove that no two kept objects
    // share a start address.
    EXPECT_EQ(starts.size(), total);
    for (const auto& mine : kept)
        for (void* object : mine)
            storage.release(object);
}

} // namespace
