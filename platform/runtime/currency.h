#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace platform {

// 64-bit fixed point with four decimal places: the amount times 10 000 held as an integer.
class Currency {
public:
    static constexpr int64_t ticksPerUnit = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromTicks(int64_t ticks) { return Currency(ticks); }
    // Rounded to four decimals, halves to even; Overflow outside the range, TypeMismatch for NaN.
    static Currency fromDouble(double value);
    static Currency fromInteger(int64_t units);
    // Exact decimal parse of text such as "149999.5", " -3.25", "1e3"; nullopt if it is no number.
    // Throws Overflow when the number is outside the range.
    static std::optional<Currency> parse(std::string_view text);

    constexpr int64_t ticks() const { return mTicks; }
    double toDouble() const { return static_cast<double>(mTicks) / ticksPerUnit; }
    // "150000", "149999.5", "-3.25": '.' as separator, no thousands separator, trailing zeros dropped.
    std::string toText() const;

    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    constexpr explicit Currency(int64_t ticks)
        : mTicks(ticks) {}

    int64_t mTicks = 0;
};

std::ostream& operator<<(std::ostream& out, Currency value);

} // namespace platform
