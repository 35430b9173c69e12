#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::jet {

// An OLE DB connection string: "Key=Value" pairs separated by ';'. A value may be quoted with '"' or
// '\'', the quote doubled inside, so that a path holding ';', '=' or quotes stays one value.
class ConnectionString {
public:
    static constexpr std::string_view jetProvider = "Microsoft.Jet.OLEDB.4.0";

    ConnectionString() = default;

    // Throws RuntimeError(InvalidProcedureCall) naming the position of a malformed pair.
    static ConnectionString parse(std::string_view text);
    // "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path, quoted>;Persist Security Info=False".
    static ConnectionString forJetDatabase(std::string path);

    // Keys compare without regard to case; when a key occurs twice, the last one counts.
    std::optional<std::string> value(std::string_view key) const;
    void set(std::string key, std::string value);

    std::string provider() const { return value("Provider").value_or(""); }
    std::string dataSource() const { return value("Data Source").value_or(""); }

    // Values are quoted unless they are plain words, so parse(toString()) gives back the same pairs.
    std::string toString() const;

    const std::vector<std::pair<std::string, std::string>>& entries() const { return mEntries; }

private:
    std::vector<std::pair<std::string, std::string>> mEntries;
};

// The value as it must appear in a connection string: unchanged if it is a plain word, otherwise in
// double quotes with embedded double quotes doubled.
std::string quoteConnectionValue(std::string_view value);

} // namespace platform::jet
