#pragma once

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace housedb {

// A CSV problem at a line of the input (1-based, counting physical lines).
class CsvSyntaxError : public std::runtime_error {
public:
    CsvSyntaxError(int line, const std::string& what)
        : std::runtime_error(what)
        , mLine(line) {}
    int line() const { return mLine; }

private:
    int mLine;
};

struct CsvField {
    std::string text;
    bool quoted = false; // "" is a zero-length text, an empty unquoted field is no value at all
    bool cut = false;    // the field was longer than CsvReader::MaxFieldBytes; text holds its start
};

// Reads RFC 4180 records as they come, without holding the input: comma-separated fields, lines
// ending in CRLF, LF or CR alone (as spreadsheets write them); fields in double quotes may hold
// commas, line breaks and doubled quotes. A UTF-8 byte-order mark at the start is skipped. A quote
// inside an unquoted field, text after a closing quote or an unterminated quoted field throws
// CsvSyntaxError. Memory stays bounded whatever the input: a field keeps at most MaxFieldBytes,
// a record at most MaxFields fields (recordFieldCount() still counts them all).
class CsvReader {
public:
    static constexpr std::size_t MaxFieldBytes = 4096;
    static constexpr std::size_t MaxFields = 256;

    explicit CsvReader(std::istream& in);

    // The next record into fields; false at the end of the input.
    bool next(std::vector<CsvField>& fields);

    // The line on which the record last returned by next() starts.
    int recordLine() const { return mRecordLine; }
    // How many fields that record has, kept or not.
    std::size_t recordFieldCount() const { return mFieldCount; }

private:
    int get();
    int peek();
    void append(CsvField& field, int c);
    void readQuoted(CsvField& field);
    void startField(std::vector<CsvField>& fields);

    std::streambuf* mIn;
    bool mAfterCr = false; // a '\n' right after '\r' ends the same line
    int mLine = 1;
    int mRecordLine = 0;
    std::size_t mFieldCount = 0;
    CsvField mDropped; // where the fields past MaxFields are read into and forgotten
    CsvField* mField = nullptr;
};

} // namespace housedb
