#include "platform/jet/mdbsource.h"

#include "platform/jet/childreader.h"
#include "platform/jet/jetfile.h"

#include <algorithm>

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
    std::string bytes = readInChildProcess(path, [&](int fd) { readTable(fd, path, table, maxRecords); });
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
