/*
 * Feeds parseCell one CSV field at a time and checks either the cell it returns or the reason it
 * gives for refusing. A table of cases drives a single test body: each entry holds a column type,
 * the raw field, the decimal mark in force, and either an expected cell or a piece of the expected
 * error text. An empty error text selects the success path. Many cases sit at an edge: the last
 * value inside a range or the first outside it, signs and separators in odd places, and bytes that
 * are not well-formed UTF-8.
 */
#include "tools/housedb/cellparser.h"

#include <gtest/gtest.h>

namespace housedb {
namespace {

struct ParseCase {
    std::string label;
    ColumnType type;
    CsvField field;
    // Left as {} in the cases that expect an error, where the test does not look at it.
    Cell expected;
    std::string error; // empty: the value must parse to expected
    // Cases that leave this out are read with a decimal point, so "1,704" is 1704 there. With
    // Either, the mark has to be worked out from the value itself.
    DecimalMark mark = DecimalMark::Point;
};

// GoogleTest prints a parameter through this operator when a case fails; without it the message
// would show the raw bytes of the struct instead of the label.
std::ostream& operator<<(std::ostream& os, const ParseCase& c) {
    return os << c.label;
}

// An unquoted field. The flag matters for empty text: an unquoted empty field becomes Null, while
// the quoted one in TextQuotedEmpty becomes an empty string.
CsvField plain(std::string s) {
    return {std::move(s), false};
}

// CurrencyTicks count ten-thousandths: 125000.50 is 1250005000 ticks, and the largest amount,
// 922337203685477.5807, is exactly INT64_MAX. The Either cases show how one value settles its own
// mark. In "1.704,5" the last mark is the decimal one; "0,500" cannot be thousands because its
// first group is 0; "1.231.000" repeats its mark, so that mark separates thousands. "1.704" stays
// ambiguous as an amount, but as an Integer it must be 1704, since 1.704 is not whole. "2.000" is
// ambiguous even there, as both 2 and 2000 are whole.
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
     "is not a Yes/No value (1, 0, true, false, yes or no"},
    {"BooleanEmpty", ColumnType::Boolean, plain(""), {}, "a Yes/No column cannot hold Null"},
    {"DoubleExponent", ColumnType::Double, plain("-2.5e-3"), -0.0025, ""},
    {"DoubleWord", ColumnType::Double, plain("nan"), {}, "is not a number"},
    {"TextQuotedEmpty", ColumnType::Text, {"", true}, std::string(""), ""},
    {"TextTooLong", ColumnType::Text, plain("HH"), {}, "is longer than Text(1)"},
    {"TextOneUmlaut", ColumnType::Text, plain("Ä"), std::string("Ä"), ""},
    // Amounts as spreadsheets save formatted cells.
    {"DollarsWithThousands", ColumnType::Currency, plain("$231,000"), CurrencyTicks{2310000000}, ""},
    {"DollarsAndCents", ColumnType::Currency, plain("$231,000.50"), CurrencyTicks{2310005000}, ""},
    {"NegativeBeforeTheSign", ColumnType::Currency, plain("-$5.00"), CurrencyTicks{-50000}, ""},
    {"NegativeAfterTheSign", ColumnType::Currency, plain("$-5"), CurrencyTicks{-50000}, ""},
    {"PoundsWithASpace", ColumnType::Currency, plain("£ 1,704.5"), CurrencyTicks{17045000}, ""},
    {"EurosAfterWithDecimalComma", ColumnType::Currency, plain("231.000,00 €"), CurrencyTicks{2310000000}, "",
     DecimalMark::Comma},
    {"EurosAfterANoBreakSpace", ColumnType::Currency, plain("231.000,00\u00A0€"), CurrencyTicks{2310000000},
     "", DecimalMark::Either},
    {"FrenchThousandsInNarrowSpaces", ColumnType::Currency, plain("1\u202F231\u202F000,5 €"),
     CurrencyTicks{12310005000}, "", DecimalMark::Either},
    {"DecimalCommaFoundFromTwoDecimals", ColumnType::Currency, plain("231000,00"), CurrencyTicks{2310000000},
     "", DecimalMark::Either},
    {"BothMarksTheLastIsDecimal", ColumnType::Currency, plain("1.704,5"), CurrencyTicks{17045000}, "",
     DecimalMark::Either},
    {"LeadingZeroIsNoThousands", ColumnType::Currency, plain("0,500"), CurrencyTicks{5000}, "",
     DecimalMark::Either},
    {"RepeatedMarkSeparatesThousands", ColumnType::Currency, plain("1.231.000"), CurrencyTicks{12310000000},
     "", DecimalMark::Either},
    {"OneMarkBeforeThreeDigitsIsAmbiguous",
     ColumnType::Currency,
     plain("1.704"),
     {},
     "could be read with the point as the thousands separator or as the decimal mark; give --decimal-comma",
     DecimalMark::Either},
    {"DecimalCommaWherePointsMarkDecimals",
     ColumnType::Currency,
     plain("231000,00"),
     {},
     "has a comma that does not separate groups of three digits; this file's numbers are read with a "
     "decimal point"},
    {"ThousandsInWrongGroups",
     ColumnType::Currency,
     plain("1,70,400"),
     {},
     "does not separate groups of three"},
    {"TwoDecimalMarks",
     ColumnType::Currency,
     plain("1,5,5"),
     {},
     "has more than one decimal comma",
     DecimalMark::Comma},
    {"TwoCurrencySigns", ColumnType::Currency, plain("$5$"), {}, "is not an amount"},
    {"SignBetweenDigits", ColumnType::Currency, plain("5-5"), {}, "is not an amount"},
    {"TrailingZerosPastFourDecimals", ColumnType::Currency, plain("1.500000"), CurrencyTicks{15000}, ""},
    {"IntegerWithThousands", ColumnType::Integer, plain("1,704"), std::int64_t{1704}, ""},
    {"IntegerLoneMarkBeforeThreeDigitsIsThousands", ColumnType::Integer, plain("1.704"), std::int64_t{1704},
     "", DecimalMark::Either},
    {"IntegerLoneMarkBeforeThreeZerosIsAmbiguous",
     ColumnType::Integer,
     plain("2.000"),
     {},
     "could be read with the point as the thousands separator or as the decimal mark",
     DecimalMark::Either},
    {"IntegerWithZeroDecimals", ColumnType::Integer, plain("3.00"), std::int64_t{3}, ""},
    {"IntegerTwoSigns", ColumnType::Integer, plain("+-5"), {}, "has more than one sign"},
    {"IntegerTwoSignsTheOtherWay", ColumnType::Integer, plain("-+5"), {}, "has more than one sign"},
    {"IntegerSignAlone", ColumnType::Integer, plain("-"), {}, "is not a whole number"},
    {"IntegerWithCurrency",
     ColumnType::Integer,
     plain("$3"),
     {},
     "has a currency sign, which a whole number cannot take; save the cells unformatted or remove the sign"},
    {"CurrencyTwoSigns", ColumnType::Currency, plain("--5"), {}, "has more than one sign"},
    // Yes/No as sheets in English, German, French and Spanish write it.
    {"BooleanGermanTrue", ColumnType::Boolean, plain("WAHR"), true, ""},
    {"BooleanGermanFalse", ColumnType::Boolean, plain("FALSCH"), false, ""},
    {"BooleanGermanJa", ColumnType::Boolean, plain("Ja"), true, ""},
    {"BooleanGermanNein", ColumnType::Boolean, plain("nein"), false, ""},
    {"BooleanFrenchTrue", ColumnType::Boolean, plain("VRAI"), true, ""},
    {"BooleanFrenchFalse", ColumnType::Boolean, plain("faux"), false, ""},
    {"BooleanFrenchOui", ColumnType::Boolean, plain("Oui"), true, ""},
    {"BooleanFrenchNon", ColumnType::Boolean, plain("NON"), false, ""},
    {"BooleanSpanishTrue", ColumnType::Boolean, plain("VERDADERO"), true, ""},
    {"BooleanSpanishFalse", ColumnType::Boolean, plain("FALSO"), false, ""},
    {"BooleanSpanishSi", ColumnType::Boolean, plain("Sí"), true, ""},
    {"BooleanSpanishSiInCapitals", ColumnType::Boolean, plain("SÍ"), true, ""},
    // Text that is not the UTF-8 it looks like.
    {"OverlongH",
     ColumnType::Text,
     plain("\xC1\x88"),
     {},
     "is not well-formed UTF-8 (byte 1, C1, begins an overlong form of a character); save the file with the "
     "character set UTF-8"},
    {"OverlongNul", ColumnType::Text, plain("\xC0\x80"), {}, "(byte 1, C0, begins an overlong form"},
    {"OverlongThreeBytes", ColumnType::Memo, plain("ab\xE0\x81\x81"), {}, "(byte 3, E0, begins an overlong"},
    {"Surrogate", ColumnType::Memo, plain("\xED\xA0\x80"), {}, "(byte 1, ED, begins a surrogate"},
    {"CutShort",
     ColumnType::Memo,
     plain("x\xE2\x82"),
     {},
     "(byte 2, E2, begins a character that is cut short"},
    {"LoneContinuation", ColumnType::Memo, plain("\x80"), {}, "(byte 1, 80, begins no character"},
    {"BeyondTheBasicPlane",
     ColumnType::Memo,
     plain("\xF0\x9F\x8F\xA0"),
     {},
     "holds a character outside UCS-2"},
};

