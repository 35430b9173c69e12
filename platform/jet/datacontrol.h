#pragma once

#include "platform/jet/recordset.h"

#include <memory>
#include <string>

namespace platform::jet {

// The data control: a connection string and a record source, opened into one record set.
class DataControl {
public:
    DataControl();
    ~DataControl();

    void setConnectionString(std::string connectionString);
    const std::string& connectionString() const { return mConnectionString; }
    // The one statement form supported: "select * from <Table>" ("[Table Name]" for names with spaces).
    void setRecordSource(std::string recordSource);
    const std::string& recordSource() const { return mRecordSource; }
    // The most rows the record set reads, 0 (the default) for every row. Rows past it are never read,
    // so a table far larger than its reader can use costs only the rows asked for.
    void setMaxRecords(std::size_t maxRecords);
    std::size_t maxRecords() const { return mMaxRecords; }

    // Opens the record set on first use, standing on its first row. Throws RuntimeError:
    // FileNotFound, BadFileFormat (not a Jet file, damaged, no such table), ClassNotRegistered (another
    // provider), InvalidProcedureCall (malformed connection string or unsupported record source).
    Recordset& recordset();
    // Closes and opens the record set again, from its first row.
    Recordset& refresh();

private:
    std::string mConnectionString;
    std::string mRecordSource;
    std::size_t mMaxRecords = 0;
    std::unique_ptr<Recordset> mRecordset;
};

// The table that "select * from <Table>" names; throws RuntimeError(InvalidProcedureCall) for any
// other statement.
std::string tableOfRecordSource(std::string_view recordSource);

} // namespace platform::jet
