/*
 * Converts between connection string text and an ordered list of key and value pairs. Parsing
 * walks the text once with a single cursor, alternating between a key and a value, and stores each
 * pair through set, so later duplicates replace earlier ones. Writing goes the other way, doubling
 * '=' in keys and quoting values that are not plain words. The list itself holds keys and values
 * unescaped.
 */
#include "platform/jet/connectionstring.h"

#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/text.h"

#include <algorithm>
#include <cctype>

namespace platform::jet {
namespace {

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// position counts from 0 and the message from 1: for "=x" the key starts at 0 and the error names
// character 1.
[[noreturn]] void malformed(std::string_view text, size_t position, std::string_view what) {
    throw RuntimeError(ErrorKind::InvalidProcedureCall,
                       "the connection string \"" + std::string(text) + "\" is malformed at character " +
                           std::to_string(position + 1) + ": " + std::string(what));
}

// Keeps only a view, so the text must outlive the parser. readKey leaves the cursor just after
// '=', readValue on the ';' or at the end.
class Parser {
public:
    explicit Parser(std::string_view text)
        : mText(text) {}

    ConnectionString parse() {
        ConnectionString result;
        while (mPos < mText.size()) {
            skipSpaces();
            // Consumes the separator left by readValue and also skips empty pairs: ";;A=1;" yields
            // the single pair A, 1.
            if (mPos < mText.size() && mText[mPos] == ';') {
                ++mPos;
                continue;
            }
            if (mPos == mText.size())
                break;
            std::string key = readKey();
            std::string value = readValue();
            result.set(std::move(key), std::move(value));
        }
        return result;
    }

private:
    void skipSpaces() {
        while (mPos < mText.size() && isSpace(mText[mPos]))
            ++mPos;
    }

    // A key runs to the first single '='; "==" stands for a literal '='.
    std::string readKey() {
        const size_t start = mPos;
        std::string key;
        while (mPos < mText.size()) {
            const char c = mText[mPos];
            // Pairs are taken from the left: "a==b=c" gives the key "a=b" and the value "c", while
            // "a==b" alone has no ending '=' and throws.
            if (c == '=' && mPos + 1 < mText.size() && mText[mPos + 1] == '=') {
                key += '=';
                mPos += 2;
            } else if (c == '=') {
                ++mPos;
                const std::string_view name = trimmed(key);
                if (name.empty())
                    malformed(mText, start, "a value has no key");
                return std::string(name);
            } else if (c == ';') {
                malformed(mText, mPos, "the key \"" + std::string(trimmed(key)) + "\" has no '='");
            } else {
                key += c;
                ++mPos;
            }
        }
        malformed(mText, start, "the key \"" + std::string(trimmed(key)) + "\" has no '='");
    }

    std::string readValue() {
        skipSpaces();
        if (mPos < mText.size() && (mText[mPos] == '"' || mText[mPos] == '\''))
            return readQuoted();
        // An unquoted value may hold '=', as only ';' ends it. Without a further ';' find returns
        // npos, which min turns into the end of the text; "A=" gives an empty value.
        const size_t end = std::min(mText.find(';', mPos), mText.size());
        std::string value(trimmed(mText.substr(mPos, end - mPos)));
        mPos = end;
        return value;
    }

    // Only the quote that opened the value is special inside it: 'it''s "x"' reads as it's "x".
    // Spaces within the quotes are kept.
    std::string readQuoted() {
        const char quote = mText[mPos];
        const size_t start = mPos++;
        std::string value;
        while (true) {
            if (mPos >= mText.size())
                malformed(mText, start, "a quoted value is not closed");
            const char c = mText[mPos++];
            if (c != quote) {
                value += c;
            } else if (mPos < mText.size() && mText[mPos] == quote) {
                value += quote;
                ++mPos;
            } else {
                break;
            }
        }
        // Only spaces may stand between the closing quote and the next ';', so "A='x'y" throws at
        // the y.
        skipSpaces();
        if (mPos < mText.size() && mText[mPos] != ';')
            malformed(mText, mPos, "text follows a quoted value");
        return value;
    }

    std::string_view mText;
    size_t mPos = 0;
};

// An empty value is not plain and is written as "". Characters such as ':', '\\' and spaces also
// lead to quoting, so most file paths are quoted.
bool isPlainWord(std::string_view value) {
    return !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    });
}

std::string escapedKey(std::string_view key) {
    std::string escaped;
    for (char c : key)
        escaped += c == '=' ? std::string("==") : std::string(1, c);
    return escaped;
}

} // namespace

ConnectionString ConnectionString::parse(std::string_view text) {
    return Parser(text).parse();
}

// The path is stored as it is; quoting waits until toString, so value() and dataSource() return it
// unchanged.
ConnectionString ConnectionString::forJetDatabase(std::string path) {
    ConnectionString result;
    result.set("Provider", std::string(jetProvider));
    result.set("Data Source", std::move(path));
    result.set("Persist Security Info", "False");
    return result;
}

std::optional<std::string> ConnectionString::value(std::string_view key) const {
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it)
        if (equalsIgnoringCase(it->first, key))
            return it->second;
    return std::nullopt;
}

// The old entry is erased and the new one appended, so a changed key moves to the end and takes
// the new spelling: setting "a" in A, B leaves B, a.
void ConnectionString::set(std::string key, std::string value) {
    std::erase_if(mEntries, [&](const auto& entry) { return equalsIgnoringCase(entry.first, key); });
    mEntries.emplace_back(std::move(key), std::move(value));
}

std::string ConnectionString::toString() const {
    std::string text;
    for (const auto& [key, value] : mEntries) {
        if (!text.empty())
            text += ';';
        text += escapedKey(key) + '=' + quoteConnectionValue(value);
    }
    return text;
}

// The value a"b becomes "a""b", which readQuoted turns back into a"b.
std::string quoteConnectionValue(std::string_view value) {
    if (isPlainWord(value))
        return std::string(value);
    std::string quoted = "\"";
    for (char c : value)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

} // namespace platform::jet
