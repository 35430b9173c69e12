#pragma once

#include "tools/housedb/csvreader.h"
#include "tools/housedb/jetwriter.h"

namespace housedb {

// The cell a CSV field gives for a column of that type:
//   an empty unquoted field is Null (a Yes/No column rejects it, having no Null);
//   Yes/No takes 1, 0, true, false, yes or no in any case; Byte, Integer, Long and AutoNumber take an
//   optional sign and digits within the type's range; Currency takes an optional sign, digits and at
//   most four decimals after a point; Single, Double and DateTime (days since 1899-12-30) take a
//   decimal number; Decimal takes an exact decimal; Text and Memo take the field as it is, a quoted
//   "" being a zero-length text.
// Throws std::invalid_argument with the reason the value does not fit.
Cell parseCell(const Column& column, const CsvField& field);

} // namespace housedb
