#pragma once

#include "tools/housedb/csvdialect.h"
#include "tools/housedb/jetwriter.h"

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace housedb {

// What reading a house CSV against Brellix's own loading rules found.
struct HouseImport {
    static constexpr std::size_t MaxReported = 100;

    RowByRowTable table{housesTable()}; // every row, when no row is bad; otherwise emptied
    std::vector<std::string> errors;    // "file:line: ...", the first MaxReported problems
    std::size_t errorCount = 0;         // every problem found
    std::size_t badRows = 0;            // rows with at least one problem
    std::vector<std::string> warnings;  // "file:line: warning: ...", the first MaxReported
    std::size_t warningCount = 0;

    bool loads() const { return errorCount == 0; }
};

// Reads the CSV (see HousesCsvReader) and applies to every row exactly the rules by which Brellix
// refuses a row of its database (brellix::checkHouseRow), then warns about what loads but can never
// be shown as expected (brellix::surprisesOf). Reading stops at the first row past Brellix's house
// limit. A problem of the whole file (header, CSV syntax) throws CsvError.
HouseImport importHousesCsv(std::istream& in, const std::string& fileName, const CsvDialect& dialect = {});

} // namespace housedb
