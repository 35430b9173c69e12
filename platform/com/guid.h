#pragma once

#include <array>
#include <cstdint>
#include <cstring>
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

    // As two words: every interface query compares identifiers, and the member-wise form calls
    // memcmp for the last eight bytes.
    friend bool operator==(const Guid& a, const Guid& b) {
        std::uint64_t wordsA[2];
        std::uint64_t wordsB[2];
        std::memcpy(wordsA, &a, sizeof wordsA);
        std::memcpy(wordsB, &b, sizeof wordsB);
        return ((wordsA[0] ^ wordsB[0]) | (wordsA[1] ^ wordsB[1])) == 0;
    }
    friend auto operator<=>(const Guid&, const Guid&) = default;
};

static_assert(sizeof(Guid) == 16, "a Guid is compared as its 16 bytes");

// Readable test failures and messages: the braced form.
std::ostream& operator<<(std::ostream& out, const Guid& guid);

} // namespace platform::com
