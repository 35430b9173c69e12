#pragma once

#include <concepts>
#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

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

// A row name spelled from a value, for tables whose values say what they show: letters and digits
// stay, every other character becomes a word ("a;b" reads a_Semicolon_b, "-0.25" Minus_0_Dot_25),
// spaces separate words and read Space only at either end. An empty value reads Empty.
inline std::string spelledName(std::string_view text) {
    if (text.empty())
        return "Empty";
    static constexpr std::string_view words[][2] = {
        {";", "Semicolon"},  {"=", "Equals"},      {"'", "Apostrophe"},   {"\"", "Quote"},
        {"*", "Star"},       {"[", "OpenBracket"}, {"]", "CloseBracket"}, {"{", "OpenBrace"},
        {"}", "CloseBrace"}, {"(", "OpenParen"},   {")", "CloseParen"},   {"-", "Minus"},
        {"+", "Plus"},       {".", "Dot"},         {",", "Comma"},        {"\\", "Backslash"},
        {"/", "Slash"},      {":", "Colon"},       {"$", "Dollar"},       {"_", "Underscore"},
        {"#", "Hash"},       {"%", "Percent"},     {"&", "And"},          {"<", "Less"},
        {">", "Greater"},    {"?", "Question"},    {"!", "Bang"},         {"@", "At"},
        {"|", "Bar"},        {"~", "Tilde"},       {"^", "Caret"},        {"`", "Backtick"},
        {"\t", "Tab"},       {"\n", "Newline"}};
    std::string name;
    const auto word = [&name](std::string_view w) {
        if (!name.empty())
            name += '_';
        name += w;
    };
    bool inWord = false; // the last character was a letter or a digit
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            if (!inWord && !name.empty())
                name += '_';
            name += static_cast<char>(c);
            inWord = true;
            continue;
        }
        inWord = false;
        if (c == ' ') {
            if (i == 0 || i + 1 == text.size())
                word("Space");
            continue;
        }
        if (c >= 0x80) {
            // One word for a whole character beyond ASCII, whatever its length in UTF-8.
            while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
                ++i;
            word("NonAscii");
            continue;
        }
        std::string_view spelled = "Control";
        for (const auto& [character, spelling] : words)
            if (character[0] == static_cast<char>(c))
                spelled = spelling;
        word(spelled);
    }
    return name;
}

// The same for a number, as it prints ("-3" reads Minus_3, "0.625" 0_Dot_625).
template <typename Number> std::string spelledNumber(Number value) {
    std::ostringstream text;
    text.precision(10);
    text << value;
    return spelledName(text.str());
}

} // namespace platform::testing
