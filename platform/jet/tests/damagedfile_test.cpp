#include "housedb/jetwriter.h"
#include "platform/jet/connectionstring.h"
#include "platform/jet/datacontrol.h"
#include "platform/runtime/runtimeerror.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using platform::ErrorKind;
using platform::RuntimeError;
using platform::jet::DataControl;

namespace {

// Bytes written over a sound file. Each damage once took mdbtools or the reader down.
struct Damage {
    const char* name;
    std::streamoff offset;
    std::vector<std::uint8_t> bytes;
    const char* says; // what the error says after "housedata.mdb"
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

const Damage damages[] = {
    // mdbtools dereferences a null pointer while it reads the catalog (mdb_read_catalog).
    {"CatalogDefinition", 0x2037, {0xff}, " is damaged: reading it crashed the database library (signal 11"},
    // A zeroed usage map sends mdbtools' row fetch (mdb_map_find_next) through a null pointer.
    {"UsageMap",
     0x1010,
     {0, 0, 0, 0, 0, 0},
     " is damaged: reading it crashed the database library (signal 11"},
    // The first row's column offsets point past the end of the page; the cell is refused, not read.
    {"CellBeyondItsPage", 0x4ffb, {0x40}, " is damaged: a value of this column lies outside its page"},
};

std::string writeDamagedHouses(const jettest::TempFolder& folder, const Damage& damage) {
    housedb::TableData table = housedb::housesTable();
    for (int n = 1; n <= 5; ++n)
        table.rows.push_back(housedb::sampleHouseRow(n));
    const std::string path = folder.file("housedata.mdb");
    housedb::writeDatabase(path, {table});
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(damage.offset);
    file.write(reinterpret_cast<const char*>(damage.bytes.data()),
               static_cast<std::streamsize>(damage.bytes.size()));
    return path;
}

// Opens the table and reads every cell of every row, as the house loader does.
void readEverything(const std::string& path) {
    DataControl control;
    control.setConnectionString(platform::jet::ConnectionString::forJetDatabase(path).toString());
    control.setRecordSource("select * from Houses");
    for (auto& houses = control.recordset(); !houses.eof(); houses.moveNext())
        for (std::size_t c = 0; c < houses.fieldCount(); ++c)
            houses.fields(c).value();
}

class DamagedFile : public testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsReportedAsDamagedAndTheReaderLivesOn) {
    const jettest::TempFolder folder;
    const std::string path = writeDamagedHouses(folder, GetParam());
    try {
        readEverything(path);
        FAIL() << "the damaged file was read without an error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::BadFileFormat);
        EXPECT_NE(std::string(error.what()).find(path + GetParam().says), std::string::npos) << error.what();
    }
    // The same control reads a sound file afterwards: nothing of the failed read is left behind.
    const std::string sound = folder.file("sound.mdb");
    housedb::TableData table = housedb::housesTable();
    table.rows.push_back(housedb::sampleHouseRow(1));
    housedb::writeDatabase(sound, {table});
    EXPECT_NO_THROW(readEverything(sound));
}

INSTANTIATE_TEST_SUITE_P(Jet, DamagedFile, testing::ValuesIn(damages),
                         [](const testing::TestParamInfo<Damage>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
