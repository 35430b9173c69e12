#include "platform/jet/mdbtable.h"

#include "platform/jet/stderrcapture.h"
#include "platform/runtime/filelimit.h"
#include "platform/runtime/runtimeerror.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace platform::jet {
namespace {

constexpr int rowOffsetMask = 0x1fff;

uint64_t littleEndian(const unsigned char* bytes, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

template <typename T> T bitsOf(const unsigned char* bytes) {
    static_assert(sizeof(T) <= sizeof(uint64_t));
    const uint64_t raw = littleEndian(bytes, sizeof(T));
    T value;
    if constexpr (sizeof(T) == 8) {
        std::memcpy(&value, &raw, sizeof value);
    } else {
        const auto narrow = static_cast<uint32_t>(raw);
        std::memcpy(&value, &narrow, sizeof value);
    }
    return value;
}

// A Jet 4 decimal: a sign byte, then a 128-bit magnitude as four 32-bit little-endian words, the most
// significant word first.
JetCell decimalOf(const unsigned char* bytes, int scale) {
    const bool negative = (bytes[0] & 0x80) != 0;
    uint32_t words[4];
    for (int i = 0; i < 4; ++i)
        words[i] = static_cast<uint32_t>(littleEndian(bytes + 1 + 4 * i, 4));
    if (words[0] != 0 || words[1] != 0 || words[2] > 0x7fffffffu)
        return {ErrorKind::Overflow, cellProblems[0]};
    const auto magnitude = static_cast<int64_t>(uint64_t{words[2]} << 32 | words[3]);
    return {Variant::decimal(negative ? -magnitude : magnitude, static_cast<uint8_t>(scale))};
}

ColumnType typeOf(int mdbType) {
    switch (mdbType) {
    case MDB_BOOL:
        return ColumnType::YesNo;
    case MDB_BYTE:
        return ColumnType::Byte;
    case MDB_INT:
        return ColumnType::Integer;
    case MDB_LONGINT:
        return ColumnType::Long;
    case MDB_MONEY:
        return ColumnType::Currency;
    case MDB_FLOAT:
        return ColumnType::Single;
    case MDB_DOUBLE:
        return ColumnType::Double;
    case MDB_DATETIME:
        return ColumnType::DateTime;
    case MDB_BINARY:
        return ColumnType::Binary;
    case MDB_TEXT:
        return ColumnType::Text;
    case MDB_OLE:
        return ColumnType::OleObject;
    case MDB_MEMO:
        return ColumnType::Memo;
    case MDB_REPID:
        return ColumnType::ReplicationId;
    case MDB_NUMERIC:
        return ColumnType::Decimal;
    default:
        return ColumnType::Unknown;
    }
}

// The bytes a value of the type takes at least (a memo: its 12-byte reference to the long value).
int bytesNeeded(int mdbType) {
    switch (mdbType) {
    case MDB_BYTE:
        return 1;
    case MDB_INT:
        return 2;
    case MDB_LONGINT:
    case MDB_FLOAT:
        return 4;
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_DATETIME:
        return 8;
    case MDB_MEMO:
        return 12;
    case MDB_REPID:
        return 16;
    case MDB_NUMERIC:
        return 17;
    default:
        return 0;
    }
}

// Jet 4 stores text whose characters all fit a byte in its compressed form: FF FE, then one byte a
// character (a 0 byte switches to two bytes a character and back). When those bytes are all ASCII,
// they are the text in every encoding mdbtools converts to, and converting them through it (a copy to
// UCS-2, then iconv) costs most of reading a row; any other text still goes through mdbtools.
std::optional<std::string_view> compressedAscii(const unsigned char* bytes, std::size_t size) {
    if (size < 2 || bytes[0] != 0xff || bytes[1] != 0xfe)
        return std::nullopt;
    for (std::size_t i = 2; i < size; ++i)
        if (bytes[i] == 0 || bytes[i] >= 0x80)
            return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(bytes) + 2, size - 2);
}

// How plainCell hands a column's cells on: Jet 3 text is not in the compressed form.
PlainColumn plainColumnOf(int mdbType, bool jet3) {
    switch (mdbType) {
    case MDB_BOOL:
        return {VariantType::Boolean, 1};
    case MDB_BYTE:
        return {VariantType::Byte, 1};
    case MDB_INT:
        return {VariantType::Integer, 2};
    case MDB_LONGINT:
        return {VariantType::Long, 4};
    case MDB_MONEY:
        return {VariantType::Currency, 8};
    case MDB_FLOAT:
        return {VariantType::Single, 4};
    case MDB_DOUBLE:
        return {VariantType::Double, 8};
    case MDB_DATETIME:
        return {VariantType::Date, 8};
    case MDB_TEXT:
        return {jet3 ? VariantType::Empty : VariantType::String, 0};
    default:
        return {VariantType::Empty, 0};
    }
}

MdbCatalogEntry* findUserTable(MdbHandle* mdb, const std::string& name) {
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry) &&
            g_ascii_strcasecmp(entry->object_name, name.c_str()) == 0)
            return entry;
    }
    return nullptr;
}

} // namespace

