#pragma once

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
};

// Reads RFC 4180 records: comma-separated fields, CRLF or LF line ends, fields in double quotes
// may hold commas, line breaks and doubled quotes. A UTF-8 byte-order mark at the start is
// skipped. A quote inside an unquoted field, text after a closing quote or an unterminated
// quoted field throws CsvSyntaxError.
class CsvReader {
public:
    explicit CsvReader(std::istream& in);

    // The next record into fields; false at the end of the input.
    bool next(std::vector<CsvField>& fields);

    // The line on which the record last returned by next() starts.
    int recordLine() const { return mRecordLine; }

private:
    int get();
    int peek();
    void readQuoted(CsvField& field);

    std::string mText; // the whole input: a house file is small, and reading it at once is fast
    std::size_t mAt = 0;
    int mLine = 1;
    int mRecordLine = 0;
};

} // namespace housedb
