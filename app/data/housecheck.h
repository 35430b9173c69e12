#pragma once

#include <string>
#include <vector>

namespace brellix {

// A row the loader would refuse, and why.
struct RejectedRow {
    int row;            // counted from 1 in the order the database delivers them
    std::string column; // empty when the row as a whole is refused (more than 32,767 rows)
    std::string value;  // as error messages show it: Null, "abc", 32768
    std::string reason;
};

// Every row of the table Houses that loading would reject, by the loader's own conversions, the price
// level included. Problems of the whole file (missing, not a Jet database, no table Houses, a column
// missing from the table) throw RuntimeError instead.
std::vector<RejectedRow> findRejectedRows(const std::string& mdbPath);

} // namespace brellix
