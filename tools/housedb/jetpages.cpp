/*
 * Builds the 4096-byte pages of a Jet 4 file: the header, table definitions, data rows, long
 * values and usage maps. Callers choose where pages go and pass the numbers in; the functions
 * write them into owner fields, links and maps. The counts from longValuePageCount and
 * bitmapPageCount must agree with what longValuePages and bitmapPages return, since jetwriter.cpp
 * numbers pages from the counts before it builds those pages. No state is kept between calls.
 */
#include "tools/housedb/jetpages.h"

#include "tools/housedb/jettext.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace housedb {
namespace {

constexpr std::size_t RowCountOffset = 12;
constexpr std::size_t MaxRowsPerPage = 255; // a row pointer keeps the row number in one byte
constexpr std::uint32_t DefinitionTag = 1625;
constexpr std::size_t ColumnEntrySize = 25;
constexpr std::size_t DefinitionHeaderSize = 63;
constexpr std::uint16_t GeneralSortOrder = 0x0409;
constexpr std::size_t ChainPieceSize = SingleLongValueSize - 4; // each piece starts with the next pointer

// Plain RC4: the key schedule shuffles s, then the keystream is XORed into data in place. XOR
// undoes itself, so a second call over the same bytes with the same key restores them. The
// keystream starts afresh on each call, so a region has to go through in a single call.
void rc4(std::uint8_t* data, std::size_t length, const std::array<std::uint8_t, 4>& key) {
    std::array<std::uint8_t, 256> s;
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<std::uint8_t>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % key.size()]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (std::size_t n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[n] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

std::uint8_t columnFlags(const JetColumn& column) {
    std::uint8_t flags = 0x02; // updatable
    if (column.fixed)
        flags |= 0x01;
    if (column.type == ColumnType::AutoNumber)
        flags |= 0x04;
    return flags;
}

void appendColumn(Bytes& def, const JetColumn& column) {
    const std::size_t at = def.size();
    def.resize(at + ColumnEntrySize, 0);
    // Taken only after the resize, which may move the buffer and leave an earlier pointer
    // dangling.
    std::uint8_t* entry = def.data() + at;
    entry[0] = static_cast<std::uint8_t>(column.jetType);
    putLe(entry + 1, DefinitionTag, 4);
    putLe(entry + 5, column.number, 2);
    putLe(entry + 7, column.varIndex, 2);
    putLe(entry + 9, column.number, 2);
    // Bytes 11 and 12 depend on the type: the sort order for Text and Memo, precision and scale
    // for Numeric, zero for the rest.
    if (column.jetType == JetType::Text || column.jetType == JetType::Memo) {
        putLe(entry + 11, GeneralSortOrder, 2);
        entry[16] = 0x01; // text is stored in the compressed form where it can be
    } else if (column.jetType == JetType::Numeric) {
        entry[11] = static_cast<std::uint8_t>(column.precision);
        entry[12] = static_cast<std::uint8_t>(column.scale);
    }
    entry[15] = columnFlags(column);
    putLe(entry + 21, column.fixed ? column.fixedOffset : 0, 2);
    putLe(entry + 23, column.length, 2);
}

// Lays the definition out as one run of bytes without regard to page limits; tableDefinitionPages
// cuts it up. The column entries follow the 63-byte header, then come the names in the same column
// order. With 3 columns the names start at 63 + 3 * 25 = 138. Bytes 2 to 7 stay zero here because
// the splitting step fills them on the first page.
Bytes definitionStream(const TableDefinition& d) {
    const TableLayout& layout = *d.layout;
    Bytes def(DefinitionHeaderSize, 0);
    def[0] = 0x02;
    def[1] = 0x01;
    putU32(def, 12, DefinitionTag);
    putU32(def, 16, d.rowCount);
    putU32(def, 20, static_cast<std::uint32_t>(d.nextAutoNumber));
    def[24] = d.nextAutoNumber > 0 ? 0x01 : 0x00;
    def[40] = d.system ? 0x53 : 0x4E;
    const auto columnCount = static_cast<std::uint16_t>(layout.columns.size());
    putU16(def, 41, columnCount);
    putU16(def, 43, layout.varCount);
    putU16(def, 45, columnCount);
    putU32(def, 55, d.usedPagesMap);
    putU32(def, 59, d.freePagesMap);
    for (const JetColumn& column : layout.columns)
        appendColumn(def, column);
    for (const JetColumn& column : layout.columns) {
        const Bytes name = encodeUcs2(column.name);
        // The length counts bytes, not characters: "Id" gets 4.
        appendLe(def, name.size(), 2);
        def.insert(def.end(), name.begin(), name.end());
    }
    // Comes last because it needs the final size; the first 8 bytes are not counted.
    putU32(def, 8, static_cast<std::uint32_t>(def.size() - 8));
    return def;
}

// A page of the data-page layout: header, row offsets, rows from the end of the page down.
Bytes rowPage(std::span<const Bytes> rows) {
    Bytes page(PageSize, 0);
    page[0] = 0x01;
    page[1] = 0x01;
    putU16(page, RowCountOffset, static_cast<std::uint16_t>(rows.size()));
    // Rows grow down while their offsets grow up from byte 14. Rows of 100 and 50 bytes start at
    // 3996 and 3946, which leaves 3946 - 18 = 3928 free bytes. Nothing here checks the fit, so
    // callers must pass rows that fit together, as rowsPerPage arranges for table data.
    std::size_t end = PageSize;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        end -= rows[i].size();
        std::copy(rows[i].begin(), rows[i].end(), page.begin() + static_cast<std::ptrdiff_t>(end));
        putU16(page, RowCountOffset + 2 + 2 * i, static_cast<std::uint16_t>(end));
    }
    putU16(page, 2, static_cast<std::uint16_t>(end - (RowCountOffset + 2 + 2 * rows.size())));
    return page;
}

// A long-value page: a data page that names "LVAL" where a data page names its table.
Bytes lvalPage(const Bytes& row) {
    Bytes page = rowPage(std::span<const Bytes>(&row, 1));
    std::memcpy(page.data() + 4, "LVAL", 4);
    return page;
}

// Lowest bit first: bit 10 sets 0x04 in byte 1.
void setBit(std::uint8_t* bitmap, std::uint32_t bit) {
    bitmap[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
}

} // namespace

Bytes headerPage() {
    Bytes page(PageSize, 0);
    page[1] = 0x01;
    std::memcpy(page.data() + 4, "Standard Jet DB", 15);
    page[0x14] = 0x01; // Jet 4
    putU16(page, 0x3C, 1252);
    putU32(page, 0x3E, 0); // database key: pages are not encrypted
    putU32(page, 0x6E, GeneralSortOrder);
    // Masks bytes 0x18 to 0x97, so it has to follow the writes at 0x3C, 0x3E and 0x6E. The engine
    // name and version code lie before that range and stay readable.
    rc4(page.data() + 0x18, 128, {0xC7, 0xDA, 0x39, 0x6B});
    return page;
}

std::vector<std::size_t> rowsPerPage(const std::vector<Bytes>& rows, const std::string& tableName) {
    constexpr std::size_t room = PageSize - RowCountOffset - 2;
    std::vector<std::size_t> counts;
    // Starting out full makes the first row open a page. It also keeps counts.back() from being
    // read while counts is empty, because the size test comes first and is then true.
    std::size_t used = room;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Bytes& row = rows[i];
        if (row.size() + 2 > room)
            throw WriteError("table " + tableName + ", row " + std::to_string(i + 1) + ": its " +
                             std::to_string(row.size()) + " bytes do not fit a page of " +
                             std::to_string(room));
        if (used + row.size() + 2 > room || counts.back() == MaxRowsPerPage) {
            counts.push_back(0);
            used = 0;
        }
        ++counts.back();
        // Each row also costs 2 bytes for its offset, so the largest row that fits is 4080 bytes.
        used += row.size() + 2;
    }
    return counts;
}

