#include "csvreader.h"

namespace housedb {

CsvReader::CsvReader(std::istream& in)
    : mIn(in) {
    if (mIn.peek() == 0xEF) {
        const char bom[] = "\xEF\xBB\xBF";
        char got[3] = {};
        mIn.read(got, 3);
        if (std::string(got, static_cast<std::size_t>(mIn.gcount())) != bom)
            throw CsvSyntaxError(1, "the input starts with bytes that are not UTF-8 text");
    }
}

int CsvReader::get() {
    const int c = mIn.get();
    if (c == '\n')
        ++mLine;
    return c;
}

int CsvReader::peek() {
    return mIn.peek();
}

void CsvReader::readQuoted(CsvField& field) {
    const int startLine = mLine;
    field.quoted = true;
    for (;;) {
        const int c = get();
        if (c == EOF)
            throw CsvSyntaxError(startLine, "a quoted field is not closed");
        if (c != '"') {
            field.text.push_back(static_cast<char>(c));
            continue;
        }
        if (peek() != '"')
            break;
        get();
        field.text.push_back('"');
    }
    const int after = peek();
    if (after != ',' && after != '\r' && after != '\n' && after != EOF)
        throw CsvSyntaxError(mLine, "text after the closing quote of a field");
}

bool CsvReader::next(std::vector<CsvField>& fields) {
    fields.clear();
    if (peek() == EOF)
        return false;
    mRecordLine = mLine;
    fields.emplace_back();
    for (;;) {
        const int c = get();
        if (c == EOF || c == '\n')
            return true;
        if (c == '\r') {
            if (peek() == '\n')
                get();
            return true;
        }
        CsvField& field = fields.back();
        if (c == ',') {
            fields.emplace_back();
        } else if (c == '"' && field.text.empty() && !field.quoted) {
            readQuoted(field);
        } else if (c == '"') {
            throw CsvSyntaxError(mLine, "a quote inside an unquoted field");
        } else {
            field.text.push_back(static_cast<char>(c));
        }
    }
}

} // namespace housedb
