#pragma once

#include "tools/housedb/jetwriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace housedb {

// Column type codes of the Jet 4 table definition.
enum class JetType : std::uint8_t {
    Boolean = 0x01,
    Byte = 0x02,
    Integer = 0x03,
    Long = 0x04,
    Money = 0x05,
    Single = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Text = 0x0A,
    Ole = 0x0B,
    Memo = 0x0C,
    Numeric = 0x10,
};

// Where one column lives in a row and how the table definition describes it.
struct JetColumn {
    std::string name;
    ColumnType type;
    JetType jetType;
    bool fixed = true;
    std::uint16_t number = 0;      // position in the null mask and in the definition
    std::uint16_t varIndex = 0;    // variable columns: slot in the row's offset table
    std::uint16_t fixedOffset = 0; // fixed columns: offset after the row's column count
    std::uint16_t length = 0;      // bytes in the row (text: twice the characters); 0 for memo
    int maxChars = 0;
    int precision = 0;
    int scale = 0;
};

struct TableLayout {
    std::vector<JetColumn> columns;
    std::uint16_t fixedSize = 0;
    std::uint16_t varCount = 0;
};

// Lays out the columns of a table; throws WriteError for an empty or duplicate name, a text length
// outside 1..255, a bad decimal precision or scale, or more columns than a row can hold.
TableLayout layoutOf(const TableData& table);

} // namespace housedb
