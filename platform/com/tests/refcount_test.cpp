// An object counts its references alike whichever threads may hold them: each reference counted, each
// query adds one, the last release destroys it, and while it lives its component file stays in use.
#include "platform/com/comobject.h"
#include "platform/com/comptr.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

using namespace platform::com;

namespace {

class IProbe : public IUnknown {
public:
    static constexpr Guid iid{0x5E1F0A11, 0x7C2B, 0x4D3E, {0x9A, 0x01, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};
    virtual int value() = 0;
};

// The base is a template parameter so that one probe body runs under both ways of counting. Its
// destructor writes through a reference, which lets a test see the destruction after the object
// itself is gone; the bool passed in must therefore outlive the probe.
template <class Base> class Probe final : public Base {
public:
    explicit Probe(bool& gone)
        : mGone(gone) {}
    ~Probe() override { mGone = true; }
    int value() override { return 7; }

private:
    bool& mGone;
};

template <class Base> class RefCount : public testing::Test {};

using Bases = testing::Types<ComObject<IProbe>, OneThreadComObject<IProbe>>;

struct BaseName {
    // gtest passes the index of the type, which is ignored because the type alone decides the
    // name.
    template <class Base> static std::string GetName(int) {
        return std::is_same_v<Base, ComObject<IProbe>> ? "AnyThread" : "OneThread";
    }
};

TYPED_TEST_SUITE(RefCount, Bases, BaseName);

TYPED_TEST(RefCount, EachReferenceCountsAndTheLastDestroys) {
    const long objectsBefore = ModuleState::instance().objects();
    bool gone = false;
    // The count starts at 0, since the first addRef gives 1. From there it goes 2, 3 by query, 2,
    // 3 by query, 2, 1, 0.
    auto* probe = new Probe<TypeParam>(gone);
    EXPECT_EQ(ModuleState::instance().objects(), objectsBefore + 1);
    EXPECT_EQ(probe->addRef(), 1u);
    EXPECT_EQ(probe->addRef(), 2u);
    void* asked = nullptr;
    ASSERT_EQ(probe->queryInterface(IProbe::iid, &asked), HResult::Ok);
    EXPECT_EQ(static_cast<IProbe*>(asked)->value(), 7);
    EXPECT_EQ(probe->release(), 2u);
    void* unknown = nullptr;
    ASSERT_EQ(probe->queryInterface(IUnknown::iid, &unknown), HResult::Ok);
    EXPECT_EQ(static_cast<IUnknown*>(unknown)->release(), 2u);
    // Starts out non-null, so that the null found below proves the failed query cleared it.
    void* none = &gone;
    const Guid unknownIid{0x5E1F0A12, 0x7C2B, 0x4D3E, {0x9A, 0x01, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};
    EXPECT_EQ(probe->queryInterface(unknownIid, &none), HResult::NoInterface);
    EXPECT_EQ(none, nullptr);
    // Going from 2 to 1 also shows that the refused query added no reference.
    EXPECT_EQ(probe->release(), 1u);
    EXPECT_FALSE(gone);
    EXPECT_EQ(probe->release(), 0u);
    EXPECT_TRUE(gone);
    EXPECT_EQ(ModuleState::instance().objects(), objectsBefore);
}

} // namespace
