#pragma once

#include "platform/jet/recordset.h"

#include <exception>
#include <memory>
#include <string>

namespace platform::jet {

class SourceOpening;

// The data control: a connection string and a record source, opened into one record set.
class DataControl {
public:
    DataControl();
    DataControl(DataControl&&) noexcept;
    DataControl& operator=(DataControl&&) noexcept;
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
    // Starts reading the record set in a child process and returns at once, throwing nothing: the
    // caller does other work while the child reads, and recordset() then takes the rows, or raises
    // the error it would have raised without this call. A setter called in between drops it.
    void startReading();
    // Closes and opens the record set again, from its first row.
    Recordset& refresh();

private:
    void dropReading();

    std::string mConnectionString;
    std::string mRecordSource;
    std::size_t mMaxRecords = 0;
    std::unique_ptr<Recordset> mRecordset;
    std::unique_ptr<SourceOpening> mReading;
    std::exception_ptr mReadingRefused;
};

// The table that "select * from <Table>" names; throws RuntimeError(InvalidProcedureCall) for any
// other statement.
std::string tableOfRecordSource(std::string_view recordSource);

} // namespace platform::jet
