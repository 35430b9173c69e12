/*
 * Checks how identifiers are read from text, printed and compared. Accepted texts go through
 * parse, toString and parse again, while refused ones must come back as an empty optional. Two
 * further tests pin which digits land in which field and that a change to a single digit shows in
 * both equality and ordering. The tables are value-parameterised suites, and no test leaves state
 * behind for another.
 */
#include "platform/com/guid.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <compare>
#include <string>

using platform::com::Guid;

namespace {

struct RoundTrip : platform::testing::NamedCase {
    const char* text;
    const char* canonical;
};

class GuidRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(GuidRoundTrip, ParsesAndPrintsCanonically) {
    const std::optional<Guid> guid = Guid::parse(GetParam().text);
    ASSERT_TRUE(guid.has_value()) << GetParam().text;
    EXPECT_EQ(guid->toString(), GetParam().canonical);
    // Both sides are optionals, so a canonical text that parse refused would fail here: an empty
    // optional never equals a filled one.
    EXPECT_EQ(Guid::parse(guid->toString()), guid);
}

INSTANTIATE_TEST_SUITE_P(Forms, GuidRoundTrip,
                         testing::Values(RoundTrip{{"Canonical"},
                                                   "{00020400-0000-0000-C000-000000000046}",
                                                   "{00020400-0000-0000-C000-000000000046}"},
                                         RoundTrip{{"LowerCaseHex"},
                                                   "{b196b286-bab4-101a-b69c-00aa00341d07}",
                                                   "{B196B286-BAB4-101A-B69C-00AA00341D07}"},
                                         RoundTrip{{"AllBitsSet"},
                                                   "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}",
                                                   "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"}),
                         platform::testing::caseName);

TEST(Guid, FieldsLandInTheirPlaces) {
    const Guid guid = *Guid::parse("{12345678-9ABC-DEF0-0102-030405060708}");
    EXPECT_EQ(guid.data1, 0x12345678u);
    EXPECT_EQ(guid.data2, 0x9ABC);
    EXPECT_EQ(guid.data3, 0xDEF0);
    // The last two groups, 0102 and 030405060708, form one run of eight bytes in the order of the
    // text.
    EXPECT_EQ(guid.data4, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// Identifiers that differ in any one of the text's 32 digits are different, and equality agrees with
// the order.
class GuidDigit : public testing::TestWithParam<int> {};

TEST_P(GuidDigit, ChangedAloneMakesAnotherIdentifier) {
    const std::string text = "{12345678-9ABC-DEF0-0102-030405060708}";
    std::string changed = text;
    // Starts at -1 because the count is raised before it is compared, which gives the first hex
    // digit the number 0.
    int digit = -1;
    // Braces and dashes fail the condition before the count is raised, so only hex digits are
    // numbered. With parameter 8 the eight digits of the first group are passed over and the 9 of
    // 9ABC becomes F. An F turns into 0 instead, so the text changes in every case.
    for (char& c : changed)
        if (c != '{' && c != '}' && c != '-' && ++digit == GetParam())
            c = c == 'F' ? '0' : 'F';
    const Guid guid = *Guid::parse(text);
    const Guid other = *Guid::parse(changed);
    EXPECT_FALSE(guid == other) << changed;
    EXPECT_TRUE(guid != other) << changed;
    EXPECT_NE(guid <=> other, std::strong_ordering::equal) << changed;
    // Two separate parses of one text must be equal, so equality goes by value.
    EXPECT_TRUE(other == *Guid::parse(changed));
}

// The upper bound of Range is exclusive: 0 to 31, one for each digit of the groups of 8, 4, 4, 4
// and 12.
INSTANTIATE_TEST_SUITE_P(EachDigit, GuidDigit, testing::Range(0, 32),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Digit" + std::to_string(info.param);
                         });

struct BadForm : platform::testing::NamedCase {
    const char* text;
};

class GuidBadForm : public testing::TestWithParam<BadForm> {};

TEST_P(GuidBadForm, IsRefused) {
    EXPECT_FALSE(Guid::parse(GetParam().text).has_value()) << GetParam().text;
}

// PlusForDash and DashMisplaced keep the full 38 characters, so a check of the length alone would
// let them through; the separators have to be checked at their places.
INSTANTIATE_TEST_SUITE_P(
    Forms, GuidBadForm,
    testing::Values(BadForm{{"Empty"}, ""}, BadForm{{"NoBraces"}, "00020400-0000-0000-C000-000000000046"},
                    BadForm{{"NoClosingBrace"}, "{00020400-0000-0000-C000-000000000046"},
                    BadForm{{"LastGroupShort"}, "{00020400-0000-0000-C000-00000000004}"},
                    BadForm{{"LastGroupLong"}, "{00020400-0000-0000-C000-0000000000466}"},
                    BadForm{{"PlusForDash"}, "{00020400+0000-0000-C000-000000000046}"},
                    BadForm{{"NotHex"}, "{0002040G-0000-0000-C000-000000000046}"},
                    BadForm{{"DashMisplaced"}, "{00020400-0000-0000-C0000-00000000046}"},
                    BadForm{{"Parentheses"}, "(00020400-0000-0000-C000-000000000046)"},
                    BadForm{{"LeadingSpace"}, " {00020400-0000-0000-C000-000000000046}"}),
    platform::testing::caseName);

} // namespace
