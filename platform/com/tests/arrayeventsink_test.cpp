/*
 * Checks both ways an event reaches the handler given to an ArrayEventSink together with an
 * element index. A sink from sinkFor supplies the index itself, while the receiver's own invoke
 * takes it from the first argument. The tests raise events mostly through fire, a plain method
 * call, and the recording handlers append to a Delivery list. That list is captured by reference,
 * so it is declared before the receiver that holds the handler.
 */
#include "platform/com/arrayeventsink.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

using namespace platform::com;
using platform::Variant;

namespace {

struct Delivery {
    std::int16_t index;
    DispId id;
    Variant first;
};

HResult fire(IDispatch& sink, DispId id, std::span<DispArg> args, ExceptionInfo* error = nullptr) {
    return sink.invoke(id, InvokeKind::Method, args, nullptr, error);
}

TEST(ArrayEventSink, EachElementsSinkDeliversItsOwnIndex) {
    std::vector<Delivery> delivered;
    auto array =
        makeComObject<ArrayEventSink>(nullptr, [&](std::int16_t index, DispId id, std::span<DispArg> args) {
            // The value is stored before the handler overwrites the argument, so the record keeps
            // 1 while the caller's args[0] ends up as 99.
            delivered.push_back({index, id, args.empty() ? Variant() : args[0].value});
            if (!args.empty())
                args[0].value = Variant(std::int16_t(99)); // a by-reference argument written back
        });
    const ComPtr<IDispatch> three = array->sinkFor(3);
    const ComPtr<IDispatch> seven = array->sinkFor(7);
    // The receiver lives as long as any element's sink.
    array.reset();
    // The argument is marked by-reference and lives in the test's own array, so the handler's
    // write can be read back after the call.
    std::array<DispArg, 1> args{DispArg{Variant(std::int16_t(1)), true}};
    EXPECT_EQ(fire(*seven, 1, args), HResult::Ok);
    EXPECT_EQ(fire(*three, 2, {}), HResult::Ok);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].index, 7);
    EXPECT_EQ(delivered[0].id, 1);
    EXPECT_EQ(delivered[0].first, Variant(std::int16_t(1)));
    EXPECT_EQ(args[0].value, Variant(std::int16_t(99)));
    EXPECT_EQ(delivered[1].index, 3);
    EXPECT_EQ(delivered[1].id, 2);
}

TEST(ArrayEventSink, AThrowingHandlerAndAPropertyAccessAreRefused) {
    auto array = makeComObject<ArrayEventSink>(nullptr, [](std::int16_t, DispId, std::span<DispArg>) {
        throw std::runtime_error("handler failed");
    });
    const ComPtr<IDispatch> sink = array->sinkFor(1);
    ExceptionInfo error;
    // The C++ exception must not leave invoke: it comes back as a result code, with its what()
    // text in the description.
    EXPECT_EQ(fire(*sink, 1, {}, &error), HResult::Exception);
    EXPECT_EQ(error.description, "handler failed");
    Variant result;
    EXPECT_EQ(sink->invoke(1, InvokeKind::PropertyGet, {}, &result, nullptr), HResult::MemberNotFound);
}

// The receiver as the one sink of many sources that put the element's index first.
TEST(ArrayEventSink, ATaggedEventDeliversTheIndexItLeadsWith) {
    std::vector<Delivery> delivered;
    const auto array =
        makeComObject<ArrayEventSink>(nullptr, [&](std::int16_t index, DispId id, std::span<DispArg> args) {
            delivered.push_back({index, id, args.empty() ? Variant() : args[0].value});
            if (!args.empty())
                args[0].value = Variant(std::int16_t(99));
        });
    // The leading 12 is taken off as the index, so the handler's args[0] is 2.5 and its write
    // lands in tagged[1].
    std::array<DispArg, 2> tagged{DispArg{Variant(std::int16_t(12)), true}, DispArg{Variant(2.5), true}};
    EXPECT_EQ(fire(*array, 1, tagged), HResult::Ok);
    // With nothing after the index the handler gets an empty span and records an empty Variant.
    std::array<DispArg, 1> onlyTag{DispArg{Variant(std::int16_t(-4)), true}};
    EXPECT_EQ(fire(*array, 3, onlyTag), HResult::Ok);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].index, 12);
    EXPECT_EQ(delivered[0].first, Variant(2.5)) << "the event's own first argument";
    EXPECT_EQ(tagged[1].value, Variant(std::int16_t(99))) << "written back where the source reads it";
    EXPECT_EQ(delivered[1].index, -4);
    EXPECT_EQ(delivered[1].id, 3);

    // 2.0 is a double, not a 16-bit integer, so it is refused as an index. This call, the one
    // without arguments and the property access must not reach the handler, which is why the count
    // stays at 2.
    std::array<DispArg, 1> notAnIndex{DispArg{Variant(2.0), true}};
    EXPECT_EQ(fire(*array, 1, notAnIndex), HResult::TypeMismatch);
    EXPECT_EQ(fire(*array, 1, {}), HResult::BadParamCount);
    Variant result;
    EXPECT_EQ(array->invoke(1, InvokeKind::PropertyGet, onlyTag, &result, nullptr), HResult::MemberNotFound);
    EXPECT_EQ(delivered.size(), 2u);
}

} // namespace