// An empty fixture: it exists to tie the parameter type to the test body and to the suite that
// supplies the cases.
class CellParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CellParsing, GivesTheCellOrTheReason) {
    const ParseCase& c = GetParam();
    // The 1 is the text length that the error text shows as Text(1). It lets "HH" fail while "Ä"
    // passes, which is one character but two bytes in UTF-8. The other column types in the table
    // carry it without effect on their expected results.
    const Column column{"C", c.type, 1};
    // Nothing is caught on this path. If parseCell refuses a value that should parse, the
    // exception leaves the body and GoogleTest reports the case as failed with its message.
    if (c.error.empty()) {
        EXPECT_EQ(parseCell(column, c.field, c.mark), c.expected);
        return;
    }
    try {
        parseCell(column, c.field, c.mark);
        // Reached when parseCell returned although an error was expected. FAIL records the failure
        // and returns from the body, so the handler below is not involved.
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        // Looks for the expected text anywhere in the message, so a case can give just the part
        // that matters to it, such as "is not a whole number". The full message is printed on a
        // mismatch. An exception of another type is not caught here and fails the case as well.
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
}

// The label becomes the last part of the test's name, so it must be unique in the table and made
// of letters, digits and underscores; GoogleTest rejects a name with spaces or a repeated one. A
// new entry in the table needs no other change to be run.
INSTANTIATE_TEST_SUITE_P(Values, CellParsing, ::testing::ValuesIn(parseCases),
                         [](const auto& info) { return info.param.label; });

} // namespace
} // namespace housedb
