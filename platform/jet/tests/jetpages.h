#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace jettest {

// The pages of a Jet 4 file written by our writer, for damaging them on purpose: page 2 defines the
// catalog, the next definition page is the one table's, and its rows lie on data pages that name that
// definition.
class JetPages {
public:
    static constexpr std::size_t pageSize = 4096;
    static constexpr std::size_t rowCountOffset = 16; // in a table definition
    static constexpr std::size_t pageRowsOffset = 12; // in a data page

    explicit JetPages(std::string path)
        : mPath(std::move(path)) {
        std::ifstream in(mPath, std::ios::binary);
        mBytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Writes the pages, as changed, back to the file.
    void save() const { std::ofstream(mPath, std::ios::binary | std::ios::trunc) << mBytes; }

    std::size_t tableDefinition() const {
        for (std::size_t page = 3; page < pageCount(); ++page)
            if (byte(page, 0) == 0x02)
                return page;
        throw std::runtime_error(mPath + " has no table definition after the catalog's");
    }
    // The table's data pages, in file order.
    std::vector<std::size_t> dataPages() const {
        std::vector<std::size_t> pages;
        for (std::size_t page = 3; page < pageCount(); ++page)
            if (byte(page, 0) == 0x01 && word32(page, 4) == tableDefinition())
                pages.push_back(page);
        return pages;
    }
    // The row count the table definition keeps.
    std::uint32_t storedRowCount() const { return word32(tableDefinition(), rowCountOffset); }
    void setStoredRowCount(std::uint32_t rows) {
        for (std::size_t i = 0; i < 4; ++i)
            mBytes[tableDefinition() * pageSize + rowCountOffset + i] = char(rows >> (8 * i) & 0xff);
    }
    // The rows a data page holds, deleted ones included.
    std::uint32_t rowsOnPage(std::size_t page) const {
        return std::uint32_t(byte(page, pageRowsOffset)) | std::uint32_t(byte(page, pageRowsOffset + 1)) << 8;
    }
    void zero(std::size_t page) {
        std::fill_n(mBytes.begin() + std::ptrdiff_t(page * pageSize), pageSize, '\0');
    }
    // Zeroes the table's data page of that index (from 0; -1 for the last) and returns how many rows it
    // held.
    std::uint32_t zeroDataPage(int index) {
        const std::vector<std::size_t> pages = dataPages();
        const std::size_t page = pages.at(index < 0 ? pages.size() - 1 : std::size_t(index));
        const std::uint32_t rows = rowsOnPage(page);
        zero(page);
        return rows;
    }

private:
    std::size_t pageCount() const { return mBytes.size() / pageSize; }
    std::uint8_t byte(std::size_t page, std::size_t offset) const {
        return std::uint8_t(mBytes[page * pageSize + offset]);
    }
    std::uint32_t word32(std::size_t page, std::size_t offset) const {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value |= std::uint32_t(byte(page, offset + i)) << (8 * i);
        return value;
    }

    std::string mPath;
    std::string mBytes;
};

} // namespace jettest
