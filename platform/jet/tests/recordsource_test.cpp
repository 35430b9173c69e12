/*
 * Pins down which record source strings yield a table name and which are refused. Each case pairs
 * a string with the expected name or with nullopt, and the single test body branches on that to
 * compare the result or to demand the error.
 */
#include "platform/jet/datacontrol.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using platform::ErrorKind;
using platform::RuntimeError;
using platform::jet::tableOfRecordSource;

namespace {

struct SourceCase {
    const char* recordSource;
    std::optional<std::string> table; // nullopt: rejected
};

class RecordSource : public testing::TestWithParam<SourceCase> {};

TEST_P(RecordSource, AcceptsOnlySelectStarFromTable) {
    const SourceCase& c = GetParam();
    if (c.table) {
        EXPECT_EQ(tableOfRecordSource(c.recordSource), *c.table);
        return;
    }
    // EXPECT_THROW would not expose the error object, whose kind and text are both checked here.
    // An exception of another type escapes the handler and fails the test through gtest.
    try {
        const std::string table = tableOfRecordSource(c.recordSource);
        ADD_FAILURE() << "accepted \"" << c.recordSource << "\" as table " << table;
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::InvalidProcedureCall);
        EXPECT_NE(std::string(error.what()).find("select * from <Table>"), std::string::npos) << error.what();
    }
}

// Spaces may go where a symbol already separates the words, as in "select*from[Houses]", but
// "fromHouses" is refused. The name keeps the spelling it was given: "houses" stays lower case.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordSource,
    testing::Values(
        SourceCase{"select * from Houses", "Houses"}, SourceCase{"SELECT * FROM houses", "houses"},
        SourceCase{"  select  *  from  Houses ; ", "Houses"}, SourceCase{"select*from[Houses]", "Houses"},
        SourceCase{"select * from [Order Details]", "Order Details"},
        SourceCase{"select * from Umsätze", "Umsätze"}, SourceCase{"select X from Houses", std::nullopt},
        SourceCase{"select * from Houses where X = 1", std::nullopt},
        SourceCase{"select * from Houses; drop table Houses", std::nullopt},
        SourceCase{"delete from Houses", std::nullopt}, SourceCase{"select * from", std::nullopt},
        SourceCase{"select * from [Houses", std::nullopt}, SourceCase{"select * from []", std::nullopt},
        SourceCase{"select * fromHouses", std::nullopt}, SourceCase{"select * from 1st", std::nullopt},
        SourceCase{"select * from Houses, Streets", std::nullopt}, SourceCase{"", std::nullopt}),
    [](const auto& info) { return platform::testing::spelledName(info.param.recordSource); });

} // namespace