const std::array<const char*, 3> cellProblems = {
    "holds a decimal of more than 18 digits, more than 64 bits hold",
    "holds binary data (an OLE object or binary column), which has no value here",
    "is damaged: a value of this column lies outside its page or is shorter than its type"};

MdbTable::~MdbTable() {
    // mdb_sql_exit frees the table, the bound buffers, the file handle and the MdbSQL itself.
    if (mSql)
        mdb_sql_exit(mSql);
}

std::unique_ptr<MdbTable> MdbTable::open(const std::string& path, const std::string& table) {
    StderrCapture capture;
    // What mdbtools printed on the way belongs to the error, not to the terminal.
    const auto fail = [&](const std::string& message) {
        throw RuntimeError(ErrorKind::BadFileFormat, withLibraryDetail(message, capture.finish()));
    };
    // Not mdb_sql_open: it would also try "<path>.mdb", a file the connection string did not name.
    MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (!mdb) {
        // mdbtools says the same for a file it cannot open as for one it cannot make sense of.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        else if (isFileLimit(error))
            throw RuntimeError(ErrorKind::TooManyFiles,
                               "the database " + path + " cannot be opened: " + describeFileLimit(error));
        fail("the database " + path + " cannot be opened: it is damaged");
    }
    std::unique_ptr<MdbTable> source(new MdbTable);
    source->mSql = mdb_sql_init();
    source->mSql->mdb = mdb;

    if (!mdb_read_catalog(mdb, MDB_TABLE))
        fail("the database " + path + " is damaged: its table catalog cannot be read");
    MdbCatalogEntry* entry = findUserTable(mdb, table);
    if (!entry) {
        // mdbtools warns when it cannot read part of the catalog (a file cut short): the table may
        // have been in the part it lost.
        const std::string detail = capture.finish();
        const std::string what = detail.empty() ? "has no table '" + table + "'"
                                                : "is damaged: its table catalog cannot be read to the end, "
                                                  "and the part that can be read has no table '" +
                                                      table + "'";
        throw RuntimeError(ErrorKind::BadFileFormat,
                           withLibraryDetail("the database " + path + " " + what, detail));
    }

    const std::string query = std::string("select * from [") + entry->object_name + "]";
    if (!mdb_sql_run_query(source->mSql, query.c_str()))
        fail("the table '" + table + "' of " + path + " cannot be read");
    capture.release();

    // Values are read from the cracked row, not from libmdbsql's text buffers; unbinding keeps
    // mdb_fetch_row from formatting every cell. (mdb_sql_unbind_all frees the buffers but leaves the
    // columns pointing at them, so only the pointers are cleared; mdb_sql_exit frees the buffers.)
    MdbTableDef* def = source->table();
    for (unsigned i = 0; i < def->num_cols; ++i) {
        source->column(i)->bind_ptr = nullptr;
        source->column(i)->len_ptr = nullptr;
        source->mPlainColumns.push_back(plainColumnOf(source->column(i)->col_type, IS_JET3(mdb)));
    }
    source->mPageSize = std::min<ssize_t>(mdb->fmt->pg_size, MDB_PGSIZE);
    source->mCells.resize(def->num_cols);
    source->mScansPages = def->strategy == MDB_TABLE_SCAN && !def->is_temp_table && source->mSql->limit < 0;
    source->mFetchWarnings.emplace();
    return source;
}

