#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace housedb {

// A CSV problem at a line of the input (1-based, counting physical lines).
class CsvSyntaxError : public std::runtime_error {
public:
    CsvSyntaxError(std::int64_t line, const std::string& what)
        : std::runtime_error(what)
        , mLine(line) {}
    std::int64_t line() const { return mLine; }

private:
    std::int64_t mLine;
};

struct CsvField {
    std::string text;
    bool quoted = false; // "" is a zero-length text, an empty unquoted field is no value at all
    bool cut = false;    // the field was longer than CsvReader::MaxFieldBytes; text holds its start
};

// Reads RFC 4180 records as they come, without holding the input: fields split by one separator
// (a comma unless told otherwise), lines ending in CRLF, LF or CR alone (as spreadsheets write
// them); fields in double quotes may hold separators, line breaks and doubled quotes. A UTF-8
// byte-order mark at the start is skipped, a UTF-16 one refused. A quote inside an unquoted field, text after
// a closing quote, an unterminated quoted field, a record longer than MaxRecordBytes or more input than
// maxInputBytes throws CsvSyntaxError, so that no input, however long, keeps the reader busy for
// ever. Memory stays bounded too: a field keeps at most MaxFieldBytes, a record at most MaxFields
// fields (recordFieldCount() still counts them all).
class CsvReader {
public:
    static constexpr std::size_t MaxFieldBytes = 4096;
    static constexpr std::size_t MaxFields = 256;
    static constexpr std::int64_t MaxRecordBytes = 1 << 20;
    static constexpr std::int64_t MaxInputBytes = std::int64_t{64} << 20;

    // With FindSeparator the first record is split at every comma, semicolon and tab outside quotes,
    // and the kind found there (a comma when none is) separates every later record; what it found is
    // in separatorsOfFirstRecord(), for the caller to refuse a header holding more than one kind.
    static constexpr char FindSeparator = 0;
    static constexpr const char* SeparatorCandidates = ",;\t";

    explicit CsvReader(std::istream& in, char separator = ',', std::int64_t maxInputBytes = MaxInputBytes);

    // The next record into fields; false at the end of the input.
    bool next(std::vector<CsvField>& fields);

    // The line on which the record last returned by next() starts.
    std::int64_t recordLine() const { return mRecordLine; }
    // How many fields that record has, kept or not.
    std::size_t recordFieldCount() const { return mFieldCount; }

    // The separator of the records after the first.
    char separator() const { return mFinding && !mFound.empty() ? mFound.front() : mSeparator; }
    // With FindSeparator: every kind of separator the first record held, in the order met.
    const std::string& separatorsOfFirstRecord() const { return mFound; }

private:
    // Every byte of the input passes here: the checks that throw are kept out of line.
    int get() {
        const int c = mIn->sbumpc();
        if (c == std::char_traits<char>::eof())
            return EOF;
        if (++mInputBytes > mMaxInputBytes || mInputBytes - mRecordStart > MaxRecordBytes)
            throwTooLong();
        if (c == '\n' && !mAfterCr)
            ++mLine;
        if (c == '\r')
            ++mLine;
        mAfterCr = c == '\r';
        return c;
    }
    [[noreturn]] void throwTooLong() const;
    int peek();
    bool isSeparator(int c) { return mFinding ? isCandidateSeparator(c) : c == mSeparator; }
    bool isCandidateSeparator(int c);
    void append(CsvField& field, int c);
    void readQuoted(CsvField& field);
    void startField(std::vector<CsvField>& fields);
    bool endRecord(std::vector<CsvField>& fields) {
        fields.resize(mFieldsKept);
        return true;
    }

    std::streambuf* mIn;
    char mSeparator;
    bool mFinding;
    std::string mFound;
    std::int64_t mMaxInputBytes;
    std::int64_t mInputBytes = 0;
    std::int64_t mRecordStart = 0;
    bool mUtf16 = false;
    bool mAfterCr = false; // a '\n' right after '\r' ends the same line
    std::int64_t mLine = 1;
    std::int64_t mRecordLine = 0;
    std::size_t mFieldCount = 0;
    std::size_t mFieldsKept = 0; // of the caller's fields, those this record has filled so far
    CsvField mDropped;           // where the fields past MaxFields are read into and forgotten
    CsvField* mField = nullptr;
};

} // namespace housedb
