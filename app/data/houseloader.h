#pragma once

#include "app/data/housetable.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace platform::jet {
class DataControl;
class Recordset;
} // namespace platform::jet

namespace brellix {

// Called once per row, right after houses[index] is stored: where the window creates its glyphs.
using HouseRowHook = std::function<void(int16_t index, const HouseRecord& house)>;

// The connection string for housedata.mdb in the application folder, its path quoted so that no
// folder name can change what is opened.
std::string houseConnectionString(const std::filesystem::path& applicationFolder);

// The most rows a house table is read to: one past the most houses there can be, so that a larger table
// stops at the row that overflows the house count instead of being read in full.
constexpr std::size_t houseRowLimit = 32768;

// Sets control to read the table Houses of the database the connection string names, no further than
// houseRowLimit rows.
void useHouseTable(platform::jet::DataControl& control, const std::string& connectionString);

// Reads every row of the record set into table, which starts empty: houseCount is raised (16-bit,
// row 32,768 overflows), houses regrown to houseCount + 1 elements, the columns of houseColumns that
// are read looked up by name (once) and converted, then the hook runs. A failing row throws
// RuntimeError of the original kind whose message names the file, the row number, the column and the
// value.
void readHouses(platform::jet::Recordset& houses, HouseTable& table, const std::string& fileName,
                const HouseRowHook& hook = {});

// Opens the database file with "select * from Houses" and reads it as readHouses does.
void loadHouses(const std::string& mdbPath, HouseTable& table, const HouseRowHook& hook = {});

} // namespace brellix
