#include "tools/housedb/csvreader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace housedb {
namespace {

struct Record {
    int line;
    std::vector<std::string> fields;
    bool operator==(const Record&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Record& r) {
    os << "line " << r.line << ":";
    for (const auto& f : r.fields)
        os << " [" << f << "]";
    return os;
}

struct CsvCase {
    std::string label;
    std::string input;
    std::vector<Record> records;
    int errorLine = 0; // 0: no error expected; otherwise the records are those read before it
};

std::ostream& operator<<(std::ostream& os, const CsvCase& c) {
    return os << c.label;
}

const CsvCase csvCases[] = {
    {"Plain", "a,b\n1,2\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
    {"CrLf", "a,b\r\n1,2\r\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
    {"NoFinalLineEnd", "a,b\n1,2", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
    {"EmptyFields", ",,\n", {{1, {"", "", ""}}}},
    {"QuotedCommaAndQuote", "\"x,y\",\"he said \"\"hi\"\"\"\n", {{1, {"x,y", "he said \"hi\""}}}},
    {"QuotedLineBreak", "\"l1\nl2\",z\n1,2\n", {{1, {"l1\nl2", "z"}}, {3, {"1", "2"}}}},
    {"ByteOrderMark", "\xEF\xBB\xBFX,Y\n", {{1, {"X", "Y"}}}},
    {"Utf8Kept", "Grüße,東京\n", {{1, {"Grüße", "東京"}}}},
    {"CarriageReturnsOnly",
     "a,b\r1,2\r\r3,4\r",
     {{1, {"a", "b"}}, {2, {"1", "2"}}, {3, {""}}, {4, {"3", "4"}}}},
    {"MixedLineEnds", "a\r\nb\rc\nd", {{1, {"a"}}, {2, {"b"}}, {3, {"c"}}, {4, {"d"}}}},
    {"QuotedCarriageReturnCountsALine", "\"l1\rl2\",z\r1,2\r", {{1, {"l1\rl2", "z"}}, {3, {"1", "2"}}}},
    {"UnclosedQuote", "a,b\n1,\"2\n3\n", {{1, {"a", "b"}}}, 2},
    {"QuoteInsideField", "a,b\n1,2\"3\n", {{1, {"a", "b"}}}, 2},
    {"TextAfterClosingQuote", "a\n\"1\"x\n", {{1, {"a"}}}, 2},
};

class CsvReading : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvReading, GivesRecordsWithTheirLines) {
    const CsvCase& c = GetParam();
    std::istringstream in(c.input);
    std::vector<Record> got;
    int errorLine = 0;
    try {
        CsvReader reader(in);
        std::vector<CsvField> fields;
        while (reader.next(fields)) {
            Record r{reader.recordLine(), {}};
            for (const CsvField& f : fields)
                r.fields.push_back(f.text);
            got.push_back(r);
        }
    } catch (const CsvSyntaxError& e) {
        errorLine = e.line();
    }
    EXPECT_EQ(got, c.records);
    EXPECT_EQ(errorLine, c.errorLine);
}

INSTANTIATE_TEST_SUITE_P(Inputs, CsvReading, ::testing::ValuesIn(csvCases),
                         [](const auto& info) { return info.param.label; });

TEST(CsvReader, QuotedEmptyFieldIsMarkedAsQuoted) {
    std::istringstream in("\"\",\n");
    CsvReader reader(in);
    std::vector<CsvField> fields;
    ASSERT_TRUE(reader.next(fields));
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_TRUE(fields[0].quoted);
    EXPECT_FALSE(fields[1].quoted);
    EXPECT_FALSE(reader.next(fields));
}

TEST(CsvReader, KeepsTheStartOfAHugeFieldAndCountsEveryField) {
    const std::string huge(CsvReader::MaxFieldBytes * 3, 'x');
    std::string line = "\"" + huge + "\"," + huge;
    for (std::size_t i = 0; i < CsvReader::MaxFields * 2; ++i)
        line += ",f";
    std::istringstream in(line + "\nnext\n");
    CsvReader reader(in);
    std::vector<CsvField> fields;
    ASSERT_TRUE(reader.next(fields));
    EXPECT_EQ(reader.recordFieldCount(), CsvReader::MaxFields * 2 + 2);
    ASSERT_EQ(fields.size(), CsvReader::MaxFields);
    for (int i : {0, 1}) {
        EXPECT_TRUE(fields[i].cut) << i;
        EXPECT_EQ(fields[i].text, huge.substr(0, CsvReader::MaxFieldBytes)) << i;
    }
    EXPECT_FALSE(fields[2].cut);
    ASSERT_TRUE(reader.next(fields));
    EXPECT_EQ(reader.recordLine(), 2);
    EXPECT_EQ(fields[0].text, "next");
}

} // namespace
} // namespace housedb
