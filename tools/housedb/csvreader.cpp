/*
 * Splits a byte stream into CSV records with one byte of lookahead, taking bytes straight from the
 * stream buffer. next() walks a record through get(), which counts bytes and lines and enforces
 * the limits; startField() picks where the following bytes go, append() stores them, and
 * readQuoted() takes over from an opening quote to its closing one. While the separator is still
 * to be found, isSeparator() also notes the kinds it meets, and the second next() settles on the
 * first of them.
 */
#include "tools/housedb/csvreader.h"

#include <string_view>

namespace housedb {
namespace {

std::string sizeText(std::int64_t bytes) {
    if (bytes % (1 << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

CsvReader::CsvReader(std::istream& in, char separator, std::int64_t maxInputBytes)
    : mIn(in.rdbuf())
    , mSeparator(separator == FindSeparator ? ',' : separator)
    , mFinding(separator == FindSeparator)
    , mMaxInputBytes(maxInputBytes) {
    // Telling UTF-16 takes two bytes, so the first is taken and put back. These calls bypass
    // get(), so a skipped byte-order mark does not count towards the input limit.
    const int first = peek();
    if (first == 0xFF || first == 0xFE) {
        mIn->sbumpc();
        const int second = peek();
        mIn->sungetc();
        // Refused by the first next(), where the caller looks for syntax errors.
        mUtf16 = (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
    }
    static const char bom[] = "\xEF\xBB\xBF";
    for (int i = 0; i < 3; ++i) {
        if (peek() != static_cast<unsigned char>(bom[i])) {
            // Not a byte-order mark: put back what was taken, which only happens for a file that
            // starts with the first byte or two of one, and such a header is wrong anyway.
            for (int k = 0; k < i; ++k)
                mIn->sungetc();
            return;
        }
        mIn->sbumpc();
    }
}

void CsvReader::throwTooLong() const {
    // The input limit is tested first and names the line reached; an overlong record is reported
    // at the line where it starts.
    if (mInputBytes > mMaxInputBytes)
        throw CsvSyntaxError(mLine, "the file goes on past " + sizeText(mMaxInputBytes) +
                                        ", more than any table of houses Brellix can load; "
                                        "reading stopped here");
    throw CsvSyntaxError(mRecordLine, "a row longer than " + sizeText(MaxRecordBytes) +
                                          ", more than any house needs: this is no CSV table "
                                          "of houses");
}

int CsvReader::peek() {
    const int c = mIn->sgetc();
    return c == std::char_traits<char>::eof() ? EOF : c;
}

bool CsvReader::isCandidateSeparator(int c) {
    if (c == EOF ||
        std::string_view(SeparatorCandidates).find(static_cast<char>(c)) == std::string_view::npos)
        return false;
    // readQuoted() asks about a byte it has only peeked at and next() asks again once it is taken,
    // so a kind already noted must not be added twice.
    if (mFound.find(static_cast<char>(c)) == std::string::npos)
        mFound.push_back(static_cast<char>(c));
    return true;
}

void CsvReader::append(CsvField& field, int c) {
    // Past the limit the bytes are dropped but the field is still read to its end, so the fields
    // after it keep their places.
    if (field.text.size() < MaxFieldBytes)
        field.text.push_back(static_cast<char>(c));
    else
        field.cut = true;
}

void CsvReader::readQuoted(CsvField& field) {
    // mLine moves on with line breaks inside the quotes; an unclosed field is reported where it
    // opens, not at the end of the input.
    const std::int64_t startLine = mLine;
    field.quoted = true;
    for (;;) {
        const int c = get();
        if (c == EOF)
            throw CsvSyntaxError(startLine, "a quoted field is not closed; end it with a double quote");
        if (c != '"') {
            append(field, c);
            continue;
        }
        if (peek() != '"')
            break;
        get();
        append(field, '"');
    }
    const int after = peek();
    if (!isSeparator(after) && after != '\r' && after != '\n' && after != EOF)
        throw CsvSyntaxError(
            mLine,
            "text after the closing quote of a field; quote the whole field, doubling every quote inside it");
}

// The caller's fields are reused from record to record, their texts keeping what they allocated.
void CsvReader::startField(std::vector<CsvField>& fields) {
    ++mFieldCount;
    // Slots left from the previous record are filled first; endRecord() cuts off those this record
    // does not reach.
    if (mFieldsKept < fields.size()) {
        mField = &fields[mFieldsKept++];
        mField->text.clear();
        mField->quoted = false;
        mField->cut = false;
    } else if (mFieldsKept < MaxFields) {
        mField = &fields.emplace_back();
        ++mFieldsKept;
    } else {
        mDropped = CsvField{};
        mField = &mDropped;
    }
}

bool CsvReader::next(std::vector<CsvField>& fields) {
    if (fields.size() > MaxFields)
        fields.resize(MaxFields);
    fields.reserve(MaxFields); // never reallocated while mField points into it
    mFieldCount = 0;
    mFieldsKept = 0;
    // mRecordLine is 0 until a first record has begun, so this runs on the second call and fixes
    // the separator for the rest.
    if (mFinding && mRecordLine > 0) {
        mFinding = false;
        if (!mFound.empty())
            mSeparator = mFound.front();
    }
    if (mUtf16)
        throw CsvSyntaxError(1,
                             "the file is UTF-16 text (a spreadsheet's \"Unicode\" character set); save it "
                             "with the character set UTF-8");
    // Tested before a field is started, so a final line break yields no extra empty record.
    if (peek() == EOF) {
        fields.clear();
        return false;
    }
    mRecordLine = mLine;
    mRecordStart = mInputBytes;
    startField(fields);
    for (;;) {
        const int c = get();
        if (c == EOF || c == '\n')
            return endRecord(fields);
        if (c == '\r') {
            if (peek() == '\n')
                get();
            return endRecord(fields);
        }
        CsvField& field = *mField;
        if (isSeparator(c)) {
            startField(fields);
        } else if (c == '"' && field.text.empty() && !field.quoted && !field.cut) {
            readQuoted(field);
        } else if (c == '"') {
            throw CsvSyntaxError(
                mLine,
                "a quote inside an unquoted field; quote the whole field, doubling every quote inside it");
        } else {
            append(field, c);
        }
    }
}

} // namespace housedb
