#include "platform/runtime/objectpool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::ObjectPool;

std::uintptr_t address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

struct PoolShape {
    std::size_t objectSize;
    std::size_t objectsPerBlock;
    std::size_t alignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
};

void PrintTo(const PoolShape& shape, std::ostream* out) {
    *out << shape.objectSize << "-byte objects, " << shape.objectsPerBlock << " a block, aligned to "
         << shape.alignment;
}

class ObjectPoolTest : public testing::TestWithParam<PoolShape> {};

// What callers rely on: every live object has bytes of its own, aligned for any ordinary type, and
// they stay as written while others come and go around them, across the ends of blocks.
TEST_P(ObjectPoolTest, LiveObjectsKeepTheirOwnBytes) {
    const auto [size, perBlock, alignment] = GetParam();
    ObjectPool pool(size, perBlock, alignment);
    std::vector<unsigned char*> live;
    unsigned char mark = 0;
    const auto make = [&] {
        auto* bytes = static_cast<unsigned char*>(pool.allocate());
        EXPECT_EQ(address(bytes) % alignment, 0u);
        std::memset(bytes, ++mark, size);
        live.push_back(bytes);
    };
    // Fewer than 256 objects, so that every one has a mark of its own.
    for (int n = 0; n < 250; ++n) {
        make();
        // Every third object goes again at once, every fifth one from the middle of the live ones.
        if (n % 3 == 0) {
            pool.release(live.back());
            live.pop_back();
        }
        if (n % 5 == 0 && live.size() > 2) {
            pool.release(live[live.size() / 2]);
            live.erase(live.begin() + std::ptrdiff_t(live.size() / 2));
        }
    }
    std::set<std::uintptr_t> starts;
    for (const unsigned char* bytes : live) {
        for (std::size_t k = 1; k < size; ++k)
            ASSERT_EQ(bytes[k], bytes[0]) << "byte " << k << " of an object was written by another";
        starts.insert(address(bytes));
    }
    EXPECT_EQ(starts.size(), live.size());
    // Distinct marks: no two live objects share their storage.
    std::set<unsigned char> marks;
    for (const unsigned char* bytes : live)
        marks.insert(bytes[0]);
    EXPECT_EQ(marks.size(), live.size());
    for (unsigned char* bytes : live)
        pool.release(bytes);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ObjectPoolTest,
                         testing::Values(PoolShape{1, 1}, PoolShape{24, 16}, PoolShape{40, 7},
                                         PoolShape{136, 4}, PoolShape{48, 1024}, PoolShape{40, 7, 8},
                                         PoolShape{1, 3, 8}, PoolShape{30, 5, 8}),
                         [](const testing::TestParamInfo<PoolShape>& info) {
                             return "size" + std::to_string(info.param.objectSize) + "_block" +
                                    std::to_string(info.param.objectsPerBlock) + "_align" +
                                    std::to_string(info.param.alignment);
                         });

// The layout the pool exists for, which the sanitizer build gives up: objects made in a row lie in a
// row, each a slot of its size rounded up to the alignment asked (never below a pointer's, never above
// operator new's) with nothing between, and released slots are handed out again before any new one.
struct SlotCase {
    const char* name;
    std::size_t objectSize;
    std::size_t alignment;
    std::size_t slotSize;
};

class ObjectPoolSlotTest : public testing::TestWithParam<SlotCase> {};

TEST_P(ObjectPoolSlotTest, ObjectsMadeInARowLieInARowAndReleasedSlotsComeBack) {
    if (ObjectPool::kEachObjectAlone)
        GTEST_SKIP() << "the sanitizer build gives each object its own allocation";
    const SlotCase& c = GetParam();
    ObjectPool pool(c.objectSize, 8, c.alignment);
    std::vector<void*> objects;
    for (int n = 0; n < 8; ++n)
        objects.push_back(pool.allocate());
    for (std::size_t n = 1; n < objects.size(); ++n)
        EXPECT_EQ(address(objects[n]) - address(objects[n - 1]), c.slotSize) << "object " << n;
    pool.release(objects[3]);
    pool.release(objects[5]);
    const std::set<void*> again{pool.allocate(), pool.allocate()};
    EXPECT_EQ(again, (std::set<void*>{objects[3], objects[5]}));
    for (void* object : objects)
        pool.release(object);
}

INSTANTIATE_TEST_SUITE_P(Slots, ObjectPoolSlotTest,
                         testing::Values(SlotCase{"OneByteTakesNewsAlignment", 1, 16, 16},
                                         SlotCase{"FortyBytesRoundedToSixteen", 40, 16, 48},
                                         SlotCase{"FortyEightBytesAsTheyAre", 48, 16, 48},
                                         SlotCase{"FortyBytesAlignedToEightPackTight", 40, 8, 40},
                                         SlotCase{"ThirtyBytesAlignedToEight", 30, 8, 32},
                                         SlotCase{"OneByteHoldsAtLeastAPointer", 1, 8, 8},
                                         SlotCase{"AlignmentBelowAPointersRaised", 12, 2, 16},
                                         SlotCase{"AlignmentAboveNewsLowered", 40, 64, 48},
                                         SlotCase{"AlignmentNotAPowerOfTwoRaised", 40, 12, 48}),
                         [](const testing::TestParamInfo<SlotCase>& info) {
                             return std::string(info.param.name);
                         });

// A null release must not enter the free slots: the next allocation would hand out null.
TEST(ObjectPool, ReleasingNothingIsHarmless) {
    ObjectPool pool(16, 4);
    pool.release(nullptr);
    void* object = pool.allocate();
    EXPECT_NE(object, nullptr);
    pool.release(object);
}

// The point of the sanitizer build: a pooled object used after its release is reported, as any heap
// object would be.
TEST(ObjectPoolDeathTest, TheSanitizerBuildReportsAUseAfterRelease) {
    if (!ObjectPool::kEachObjectAlone)
        GTEST_SKIP() << "only the sanitizer build gives each object its own allocation";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ObjectPool pool(32, 8);
            auto* bytes = static_cast<volatile unsigned char*>(pool.allocate());
            pool.release(const_cast<unsigned char*>(bytes));
            bytes[3] = 7;
        },
        "heap-use-after-free");
}

} // namespace
