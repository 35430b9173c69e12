#include "platform/jet/mdbsource.h"

#include "platform/jet/childreader.h"
#include "platform/jet/jetfile.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace platform::jet {
namespace {

// Rows go to the parent in batches, so that a large table never waits on one write per row.
constexpr std::size_t batchBytes = 1 << 16;

void readTable(int fd, const std::string& path, const std::string& table, std::size_t maxRecords) {
    TableStreamWriter out;
    try {
        const std::unique_ptr<MdbTable> source = MdbTable::open(path, table);
        out.header(*source, maxRecords == 0 ? source->definedRowCount()
                                            : std::min(source->definedRowCount(), maxRecords));
        // Reading stops at the limit, so a table of millions of rows costs no more than the rows asked for.
        for (std::size_t rows = 0; (maxRecords == 0 || rows < maxRecords) && source->fetch(path); ++rows) {
            out.row(*source);
            if (out.size() >= batchBytes && !writeAll(fd, out.take()))
                return;
        }
        out.end();
    } catch (const RuntimeError& error) {
        out.error(error);
    }
    writeAll(fd, out.take());
}

} // namespace

std::unique_ptr<Recordset::Source> Recordset::Source::open(const std::string& path, const std::string& table,
                                                           std::size_t maxRecords) {
    checkJetFile(path);
    // A table's rows take about as many bytes in the stream as in the file (52 against 47 a row for the
    // houses): twice the file holds them without the stream being copied as it grows.
    std::error_code unknown;
    const std::uintmax_t fileBytes = std::filesystem::file_size(path, unknown);
    const std::size_t expectedBytes =
        unknown ? 0 : std::size_t(std::min<std::uintmax_t>(fileBytes, SIZE_MAX / 2)) * 2;
    std::string bytes = readInChildProcess(
        path, [&](int fd) { readTable(fd, path, table, maxRecords); }, {}, expectedBytes);
    std::unique_ptr<Source> source(new Source(TableStreamReader(std::move(bytes), path)));
    source->mStream.header(source->mTableName, source->mColumns, source->mExpectedRows);
    source->mPlaces.resize(source->mColumns.size());
    source->mCells.assign(source->mColumns.size(), Cell(Variant()));
    source->mMadeAt.assign(source->mColumns.size(), 0);
    return source;
}

bool Recordset::Source::fetch(const std::string&) {
    ++mRowNumber;
    return mStream.row(mPlaces);
}

const Recordset::Source::Cell& Recordset::Source::cell(std::size_t index) const {
    if (mMadeAt[index] != mRowNumber) {
        mCells[index] = mStream.cell(mPlaces[index]);
        mMadeAt[index] = mRowNumber;
    }
    return mCells[index];
}

} // namespace platform::jet