MdbColumn* MdbTable::column(size_t index) const {
    return static_cast<MdbColumn*>(g_ptr_array_index(table()->columns, static_cast<guint>(index)));
}

std::string MdbTable::tableName() const {
    return table()->name;
}

size_t MdbTable::columnCount() const {
    return table()->num_cols;
}

std::string MdbTable::columnName(size_t index) const {
    return column(index)->name;
}

ColumnType MdbTable::columnType(size_t index) const {
    return typeOf(column(index)->col_type);
}

std::size_t MdbTable::definedRowCount() const {
    return table()->num_rows;
}

// mdb_fetch_row's walk over the table's data pages, with each row cracked once, straight into the
// cells: mdb_fetch_row cracks it for its bound columns, and the cells would need a second crack.
// It skips the rows mdbtools skips (deleted, not found, empty, not cracked); the count at the end tells
// when a row went missing.
bool MdbTable::scanNextRow() {
    MdbTableDef* def = table();
    MdbHandle* mdb = mSql->mdb;
    if (!def->cur_pg_num) {
        def->cur_pg_num = 1;
        def->cur_row = 0;
        if (!mdb_read_next_dpg(def))
            return false;
    }
    for (;;) {
        const auto rows = static_cast<unsigned>(mdb_get_int16(mdb->pg_buf, mdb->fmt->row_count_offset));
        if (def->cur_row >= rows) {
            def->cur_row = 0;
            if (!mdb_read_next_dpg(def))
                return false;
        }
        const bool read = crackRow(def->cur_row);
        ++def->cur_row;
        if (read)
            return true;
    }
}

bool MdbTable::crackRow(unsigned row) {
    MdbTableDef* def = table();
    int start = 0;
    size_t size = 0;
    if (def->num_cols == 0 || mdb_find_row(mSql->mdb, static_cast<int>(row), &start, &size) != 0 || size == 0)
        return false;
    constexpr int deletedFlag = 0x4000;
    if ((start & deletedFlag) && !def->noskip_del)
        return false;
    const int count = mdb_crack_row(def, start & rowOffsetMask, size, mCells.data());
    return count >= 0 && mdb_test_sargs(def, mCells.data(), count);
}

bool MdbTable::fetch(const std::string& path) {
    MdbTableDef* def = table();
    if (mScansPages) {
        if (!scanNextRow()) {
            checkEveryRowWasRead(path);
            return false;
        }
        ++mRowsRead;
        return true;
    }
    if (!mdb_sql_fetch_row(mSql, def)) {
        checkEveryRowWasRead(path);
        return false;
    }
    ++mRowsRead;
    MdbHandle* mdb = mSql->mdb;
    int start = 0;
    size_t size = 0;
    if (mdb_find_row(mdb, static_cast<int>(def->cur_row) - 1, &start, &size) != 0 ||
        mdb_crack_row(def, start & rowOffsetMask, size, mCells.data()) < 0)
        throw RuntimeError(ErrorKind::BadFileFormat,
                           "the database " + path + " is damaged: row " + std::to_string(def->cur_row) +
                               " of a page of table '" + def->name + "' cannot be read");
    return true;
}

