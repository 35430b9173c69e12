/*
 * Reduces the text of a spreadsheet number to a sign, whole digits and fraction digits, kept as
 * strings so that no numeric range limits them here. A Reader strips the sign and currency sign,
 * cuts the rest into runs of digits and the marks between them, decides which mark is the decimal
 * one, and checks that the others separate groups of three. Each Reader serves one value, because
 * it remembers the sign it has seen. A value that fails any step leaves as std::invalid_argument.
 */
#include "tools/housedb/numbertext.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace housedb {
namespace {

constexpr std::array<std::string_view, 3> kCurrencySigns = {"$", "\u20AC", "\u00A3"};
// A plain space, the no-break space and the narrow no-break space, as French and other locales
// separate thousands.
constexpr std::array<std::string_view, 3> kSpaces = {" ", "\u00A0", "\u202F"};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

template <std::size_t N> bool takeFront(std::string_view& s, const std::array<std::string_view, N>& any) {
    for (std::string_view a : any) {
        if (s.substr(0, a.size()) == a) {
            s.remove_prefix(a.size());
            return true;
        }
    }
    return false;
}

template <std::size_t N> bool takeBack(std::string_view& s, const std::array<std::string_view, N>& any) {
    for (std::string_view a : any) {
        // The size test comes first because substr throws when its start lies past the end, which
        // cannot happen to the substr(0, n) of takeFront.
        if (s.size() >= a.size() && s.substr(s.size() - a.size()) == a) {
            s.remove_suffix(a.size());
            return true;
        }
    }
    return false;
}

class Reader {
public:
    Reader(DecimalMark mark, bool currency, std::string_view kind, bool whole)
        : mMark(mark)
        , mCurrency(currency)
        , mKind(kind)
        , mWhole(whole) {}

    // A sign may stand before or after a leading currency sign, so -$5 and $-5 both give minus 5,
    // while -$-5 is refused by the second takeSign.
    NumberText read(std::string_view s) {
        takeSign(s);
        if (takeFront(s, kCurrencySigns)) {
            currencySeen();
            while (takeFront(s, kSpaces)) {
            }
            takeSign(s);
        } else if (takeBack(s, kCurrencySigns)) {
            currencySeen();
            while (takeBack(s, kSpaces)) {
            }
        }
        return readDigits(s);
    }

private:
    [[noreturn]] void refuse(const std::string& why) const { throw std::invalid_argument(why); }

    [[noreturn]] void notANumber() const {
        refuse("is not " + std::string(mKind) +
               (mCurrency ? " (digits, with a point or comma before the decimals, $, € or £ if you like)"
                          : " (digits only)"));
    }

    void takeSign(std::string_view& s) {
        if (s.empty() || (s.front() != '-' && s.front() != '+'))
            return;
        if (mSigned)
            refuse("has more than one sign; keep one - or + before the number");
        mSigned = true;
        mResult.negative = s.front() == '-';
        s.remove_prefix(1);
    }

    void currencySeen() const {
        if (!mCurrency)
            refuse("has a currency sign, which " + std::string(mKind) +
                   " cannot take; save the cells unformatted or remove the sign");
    }

    // Splits s into its runs of digits and the separators between them.
    NumberText readDigits(std::string_view s) {
        std::string digits;
        std::string marks; // one character per separator: '.', ',' or ' ' for any space
        // Ends up one longer than marks: runs[i] and runs[i + 1] count the digits on either side
        // of marks[i]. 231.000,50 gives the runs 3, 3, 2 and the marks ".,", and .5 gives the runs
        // 0, 1.
        std::vector<std::size_t> runs;
        std::size_t run = 0;
        while (!s.empty()) {
            if (isDigit(s.front())) {
                digits.push_back(s.front());
                ++run;
                s.remove_prefix(1);
                continue;
            }
            char mark = s.front();
            if (mark == '.' || mark == ',')
                s.remove_prefix(1);
            else if (takeFront(s, kSpaces))
                mark = ' ';
            else if ((mark == '-' || mark == '+') && mSigned)
                refuse("has more than one sign; keep one - or + before the number");
            else
                notANumber();
            runs.push_back(run);
            marks.push_back(mark);
            run = 0;
        }
        runs.push_back(run);
        // Catches empty text and separators alone, and must come before digits.front() below.
        if (digits.empty())
            notANumber();
        const char decimal =
            decimalMarkOf(marks, runs, digits.front() == '0', digits.size() >= 3 && digits.ends_with("000"));
        return split(digits, marks, runs, decimal);
    }

