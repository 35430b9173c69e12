#include "platform/com/guid.h"

#include <gtest/gtest.h>

using platform::com::Guid;

namespace {

struct RoundTrip {
    const char* text;
    const char* canonical;
};

class GuidRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(GuidRoundTrip, ParsesAndPrintsCanonically) {
    const std::optional<Guid> guid = Guid::parse(GetParam().text);
    ASSERT_TRUE(guid.has_value()) << GetParam().text;
    EXPECT_EQ(guid->toString(), GetParam().canonical);
    EXPECT_EQ(Guid::parse(guid->toString()), guid);
}

INSTANTIATE_TEST_SUITE_P(Forms, GuidRoundTrip,
                         testing::Values(RoundTrip{"{00020400-0000-0000-C000-000000000046}",
                                                   "{00020400-0000-0000-C000-000000000046}"},
                                         RoundTrip{"{b196b286-bab4-101a-b69c-00aa00341d07}",
                                                   "{B196B286-BAB4-101A-B69C-00AA00341D07}"},
                                         RoundTrip{"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}",
                                                   "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"}));

TEST(Guid, FieldsLandInTheirPlaces) {
    const Guid guid = *Guid::parse("{12345678-9ABC-DEF0-0102-030405060708}");
    EXPECT_EQ(guid.data1, 0x12345678u);
    EXPECT_EQ(guid.data2, 0x9ABC);
    EXPECT_EQ(guid.data3, 0xDEF0);
    EXPECT_EQ(guid.data4, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
}

class GuidBadForm : public testing::TestWithParam<const char*> {};

TEST_P(GuidBadForm, IsRefused) {
    EXPECT_FALSE(Guid::parse(GetParam()).has_value()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Forms, GuidBadForm,
    testing::Values("", "00020400-0000-0000-C000-000000000046", "{00020400-0000-0000-C000-000000000046",
                    "{00020400-0000-0000-C000-00000000004}", "{00020400-0000-0000-C000-0000000000466}",
                    "{00020400+0000-0000-C000-000000000046}", "{0002040G-0000-0000-C000-000000000046}",
                    "{00020400-0000-0000-C0000-00000000046}", "(00020400-0000-0000-C000-000000000046)",
                    " {00020400-0000-0000-C000-000000000046}"));

} // namespace
