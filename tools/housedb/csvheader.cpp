/*
 * Turns the header record of a CSV file into a map from table columns to field indexes, or throws
 * a message telling the user how to mend the file or the options. matchHeader first refuses a
 * header that was split ambiguously or lost fields, then walks the fields to fill the map, and
 * last looks for required columns still unfilled. The helpers above it word the refusals, and
 * nothing is kept between calls.
 */
#include "tools/housedb/csvheader.h"

#include "app/data/shownvalue.h"
#include "platform/runtime/text.h"
#include "tools/housedb/csvdialect.h"

#include <algorithm>
#include <string_view>

namespace housedb {
namespace {

// "a, b and c"
std::string listed(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return out;
}

// separatorsFound is filled while the reader is finding the separator, so a header read with a
// named one passes here. A header such as Number;X,Y holds two kinds, and the user is offered
// --separator ';' and --separator ','.
void refuseMixedSeparators(const HeaderRecord& header) {
    if (header.separatorsFound.size() < 2)
        return;
    std::vector<std::string> names;
    std::vector<std::string> options;
    for (char s : header.separatorsFound) {
        names.push_back(separatorName(s));
        options.push_back("--separator " + separatorOption(s));
    }
    throw CsvHeaderError("the header holds " + listed(names) +
                         " between column names; say which one separates the columns with " +
                         listed(options));
}

// The separator other than the one in use that the header's names hold, if any.
std::optional<char> separatorItLooksSplitBy(const HeaderRecord& header) {
    for (const CsvField& field : header.fields) {
        // A header Number;X;Y read with a comma is one field holding semicolons, so the semicolon
        // is returned. The first field holding a candidate decides, and within it the order of
        // SeparatorCandidates.
        for (char s : std::string_view(CsvReader::SeparatorCandidates)) {
            if (s != header.separator && field.text.find(s) != std::string::npos)
                return s;
        }
    }
    return std::nullopt;
}

[[noreturn]] void refuseMissing(const HeaderRecord& header, const std::vector<Column>& columns,
                                const Column& missing) {
    // A wrong separator makes columns look missing that are there, so this explanation goes before
    // the plain list of names.
    if (const std::optional<char> other = separatorItLooksSplitBy(header))
        throw CsvHeaderError("missing column " + missing.name + ": the header looks separated by " +
                             separatorName(*other) + ", not " + separatorName(header.separator) + "; give " +
                             "--separator " + separatorOption(*other) +
                             (header.separatorGiven ? " or leave --separator out" : ""));
    std::vector<std::string> required;
    std::string optional;
    for (const Column& c : columns) {
        if (c.type == ColumnType::AutoNumber)
            optional = c.name;
        else
            required.push_back(c.name);
    }
    throw CsvHeaderError("missing column " + missing.name + "; the header line names " + listed(required) +
                         (optional.empty() ? "" : " (" + optional + " may be added)") + ", in any order");
}

} // namespace

HeaderColumns matchHeader(const HeaderRecord& header, const std::vector<Column>& columns) {
    refuseMixedSeparators(header);
    // The reader counts fields past MaxFields but drops them, so a larger count means names that
    // cannot be matched here.
    if (header.fieldCount > header.fields.size())
        throw CsvHeaderError("the header has " + std::to_string(header.fieldCount) +
                             " columns, more than the " + std::to_string(CsvReader::MaxFields) +
                             " a CSV file of houses may have");
    HeaderColumns result;
    result.source.assign(columns.size(), std::nullopt);
    std::vector<std::string> ignored;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string& name = header.fields[i].text;
        const auto it = std::find_if(columns.begin(), columns.end(), [&](const Column& c) {
            return platform::equalsIgnoringCase(c.name, name);
        });
        if (it == columns.end()) {
            ignored.push_back(brellix::shownText(name) + " (column " + std::to_string(i + 1) + ")");
            continue;
        }
        // A filled slot means an earlier field matched the same column; names that differ in case,
        // such as Style and STYLE, collide here too.
        auto& source = result.source[static_cast<std::size_t>(it - columns.begin())];
        if (source)
            throw CsvHeaderError("column " + std::to_string(i + 1) + ": column " + brellix::shownText(name) +
                                 " appears twice; keep one of them");
        // This is the zero-based index into the fields of the data rows; messages count columns
        // from 1.
        source = i;
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (!result.source[c] && columns[c].type != ColumnType::AutoNumber)
            refuseMissing(header, columns, columns[c]);
    }
    if (!ignored.empty())
        result.ignoredWarning = (ignored.size() == 1 ? "column " : "columns ") + listed(ignored) +
                                (ignored.size() == 1 ? " is no column of a house and is ignored"
                                                     : " are no columns of a house and are ignored");
    return result;
}

} // namespace housedb
