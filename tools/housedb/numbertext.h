#pragma once

#include <string>
#include <string_view>

namespace housedb {

// Which character marks the decimals of a number. Either: the value itself has to show it (both
// marks present, the last being the decimal one; or a mark that cannot separate thousands), and a
// value that could be read both ways is refused.
enum class DecimalMark { Point, Comma, Either };

// A number as spreadsheets write it, reduced to its digits.
struct NumberText {
    bool negative = false;
    std::string whole;    // digits, possibly empty (".5")
    std::string fraction; // digits after the decimal mark
};

// What a column accepts besides sign, digits and decimal mark: thousands separators always (the mark
// that is not the decimal one, a space or a no-break space, in groups of three), and a currency
// sign ($, € or £, before or after the number, with or without a space) when currency is true. One
// sign at most, before the number or its currency sign. kind names what the column holds ("a whole
// number", "an amount") in the reasons. A whole number (whole true) read with DecimalMark::Either
// takes a lone mark before three digits other than 000 for a thousands separator, the decimal reading
// being no whole number. Throws std::invalid_argument with a reason that says how to mend the value.
NumberText readNumberText(std::string_view text, DecimalMark mark, bool currency, std::string_view kind,
                          bool whole = false);

} // namespace housedb
