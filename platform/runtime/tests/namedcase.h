#pragma once

#include <concepts>
#include <ostream>
#include <string>

namespace platform::testing {

// A row of a parameterised table: its name names the case in ctest's list and in failure messages.
struct NamedCase {
    const char* name;
};

template <std::derived_from<NamedCase> Case> void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

// The test name generator for a table of named rows.
inline constexpr auto caseName = [](const auto& info) { return std::string(info.param.name); };

} // namespace platform::testing
