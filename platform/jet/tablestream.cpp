/*
 * Turns a table into a stream of bytes and back. The writer appends a header, row records and an
 * error or end record to one growing buffer, which take() hands over in batches. The reader holds
 * the whole stream: header() comes first, then row() until it returns false. row() makes no
 * values; it checks the cells and notes where they lie, and cell() or bytesOf() turn such a place
 * into a value or a view. Writer and reader must agree on every tag, width and order, since the
 * stream does not describe its own layout.
 */
#include "platform/jet/tablestream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

namespace platform::jet {
namespace {

// The first byte of a record tells what follows it. An error record may stand in place of the
// header as well as of a row.
enum Record : uint8_t { HeaderRecord = 'H', RowRecord = 'R', ErrorRecord = 'E', EndRecord = 'Z' };
constexpr uint8_t problemTag = TableStreamReader::problemTag;
// Numbers travel as the host's bytes, which plain cells take straight from the little-endian page.
static_assert(std::endian::native == std::endian::little);

} // namespace

// Doubling keeps the number of reallocations low; the second operand serves an empty buffer and a
// request larger than the doubled size. Five bytes asked of an empty buffer make it 261 bytes
// long. Growing may move the buffer, so a pointer from room() is good only until the next call of
// room().
void TableStreamWriter::grow(std::size_t count) {
    mBytes.resize(std::max(mBytes.size() * 2, mUsed + count + 256));
}

template <typename T> void TableStreamWriter::put(T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    // Values follow one another without padding, so the target may be unaligned and is filled with
    // memcpy.
    std::memcpy(room(sizeof(T)), &value, sizeof(T));
}

void TableStreamWriter::putText(std::string_view text) {
    // "Yes" takes seven bytes: 3 as four bytes, then the letters. An empty text is its zero length
    // alone.
    put(static_cast<uint32_t>(text.size()));
    if (!text.empty())
        std::memcpy(room(text.size()), text.data(), text.size());
}

void TableStreamWriter::header(const MdbTable& table, std::size_t expectedRows) {
    put(uint8_t{HeaderRecord});
    putText(table.tableName());
    put(static_cast<uint32_t>(table.columnCount()));
    for (std::size_t i = 0; i < table.columnCount(); ++i) {
        putText(table.columnName(i));
        put(static_cast<uint8_t>(table.columnType(i)));
    }
    // A larger count is capped at UINT32_MAX, where a bare cast would wrap to a small number.
    put(static_cast<uint32_t>(std::min<std::size_t>(expectedRows, UINT32_MAX)));
}

// The same bytes cell() writes for the Variant the cell would make: a number's payload is its
// little-endian bytes, as on the page.
inline void TableStreamWriter::plainCell(const PlainCell& cell) {
    const bool text = cell.type == VariantType::String;
    // Tag, length and payload are reserved in one step, so the buffer is checked once for the
    // cell. A four-byte number takes 1 + 4 = 5 bytes, a text of three bytes 1 + 4 + 3 = 8.
    char* at = room(1 + (text ? sizeof(uint32_t) : 0) + cell.size);
    *at++ = static_cast<char>(cell.type);
    if (text) {
        const auto size = static_cast<uint32_t>(cell.size);
        std::memcpy(at, &size, sizeof size);
        at += sizeof size;
    }
    // Copies of a constant size are a move or two, not a call.
    switch (text ? 0 : cell.size) {
    case 1:
        std::memcpy(at, cell.bytes, 1);
        break;
    case 2:
        std::memcpy(at, cell.bytes, 2);
        break;
    case 4:
        std::memcpy(at, cell.bytes, 4);
        break;
    case 8:
        std::memcpy(at, cell.bytes, 8);
        break;
    default:
        // Text of whatever length comes here, because the switch sees 0 for it, as do sizes not
        // listed above. With nothing to copy, cell.bytes is not touched.
        if (cell.size != 0)
            std::memcpy(at, cell.bytes, cell.size);
    }
}

// The record carries no cell count: the reader must expect as many cells as the header announced
// columns, in the same order.
void TableStreamWriter::row(const MdbTable& table) {
    put(uint8_t{RowRecord});
    const std::size_t columns = table.columnCount();
    for (std::size_t i = 0; i < columns; ++i) {
        // A Variant is made only for a cell that has no plain form, which includes the cells with
        // a problem.
        if (const std::optional<PlainCell> plain = table.plainCell(i))
            plainCell(*plain);
        else
            cell(table.cell(i));
    }
}

void TableStreamWriter::cell(const JetCell& cell) {
    if (cell.problemKind) {
        put(problemTag);
        put(static_cast<uint8_t>(*cell.problemKind));
        // The problem travels as its index in cellProblems, since a pointer means nothing in
        // another process. The search stops at the last entry, so a phrase not in the list is sent
        // as that one and the index stays within the range the reader accepts.
        std::size_t index = 0;
        while (index + 1 < cellProblems.size() && std::strcmp(cellProblems[index], cell.problem) != 0)
            ++index;
        put(static_cast<uint8_t>(index));
        return;
    }
    const Variant& v = cell.value;
    put(static_cast<uint8_t>(v.type()));
    switch (v.type()) {
    case VariantType::Empty:
    case VariantType::Null:
        break;
    case VariantType::Boolean:
        put(static_cast<uint8_t>(v.toBoolean()));
        break;
    case VariantType::Byte:
        put(v.toByte());
        break;
    case VariantType::Integer:
        put(v.toInt16());
        break;
    case VariantType::Long:
        put(v.toInt32());
        break;
    case VariantType::Single:
        put(v.toSingle());
        break;
    case VariantType::Double:
    // A date has the same eight bytes as a double; the tag alone tells them apart.
    case VariantType::Date:
        put(v.toDouble());
        break;
    case VariantType::Currency:
        put(v.toCurrency().ticks());
        break;
    case VariantType::String:
        putText(v.toText());
        break;
    case VariantType::Decimal:
        // The reader takes the scale from offset 8, so the unscaled value must go first and fill
        // eight bytes. Together they make the 9 that payloadSizeOf() gives.
        put(v.decimalUnscaled());
        put(v.decimalScale());
        break;
    }
}

void TableStreamWriter::error(const RuntimeError& error) {
    put(uint8_t{ErrorRecord});
    put(static_cast<uint8_t>(error.kind()));
    putText(std::string_view(error.what()));
}

void TableStreamWriter::end() {
    put(uint8_t{EndRecord});
}

std::string TableStreamWriter::take() {
    // Cuts off the spare room, so that only stream bytes are handed over. With 300 of 522 bytes
    // used, the caller gets 300 and the new buffer starts 300 long with nothing used.
    mBytes.resize(mUsed);
    std::string bytes;
    bytes.swap(mBytes);
    // The next batch is about as large: it starts with the room this one needed.
    mBytes.resize(bytes.size());
    mUsed = 0;
    return bytes;
}

TableStreamReader::TableStreamReader(std::string bytes, std::string path)
    : mBytes(std::move(bytes))
    , mPath(std::move(path)) {}

void TableStreamReader::failGarbled() const {
    throw RuntimeError(ErrorKind::BadFileFormat,
                       "the database " + mPath + " is damaged: its reader handed back a garbled table");
}

template <typename T> T TableStreamReader::get() {
    // mAt never passes the end of mBytes, so the subtraction cannot wrap; the checks here and in
    // getText() rely on that and keep it so.
    expect(mBytes.size() - mAt >= sizeof(T));
    T value;
    std::memcpy(&value, mBytes.data() + mAt, sizeof(T));
    mAt += sizeof(T);
    return value;
}

std::string TableStreamReader::getText() {
    const auto size = get<uint32_t>();
    // Without this check substr would quietly return a shorter text when the stream is cut off.
    expect(mBytes.size() - mAt >= size);
    std::string text = mBytes.substr(mAt, size);
    mAt += size;
    return text;
}

ErrorKind TableStreamReader::getKind() {
    const auto kind = get<uint8_t>();
    // TooManyFiles has to remain the greatest ErrorKind: a kind numbered above it would be refused
    // as garbled.
    expect(kind <= static_cast<uint8_t>(ErrorKind::TooManyFiles));
    return static_cast<ErrorKind>(kind);
}

void TableStreamReader::rethrow() {
    // The kind is read in a statement of its own, because the order in which function arguments
    // are evaluated is not fixed and the kind comes before the text in the stream.
    const ErrorKind kind = getKind();
    throw RuntimeError(kind, getText());
}

void TableStreamReader::header(std::string& tableName,
                               std::vector<std::pair<std::string, ColumnType>>& columns,
                               std::size_t& expectedRows) {
    const auto record = get<uint8_t>();
    if (record == ErrorRecord)
        rethrow();
    expect(record == HeaderRecord);
    tableName = getText();
    const auto count = get<uint32_t>();
    columns.clear();
    // No room is reserved from count: a garbled, huge count then fails at the first column that is
    // not there instead of asking for the memory.
    for (uint32_t i = 0; i < count; ++i) {
        std::string name = getText();
        const auto type = get<uint8_t>();
        // Unknown must stay the last enumerator, as this check takes it for the upper bound.
        expect(type <= static_cast<uint8_t>(ColumnType::Unknown));
        columns.emplace_back(std::move(name), static_cast<ColumnType>(type));
    }
    expectedRows = get<uint32_t>();
}

namespace {

// The bytes a value of the type takes after its tag; 0 for text, whose length comes first.
constexpr std::size_t payloadSizeOf(VariantType type) {
    switch (type) {
    case VariantType::Empty:
    case VariantType::Null:
    case VariantType::String:
        return 0;
    case VariantType::Boolean:
    case VariantType::Byte:
        return 1;
    case VariantType::Integer:
        return 2;
    case VariantType::Long:
    case VariantType::Single:
        return 4;
    case VariantType::Double:
    case VariantType::Date:
    case VariantType::Currency:
        return 8;
    case VariantType::Decimal:
        return 9;
    }
    return 0;
}

// Indexed by the tag itself, so Decimal must keep the greatest value in VariantType; the table's
// length and the tag check in placeCell() both depend on it.
constexpr std::array<uint8_t, std::size_t(VariantType::Decimal) + 1> payloadSizes = [] {
    std::array<uint8_t, std::size_t(VariantType::Decimal) + 1> sizes{};
    for (std::size_t tag = 0; tag < sizes.size(); ++tag)
        sizes[tag] = static_cast<uint8_t>(payloadSizeOf(static_cast<VariantType>(tag)));
    return sizes;
}();

std::size_t payloadSize(VariantType type) {
    return payloadSizes[std::size_t(type)];
}

// For every tag byte, the size of its value when that size is fixed; kText for text, whose length
// comes first; kNotFixed for the problem tag and every byte that is no tag.
constexpr uint8_t kText = 0xfe;
// Both marks lie far above the largest real size, which is 9, so no size can be mistaken for one.
constexpr uint8_t kNotFixed = 0xff;
constexpr std::array<uint8_t, 256> fixedSizes = [] {
    std::array<uint8_t, 256> sizes{};
    // Filled first, so that the bytes above Decimal, the problem tag among them, keep kNotFixed
    // and send row() to placeCell().
    sizes.fill(kNotFixed);
    for (std::size_t tag = 0; tag < payloadSizes.size(); ++tag)
        sizes[tag] = static_cast<VariantType>(tag) == VariantType::String ? kText : payloadSizes[tag];
    return sizes;
}();

// Does not check the range: the position must come from a place that row() has found whole. memcpy
// is used because a value may start at an odd address.
template <typename T> T readAt(const std::string& bytes, std::size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

} // namespace

// Checks the cell as the values it would be read as, so that a garbled stream fails at its row.
void TableStreamReader::placeCell(CellPlace& place) {
    place.tag = get<uint8_t>();
    if (place.tag == problemTag) {
        place.at = mAt;
        // The two bytes are the error kind and the problem's index. Reading them here moves mAt
        // past them and checks both, which lets cell() cast and index without a check of its own.
        place.size = 2;
        getKind();
        expect(get<uint8_t>() < cellProblems.size());
        return;
    }
    expect(place.tag <= static_cast<uint8_t>(VariantType::Decimal));
    const auto type = static_cast<VariantType>(place.tag);
    // A text's length is read before mAt is noted, so that the place begins at the first character
    // and not at the length.
    place.size = type == VariantType::String ? get<uint32_t>() : payloadSize(type);
    place.at = mAt;
    expect(mBytes.size() - mAt >= place.size);
    mAt += place.size;
}

bool TableStreamReader::row(std::vector<CellPlace>& cells) {
    // After the end mark mBytes is empty, and another read would be reported as a garbled stream.
    if (mEnded)
        return false;
    const auto record = get<uint8_t>();
    if (record == EndRecord) {
        // Every row has been handed out: the bytes of a large table need not be held any longer.
        mEnded = true;
        // Swapping with an empty string gives the memory back, where clear() may keep it. mAt
        // returns to 0 so as not to lie past the end.
        std::string().swap(mBytes);
        mAt = 0;
        return false;
    }
    if (record == ErrorRecord)
        rethrow();
    expect(record == RowRecord);
    // A value of a fixed size or a text, every cell but a problem, is placed here with the checks
    // placeCell makes of it.
    const char* const bytes = mBytes.data();
    const std::size_t end = mBytes.size();
    std::size_t at = mAt; // kept apart from mAt, which the places could otherwise alias
    for (CellPlace& place : cells) {
        // At the end of the stream the kind becomes kNotFixed, so a row cut short goes to
        // placeCell(), which throws.
        const uint8_t kind = at < end ? fixedSizes[uint8_t(bytes[at])] : kNotFixed;
        // A text of three bytes whose tag is at 10 has its length at 11 to 14 and its characters
        // from 15, and the next cell starts at 18. A four-byte number at 10 has its value from 11,
        // and the next cell starts at 15.
        std::size_t from = at + 1;
        std::size_t size = kind;
        bool whole = kind != kNotFixed;
        if (kind == kText) {
            uint32_t length = 0;
            whole = end - from >= sizeof length;
            if (whole)
                std::memcpy(&length, bytes + from, sizeof length);
            from += sizeof length;
            size = length;
        }
        // whole has to be tested first: when the length itself is cut off, from may lie past end
        // and the subtraction would wrap to a huge number.
        if (whole && end - from >= size) {
            place.tag = uint8_t(bytes[at]);
            place.at = from;
            place.size = size;
            at = from + size;
        } else {
            // placeCell() starts over at the cell's tag. It either takes a problem cell and moves
            // mAt past it, or throws for a cell that is not whole.
            mAt = at;
            placeCell(place);
            at = mAt;
        }
    }
    mAt = at;
    return true;
}

JetCell TableStreamReader::cell(const CellPlace& place) const {
    // Handled before the rest because bytesOf() gives no type for a problem, and the switch below
    // reads the type without testing for it.
    if (place.tag == problemTag)
        return {static_cast<ErrorKind>(readAt<uint8_t>(mBytes, place.at)),
                cellProblems[readAt<uint8_t>(mBytes, place.at + 1)]};
    const CellBytes plain = bytesOf(place);
    const std::size_t at = place.at;
    switch (*plain.type) {
    case VariantType::Empty:
        return {Variant()};
    case VariantType::Null:
        return {Variant::null()};
    case VariantType::Boolean:
        return {Variant(readAt<uint8_t>(mBytes, at) != 0)};
    case VariantType::Byte:
        return {Variant::byte(readAt<uint8_t>(mBytes, at))};
    case VariantType::Integer:
        return {Variant(readAt<int16_t>(mBytes, at))};
    case VariantType::Long:
        return {Variant(readAt<int32_t>(mBytes, at))};
    case VariantType::Single:
        return {Variant(readAt<float>(mBytes, at))};
    case VariantType::Double:
        return {Variant(readAt<double>(mBytes, at))};
    case VariantType::Date:
        return {Variant::date(readAt<double>(mBytes, at))};
    case VariantType::Currency:
        return {Variant(Currency::fromTicks(readAt<int64_t>(mBytes, at)))};
    case VariantType::String:
        // Copies the characters, so the Variant does not depend on mBytes, which the end mark
        // empties.
        return {Variant(std::string(plain.bytes))};
    case VariantType::Decimal:
        return {Variant::decimal(readAt<int64_t>(mBytes, at), readAt<uint8_t>(mBytes, at + 8))};
    }
    return {Variant()};
}

} // namespace platform::jet
