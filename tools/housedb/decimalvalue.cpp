/*
 * Encodes decimal text exactly, by joining its digits into one integer scaled by a power of ten,
 * without passing through floating point.
 */
#include "tools/housedb/decimalvalue.h"

#include <stdexcept>
#include <string>

namespace housedb {

Bytes encodeDecimal(std::string_view text, int precision, int scale) {
    __extension__ using Magnitude = unsigned __int128;
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    const auto digitsOnly = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // Digits on one side of the point are enough, so 5. and .5 pass while a lone point does not. A
    // second point lands in fraction and is refused as a non-digit.
    if ((whole.empty() && fraction.empty()) || !digitsOnly(whole) || !digitsOnly(fraction))
        throw std::invalid_argument("is not a decimal number");
    if (fraction.size() > static_cast<std::size_t>(scale))
        throw std::invalid_argument("has more than " + std::to_string(scale) + " digits after the point");
    std::string digits =
        std::string(whole) + std::string(fraction) + std::string(scale - fraction.size(), '0');
    // Leading zeros do not count towards the precision. For zero the search gives npos, which min
    // turns into the whole length, leaving digits empty.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.size() > static_cast<std::size_t>(precision))
        throw std::invalid_argument("has more than " + std::to_string(precision) + " digits");
    Magnitude magnitude = 0;
    for (char d : digits)
        magnitude = magnitude * 10 + static_cast<unsigned>(d - '0');
    // Zero has no sign, so -0 is stored like 0. With scale 4, -12.345 becomes 123450: 0x80, twelve
    // zero bytes, then 3A E2 01 00.
    Bytes out{static_cast<std::uint8_t>(negative && magnitude != 0 ? 0x80 : 0x00)};
    for (int word = 3; word >= 0; --word)
        appendLe(out, static_cast<std::uint32_t>(magnitude >> (32 * word)), 4);
    return out;
}

} // namespace housedb