void MdbTable::checkEveryRowWasRead(const std::string& path) const {
    const std::string warnings = mFetchWarnings ? mFetchWarnings->textSince() : std::string();
    const unsigned stored = table()->num_rows;
    if (mRowsRead == stored && warnings.empty())
        return;
    const std::string name = std::string("the table '") + table()->name + "'";
    const std::string what = mRowsRead == stored
                                 ? "mdbtools warned while reading the rows of " + name
                                 : name + " holds " + std::to_string(stored) +
                                       " rows by its definition, but " + std::to_string(mRowsRead) +
                                       (mRowsRead < stored ? " could be read" : " were read");
    throw RuntimeError(ErrorKind::BadFileFormat,
                       withLibraryDetail("the database " + path + " is damaged: " + what, warnings));
}

std::string MdbTable::text(const MdbField& field, int mdbType) const {
    if (field.siz == 0)
        return {};
    MdbHandle* mdb = mSql->mdb;
    if (mdbType == MDB_TEXT && !IS_JET3(mdb) && std::size_t(field.siz) < mdb->bind_size)
        if (const std::optional<std::string_view> ascii =
                compressedAscii(static_cast<const unsigned char*>(field.value), std::size_t(field.siz)))
            return std::string(*ascii);
    char* converted = mdb_col_to_string(mSql->mdb, mSql->mdb->pg_buf, field.start, mdbType, field.siz);
    std::string value = converted ? converted : "";
    g_free(converted);
    return value;
}

std::optional<PlainCell> MdbTable::plainText(const MdbField& field) const {
    if (field.siz == 0)
        return PlainCell{VariantType::String, nullptr, 0};
    if (std::size_t(field.siz) >= mSql->mdb->bind_size)
        return std::nullopt;
    const std::optional<std::string_view> ascii =
        compressedAscii(static_cast<const unsigned char*>(field.value), std::size_t(field.siz));
    if (!ascii)
        return std::nullopt;
    return PlainCell{VariantType::String, reinterpret_cast<const unsigned char*>(ascii->data()),
                     ascii->size()};
}

JetCell MdbTable::cell(size_t index) const {
    const MdbField& field = mCells[index];
    const MdbColumn* col = column(index);
    // A Yes/No column keeps its value in the null mask: a set bit, "not null", means Yes.
    if (col->col_type == MDB_BOOL)
        return {Variant(!field.is_null)};
    if (field.is_null)
        return {Variant::null()};
    if (!fitsPage(field, bytesNeeded(col->col_type)))
        return {ErrorKind::BadFileFormat, cellProblems[2]};
    const auto* bytes = static_cast<const unsigned char*>(field.value);
    switch (col->col_type) {
    case MDB_BYTE:
        return {Variant::byte(bytes[0])};
    case MDB_INT:
        return {Variant(bitsOf<int16_t>(bytes))};
    case MDB_LONGINT:
        return {Variant(bitsOf<int32_t>(bytes))};
    case MDB_MONEY:
        return {Variant(Currency::fromTicks(bitsOf<int64_t>(bytes)))};
    case MDB_FLOAT:
        return {Variant(bitsOf<float>(bytes))};
    case MDB_DOUBLE:
        return {Variant(bitsOf<double>(bytes))};
    case MDB_DATETIME:
        return {Variant::date(bitsOf<double>(bytes))};
    case MDB_NUMERIC:
        // mdbtools 1.0 fills col_scale with the precision byte and col_prec with the scale byte (its own
        // formatting swaps them back); the scale is the smaller of the two whichever way they are named.
        return decimalOf(bytes, std::min(col->col_prec, col->col_scale));
    case MDB_TEXT:
    case MDB_MEMO:
        return {Variant(text(field, col->col_type))};
    case MDB_REPID: {
        char* guid = mdb_uuid_to_string(mSql->mdb->pg_buf, field.start);
        Variant value(std::string(guid ? guid : ""));
        g_free(guid);
        return {std::move(value)};
    }
    default:
        return {ErrorKind::TypeMismatch, cellProblems[1]};
    }
}

} // namespace platform::jet
