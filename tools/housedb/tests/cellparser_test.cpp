#include "tools/housedb/cellparser.h"

#include <gtest/gtest.h>

namespace housedb {
namespace {

struct ParseCase {
    std::string label;
    ColumnType type;
    CsvField field;
    Cell expected;
    std::string error; // empty: the value must parse to expected
};

std::ostream& operator<<(std::ostream& os, const ParseCase& c) {
    return os << c.label;
}

CsvField plain(std::string s) {
    return {std::move(s), false};
}

const ParseCase parseCases[] = {
    {"IntegerLow", ColumnType::Integer, plain("-32768"), std::int64_t{-32768}, ""},
    {"IntegerPlusSign", ColumnType::Integer, plain("+12"), std::int64_t{12}, ""},
    {"IntegerOverflow",
     ColumnType::Integer,
     plain("40000"),
     {},
     "is outside the range of Integer (-32768..32767)"},
    {"IntegerHuge",
     ColumnType::Integer,
     plain("99999999999999999999"),
     {},
     "is outside the range of Integer"},
    {"IntegerFraction", ColumnType::Integer, plain("2.5"), {}, "is not a whole number"},
    {"IntegerSpace", ColumnType::Integer, plain(" 3"), {}, "is not a whole number"},
    {"EmptyIsNull", ColumnType::Integer, plain(""), std::monostate{}, ""},
    {"ByteRange", ColumnType::Byte, plain("256"), {}, "outside the range of Byte (0..255)"},
    {"LongHigh", ColumnType::Long, plain("2147483647"), std::int64_t{2147483647}, ""},
    {"AutoNumberZero", ColumnType::AutoNumber, plain("0"), {}, "outside the range of AutoNumber"},
    {"CurrencyCents", ColumnType::Currency, plain("125000.50"), CurrencyTicks{1250005000}, ""},
    {"CurrencyFourDecimals", ColumnType::Currency, plain("-0.0001"), CurrencyTicks{-1}, ""},
    {"CurrencyLeadingPoint", ColumnType::Currency, plain(".5"), CurrencyTicks{5000}, ""},
    {"CurrencyLargest", ColumnType::Currency, plain("922337203685477.5807"), CurrencyTicks{INT64_MAX}, ""},
    {"CurrencySmallest", ColumnType::Currency, plain("-922337203685477.5808"), CurrencyTicks{INT64_MIN}, ""},
    {"CurrencyTooLarge",
     ColumnType::Currency,
     plain("922337203685477.5808"),
     {},
     "outside the range of Currency"},
    {"CurrencyComma", ColumnType::Currency, plain("12,5x"), {}, "is not an amount"},
    {"CurrencyFiveDecimals", ColumnType::Currency, plain("1.23456"), {}, "has more than four decimals"},
    {"BooleanWords", ColumnType::Boolean, plain("TRUE"), true, ""},
    {"BooleanYes", ColumnType::Boolean, plain("Yes"), true, ""},
    {"BooleanNo", ColumnType::Boolean, plain("no"), false, ""},
    {"BooleanZero", ColumnType::Boolean, plain("0"), false, ""},
    {"BooleanFalseMixedCase", ColumnType::Boolean, plain("False"), false, ""},
    {"BooleanMaybe",
     ColumnType::Boolean,
     plain("maybe"),
     {},
     "is not a Yes/No value (1, 0, true, false, yes or no)"},
    {"BooleanEmpty", ColumnType::Boolean, plain(""), {}, "a Yes/No column cannot hold Null"},
    {"DoubleExponent", ColumnType::Double, plain("-2.5e-3"), -0.0025, ""},
    {"DoubleWord", ColumnType::Double, plain("nan"), {}, "is not a number"},
    {"TextQuotedEmpty", ColumnType::Text, {"", true}, std::string(""), ""},
    {"TextTooLong", ColumnType::Text, plain("HH"), {}, "is longer than Text(1)"},
    {"TextOneUmlaut", ColumnType::Text, plain("Ä"), std::string("Ä"), ""},
};

class CellParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CellParsing, GivesTheCellOrTheReason) {
    const ParseCase& c = GetParam();
    const Column column{"C", c.type, 1};
    if (c.error.empty()) {
        EXPECT_EQ(parseCell(column, c.field), c.expected);
        return;
    }
    try {
        parseCell(column, c.field);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Values, CellParsing, ::testing::ValuesIn(parseCases),
                         [](const auto& info) { return info.param.label; });

} // namespace
} // namespace housedb
