/*
 * Runs DataControl against sample databases and against files made to be unreadable, checking the
 * rows delivered and the kind and wording of each error. A test sets the connection string and
 * record source first and then asks for the recordset, which is where a bad setup or file must
 * show itself. Expected errors are caught and handed back as values, so that kind and message can
 * be checked separately. Tests on the shared databases are skipped when their folder is absent;
 * the bad files are made in a temporary folder and need no shared data.
 */
#include "platform/jet/connectionstring.h"
#include "platform/jet/datacontrol.h"
#include "platform/jet/tests/tempfolder.h"
#include "platform/runtime/runtimeerror.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

using platform::Currency;
using platform::ErrorKind;
using platform::RuntimeError;
using platform::Variant;
using platform::VariantType;
using platform::jet::ColumnType;
using platform::jet::ConnectionString;
using platform::jet::DataControl;
using platform::jet::Recordset;

namespace {

std::string connectionTo(const std::string& path) {
    return ConnectionString::forJetDatabase(path).toString();
}

// The table name goes into the statement as given, so a name with a space must arrive in brackets,
// as "[Order Details]". The recordset is returned by reference from the control, so callers keep
// the control in scope while they use it.
Recordset& open(DataControl& control, const std::string& path, const std::string& table) {
    control.setConnectionString(connectionTo(path));
    control.setRecordSource("select * from " + table);
    return control.recordset();
}

// Runs the action and returns the error it raised; fails the test when there is none.
RuntimeError errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RuntimeError& error) {
        // Only RuntimeError is turned into a value; an exception of another type passes through
        // and fails the test.
        return error;
    }
    ADD_FAILURE() << "no error raised";
    // A value must still be returned after the failure is recorded. The test has failed by then,
    // even if the caller expects this very kind.
    return RuntimeError(ErrorKind::InvalidProcedureCall, "");
}

class SharedData : public testing::Test {
protected:
    void SetUp() override {
        mFolder = jettest::sharedDataFolder();
        // An empty path means there is no shared folder. Skipping in SetUp keeps the test body
        // from running, so file() is not used with an empty folder.
        if (mFolder.empty())
            GTEST_SKIP() << "BRELLIX_SHARED_DATA folder is absent";
    }
    std::string file(const char* name) const { return (mFolder / name).string(); }

    std::filesystem::path mFolder;
};

TEST_F(SharedData, Jet4FileWithoutHousesGivesClearError) {
    DataControl control;
    // Capture starts before the open and ends with GetCapturedStderr, so whatever the open prints
    // is caught. The problem must be told by the exception alone.
    testing::internal::CaptureStderr();
    const RuntimeError error = errorOf([&] { open(control, file("DateTestDatabase.mdb"), "Houses"); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(error.kind(), ErrorKind::BadFileFormat);
    EXPECT_NE(std::string(error.what()).find("DateTestDatabase.mdb has no table 'Houses'"), std::string::npos)
        << error.what();
}

TEST_F(SharedData, Jet3FileOpensAndHasNoHouses) {
    DataControl control;
    const RuntimeError error = errorOf([&] { open(control, file("nwind.mdb"), "Houses"); });
    EXPECT_EQ(error.kind(), ErrorKind::BadFileFormat);
    EXPECT_NE(std::string(error.what()).find("nwind.mdb has no table 'Houses'"), std::string::npos)
        << error.what();
}

TEST_F(SharedData, ReadsAccessRowsInOrderWithTheirTypes) {
    DataControl control;
    Recordset& rs = open(control, file("DateTestDatabase.mdb"), "[DateTest]");
    ASSERT_EQ(rs.fieldCount(), 6u);
    // The column is asked for as "idcol" here and as "IDCol" below: column names match whatever
    // their case.
    EXPECT_EQ(rs.fields("idcol").type(), ColumnType::Long);
    EXPECT_EQ(rs.fields("LongTextCol").type(), ColumnType::Memo);
    std::vector<int32_t> ids;
    for (; !rs.eof(); rs.moveNext())
        ids.push_back(rs.fields("IDCol").value().toInt32());
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));

    // The loop above has left the recordset at its end, where no cell can be read. refresh()
    // starts again at the first row, and the checks below read that row.
    Recordset& again = control.refresh();
    EXPECT_EQ(again.fields("DateTimeCol").value().type(), VariantType::Date);
    // The first ten characters are the date; a time after it is not compared.
    EXPECT_EQ(again.fields("DateTimeCol").value().toText().substr(0, 10), "2021-12-02");
    EXPECT_EQ(again.fields("LongTextCol").value(), Variant("Hello"));
    EXPECT_EQ(again.fields("ShortTextCol").value(), Variant("Hello"));
}

