/*
 * Turns tables of cells into the complete image of a Jet 4 database and writes it to disk. Each
 * table is first packed into encoded rows, then imageOf gives every page its number, and only then
 * does FileAssembly build the pages, because definitions, the catalog and long-value pointers all
 * hold page numbers. Tables given whole and tables built row by row meet in pack and share the
 * path from there. The image is held in memory until it is finished.
 */
#include "tools/housedb/jetwriter.h"

#include "tools/housedb/jetpages.h"
#include "tools/housedb/jettext.h"
#include "tools/housedb/rowencoder.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>

namespace housedb {

std::string_view toString(ColumnType type) {
    switch (type) {
    case ColumnType::Boolean:
        return "Boolean";
    case ColumnType::Byte:
        return "Byte";
    case ColumnType::Integer:
        return "Integer";
    case ColumnType::Long:
        return "Long";
    case ColumnType::AutoNumber:
        return "AutoNumber";
    case ColumnType::Currency:
        return "Currency";
    case ColumnType::Single:
        return "Single";
    case ColumnType::Double:
        return "Double";
    case ColumnType::DateTime:
        return "DateTime";
    case ColumnType::Text:
        return "Text";
    case ColumnType::Memo:
        return "Memo";
    case ColumnType::Decimal:
        return "Decimal";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

namespace {

// Page 1 holds every usage map; page 2 is the catalog's definition, as every reader expects.
constexpr std::uint32_t UsageMapPage = 1;
constexpr std::uint32_t CatalogPage = 2;
// With the catalog that makes at most 21 * 2 = 42 map rows of 69 + 2 bytes each, 2982 of the 4082
// bytes page 1 has for rows. Check this sum before raising the limit, as dataPage does not test
// the fit.
constexpr std::size_t MaxTables = 20; // two usage maps per table must fit on page 1
constexpr std::int64_t TablesContainerId = 0x0F000001;
// Only the top bit of a 32-bit Long, written as the negative number it is when signed; the
// positive value would lie outside a Long's range.
constexpr std::int64_t SystemObjectFlags = -0x80000000LL;

// A table with its rows already encoded. The page numbers at the end stay zero until imageOf and
// placeData assign them, and putTable must not run before that.
struct PackedTable {
    std::string name;
    bool system = false;
    TableLayout layout;
    std::vector<Bytes> rows;
    std::vector<std::size_t> rowsPerPage;
    std::vector<LongValue> longValues;
    std::uint32_t rowCount = 0;
    std::int64_t nextAutoNumber = 0;
    std::uint32_t definitionPage = 0;
    std::uint32_t firstDataPage = 0;
    std::uint32_t bitmapFirst = 0;
    std::uint32_t longValueFirst = 0;
};

// Checks one name and records it in seen, so passing the same set for all tables is what finds
// duplicates. Decoding errors are turned into WriteError, the type callers are told to expect.
void checkTableName(const std::string& name, std::set<std::string>& seen) {
    if (name.empty())
        throw WriteError("a table has no name");
    std::size_t chars = 0;
    try {
        chars = ucs2Length(name);
    } catch (const std::invalid_argument& e) {
        throw WriteError("table name \"" + name + "\": " + e.what());
    }
    // The limit counts characters, not UTF-8 bytes, so 64 accented letters still pass.
    if (chars > 64)
        throw WriteError("table name \"" + name + "\" is longer than 64 characters");
    if (name.rfind("MSys", 0) == 0)
        throw WriteError("table name \"" + name + "\" is reserved for system tables");
    if (!seen.insert(name).second)
        throw WriteError("table " + name + " appears twice");
}

// Rows, encoder and layout of a table whose rows arrive one by one.
struct TableRows {
    TableRows(const TableData& table, bool system)
        : name(table.name)
        , system(system)
        , layout(layoutOf(table))
        , encoder(table.name, layout) {}
    TableRows(const TableRows&) = delete; // the encoder refers to layout
    TableRows& operator=(const TableRows&) = delete;

    // The encoder gets the index the new row will have, counting from 0, because rows.size() is
    // read before the row is appended.
    void add(const std::vector<Cell>& cells) { rows.push_back(encoder.encode(cells, rows.size())); }

    std::string name;
    bool system;
    // Must stay declared before encoder: members are initialized in this order, and the encoder is
    // built on this layout.
    TableLayout layout;
    RowEncoder encoder;
    std::vector<Bytes> rows;
};

// Takes the rows and long values out of table, which should not be used for adding afterwards. The
// split into pages is fixed here, so later steps may overwrite bytes within a row but must not
// change its length. A row too large for a page throws here.
PackedTable pack(TableRows&& table) {
    PackedTable packed;
    packed.name = table.name;
    packed.system = table.system;
    packed.layout = table.layout;
    packed.rows = std::move(table.rows);
    packed.rowsPerPage = rowsPerPage(packed.rows, table.name);
    packed.longValues = std::move(table.encoder.longValues());
    packed.rowCount = static_cast<std::uint32_t>(packed.rows.size());
    // Without an AutoNumber column nextAutoNumber stays 0, which the definition takes to mean
    // there is none.
    for (const JetColumn& column : packed.layout.columns) {
        if (column.type == ColumnType::AutoNumber)
            packed.nextAutoNumber = table.encoder.maxAutoNumber() + 1;
    }
    return packed;
}

PackedTable pack(const TableData& table, bool system) {
    TableRows rows(table, system);
    rows.rows.reserve(table.rows.size());
    for (const std::vector<Cell>& cells : table.rows)
        rows.add(cells);
    return pack(std::move(rows));
}

// Lists the tables container, the catalog itself and then each user table, with its definition
// page as Id. The definitionPage values must be final for the result to be usable; before that it
// serves only for measuring.
TableData catalogTable(const std::vector<PackedTable>& tables) {
    using T = ColumnType;
    TableData catalog{"MSysObjects", {}, {}};
    catalog.columns = {{"Id", T::Long},      {"ParentId", T::Long}, {"Name", T::Text, 128},
                       {"Type", T::Integer}, {"Flags", T::Long},    {"LvProp", T::Memo}};
    catalog.rows.push_back({TablesContainerId, std::int64_t{0x0F000000}, std::string("Tables"),
                            std::int64_t{3}, std::int64_t{0}, std::monostate{}});
    catalog.rows.push_back({std::int64_t{CatalogPage}, TablesContainerId, std::string("MSysObjects"),
                            std::int64_t{1}, SystemObjectFlags, std::monostate{}});
    for (const PackedTable& table : tables) {
        catalog.rows.push_back({std::int64_t{table.definitionPage}, TablesContainerId, table.name,
                                std::int64_t{1}, std::int64_t{0}, std::monostate{}});
    }
    return catalog;
}

// LvProp is encoded as a Memo, since ColumnType has no Ole, and is relabelled in the layout
// afterwards. This relies on LvProp being the last column and on its cells all being Null.
PackedTable packCatalog(const std::vector<PackedTable>& tables) {
    const TableData catalog = catalogTable(tables);
    PackedTable packed = pack(catalog, true);
    packed.layout.columns.back().jetType = JetType::Ole;
    return packed;
}

std::uint32_t dataPageCount(const PackedTable& t) {
    return static_cast<std::uint32_t>(t.rowsPerPage.size());
}

// The maps of table mapIndex are rows 2 * mapIndex and 2 * mapIndex + 1 of page 1, so index 1
// gives the pointers 0x102 and 0x103. The result points into t, which has to outlive it.
TableDefinition definitionOf(const PackedTable& t, std::size_t mapIndex) {
    const auto mapRow = [](std::size_t row) { return UsageMapPage << 8 | static_cast<std::uint32_t>(row); };
    return {&t.layout, t.rowCount,           t.nextAutoNumber,
            t.system,  mapRow(2 * mapIndex), mapRow(2 * mapIndex + 1)};
}

// Builds the pages just to count them. Zero for the map index and first page does no harm, because
// these numbers have a fixed width and leave the size unchanged.
std::uint32_t definitionPageCount(const PackedTable& t) {
    return static_cast<std::uint32_t>(tableDefinitionPages(definitionOf(t, 0), 0).size());
}

// Places the data, bitmap and long-value pages of a table from page next on, and points its rows at
// their long values; returns the page after them.
std::uint32_t placeData(PackedTable& t, std::uint32_t next) {
    t.firstDataPage = next;
    t.bitmapFirst = next + dataPageCount(t);
    t.longValueFirst = t.bitmapFirst + bitmapPageCount(t.firstDataPage, dataPageCount(t));
    next = t.longValueFirst;
    for (const LongValue& value : t.longValues) {
        // Fills in the pointer inside the encoded row, so this has to happen before putTable
        // copies the rows into pages. The value starts in row 0 of page next, hence next << 8.
        putU32(t.rows[value.row], value.pointerAt, next << 8);
        next += longValuePageCount(value.data.size());
    }
    return next;
}

// Holds one slot per page. Each slot has to be filled with a full page before bytes() is called:
// an empty one adds nothing to the output and would shift the pages after it. A page number past
// the end makes at() throw.
class FileAssembly {
public:
    explicit FileAssembly(std::uint32_t pageCount)
        : mPages(pageCount) {}

    void put(std::uint32_t page, Bytes bytes) { mPages.at(page) = std::move(bytes); }

    // Definition, data and bitmap pages of the table; its two usage maps go to mapRows.
    void putTable(const PackedTable& t, std::size_t mapIndex, std::vector<Bytes>& mapRows) {
        std::uint32_t page = t.definitionPage;
        for (Bytes& p : tableDefinitionPages(definitionOf(t, mapIndex), t.definitionPage))
            put(page++, std::move(p));
        page = t.firstDataPage;
        std::size_t firstRow = 0;
        for (std::size_t count : t.rowsPerPage) {
            put(page++, dataPage(std::span<const Bytes>(t.rows).subspan(firstRow, count), t.definitionPage));
            firstRow += count;
        }
        page = t.bitmapFirst;
        for (Bytes& p : bitmapPages(t.firstDataPage, dataPageCount(t)))
            put(page++, std::move(p));
        // Carries on from the page after the bitmaps, which is longValueFirst, and walks the
        // values in the order placeData did, so every value lands where its row points.
        for (const LongValue& value : t.longValues) {
            for (Bytes& p : longValuePages(value.data, page))
                put(page++, std::move(p));
        }
        mapRows.push_back(usageMapRow(t.firstDataPage, dataPageCount(t), t.bitmapFirst));
        // Only the last data page can have room left; it is the one a later insert would use.
        const std::uint32_t pages = dataPageCount(t);
        // A table without rows has no last page, and the formula would name the page before its
        // data. Its map starts at firstDataPage instead and covers zero pages.
        const std::uint32_t last = pages == 0 ? t.firstDataPage : t.firstDataPage + pages - 1;
        mapRows.push_back(usageMapRow(last, pages == 0 ? 0 : 1, 0));
    }

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> all;
        for (const Bytes& page : mPages)
            all.insert(all.end(), page.begin(), page.end());
        return all;
    }

private:
    std::vector<Bytes> mPages;
};

// Numbers all pages first, then builds them. For one table with one definition page and two data
// pages, the catalog's definition is page 2, the table's definition page 3, its data pages 4 and
// 5, and the catalog's data page 6, so the file has 7 pages.
std::vector<std::uint8_t> imageOf(std::vector<PackedTable> packed) {
    // The catalog's rows need the user tables' page numbers, so its data pages come last; the size
    // of its definition does not depend on them.
    std::uint32_t next = CatalogPage + definitionPageCount(packCatalog(packed));
    for (PackedTable& t : packed) {
        t.definitionPage = next;
        next = placeData(t, next + definitionPageCount(t));
    }
    // Packed a second time, now that definitionPage is set in every user table.
    PackedTable catalog = packCatalog(packed);
    catalog.definitionPage = CatalogPage;
    next = placeData(catalog, next);

    FileAssembly file(next);
    file.put(0, headerPage());
    std::vector<Bytes> mapRows;
    // Each call appends two rows to mapRows, so the calls must run in the order of their map
    // index, with the catalog at 0. Page 1 can be built only after the last of them.
    file.putTable(catalog, 0, mapRows);
    for (std::size_t i = 0; i < packed.size(); ++i)
        file.putTable(packed[i], i + 1, mapRows);
    file.put(UsageMapPage, dataPage(mapRows, 0));
    return file.bytes();
}

} // namespace

std::vector<std::uint8_t> databaseImage(const std::vector<TableData>& tables) {
    if (tables.size() > MaxTables)
        throw WriteError("at most " + std::to_string(MaxTables) + " tables can be written");
    std::set<std::string> names;
    std::vector<PackedTable> packed;
    for (const TableData& table : tables) {
        checkTableName(table.name, names);
        packed.push_back(pack(table, false));
    }
    return imageOf(std::move(packed));
}

// Gives the header's forward-declared Rows its body, so that the encoder and layout types stay out
// of the header.
struct RowByRowTable::Rows : TableRows {
    using TableRows::TableRows;
};

RowByRowTable::RowByRowTable(const TableData& layout) {
    std::set<std::string> names;
    checkTableName(layout.name, names);
    d = std::make_unique<Rows>(layout, false);
}

// The destructor and moves are defaulted here because unique_ptr needs the complete Rows type to
// delete it. A moved-from table has a null d, so add and rowCount must not be called on it.
RowByRowTable::~RowByRowTable() = default;
RowByRowTable::RowByRowTable(RowByRowTable&&) noexcept = default;
RowByRowTable& RowByRowTable::operator=(RowByRowTable&&) noexcept = default;

void RowByRowTable::add(const std::vector<Cell>& row) {
    d->add(row);
}

std::size_t RowByRowTable::rowCount() const {
    return d->rows.size();
}

// Uses the table up: its rows are moved out, and a caller has to hand it over with std::move
// because the type cannot be copied.
std::vector<std::uint8_t> databaseImage(RowByRowTable table) {
    std::vector<PackedTable> packed;
    packed.push_back(pack(std::move(*table.d)));
    return imageOf(std::move(packed));
}

void writeDatabase(const std::filesystem::path& out, const std::vector<TableData>& tables) {
    // Built before the file is opened, since opening truncates it; a table that cannot be written
    // thus leaves an existing file as it was.
    const std::vector<std::uint8_t> image = databaseImage(tables);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    if (!file)
        throw WriteError("cannot create " + out.string() + ": " + std::strerror(errno));
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    file.close();
    // Checked after close because buffered bytes may reach the disk only then, and a full disk may
    // not show up earlier.
    if (!file)
        throw WriteError("cannot write " + out.string() + ": " + std::strerror(errno));
}

} // namespace housedb
