#pragma once

#include "tools/housedb/bytes.h"
#include "tools/housedb/tablelayout.h"

#include <cstdint>
#include <span>
#include <vector>

namespace housedb {

constexpr std::size_t PageSize = 4096;

// The database definition page (page 0): engine name, Jet 4 version code, and the header region
// masked with the fixed RC4 key every Jet 4 reader removes. No password, no encryption.
Bytes headerPage();

// How many of the rows, in order, go on each successive data page. Throws WriteError when a row
// is larger than a page can hold.
std::vector<std::size_t> rowsPerPage(const std::vector<Bytes>& rows, const std::string& tableName);

// A data page holding rows (the first row at the end of the page) that belong to the table whose
// definition is on page owner.
Bytes dataPage(std::span<const Bytes> rows, std::uint32_t owner);

// The most bytes a long value may have to take a single LVAL row; longer ones are chained.
constexpr std::size_t SingleLongValueSize = PageSize - 14 - 2;

// How many LVAL pages a long value of that size takes: one, or one per chained piece.
std::uint32_t longValuePageCount(std::size_t size);

// The LVAL pages of one long value, from page first on; the value's pointer is first << 8.
std::vector<Bytes> longValuePages(const Bytes& value, std::uint32_t first);

// Pages are one page's worth of bits per map; an inline map covers this many from its start page.
constexpr std::uint32_t InlineMapPages = 64 * 8;
constexpr std::uint32_t BitmapPagePages = (PageSize - 4) * 8;
constexpr std::size_t UsageMapRowSize = 69;

// The usage map of `count` consecutive pages from `first`: inline (type 0) when they fit in its
// bitmap, else a reference map (type 1) whose bitmap pages start at page bitmapFirst.
Bytes usageMapRow(std::uint32_t first, std::uint32_t count, std::uint32_t bitmapFirst);

// How many bitmap pages the reference map of those pages needs (0 when the inline map does).
std::uint32_t bitmapPageCount(std::uint32_t first, std::uint32_t count);

// The bitmap pages of a reference map, in the order usageMapRow points at them.
std::vector<Bytes> bitmapPages(std::uint32_t first, std::uint32_t count);

struct TableDefinition {
    const TableLayout* layout;
    std::uint32_t rowCount;
    std::int64_t nextAutoNumber; // 0 when the table has no AutoNumber
    bool system;
    std::uint32_t usedPagesMap; // page << 8 | row of the usage maps
    std::uint32_t freePagesMap;
};

// The table definition spread over as many pages as it needs, the first one at page first.
std::vector<Bytes> tableDefinitionPages(const TableDefinition& definition, std::uint32_t first);

} // namespace housedb