TEST_F(SharedData, Jet3CellsKeepCurrencyAndNulls) {
    DataControl control;
    Recordset& details = open(control, file("nwind.mdb"), "[Order Details]");
    EXPECT_EQ(details.fields("UnitPrice").value(), Variant(Currency::fromTicks(140000)));
    EXPECT_EQ(details.fields("Quantity").value(), Variant(int16_t{12}));
    EXPECT_EQ(details.fields("Discount").value(), Variant(0.0f));

    DataControl customers;
    Recordset& rs = open(customers, file("nwind.mdb"), "Customers");
    EXPECT_EQ(rs.fields("CustomerID").value(), Variant("ALFKI"));
    EXPECT_EQ(rs.fields("City").value(), Variant("Berlin"));
    // A cell without a value must come back as Null, not as empty text.
    EXPECT_TRUE(rs.fields("Region").value().isNull());
    rs.moveNext();
    // The accented letter shows that text arrives in the same encoding as this source's literals.
    EXPECT_EQ(rs.fields("Address").value(), Variant("Avda. de la Constitución 2222"));
}

// A table over many pages of a file Access wrote, read page by page to its end: the figures are
// mdb-export's for the same table.
TEST_F(SharedData, EveryRowOfAManyPageTableInOrder) {
    DataControl control;
    Recordset& rs = open(control, file("nwind.mdb"), "[Order Details]");
    int rows = 0;
    int64_t orderIds = 0;
    int64_t quantities = 0;
    // The last ids are kept outside the loop because at the end of the recordset there is no row
    // left to read them from.
    int32_t lastOrder = 0;
    int32_t lastProduct = 0;
    for (; !rs.eof(); rs.moveNext(), ++rows) {
        lastOrder = rs.fields("OrderID").value().toInt32();
        lastProduct = rs.fields("ProductID").value().toInt32();
        orderIds += lastOrder;
        quantities += rs.fields("Quantity").value().toInt32();
    }
    // The count alone would miss one row read twice in place of another, so the two sums are
    // checked as well, and the last ids show that reading stopped on the right row.
    EXPECT_EQ(rows, 2155);
    EXPECT_EQ(orderIds, 22970955);
    EXPECT_EQ(quantities, 51317);
    EXPECT_EQ(lastOrder, 11077);
    EXPECT_EQ(lastProduct, 77);
}

TEST_F(SharedData, UnknownColumnNamesColumnAndTable) {
    DataControl control;
    Recordset& rs = open(control, file("nwind.mdb"), "Shippers");
    // Looking up the column must fail by itself; no value is asked for.
    const RuntimeError error = errorOf([&] { rs.fields("Bedrooms"); });
    EXPECT_EQ(error.kind(), ErrorKind::SubscriptOutOfRange);
    EXPECT_NE(std::string(error.what()).find("'Shippers'"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("no column 'Bedrooms'"), std::string::npos) << error.what();
}

TEST_F(SharedData, EndOfRecordsetHasNoValuesAndNoNextRow) {
    DataControl control;
    Recordset& rs = open(control, file("nwind.mdb"), "Shippers");
    int rows = 0;
    for (; !rs.eof(); rs.moveNext())
        ++rows;
    EXPECT_EQ(rows, 3);
    // The end is not a place to step on from: a loop must test eof() before each moveNext(), since
    // one step too many raises an error.
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }).kind(), ErrorKind::InvalidProcedureCall);
    EXPECT_EQ(errorOf([&] { rs.fields("Phone").value(); }).kind(), ErrorKind::InvalidProcedureCall);
}

