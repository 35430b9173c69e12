#pragma once

#include "tools/housedb/csvreader.h"
#include "tools/housedb/numbertext.h"

#include <optional>
#include <string>

namespace housedb {

// How a CSV file writes its records and numbers, as the user gave it or as it is to be found.
struct CsvDialect {
    char separator = CsvReader::FindSeparator; // or ',', ';', '\t'
    std::optional<DecimalMark> decimalMark;    // none: decimalMarkFor decides

    // A point where the separator is a comma (a decimal comma would split the number), where it is
    // not, the value has to show it (see DecimalMark::Either).
    DecimalMark decimalMarkFor(char separatorInUse) const {
        if (decimalMark)
            return *decimalMark;
        return separatorInUse == ',' ? DecimalMark::Point : DecimalMark::Either;
    }
};

// A separator as messages name it: `,`, `;` or tab.
inline std::string separatorName(char separator) {
    return separator == '\t' ? std::string("tab") : "`" + std::string(1, separator) + "`";
}

// The --separator option's words for a separator: ",", ";" or "tab".
inline std::string separatorOption(char separator) {
    return separator == '\t' ? std::string("tab") : "'" + std::string(1, separator) + "'";
}

} // namespace housedb
