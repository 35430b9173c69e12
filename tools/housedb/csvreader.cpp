#include "tools/housedb/csvreader.h"

namespace housedb {

CsvReader::CsvReader(std::istream& in)
    : mIn(in.rdbuf()) {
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

int CsvReader::get() {
    const int c = mIn->sbumpc();
    if (c == '\n' && !mAfterCr)
        ++mLine;
    if (c == '\r')
        ++mLine;
    mAfterCr = c == '\r';
    return c == std::char_traits<char>::eof() ? EOF : c;
}

int CsvReader::peek() {
    const int c = mIn->sgetc();
    return c == std::char_traits<char>::eof() ? EOF : c;
}

void CsvReader::append(CsvField& field, int c) {
    if (field.text.size() < MaxFieldBytes)
        field.text.push_back(static_cast<char>(c));
    else
        field.cut = true;
}

void CsvReader::readQuoted(CsvField& field) {
    const int startLine = mLine;
    field.quoted = true;
    for (;;) {
        const int c = get();
        if (c == EOF)
            throw CsvSyntaxError(startLine, "a quoted field is not closed");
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
    if (after != ',' && after != '\r' && after != '\n' && after != EOF)
        throw CsvSyntaxError(mLine, "text after the closing quote of a field");
}

void CsvReader::startField(std::vector<CsvField>& fields) {
    ++mFieldCount;
    if (fields.size() < MaxFields) {
        mField = &fields.emplace_back();
    } else {
        mDropped = CsvField{};
        mField = &mDropped;
    }
}

bool CsvReader::next(std::vector<CsvField>& fields) {
    fields.clear();
    fields.reserve(MaxFields); // never reallocated while mField points into it
    mFieldCount = 0;
    if (peek() == EOF)
        return false;
    mRecordLine = mLine;
    startField(fields);
    for (;;) {
        const int c = get();
        if (c == EOF || c == '\n')
            return true;
        if (c == '\r') {
            if (peek() == '\n')
                get();
            return true;
        }
        CsvField& field = *mField;
        if (c == ',') {
            startField(fields);
        } else if (c == '"' && field.text.empty() && !field.quoted && !field.cut) {
            readQuoted(field);
        } else if (c == '"') {
            throw CsvSyntaxError(mLine, "a quote inside an unquoted field");
        } else {
            append(field, c);
        }
    }
}

} // namespace housedb
