/*
 * Checks which sinks a ConnectionPoint delivers to, and in which order, as sinks are advised and
 * unadvised. Each sink's handler appends its own letter to a shared string, so one comparison
 * after fire shows both who heard the event and in what sequence. The cookie that advise returns
 * is what unadvise needs, so the tests keep it.
 */
#include "platform/com/comobject.h"
#include "platform/com/connectionpointimpl.h"
#include "platform/com/eventsink.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::com;

namespace {

// Adds nothing to the base: it is there because a ConnectionPoint is constructed with an owner. It
// is declared before the point in the tests and so is destroyed after it.
class Owner final : public ComObject<IUnknown> {};

// Sinks A, B and C are advised in that order, the ones named are unadvised, then an event is fired.
struct ConnectionCase : platform::testing::NamedCase {
    std::string unadvised;
    std::string delivered;
};

class ConnectionPointTest : public ::testing::TestWithParam<ConnectionCase> {};

TEST_P(ConnectionPointTest, DeliversToTheSinksStillAdvisedInTheirOrder) {
    const ComPtr<Owner> owner = makeComObject<Owner>();
    ConnectionPoint point(*owner, Guid{});
    std::string delivered;
    std::vector<ComPtr<EventSink>> sinks;
    std::vector<std::uint32_t> cookies;
    for (char name : std::string("ABC")) {
        // The letter is captured by value because the loop variable changes, the string by
        // reference because the sinks share it.
        sinks.push_back(makeComObject<EventSink>(
            nullptr, [&delivered, name](DispId, std::span<DispArg>) { delivered += name; }));
        cookies.push_back(point.advise(sinks.back().get()));
        EXPECT_NE(cookies.back(), 0u);
    }
    // The letter gives the index of the cookie: 'B' - 'A' is 1, the second sink advised. The case
    // "BAC" also removes sinks in another order than they came.
    for (char name : GetParam().unadvised)
        EXPECT_EQ(point.unadvise(cookies[std::size_t(name - 'A')]), HResult::Ok) << name;
    EXPECT_EQ(point.sinkCount(), 3 - GetParam().unadvised.size());
    point.fire(1, {});
    EXPECT_EQ(delivered, GetParam().delivered);
    // A sink advised now comes last, and a cookie is good once.
    sinks.push_back(
        makeComObject<EventSink>(nullptr, [&delivered](DispId, std::span<DispArg>) { delivered += 'D'; }));
    point.advise(sinks.back().get());
    delivered.clear();
    point.fire(1, {});
    EXPECT_EQ(delivered, GetParam().delivered + "D");
    // D has been advised since, so this also fails if the new sink was given one of the old
    // cookies.
    for (char name : GetParam().unadvised)
        EXPECT_EQ(point.unadvise(cookies[std::size_t(name - 'A')]), HResult::InvalidArg) << name;
}

INSTANTIATE_TEST_SUITE_P(Sinks, ConnectionPointTest,
                         ::testing::Values(ConnectionCase{{"AllAdvised"}, "", "ABC"},
                                           ConnectionCase{{"FirstUnadvised"}, "A", "BC"},
                                           ConnectionCase{{"MiddleUnadvised"}, "B", "AC"},
                                           ConnectionCase{{"LastUnadvised"}, "C", "AB"},
                                           ConnectionCase{{"FirstTwiceOver"}, "AB", "C"},
                                           ConnectionCase{{"AllUnadvised"}, "BAC", ""}),
                         platform::testing::caseName);

TEST(ConnectionPoint, ASinkThatUnadvisesWhileHandlingStillLetsTheOthersHearTheEvent) {
    const ComPtr<Owner> owner = makeComObject<Owner>();
    ConnectionPoint point(*owner, Guid{});
    std::string delivered;
    // The handler needs a cookie that exists only once its sink has been advised, so it captures
    // this variable by reference and it is filled in below.
    std::uint32_t first = 0;
    const auto leaving = makeComObject<EventSink>(nullptr, [&](DispId, std::span<DispArg>) {
        delivered += 'A';
        point.unadvise(first);
    });
    const auto staying =
        makeComObject<EventSink>(nullptr, [&](DispId, std::span<DispArg>) { delivered += 'B'; });
    first = point.advise(leaving.get());
    point.advise(staying.get());
    EXPECT_EQ(point.advise(nullptr), 0u);
    // The first event reaches A, which removes itself during delivery, and still reaches B. The
    // second reaches B alone, which gives "AB" and then "B".
    point.fire(1, {});
    point.fire(1, {});
    EXPECT_EQ(delivered, "ABB");
}

} // namespace
