#include "platform/jet/connectionstring.h"
#include "platform/jet/datacontrol.h"
#include "platform/jet/tests/jetpages.h"
#include "platform/jet/tests/tempfolder.h"
#include "platform/runtime/runtimeerror.h"
#include "tools/housedb/jetwriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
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

// housedata.mdb in folder, a table Houses of count sample rows; returns its path.
std::string writeSampleHouses(const jettest::TempFolder& folder, int count) {
    const std::string path = folder.file("housedata.mdb");
    housedb::writeDatabase(path, {housedb::sampleHousesTable(count)});
    return path;
}

std::string writeDamagedHouses(const jettest::TempFolder& folder, const Damage& damage) {
    const std::string path = writeSampleHouses(folder, 5);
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

// A table whose rows do not all reach the reader, or not as many as its definition says. damage
// returns how many rows it took away. says is part of what the error says after "<path> is damaged: ",
// with {stored}, {read} and {page} standing for the counts and the damaged page; empty for a table that
// must read in full.
struct LostRows {
    const char* name;
    std::function<std::uint32_t(jettest::JetPages& pages)> damage;
    const char* says;
};

std::uint32_t zeroSecondDataPage(jettest::JetPages& pages) {
    return pages.zeroDataPage(1);
}

void PrintTo(const LostRows& c, std::ostream* out) {
    *out << c.name;
}

const LostRows lostRows[] = {
    {"SoundTable", [](jettest::JetPages&) { return 0u; }, ""},
    // mdbtools skips a data page that does not name its table, with no more than a warning.
    {"ZeroedDataPage", zeroSecondDataPage,
     "holds {stored} rows by its definition, but {read} could be read (mdbtools: warning: page {page} from "
     "map doesn't match"},
    {"CountOneHigh",
     [](jettest::JetPages& pages) {
         pages.setStoredRowCount(pages.storedRowCount() + 1);
         return 0u;
     },
     "holds {stored} rows by its definition, but {read} could be read"},
    {"CountOneLow",
     [](jettest::JetPages& pages) {
         pages.setStoredRowCount(pages.storedRowCount() - 1);
         return 0u;
     },
     "holds {stored} rows by its definition, but {read} were read"},
    // The count made to agree with what is left: the library's warning alone tells of the damage.
    {"ZeroedDataPageCountAgrees",
     [](jettest::JetPages& pages) {
         const std::uint32_t lost = zeroSecondDataPage(pages);
         pages.setStoredRowCount(pages.storedRowCount() - lost);
         return lost;
     },
     "(mdbtools: warning: page {page} from map doesn't match"},
};

std::string replaced(std::string text, const std::string& name, const std::string& value) {
    for (std::size_t at; (at = text.find(name)) != std::string::npos;)
        text.replace(at, name.size(), value);
    return text;
}

class LostRowsTest : public testing::TestWithParam<LostRows> {};

TEST_P(LostRowsTest, AreDamageNamedWithTheCounts) {
    const jettest::TempFolder folder;
    const std::string path = writeSampleHouses(folder, 200);
    std::uint32_t stored = 0;
    std::uint32_t readable = 200;
    std::size_t page = 0;
    {
        jettest::JetPages pages(path);
        ASSERT_EQ(pages.storedRowCount(), 200u);
        ASSERT_GE(pages.dataPages().size(), 3u) << "200 rows fill more than two pages";
        page = pages.dataPages()[1];
        readable -= GetParam().damage(pages);
        stored = pages.storedRowCount();
        pages.save();
    }

    DataControl control;
    control.setConnectionString(platform::jet::ConnectionString::forJetDatabase(path).toString());
    control.setRecordSource("select * from Houses");
    std::uint32_t delivered = 0;
    std::string error;
    try {
        for (auto& houses = control.recordset(); !houses.eof(); houses.moveNext())
            ++delivered;
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::BadFileFormat);
        error = e.what();
    }
    // Every row that could be read reaches the reader before the error.
    EXPECT_EQ(delivered, readable);
    if (*GetParam().says == '\0') {
        EXPECT_EQ(error, "");
        return;
    }
    std::string says = replaced(GetParam().says, "{stored}", std::to_string(stored));
    says = replaced(says, "{read}", std::to_string(readable));
    says = replaced(says, "{page}", std::to_string(page));
    const std::string prefix = "the database " + path + " is damaged: ";
    EXPECT_EQ(error.substr(0, prefix.size()), prefix) << error;
    EXPECT_NE(error.find(says), std::string::npos) << error;
}

// A reader that asks for fewer rows than the table holds never reaches the rest: damage past the limit
// goes unseen, and a table of millions of rows costs only the rows asked for.
TEST(MaxRecords, RowsPastTheLimitAreNeverRead) {
    const jettest::TempFolder folder;
    const std::string path = writeSampleHouses(folder, 200);
    std::uint32_t firstPageRows = 0;
    {
        jettest::JetPages pages(path);
        firstPageRows = pages.rowsOnPage(pages.dataPages().front());
        pages.zeroDataPage(-1);
        pages.save();
    }
    DataControl control;
    control.setConnectionString(platform::jet::ConnectionString::forJetDatabase(path).toString());
    control.setRecordSource("select * from Houses");
    const auto rowsRead = [&control] {
        std::uint32_t rows = 0;
        for (auto& houses = control.refresh(); !houses.eof(); houses.moveNext())
            ++rows;
        return rows;
    };
    control.setMaxRecords(firstPageRows);
    EXPECT_EQ(rowsRead(), firstPageRows);
    control.setMaxRecords(0);
    EXPECT_THROW(rowsRead(), RuntimeError);
}

// The rows a reader can make room for before reading: the table's, or the limit when it is lower, and
// in a sound file exactly as many as are then read.
TEST(MaxRecords, ExpectedRowsAreTheRowsRead) {
    const jettest::TempFolder folder;
    const std::string path = writeSampleHouses(folder, 200);
    DataControl control;
    control.setConnectionString(platform::jet::ConnectionString::forJetDatabase(path).toString());
    control.setRecordSource("select * from Houses");
    for (const auto& [limit, expected] :
         {std::pair<std::size_t, std::size_t>{0, 200}, {50, 50}, {199, 199}, {200, 200}, {500, 200}}) {
        control.setMaxRecords(limit);
        auto& houses = control.refresh();
        EXPECT_EQ(houses.expectedRowCount(), expected) << "MaxRecords " << limit;
        std::size_t rows = 0;
        for (; !houses.eof(); houses.moveNext())
            ++rows;
        EXPECT_EQ(rows, expected) << "MaxRecords " << limit;
    }
}

INSTANTIATE_TEST_SUITE_P(Jet, LostRowsTest, testing::ValuesIn(lostRows),
                         [](const testing::TestParamInfo<LostRows>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
