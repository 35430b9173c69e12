/*
 * Checks how ReportedFlags finds the flags that differ from its own copy. The tests append a first
 * state, change the caller's array, and then ask for the number of changes or take them one by one
 * through a callback. Taking a change also brings the copy up to date, so the order of the calls
 * matters: count first, then take.
 */
#include "platform/controls/reportedflags.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <vector>

using platform::controls::ReportedFlags;

namespace {

struct FlagsCase : platform::testing::NamedCase {
    std::size_t count;
    // The positions to flip, in ascending order and without repeats: takeChanges reports in that
    // order, and a position flipped twice would be no change.
    std::vector<std::size_t> flipped;
};

using ReportedFlagsChanges = testing::TestWithParam<FlagsCase>;

// Exactly the flags written since, in order, wherever they lie among the words compared at once.
TEST_P(ReportedFlagsChanges, FindsExactlyTheFlagsThatChanged) {
    const FlagsCase& row = GetParam();
    std::vector<std::uint8_t> flags(row.count);
    // A mix of ones and zeros, so that flips in both directions are tried: flag 0 goes from 1 to
    // 0, flag 7 from 0 to 1.
    for (std::size_t k = 0; k < row.count; ++k)
        flags[k] = k % 3 == 0 ? 1 : 0;
    ReportedFlags reported;
    for (std::uint8_t flag : flags)
        reported.append(flag);
    for (std::size_t k : row.flipped)
        flags[k] ^= 1;

    // The second argument is a limit; at row.count it cannot cut the count short.
    EXPECT_EQ(reported.countChanges(flags.data(), row.count), row.flipped.size());
    std::vector<std::size_t> found;
    EXPECT_TRUE(reported.takeChanges(flags.data(), [&found](std::size_t k) {
        found.push_back(k);
        return true;
    }));
    EXPECT_EQ(found, row.flipped);
    EXPECT_EQ(reported.countChanges(flags.data(), row.count), 0u) << "taken into the copy";
}

// The rows fit words of eight flags: 40 flags fill five words, flag 7 ends the first, and 43 flags
// leave 40 to 42 as a tail. Flags 9, 10 and 15 share the second word.
INSTANTIATE_TEST_SUITE_P(Table, ReportedFlagsChanges,
                         testing::Values(FlagsCase{"None", 40, {}}, FlagsCase{"FirstOfAll", 40, {0}},
                                         FlagsCase{"LastOfAWord", 40, {7}},
                                         FlagsCase{"FirstOfTheTail", 43, {40}},
                                         FlagsCase{"LastOfTheTail", 43, {42}},
                                         FlagsCase{"FewerThanAWord", 5, {1, 4}},
                                         FlagsCase{"SeveralInOneWord", 40, {9, 10, 15}},
                                         FlagsCase{"AcrossWords", 1000, {3, 64, 65, 511, 512, 999}}),
                         platform::testing::caseName);

TEST(ReportedFlags, CountsNoFurtherThanPastTheLimit) {
    std::vector<std::uint8_t> flags(100, 0);
    ReportedFlags reported;
    for (std::uint8_t flag : flags)
        reported.append(flag);
    for (std::size_t k = 0; k < 100; k += 2)
        flags[k] = 1;
    // Fifty flags differ. With a limit of 10 the count stops at 11, enough to tell that the limit
    // is passed; with 100 it is exact.
    EXPECT_EQ(reported.countChanges(flags.data(), 10), 11u);
    EXPECT_EQ(reported.countChanges(flags.data(), 100), 50u);
}

// A stop leaves the flags after it as they were, so that they are found again.
TEST(ReportedFlags, AStopLeavesTheRestToFindAgain) {
    std::vector<std::uint8_t> flags(30, 0);
    ReportedFlags reported;
    for (std::uint8_t flag : flags)
        reported.append(flag);
    flags[2] = flags[12] = flags[25] = 1;
    std::vector<std::size_t> found;
    EXPECT_FALSE(reported.takeChanges(flags.data(), [&found](std::size_t k) {
        found.push_back(k);
        // False at the second find stops the search. Flag 12, on which it stops, still counts as
        // taken: the next search finds 25 alone.
        return found.size() < 2;
    }));
    EXPECT_EQ(found, (std::vector<std::size_t>{2, 12}));
    found.clear();
    EXPECT_TRUE(reported.takeChanges(flags.data(), [&found](std::size_t k) {
        found.push_back(k);
        return true;
    }));
    EXPECT_EQ(found, (std::vector<std::size_t>{25}));
}

} // namespace