Bytes dataPage(std::span<const Bytes> rows, std::uint32_t owner) {
    Bytes page = rowPage(rows);
    putU32(page, 4, owner);
    return page;
}

std::uint32_t longValuePageCount(std::size_t size) {
    if (size <= SingleLongValueSize)
        return 1;
    // Rounds up: 5000 bytes take (5000 + 4075) / 4076 = 2 pages.
    return static_cast<std::uint32_t>((size + ChainPieceSize - 1) / ChainPieceSize);
}

std::vector<Bytes> longValuePages(const Bytes& value, std::uint32_t first) {
    std::vector<Bytes> pages;
    if (value.size() <= SingleLongValueSize) {
        pages.push_back(lvalPage(value));
        return pages;
    }
    for (std::size_t at = 0; at < value.size(); at += ChainPieceSize) {
        const std::size_t n = std::min(ChainPieceSize, value.size() - at);
        const bool last = at + n == value.size();
        Bytes piece;
        // A pointer is page << 8 | row, and each piece is row 0 of its own page. pages.size() is
        // the index of the piece being built, so with first = 40 the first piece points at page
        // 41. Zero ends the chain.
        appendLe(piece, last ? 0 : (first + static_cast<std::uint32_t>(pages.size()) + 1) << 8, 4);
        piece.insert(piece.end(), value.begin() + static_cast<std::ptrdiff_t>(at),
                     value.begin() + static_cast<std::ptrdiff_t>(at + n));
        pages.push_back(lvalPage(piece));
    }
    return pages;
}