    char decimalMarkOf(const std::string& marks, const std::vector<std::size_t>& runs, bool leadingZero,
                       bool endsInThreeZeros) const {
        // A fixed mark is returned without a look at the text; split finds out whether the two
        // agree. Under Either the marks decide: 231.000,50 has its comma last, so the comma is
        // decimal, and 1.234.567 repeats the point, so the comma is returned although the text has
        // none.
        if (mMark == DecimalMark::Point)
            return '.';
        if (mMark == DecimalMark::Comma)
            return ',';
        const std::size_t lastPoint = marks.rfind('.');
        const std::size_t lastComma = marks.rfind(',');
        if (lastPoint == std::string::npos && lastComma == std::string::npos)
            return '.';
        if (lastPoint != std::string::npos && lastComma != std::string::npos)
            return lastPoint > lastComma ? '.' : ',';
        const char only = lastPoint != std::string::npos ? '.' : ',';
        // npos is the largest value, so the minimum is the position of the mark that is present.
        const std::size_t at = std::min(lastPoint, lastComma);
        if (marks.find(only) != at) // more than one: they separate thousands
            return only == '.' ? ',' : '.';
        if (marks.find(' ') != std::string::npos) // spaces separate the thousands
            return only;
        // One mark alone: it separates thousands only before exactly three digits, after one to
        // three digits that do not begin with 0.
        const bool couldBeThousands = runs[at + 1] == 3 && runs[at] >= 1 && runs[at] <= 3 && !leadingZero;
        // 1.5, 0,125 and .500 end here, as their marks cannot separate thousands; 1,250 goes on.
        if (!couldBeThousands)
            return only;
        // As a whole number 1,250 can only mean 1250, but 1,000 could also be 1 with three zero
        // decimals, so it is refused below.
        if (mWhole && !endsInThreeZeros)
            return only == '.' ? ',' : '.';
        refuse(std::string("could be read with the ") + (only == '.' ? "point" : "comma") +
               " as the thousands separator or as the decimal mark; give --decimal-comma or "
               "--decimal-point to say which this file uses");
    }

    NumberText split(const std::string& digits, const std::string& marks,
                     const std::vector<std::size_t>& runs, char decimal) const {
        const std::size_t point = marks.find(decimal);
        if (point != std::string::npos && marks.find(decimal, point + 1) != std::string::npos)
            refuse(std::string("has more than one decimal ") + (decimal == '.' ? "point" : "comma") +
                   thousandsHint(decimal));
        const std::size_t groups = point == std::string::npos ? marks.size() : point;
        // The decimal mark has to be the last mark: 1.234,5 read with a decimal point stops here.
        if (point != std::string::npos && point + 1 != marks.size())
            refuse("has a thousands separator after the decimal mark" + thousandsHint(decimal));
        // The first run needs one to three digits and each later one exactly three, so with a
        // decimal point 12,345 passes while 1234,567 and 12,34 do not. All separators must be
        // alike, which refuses 1 234,567.
        for (std::size_t g = 0; g < groups; ++g) {
            if (runs[g + 1] == 0 || runs[0] == 0)
                notANumber();
            const bool sameSeparator = marks[g] == marks[0];
            const bool groupOfThree = runs[g + 1] == 3 && (g > 0 || (runs[0] >= 1 && runs[0] <= 3));
            if (!sameSeparator || !groupOfThree)
                refuse(std::string("has a ") +
                       (marks[g] == ','   ? "comma"
                        : marks[g] == '.' ? "point"
                                          : "space") +
                       " that does not separate groups of three digits" + thousandsHint(decimal));
        }
        // The runs before the decimal mark make the whole part and the rest the fraction:
        // 231.000,50 gives 231000 and 50, and "5." gives 5 and an empty fraction.
        std::size_t wholeDigits = 0;
        for (std::size_t g = 0; g <= groups; ++g)
            wholeDigits += runs[g];
        return {mResult.negative, digits.substr(0, wholeDigits), digits.substr(wholeDigits)};
    }

    std::string thousandsHint(char decimal) const {
        return std::string("; this file's numbers are read with a decimal ") +
               (decimal == '.' ? "point" : "comma") +
               " (--decimal-point or --decimal-comma says otherwise), or save the cells unformatted";
    }

    DecimalMark mMark;
    bool mCurrency;
    std::string_view mKind;
    bool mWhole;
    bool mSigned = false;
    NumberText mResult;
};

} // namespace

NumberText readNumberText(std::string_view text, DecimalMark mark, bool currency, std::string_view kind,
                          bool whole) {
    return Reader(mark, currency, kind, whole).read(text);
}

} // namespace housedb
