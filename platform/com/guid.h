#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace platform::com {

// A 128-bit identifier of a class, an interface or a type library.
struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    // The braced text form, "{8-4-4-4-12}" in upper-case hex digits.
    std::string toString() const;
    // Accepts the braced form (case-insensitive); anything else gives nullopt.
    static std::optional<Guid> parse(std::string_view text);

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;
};

// Readable test failures and messages: the braced form.
std::ostream& operator<<(std::ostream& out, const Guid& guid);

} // namespace platform::com
