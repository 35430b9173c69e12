#pragma once

#include "tools/housedb/csvreader.h"
#include "tools/housedb/jetwriter.h"
#include "tools/housedb/numbertext.h"

namespace housedb {

// The cell a CSV field gives for a column of that type:
//   an empty unquoted field is Null (a Yes/No column rejects it, having no Null);
//   Yes/No takes 1, 0, true, false, yes or no in any case, and the words spreadsheets write for them in
//   German, French and Spanish (WAHR, FALSCH, VRAI, FAUX, VERDADERO, FALSO; ja, nein, oui, non, sí);
//   Byte, Integer, Long and AutoNumber take a whole number within the type's range, Currency an
//   amount with at most four decimals and a currency sign if it likes, both as readNumberText reads
//   them with the file's decimal mark (decimals of zeros being whole); Single, Double and DateTime
//   (days since 1899-12-30) take a decimal number; Decimal takes an exact decimal; Text and Memo take
//   well-formed UTF-8 as it is, a quoted "" being a zero-length text.
// Throws std::invalid_argument with the reason the value does not fit and how to mend it.
Cell parseCell(const Column& column, const CsvField& field, DecimalMark mark = DecimalMark::Point);

} // namespace housedb
