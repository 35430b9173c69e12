#include "platform/com/sharedsinks.h"

#include "platform/com/comobject.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform::com;

namespace {

// A sink that says when it goes, and may run something then.
class GoneSink final : public OneThreadComObject<IDispatch> {
public:
    GoneSink(bool& gone, std::function<void()> atEnd = {})
        : mGone(gone)
        , mAtEnd(std::move(atEnd)) {}
    ~GoneSink() override {
        mGone = true;
        if (mAtEnd)
            mAtEnd();
    }
    const TypeInfo* typeInfo() const override { return nullptr; }
    DispId idOfName(std::string_view) const override { return kDispIdUnknown; }
    HResult invoke(DispId, InvokeKind, std::span<DispArg>, platform::Variant*, ExceptionInfo*) override {
        return HResult::Ok;
    }

private:
    bool& mGone;
    std::function<void()> mAtEnd;
};

// Each sink one number while any source uses it, the table's reference its only one once the caller
// lets go, the sink released with its last source, and the number handed out again after that.
TEST(SharedSinks, ASinkIsHeldOnceUnderOneNumberUntilItsLastSourceLetsGo) {
    SharedSinks sinks;
    bool aGone = false, bGone = false;
    auto* a = new GoneSink(aGone);
    auto* b = new GoneSink(bGone);
    a->addRef();
    b->addRef();
    EXPECT_EQ(sinks.numberOf(nullptr), SharedSinks::kNone);
    const SharedSinks::Number na = sinks.numberOf(a);
    const SharedSinks::Number nb = sinks.numberOf(b);
    EXPECT_NE(na, SharedSinks::kNone);
    EXPECT_NE(na, nb);
    EXPECT_EQ(sinks.numberOf(a), na) << "a sink asked again keeps its number";
    EXPECT_EQ(sinks.sink(na), a);
    EXPECT_EQ(sinks.sink(nb), b);
    EXPECT_EQ(sinks.sink(SharedSinks::kNone), nullptr);
    for (int source = 0; source < 3; ++source)
        sinks.use(na);
    sinks.use(nb);
    EXPECT_EQ(a->release(), 1u) << "the table's one reference, whatever the count of sources";
    EXPECT_EQ(b->release(), 1u);

    sinks.letGo(na);
    sinks.letGo(na);
    EXPECT_FALSE(aGone) << "a source still raises to it";
    sinks.letGo(na);
    EXPECT_TRUE(aGone);
    EXPECT_EQ(sinks.sinkCount(), 1u);

    bool cGone = false;
    auto* c = new GoneSink(cGone);
    const ComPtr<IDispatch> holdC(c);
    EXPECT_EQ(sinks.numberOf(c), na) << "the freed number comes back";
    sinks.letGo(nb);
    EXPECT_TRUE(bGone);
    EXPECT_FALSE(cGone);
    sinks.use(SharedSinks::kNone);
    sinks.letGo(SharedSinks::kNone);
    EXPECT_EQ(sinks.sinkCount(), 1u) << "no sink is touched for none";
}

// A number no source took is dropped, and one a source took is kept.
TEST(SharedSinks, OnlyAnUnusedNumberIsDropped) {
    SharedSinks sinks;
    bool gone = false;
    auto* sink = new GoneSink(gone);
    ComPtr<IDispatch> hold(sink);
    const SharedSinks::Number number = sinks.numberOf(sink);
    sinks.use(number);
    sinks.dropIfUnused(number);
    EXPECT_EQ(sinks.sink(number), sink);
    sinks.letGo(number);
    EXPECT_EQ(sinks.sinkCount(), 0u);
    const SharedSinks::Number again = sinks.numberOf(sink);
    sinks.dropIfUnused(again);
    EXPECT_EQ(sinks.sinkCount(), 0u);
    hold.reset();
    EXPECT_TRUE(gone) << "the table let go of its reference";
    sinks.dropIfUnused(SharedSinks::kNone);
}

// A sink whose end lets go of another sink of the same table, as a receiver whose end releases
// glyphs does: both go, and the table stays whole for the numbers after.
TEST(SharedSinks, ASinksEndMayComeBackToTheTable) {
    SharedSinks sinks;
    bool innerGone = false, outerGone = false;
    auto* inner = new GoneSink(innerGone);
    const SharedSinks::Number innerNumber = sinks.numberOf(inner);
    sinks.use(innerNumber);
    auto* outer = new GoneSink(outerGone, [&] { sinks.letGo(innerNumber); });
    const SharedSinks::Number outerNumber = sinks.numberOf(outer);
    sinks.use(outerNumber);
    sinks.letGo(outerNumber);
    EXPECT_TRUE(outerGone);
    EXPECT_TRUE(innerGone);
    EXPECT_EQ(sinks.sinkCount(), 0u);
    bool nextGone = false;
    auto* next = new GoneSink(nextGone);
    const SharedSinks::Number nextNumber = sinks.numberOf(next);
    EXPECT_TRUE(nextNumber == innerNumber || nextNumber == outerNumber);
    sinks.use(nextNumber);
    EXPECT_EQ(sinks.sink(nextNumber), next);
    sinks.letGo(nextNumber);
    EXPECT_TRUE(nextGone);
}

} // namespace
