#include "housedb/jetwriter.h"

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
    return "?";
}

void writeDatabase(const std::filesystem::path& out, const std::vector<TableData>&) {
    throw WriteError("cannot write " + out.string() + ": the Jet writer is not built yet");
}

} // namespace housedb
