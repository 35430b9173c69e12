#include "platform/runtime/objectpool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <set>
#include <vector>

namespace {

using platform::ObjectPool;

std::uintptr_t address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

struct PoolShape {
    std::size_t objectSize;
    std::size_t objectsPerBlock;
};

void PrintTo(const PoolShape& shape, std::ostream* out) {
    *out << shape.objectSize << "-byte objects, " << shape.objectsPerBlock << " a block";
}

class ObjectPoolTest : public testing::TestWithParam<PoolShape> {};

// What callers rely on: every live object has bytes of its own, aligned for any ordinary type, and
// they stay as written while others come and go around them, across the ends of blocks.
TEST_P(ObjectPoolTest, LiveObjectsKeepTheirOwnBytes) {
    const auto [size, perBlock] = GetParam();
    ObjectPool pool(size, perBlock);
    std::vector<unsigned char*> live;
    unsigned char mark = 0;
    const auto make = [&] {
        auto* bytes = static_cast<unsigned char*>(pool.allocate());
        EXPECT_EQ(address(bytes) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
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
                                         PoolShape{136, 4}, PoolShape{48, 1024}),
                         [](const testing::TestParamInfo<PoolShape>& info) {
                             return "size" + std::to_string(info.param.objectSize) + "_block" +
                                    std::to_string(info.param.objectsPerBlock);
                         });

// The layout the pool exists for, which the sanitizer build gives up: objects made in a row lie in a
// row, each a slot of its size rounded up to the alignment with nothing between, and released slots
// are handed out again before any new one.
TEST(ObjectPool, ObjectsMadeInARowLieInARowAndReleasedSlotsComeBack) {
    if (ObjectPool::kEachObjectAlone)
        GTEST_SKIP() << "the sanitizer build gives each object its own allocation";
    constexpr std::size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    for (const std::size_t size : {std::size_t{1}, std::size_t{40}, std::size_t{48}}) {
        SCOPED_TRACE(std::to_string(size) + "-byte objects");
        const std::size_t slotSize = (size + kAlignment - 1) / kAlignment * kAlignment;
        ObjectPool pool(size, 8);
        std::vector<void*> objects;
        for (int n = 0; n < 8; ++n)
            objects.push_back(pool.allocate());
        for (std::size_t n = 1; n < objects.size(); ++n)
            EXPECT_EQ(address(objects[n]) - address(objects[n - 1]), slotSize) << "object " << n;
        pool.release(objects[3]);
        pool.release(objects[5]);
        const std::set<void*> again{pool.allocate(), pool.allocate()};
        EXPECT_EQ(again, (std::set<void*>{objects[3], objects[5]}));
        for (void* object : objects)
            pool.release(object);
    }
}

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