std::uint32_t bitmapPageCount(std::uint32_t first, std::uint32_t count) {
    if (count <= InlineMapPages)
        return 0;
    // Bitmap pages cover fixed ranges of 32736 file pages, so the count depends on where the run
    // starts. 1000 pages from 32000 end at 32999 and touch ranges 0 and 1, which takes two bitmap
    // pages.
    return (first + count - 1) / BitmapPagePages - first / BitmapPagePages + 1;
}

Bytes usageMapRow(std::uint32_t first, std::uint32_t count, std::uint32_t bitmapFirst) {
    Bytes row(UsageMapRowSize, 0);
    if (count <= InlineMapPages) {
        putU32(row, 1, first);
        for (std::uint32_t i = 0; i < count; ++i)
            setBit(row.data() + 5, i);
        return row;
    }
    row[0] = 0x01;
    const std::uint32_t firstRange = first / BitmapPagePages;
    const std::uint32_t ranges = bitmapPageCount(first, count);
    // Slot k of a reference map stands for range k of the file, and the row has 17 slots after its
    // type byte, so page 556511 is the last one it can reach. Slots before firstRange stay zero.
    if (firstRange + ranges > (UsageMapRowSize - 1) / 4)
        throw WriteError("the database is larger than a usage map can describe");
    for (std::uint32_t k = 0; k < ranges; ++k)
        putU32(row, 1 + 4 * (firstRange + k), bitmapFirst + k);
    return row;
}

std::vector<Bytes> bitmapPages(std::uint32_t first, std::uint32_t count) {
    std::vector<Bytes> pages;
    const std::uint32_t firstRange = first / BitmapPagePages;
    for (std::uint32_t k = 0; k < bitmapPageCount(first, count); ++k) {
        Bytes page(PageSize, 0);
        page[0] = 0x05;
        page[1] = 0x01;
        const std::uint32_t base = (firstRange + k) * BitmapPagePages;
        // Clips the run to this page's range. For 1000 pages from 32000 the first bitmap gets bits
        // 32000 to 32735 and the second gets bits 0 to 263.
        for (std::uint32_t p = std::max(first, base); p < std::min(first + count, base + BitmapPagePages);
             ++p)
            setBit(page.data() + 4, p - base);
        pages.push_back(std::move(page));
    }
    return pages;
}

std::vector<Bytes> tableDefinitionPages(const TableDefinition& definition, std::uint32_t first) {
    const Bytes stream = definitionStream(definition);
    std::vector<Bytes> pages;
    std::size_t taken = 0;
    while (taken < stream.size()) {
        Bytes page(PageSize, 0);
        std::size_t at = 0;
        // The stream begins with its own 8-byte page header, so the first page copies it from byte
        // 0. Later pages need a header written here, and their share starts at byte 8.
        if (taken > 0) {
            page[0] = 0x02;
            page[1] = 0x01;
            at = 8;
        }
        const std::size_t n = std::min(PageSize - at, stream.size() - taken);
        std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(taken), n,
                    page.begin() + static_cast<std::ptrdiff_t>(at));
        taken += n;
        const std::size_t freeBytes = PageSize - at - n;
        // A 5000-byte stream leaves 904 bytes for the second page, so 3184 are free and 3176 is
        // stored. The test keeps a nearly full page from wrapping below zero.
        putU16(page, 2, static_cast<std::uint16_t>(freeBytes >= 8 ? freeBytes - 8 : 0));
        pages.push_back(std::move(page));
    }
    // Links each page to the next; the last keeps zero there, which ends the chain.
    for (std::size_t i = 0; i + 1 < pages.size(); ++i)
        putU32(pages[i], 4, first + static_cast<std::uint32_t>(i) + 1);
    return pages;
}

} // namespace housedb
