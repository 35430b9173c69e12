#include "csvreader.h"

#include <iterator>

namespace housedb {

CsvReader::CsvReader(std::istream& in)
    : mText(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) {
    if (mText.rfind("\xEF\xBB\xBF", 0) == 0)
        mAt = 3;
}

int CsvReader::get() {
    if (mAt == mText.size())
        return EOF;
    const auto c = static_cast<unsigned char>(mText[mAt++]);
    if (c == '\n')
        ++mLine;
    return c;
}

int CsvReader::peek() {
    return mAt == mText.size() ? EOF : static_cast<unsigned char>(mText[mAt]);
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
