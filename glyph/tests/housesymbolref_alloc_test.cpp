// Brellix writes and reads glyph properties ~100,000 times per user action: through the real
// component, a typed access must not touch the heap. This binary replaces the global allocator to
// count.
#include "cmake/testenv/testfiles.h"
#include "glyph/housesymbolids.h"
#include "glyph/housesymbolref.h"
#include "platform/com/classfactory.h"
#include "platform/com/componentloader.h"
#include "platform/com/typeinfo.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace testfiles = brellix::testfiles;

namespace {
std::atomic<long> gAllocations{0};
}

namespace {
void* countedAllocation(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return countedAllocation(size);
}
void* operator new[](std::size_t size) {
    return countedAllocation(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace platform::com;
using brellix::glyph::HouseSymbolRef;

TEST(HouseSymbolRefTest, TypedAccessAllocatesNothing) {
    QTemporaryDir registryHome;
    setenv("XDG_DATA_HOME", registryHome.path().toLocal8Bit().constData(), 1);
    const ComponentModule& module = loadComponent(testfiles::tallowmarkComponent);
    ASSERT_EQ(module.registerServer(), HResult::Ok);
    const ComPtr<IDispatch> glyph = createInstance<IDispatch>(brellix::glyph::kHouseSymbolProgId);
    const HouseSymbolRef ref(glyph.get());

    const long before = gAllocations;
    double sum = 0;
    for (int i = 0; i < 1000; ++i) {
        ref.setSymbolType(static_cast<std::int16_t>(i % 3));
        ref.setPriceLevel(static_cast<std::int16_t>(i % 13));
        ref.setSymbolSize(ref.symbolSize() + 0.25);
        sum += ref.symbolType() + ref.priceLevel();
    }
    EXPECT_EQ(gAllocations - before, 0);
    EXPECT_EQ(ref.symbolSize(), 251.0);
    EXPECT_EQ(sum, 999.0 + 5994.0);

    // The count sees the component file's own allocations: glyphs are stored in blocks of
    // thousands, and making more than a block holds takes a new one.
    const Guid clsid = module.typeLibrary()->classes.front().clsid;
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(module.getClassObject(&clsid, &IClassFactory::iid, factory.putVoid()), HResult::Ok);
    const long beforeCreate = gAllocations;
    std::vector<ComPtr<IDispatch>> more(5000);
    for (ComPtr<IDispatch>& another : more)
        ASSERT_EQ(factory->createInstance(nullptr, IDispatch::iid, another.putVoid()), HResult::Ok);
    EXPECT_GT(gAllocations - beforeCreate, 0);
}

} // namespace