TEST_F(SharedData, DamagedCopyIsRefusedWithoutChatter) {
    jettest::TempFolder temp;
    const std::string damaged = temp.file("damaged.mdb");
    {
        std::ifstream in(file("DateTestDatabase.mdb"), std::ios::binary);
        // 3 * 4096 + 100 = 12388 bytes: three whole pages of 4096 bytes and the first 100 bytes of
        // a fourth, so the copy starts soundly and breaks off inside a page.
        std::vector<char> start(3 * 4096 + 100);
        in.read(start.data(), static_cast<std::streamsize>(start.size()));
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the control opens it.
        std::ofstream(damaged, std::ios::binary)
            .write(start.data(), static_cast<std::streamsize>(start.size()));
    }
    DataControl control;
    testing::internal::CaptureStderr();
    const RuntimeError error = errorOf([&] { open(control, damaged, "Houses"); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(error.kind(), ErrorKind::BadFileFormat);
    EXPECT_NE(std::string(error.what()).find(damaged), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("damaged"), std::string::npos) << error.what();
}

struct BadFileCase {
    const char* name;
    // Puts at path whatever the case is about, or nothing for "Missing". It runs inside the test,
    // once the temporary folder exists.
    std::function<void(const std::string& path)> make;
    ErrorKind kind;
    const char* says;
};

// GoogleTest finds this function by its name and uses it to print the parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << c.name;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class BadFile : public testing::TestWithParam<BadFileCase> {};

TEST_P(BadFile, GivesErrorNamingTheFile) {
    const BadFileCase& c = GetParam();
    jettest::TempFolder temp;
    const std::string path = temp.file("housedata.mdb");
    c.make(path);
    DataControl control;
    testing::internal::CaptureStderr();
    const RuntimeError error = errorOf([&] { open(control, path, "Houses"); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(error.kind(), c.kind) << error.what();
    // Each case must name the full path, whatever the reason, besides the words of its own.
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
}

// The length is given because the text begins with a zero byte: without it the string would end
// there and be empty. It is 4 + 15 + 2 = 21 bytes.
const std::string jet4Header = std::string("\0\1\0\0Standard Jet DB\0\1", 21);

// The cases run from paths that are no regular file, through files without a Jet header, to files
// with little behind one. The header alone is 21 bytes and "too short"; with 20000 zero bytes
// added it holds four whole pages of 4096, so the complaint must be "damaged" instead.
INSTANTIATE_TEST_SUITE_P(
    Table, BadFile,
    testing::Values(
        BadFileCase{"Missing", [](const std::string&) {}, ErrorKind::FileNotFound, "could not find"},
        BadFileCase{"Folder", [](const std::string& p) { std::filesystem::create_directory(p); },
                    ErrorKind::FileNotFound, "is a directory, not a file"},
        // Opening a named pipe waits for a writer: refused before it is opened, or this case never ends.
        BadFileCase{"NamedPipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
                    ErrorKind::FileNotFound, "is a named pipe, not a file"},
        BadFileCase{"Device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
                    ErrorKind::FileNotFound, "is a device, not a file"},
        BadFileCase{"SymlinkLoop",
                    [](const std::string& p) {
                        // The two links point at each other. The first is made before its target
                        // exists, which a symbolic link allows.
                        std::filesystem::create_symlink(p + ".other", p);
                        std::filesystem::create_symlink(p, p + ".other");
                    },
                    ErrorKind::FileNotFound, "is a symbolic link that leads round in a loop"},
        BadFileCase{"Empty", [](const std::string& p) { writeBytes(p, ""); }, ErrorKind::BadFileFormat,
                    "not a Jet database"},
        BadFileCase{"Text", [](const std::string& p) { writeBytes(p, "Number,X,Y\n1,2,3\n"); },
                    ErrorKind::BadFileFormat, "not a Jet database"},
        BadFileCase{"Accdb",
                    [](const std::string& p) {
                        // The zero bytes bring this to 20021 bytes, as long as "ZeroPages", so
                        // only the header sets it apart and the error must name the format.
                        writeBytes(p,
                                   std::string("\0\1\0\0Standard ACE DB\0\2", 21) + std::string(20000, '\0'));
                    },
                    ErrorKind::BadFileFormat, "ACCDB"},
        BadFileCase{"HeaderOnly", [](const std::string& p) { writeBytes(p, jet4Header); },
                    ErrorKind::BadFileFormat, "too short"},
        BadFileCase{"ZeroPages",
                    [](const std::string& p) { writeBytes(p, jet4Header + std::string(20000, '\0')); },
                    ErrorKind::BadFileFormat, "damaged"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SetupCase {
    const char* name;
    const char* connection; // "%s" stands for an existing database path
    const char* recordSource;
    ErrorKind kind;
};

// SharedData is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DataControlSetup : public SharedData, public testing::WithParamInterface<SetupCase> {};

TEST_P(DataControlSetup, RejectsWhatItCannotRun) {
    const SetupCase& c = GetParam();
    std::string connection = c.connection;
    // Only the first "%s" is replaced, and a connection without one, as in "NoDataSource", is used
    // unchanged.
    if (const auto at = connection.find("%s"); at != std::string::npos)
        connection.replace(at, 2, file("nwind.mdb"));
    DataControl control;
    control.setConnectionString(connection);
    control.setRecordSource(c.recordSource);
    // The setters above run outside errorOf, so they must accept even malformed text; the refusal
    // has to come from recordset().
    EXPECT_EQ(errorOf([&] { control.recordset(); }).kind(), c.kind);
}

// A missing provider is refused with the same kind as a foreign one. In "Malformed" the quote
// before the path is never closed. A list of columns in place of "*" is refused, and a system
// table gives the same kind of error as a table that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Table, DataControlSetup,
    testing::Values(SetupCase{"OtherProvider", "Provider=SQLOLEDB;Data Source=%s", "select * from Shippers",
                              ErrorKind::ClassNotRegistered},
                    SetupCase{"NoProvider", "Data Source=%s", "select * from Shippers",
                              ErrorKind::ClassNotRegistered},
                    SetupCase{"NoDataSource", "Provider=Microsoft.Jet.OLEDB.4.0", "select * from Shippers",
                              ErrorKind::InvalidProcedureCall},
                    SetupCase{"Malformed", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"%s",
                              "select * from Shippers", ErrorKind::InvalidProcedureCall},
                    SetupCase{"OtherStatement", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%s",
                              "select CompanyName from Shippers", ErrorKind::InvalidProcedureCall},
                    SetupCase{"SystemTable", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%s",
                              "select * from MSysObjects", ErrorKind::BadFileFormat}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
