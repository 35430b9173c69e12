/*
 * Opens a recordset on demand from a connection string and a record source. The setters only store
 * their input and drop the open recordset, so bad text is reported when recordset() next needs it.
 * That call checks the provider, then the path, then the statement, and keeps the opened recordset
 * for later calls. The statement is matched by a small reader that accepts one fixed form and
 * extracts the table name.
 */
#include "platform/jet/datacontrol.h"

#include "platform/jet/connectionstring.h"
#include "platform/jet/mdbsource.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/text.h"

#include <cctype>

namespace platform::jet {
namespace {

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Reads the statement word by word; each step returns false when the text does not match.
class StatementReader {
public:
    explicit StatementReader(std::string_view text)
        : mText(text) {}

    // word must be in lower case, since only the text is lowered. mPos never passes the end, so
    // the subtraction cannot wrap. No space is required after the word: "select*from" matches as
    // three keywords.
    bool keyword(std::string_view word) {
        skipSpaces();
        if (mText.size() - mPos < word.size())
            return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(mText[mPos + i])) != word[i])
                return false;
        mPos += word.size();
        return true;
    }

    // A keyword must end before a name begins: "fromHouses" is no statement.
    bool nameFollows() const { return mPos < mText.size() && (isSpace(mText[mPos]) || mText[mPos] == '['); }

    // "[Any Name]" or a plain name of letters, digits and underscores (non-ASCII letters included).
    bool tableName(std::string& name) {
        skipSpaces();
        // The name runs to the first ']' and may hold spaces. "[]" fails because close directly
        // follows the bracket, and "[a[b]" fails because the name found, "a[b", holds another '['.
        if (mPos < mText.size() && mText[mPos] == '[') {
            const size_t close = mText.find(']', mPos + 1);
            if (close == std::string_view::npos || close == mPos + 1)
                return false;
            name = std::string(mText.substr(mPos + 1, close - mPos - 1));
            mPos = close + 1;
            return name.find('[') == std::string::npos;
        }
        const size_t start = mPos;
        while (mPos < mText.size() && isNameChar(mText[mPos]))
            ++mPos;
        name = std::string(mText.substr(start, mPos - start));
        // Digits are allowed after the first character only: "Houses2" is a name, "2Houses" is
        // not.
        return !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
    }

    // Accepts one ';' with spaces around it; a second one, or any other text, makes the statement
    // fail.
    bool atEnd() {
        skipSpaces();
        if (mPos < mText.size() && mText[mPos] == ';')
            ++mPos;
        skipSpaces();
        return mPos == mText.size();
    }

private:
    static bool isNameChar(char c) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are taken one by one, so a multibyte UTF-8 letter passes whole.
        return std::isalnum(u) || c == '_' || u >= 0x80;
    }

    void skipSpaces() {
        while (mPos < mText.size() && isSpace(mText[mPos]))
            ++mPos;
    }

    std::string_view mText;
    size_t mPos = 0;
};

} // namespace

// The steps share one cursor and stop at the first mismatch, so their order is the grammar:
// "SELECT * FROM [My Houses];" returns "My Houses".
std::string tableOfRecordSource(std::string_view recordSource) {
    StatementReader reader(recordSource);
    std::string table;
    if (reader.keyword("select") && reader.keyword("*") && reader.keyword("from") && reader.nameFollows() &&
        reader.tableName(table) && reader.atEnd())
        return table;
    throw RuntimeError(ErrorKind::InvalidProcedureCall,
                       "the record source \"" + std::string(recordSource) +
                           "\" is not supported; the data control runs only \"select * from <Table>\"");
}

DataControl::DataControl() = default;
DataControl::~DataControl() = default;

// References obtained from recordset() must not be used after this call. Unlike setMaxRecords, it
// drops the recordset even when the text is unchanged.
void DataControl::setConnectionString(std::string connectionString) {
    mConnectionString = std::move(connectionString);
    mRecordset.reset();
}

void DataControl::setRecordSource(std::string recordSource) {
    mRecordSource = std::move(recordSource);
    mRecordset.reset();
}

void DataControl::setMaxRecords(std::size_t maxRecords) {
    if (maxRecords == mMaxRecords)
        return;
    mMaxRecords = maxRecords;
    mRecordset.reset();
}

Recordset& DataControl::recordset() {
    if (mRecordset)
        return *mRecordset;
    const ConnectionString connection = ConnectionString::parse(mConnectionString);
    // An empty connection string has an empty provider and so ends here, before the missing Data
    // Source is noticed.
    if (!equalsIgnoringCase(connection.provider(), ConnectionString::jetProvider))
        throw RuntimeError(
            ErrorKind::ClassNotRegistered,
            "the provider '" + connection.provider() +
                "' is not available; the data control opens Microsoft.Jet.OLEDB.4.0 databases only");
    const std::string path = connection.dataSource();
    if (path.empty())
        throw RuntimeError(ErrorKind::InvalidProcedureCall,
                           "the connection string \"" + mConnectionString + "\" names no Data Source");
    const std::string table = tableOfRecordSource(mRecordSource);
    // The new recordset is complete before mRecordset takes it; if opening throws, mRecordset
    // stays empty and the next call tries again.
    mRecordset.reset(new Recordset(Recordset::Source::open(path, table, mMaxRecords), path));
    return *mRecordset;
}

// The old recordset is gone before the new one is opened, so a failed refresh leaves none rather
// than the former rows.
Recordset& DataControl::refresh() {
    mRecordset.reset();
    return recordset();
}

} // namespace platform::jet
