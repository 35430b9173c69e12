/*
 * Checks a house CSV row by row and gathers rows, errors and warnings in one HouseImport. Rows
 * come from HousesCsvReader; take() passes on the reader's problems, puts the cells through
 * brellix::checkHouseRow and stores the row as long as the whole import has no error. After an
 * ordinary bad row the rest is still checked, so that one run can report many problems. A CsvError
 * from the reader passes through, and no result is returned.
 */
#include "tools/housedb/houseimport.h"

#include "tools/housedb/housecsv.h"

#include "app/data/housecheck.h"
#include "platform/runtime/variant.h"

#include <algorithm>

namespace housedb {
namespace {

using platform::Variant;

// The value Brellix's reader delivers for a cell of the Houses layout.
Variant variantOf(const Cell& cell) {
    if (const auto* flag = std::get_if<bool>(&cell))
        return Variant(*flag);
    if (const auto* number = std::get_if<std::int64_t>(&cell))
        return Variant(static_cast<std::int16_t>(*number)); // the parser kept it within Integer
    if (const auto* text = std::get_if<std::string>(&cell))
        return Variant(*text);
    if (const auto* price = std::get_if<CurrencyTicks>(&cell))
        return Variant(platform::Currency::fromTicks(price->ticks));
    return Variant::null();
}

class Import {
public:
    Import(std::istream& in, const std::string& fileName, const CsvDialect& dialect)
        : mReader(in, fileName, dialect)
        , mLayout(housesTable()) {}

    HouseImport run() {
        if (!mReader.headerWarning().empty())
            warning(1, mReader.headerWarning());
        HouseCsvRow row;
        // Counts data rows, bad ones included; the lines the reader skips get no number.
        for (int number = 1; mReader.next(row); ++number) {
            if (!take(number, row))
                break;
        }
        return std::move(mResult);
    }

private:
    void error(std::int64_t line, const std::string& what) {
        // The list is capped but the count is not: 150 problems give 100 messages and an
        // errorCount of 150, and loads() goes by the count.
        if (mResult.errors.size() < HouseImport::MaxReported)
            mResult.errors.push_back(mReader.fileName() + ":" + std::to_string(line) + ": " + what);
        ++mResult.errorCount;
    }

    void warning(std::int64_t line, const std::string& what) {
        if (mResult.warnings.size() < HouseImport::MaxReported)
            mResult.warnings.push_back(mReader.fileName() + ":" + std::to_string(line) +
                                       ": warning: " + what);
        ++mResult.warningCount;
    }

    // false when reading has to stop here
    bool take(int number, HouseCsvRow& row) {
        // A higher count after the steps below marks this row as bad, whichever of them found the
        // problem.
        const std::size_t before = mResult.errorCount;
        for (const std::string& problem : row.problems)
            error(row.line, problem);
        std::vector<brellix::RejectedRow> rejected;
        brellix::HouseRecord house;
        // A ragged row has no cells to look up; its problem is already counted as an error.
        if (!row.cells.empty())
            brellix::checkHouseRow(
                number, [&](const char* column) { return variantOf(row.cells[mLayout.indexOf(column)]); },
                house, rejected);
        for (const brellix::RejectedRow& r : rejected) {
            if (r.column.empty()) {
                error(row.line, r.reason + "; Brellix loads at most 32767 houses, reading stopped here");
                ++mResult.badRows;
                return false;
            }
            // A cell the CSV could not give has been named already; Null stands in for it.
            if (!reportedAlready(row, r.column))
                error(row.line, "column " + r.column + ", value " + r.value + ": " + r.reason);
        }
        // loads() covers the rows before this one too, so nothing is stored after a first error.
        // Storing comes before the count is compared, because a WriteError counts as an error of
        // this row.
        if (mResult.loads())
            store(row);
        if (mResult.errorCount != before) {
            // Nothing will be written now: the rows kept so far are let go.
            if (mResult.badRows++ == 0)
                mResult.table = RowByRowTable(mLayout);
            return true;
        }
        for (const brellix::SurprisingValue& s : brellix::surprisesOf(house))
            warning(row.line, "column " + s.column + ", value " + s.value + ": " + s.why);
        return true;
    }

    void store(const HouseCsvRow& row) {
        try {
            mResult.table.add(row.cells);
        } catch (const WriteError& e) {
            error(row.line, std::string("the row cannot be stored: ") + e.what());
        }
    }

    static bool reportedAlready(const HouseCsvRow& row, const std::string& column) {
        // Matches the start of the message HousesCsvReader::next builds, so the two wordings have
        // to change together. The comma keeps column Y from matching a problem of YearBuilt.
        const std::string prefix = "column " + column + ",";
        return std::any_of(row.problems.begin(), row.problems.end(),
                           [&](const std::string& p) { return p.rfind(prefix, 0) == 0; });
    }

    HousesCsvReader mReader;
    TableData mLayout;
    HouseImport mResult;
};

} // namespace

HouseImport importHousesCsv(std::istream& in, const std::string& fileName, const CsvDialect& dialect) {
    return Import(in, fileName, dialect).run();
}

} // namespace housedb
