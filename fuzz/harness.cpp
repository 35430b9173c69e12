/*
 * Runs one input at a time through the code that would read it: the bytes go to a file in a
 * scratch folder of this process, the loader opens that file, and its own error becomes a refused
 * Outcome. A broken promise prints a line on standard error and aborts, which a fuzzer records as
 * a crash. Exceptions of other types are not caught. File names are fixed and each input
 * overwrites the last, so calls must not overlap within a process.
 */
#include "fuzz/harness.h"

#include "app/data/houseloader.h"
#include "platform/controls/picture.h"
#include "platform/jet/connectionstring.h"
#include "platform/jet/datacontrol.h"
#include "platform/runtime/runtimeerror.h"
#include "tools/housedb/housecsv.h"
#include "tools/housedb/jetwriter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace brellix::fuzz {
namespace {

namespace fs = std::filesystem;
using platform::RuntimeError;

// The process id in the folder's name keeps fuzzers running side by side apart.
class Scratch {
public:
    Scratch()
        : mPath(fs::temp_directory_path() / ("brellix-fuzz-" + std::to_string(::getpid()))) {
        fs::create_directories(mPath);
    }
    ~Scratch() {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the process.
        std::error_code ignored;
        fs::remove_all(mPath, ignored);
    }
    const fs::path& path() const { return mPath; }

private:
    fs::path mPath;
};

fs::path writeInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const fs::path file = scratchFolder() / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Flushing here brings out a failed open or a full disk now, before a loader is blamed for a
    // short file.
    if (!out.flush()) {
        std::perror("brellix fuzz: cannot write the input");
        std::abort();
    }
    return file;
}

// A refusal must tell the user which file is at fault.
Outcome refused(const std::exception& error, const std::string& fileName) {
    const std::string message = error.what();
    if (message.find(fileName) == std::string::npos) {
        std::fprintf(stderr, "brellix fuzz: the error does not name %s: %s\n", fileName.c_str(),
                     message.c_str());
        std::abort();
    }
    return {false, message};
}

[[noreturn]] void broken(const std::string& what) {
    std::fprintf(stderr, "brellix fuzz: %s\n", what.c_str());
    std::abort();
}

// A file the writer produced must open and hold exactly the rows it was given.
void readBack(const fs::path& mdb, std::size_t rows) {
    platform::jet::DataControl control;
    control.setConnectionString(platform::jet::ConnectionString::forJetDatabase(mdb.string()).toString());
    control.setRecordSource("select * from Houses");
    try {
        platform::jet::Recordset& houses = control.recordset();
        std::size_t read = 0;
        for (; !houses.eof(); houses.moveNext()) {
            // Each value is fetched, not just each row stepped over, so that a cell that fails to
            // read raises its error here.
            for (std::size_t c = 0; c < houses.fieldCount(); ++c)
                houses.fields(c).value();
            ++read;
        }
        if (read != rows)
            broken("the written table holds " + std::to_string(read) + " rows instead of " +
                   std::to_string(rows));
    } catch (const RuntimeError& error) {
        broken(std::string("the written database does not read back: ") + error.what());
    }
}

} // namespace

const fs::path& scratchFolder() {
    // Made at first use and removed at normal exit. An abort runs no destructors, so the input
    // that caused it stays in the folder.
    static const Scratch scratch;
    return scratch.path();
}

Outcome houseDatabase(const std::uint8_t* data, std::size_t size) {
    const fs::path file = writeInput("housedata.mdb", data, size);
    platform::jet::DataControl control;
    useHouseTable(control, houseConnectionString(scratchFolder()));
    HouseTable table;
    try {
        readHouses(control.recordset(), table, "housedata.mdb");
    } catch (const RuntimeError& error) {
        return refused(error, "housedata.mdb");
    }
    // A filled table holds one record more than it has houses: 20 houses need 21 records. A count
    // of 0 is not checked.
    if (table.houseCount > 0 && table.houses.size() != static_cast<std::size_t>(table.houseCount) + 1)
        broken("the house table holds " + std::to_string(table.houses.size()) + " records for " +
               std::to_string(table.houseCount) + " houses");
    return {true, {}};
}

Outcome mapPicture(const std::uint8_t* data, std::size_t size) {
    const fs::path file = writeInput("zudurezmap640.jpg", data, size);
    try {
        const QImage picture = platform::controls::loadPicture(file.string());
        if (picture.isNull() || picture.format() != QImage::Format_RGB32)
            broken("a loaded picture is empty or not 32-bit RGB");
    } catch (const RuntimeError& error) {
        return refused(error, "zudurezmap640.jpg");
    }
    return {true, {}};
}

Outcome housesCsv(const std::uint8_t* data, std::size_t size) {
    const fs::path csv = writeInput("houses.csv", data, size);
    housedb::TableData table;
    try {
        table = housedb::readHousesCsv(csv);
    } catch (const housedb::CsvError& error) {
        return refused(error, "houses.csv");
    }
    const fs::path mdb = scratchFolder() / "written.mdb";
    try {
        housedb::writeDatabase(mdb, {table});
    } catch (const housedb::WriteError& error) {
        // A table that parsed may still be refused by the writer. This error is passed on without
        // the check that it names the file.
        return {false, error.what()};
    }
    // The row count comes from the parsed table, so a row lost or added in writing aborts.
    readBack(mdb, table.rows.size());
    return {true, {}};
}

} // namespace brellix::fuzz
