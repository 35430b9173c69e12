/*
 * Checks connection strings in both directions: text built for a path is parsed back and must give
 * that same path, and fixed texts pin the exact quoting and the rules of parsing. Inputs come
 * mostly from parameter tables, and the input text itself gives each case its test name. Malformed
 * text must raise a RuntimeError that quotes it. The paths are only text here; nothing creates the
 * files they name.
 */
#include "platform/jet/connectionstring.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using platform::ErrorKind;
using platform::RuntimeError;
using platform::jet::ConnectionString;

namespace {

class HostileFolder : public testing::TestWithParam<const char*> {};

// Whatever the folder is called, the built string opens exactly that file with the Jet provider.
TEST_P(HostileFolder, CannotChangeWhatIsOpened) {
    const std::string path = std::string("/home/u/") + GetParam() + "/housedata.mdb";
    const std::string text = ConnectionString::forJetDatabase(path).toString();
    const ConnectionString parsed = ConnectionString::parse(text);
    EXPECT_EQ(parsed.dataSource(), path) << text;
    EXPECT_EQ(parsed.provider(), "Microsoft.Jet.OLEDB.4.0") << text;
    EXPECT_EQ(parsed.value("Persist Security Info"), "False") << text;
    // Of two equal keys the later one wins when parsed, so a folder that broke out of its quotes
    // could replace the provider or the path, or add an entry. Exactly three entries, with the
    // values above, rule that out.
    EXPECT_EQ(parsed.entries().size(), 3u) << text;
}

INSTANTIATE_TEST_SUITE_P(Names, HostileFolder,
                         testing::Values(";", "=", "'", "\"", "Provider=x",
                                         "a;Provider=Evil;Data Source=/etc/passwd",
                                         "x\";Provider=Evil;Data Source=\"/etc/passwd", "it's",
                                         "==", " lead and trail ", "\"\"", "'quoted'", "Ümlaut;=\"'"),
                         [](const auto& info) { return platform::testing::spelledName(info.param); });

TEST(ConnectionStringBuild, QuotesTheDataSourceOnly) {
    EXPECT_EQ(ConnectionString::forJetDatabase("/opt/brellix/bin/housedata.mdb").toString(),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/opt/brellix/bin/housedata.mdb\";"
              "Persist Security Info=False");
    // A double quote inside the path is doubled: /a "b"/h.mdb is written as "/a ""b""/h.mdb".
    EXPECT_EQ(
        ConnectionString::forJetDatabase("/a \"b\"/h.mdb").toString(),
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/a \"\"b\"\"/h.mdb\";Persist Security Info=False");
}

struct ParseCase {
    const char* text;
    const char* key;
    // nullopt means the key is absent; an empty string means it is there with nothing after its
    // "=".
    std::optional<std::string> value;
};

class ConnectionStringParse : public testing::TestWithParam<ParseCase> {};

TEST_P(ConnectionStringParse, ReadsValue) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(ConnectionString::parse(c.text).value(c.key), c.value) << c.text;
}

// Keys match whatever their case, and spaces around keys and unquoted values drop away. A doubled
// "=" belongs to the key, so "a==b=c" gives key "a=b" with value "c". Inside quotes a doubled
// quote stands for one, and the other kind of quote is plain text.
INSTANTIATE_TEST_SUITE_P(
    Table, ConnectionStringParse,
    testing::Values(
        ParseCase{"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\app\\housedata.mdb;Persist Security "
                  "Info=False",
                  "Data Source", "C:\\app\\housedata.mdb"},
        ParseCase{"data source = /a b/h.mdb ;", "Data Source", "/a b/h.mdb"},
        ParseCase{"Data Source=\"/a;b=c/h.mdb\"", "Data Source", "/a;b=c/h.mdb"},
        ParseCase{"Data Source=\"say \"\"hi\"\"\"", "Data Source", "say \"hi\""},
        ParseCase{"Data Source='it''s \"here\"'", "Data Source", "it's \"here\""},
        ParseCase{"Data Source=a;Data Source=b", "Data Source", "b"},
        ParseCase{"Data Source=;Provider=x", "Data Source", ""},
        ParseCase{";;Provider = x ;;", "provider", "x"}, ParseCase{"a==b=c", "a=b", "c"},
        ParseCase{"Provider=x", "Data Source", std::nullopt}),
    [](const auto& info) { return platform::testing::spelledName(info.param.text); });

class ConnectionStringMalformed : public testing::TestWithParam<const char*> {};

TEST_P(ConnectionStringMalformed, IsRejected) {
    try {
        ConnectionString::parse(GetParam());
        ADD_FAILURE() << "parsed: " << GetParam();
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::InvalidProcedureCall);
        EXPECT_NE(std::string(error.what()).find(GetParam()), std::string::npos) << error.what();
    }
}

// In the last case the two closing quotes read as one escaped quote, so the value is never closed.
INSTANTIATE_TEST_SUITE_P(Table, ConnectionStringMalformed,
                         testing::Values("Provider", "Provider=x;Data Source", "Data Source=\"/a/b",
                                         "Data Source=\"/a\"/b.mdb", "=x", "Data Source='a''"),
                         [](const auto& info) { return platform::testing::spelledName(info.param); });

} // namespace
