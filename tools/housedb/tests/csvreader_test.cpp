/*
 * Checks how a stream of CSV text is cut into records, which line each record is said to start on,
 * and what happens to input that is malformed, oversized or without end. Most behaviour is covered
 * by a table of inputs run through one reading loop, which keeps the records read before an error
 * as well as the line of the error. Separate tests cover state that could leak between records
 * when the caller reuses its field vector, and the search for a separator. A stream buffer that
 * refills itself forever proves that the reader's size limits end the reading.
 */
#include "tools/housedb/csvreader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace housedb {
namespace {

struct Record {
    std::int64_t line;
    std::vector<std::string> fields;
    // Compares the line as well as the fields, so a case fails if the text is right but the line
    // count has drifted.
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
    std::int64_t errorLine = 0; // 0: no error expected; otherwise the records are those read before it
    char separator = ',';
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
    {"SemicolonsGiven", "a;b\n1,5;2\n", {{1, {"a", "b"}}, {2, {"1,5", "2"}}}, 0, ';'},
    {"TabsGiven", "a\tb;c\n", {{1, {"a", "b;c"}}}, 0, '\t'},
    {"QuotedSeparatorStaysText", "\"x;y\";z\n", {{1, {"x;y", "z"}}}, 0, ';'},
    {"TextAfterQuoteIsAnotherSeparator", "\"x\",y\n", {}, 1, ';'},
    {"FoundFromTheFirstRecord",
     "a;b\n1,5;2\n",
     {{1, {"a", "b"}}, {2, {"1,5", "2"}}},
     0,
     CsvReader::FindSeparator},
    {"FoundCommaWhenTheFirstRecordHasNone",
     "a\n1;2,3\n",
     {{1, {"a"}}, {2, {"1;2", "3"}}},
     0,
     CsvReader::FindSeparator},
};

class CsvReading : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvReading, GivesRecordsWithTheirLines) {
    const CsvCase& c = GetParam();
    std::istringstream in(c.input);
    std::vector<Record> got;
    std::int64_t errorLine = 0;
    // The reader is built inside the try as well, so a syntax error from its constructor would be
    // recorded like one from next(). Without an error errorLine stays 0, which is what the table
    // uses for "none".
    try {
        CsvReader reader(in, c.separator);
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
    // Checked even when an error was expected: records before the bad one must have been delivered
    // intact.
    EXPECT_EQ(got, c.records);
    EXPECT_EQ(errorLine, c.errorLine);
}

INSTANTIATE_TEST_SUITE_P(Inputs, CsvReading, ::testing::ValuesIn(csvCases),
                         [](const auto& info) { return info.param.label; });

// An empty quoted field and an empty bare one have the same text, so the flag is all that tells
// them apart for whoever turns the fields into cells.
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

// The first field is quoted and the second is not, so both ways of reading a field must cut at the
// limit. Fields past MaxFields are dropped but still counted: the two huge ones and MaxFields * 2
// short ones give MaxFields * 2 + 2. The second record shows that the dropped part was read past
// and not left in the stream.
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

// The reader refills the caller's fields from record to record: nothing of a record may show in the
// next, whatever the shapes of the two (more or fewer fields, quoted, cut short, past MaxFields).
TEST(CsvReader, ARecordReadIntoTheLastOnesFieldsIsTheRecordAlone) {
    const std::string huge(CsvReader::MaxFieldBytes + 1, 'x');
    std::string many;
    for (std::size_t i = 0; i < CsvReader::MaxFields + 3; ++i)
        many += "m,";
    // Seven records, ordered so that each differs in shape from the one before: four fields with
    // quotes and a cut one, a single field, three empty fields, a cut field with a quoted empty
    // one, more than MaxFields, one quoted field, one bare field.
    const std::string input = "\"q\",\"\"," + huge + ",d\n" + "a\n" + ",,\n" + huge + ",\"\"\n" + many +
                              "\n" + "\"last\"\n" + "e\n";
    const auto read = [&input](bool reuse) {
        std::istringstream in(input);
        CsvReader reader(in);
        std::vector<std::vector<CsvField>> records;
        std::vector<std::size_t> counts;
        std::vector<CsvField> fields;
        for (;;) {
            // Fresh fields for each record give the reference result; with reuse the vector keeps
            // what the last record left in it.
            if (!reuse)
                fields = {};
            if (!reader.next(fields))
                return std::pair(records, counts);
            records.push_back(fields);
            counts.push_back(reader.recordFieldCount());
        }
    };
    const auto [alone, aloneCounts] = read(false);
    const auto [reused, reusedCounts] = read(true);
    // These are assertions, not expectations, because the loops below index both results and must
    // not run past the shorter one.
    ASSERT_EQ(alone.size(), 7u);
    ASSERT_EQ(reused.size(), alone.size());
    EXPECT_EQ(reusedCounts, aloneCounts);
    for (std::size_t r = 0; r < alone.size(); ++r) {
        ASSERT_EQ(reused[r].size(), alone[r].size()) << "record " << r;
        for (std::size_t f = 0; f < alone[r].size(); ++f) {
            EXPECT_EQ(reused[r][f].text, alone[r][f].text) << "record " << r << ", field " << f;
            EXPECT_EQ(reused[r][f].quoted, alone[r][f].quoted) << "record " << r << ", field " << f;
            EXPECT_EQ(reused[r][f].cut, alone[r][f].cut) << "record " << r << ", field " << f;
        }
    }
    // What the records are, so that the comparison above compares something.
    EXPECT_TRUE(alone[0][0].quoted && alone[0][1].quoted && alone[0][2].cut);
    EXPECT_EQ(alone[1].size(), 1u);
    EXPECT_FALSE(alone[1][0].quoted || alone[1][0].cut);
    EXPECT_EQ(alone[4].size(), CsvReader::MaxFields);
    // MaxFields + 3 commas separate MaxFields + 4 fields, the last of them empty.
    EXPECT_EQ(aloneCounts[4], CsvReader::MaxFields + 4);
    EXPECT_TRUE(alone[5][0].quoted);
    EXPECT_FALSE(alone[6][0].quoted);
}

// The five fields X, Y, Z, W and V show that the first record is split at all three kinds of
// separator while the choice is open. Splitting at the semicolon alone would give three.
TEST(CsvReader, FindingTheSeparatorTellsEveryKindTheFirstRecordHeld) {
    std::istringstream in("X;Y,Z\tW;V\n1;2\n");
    CsvReader reader(in, CsvReader::FindSeparator);
    std::vector<CsvField> fields;
    ASSERT_TRUE(reader.next(fields));
    EXPECT_EQ(fields.size(), 5u);
    EXPECT_EQ(reader.separatorsOfFirstRecord(), ";,\t");
    EXPECT_EQ(reader.separator(), ';');
}

// An input that never ends: the pattern over and over.
class EndlessInput : public std::streambuf {
public:
    // Doubling keeps a whole number of patterns in the buffer, so the text runs on without a seam
    // when it is refilled: the 5 bytes of ",,,,\n" grow to 5120. The pattern must not be empty, or
    // the loop would not end.
    explicit EndlessInput(std::string pattern)
        : mBuffer(std::move(pattern)) {
        while (mBuffer.size() < 4096)
            mBuffer += mBuffer;
    }

protected:
    // Hands out the same buffer again each time it is used up and does not report the end of the
    // input, so a reader without a limit of its own would hang.
    int_type underflow() override {
        setg(mBuffer.data(), mBuffer.data(), mBuffer.data() + mBuffer.size());
        return traits_type::to_int_type(mBuffer.front());
    }

private:
    std::string mBuffer;
};

struct EndlessCase {
    std::string label;
    std::string pattern;
    std::int64_t maxInputBytes;
    std::int64_t line;
    std::string message;
};

std::ostream& operator<<(std::ostream& os, const EndlessCase& c) {
    return os << c.label;
}

class CsvReaderOnEndlessInput : public ::testing::TestWithParam<EndlessCase> {};

TEST_P(CsvReaderOnEndlessInput, StopsWithTheLineItReached) {
    EndlessInput endless(GetParam().pattern);
    std::istream in(&endless);
    CsvReader reader(in, ',', GetParam().maxInputBytes);
    std::vector<CsvField> fields;
    try {
        // The records are thrown away; the loop is there to drive the reader until it gives up.
        while (reader.next(fields)) {
        }
        FAIL() << "an endless input ended";
    } catch (const CsvSyntaxError& e) {
        EXPECT_EQ(e.line(), GetParam().line);
        EXPECT_EQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CsvReaderOnEndlessInput,
    ::testing::Values(
        // 5 bytes a line: byte 1001 is the first of line 201.
        EndlessCase{
            "RowsOfCommas", ",,,,\n", 1000, 201,
            "the file goes on past 1000 bytes, more than any table of houses Brellix can load; reading "
            "stopped here"},
        EndlessCase{"BlankLinesAtTheDefaultLimit", "\r\n", CsvReader::MaxInputBytes,
                    CsvReader::MaxInputBytes / 2 + 1,
                    "the file goes on past 64 MiB, more than any table of houses Brellix can load; reading "
                    "stopped here"},
        EndlessCase{"ZeroBytes", std::string(1, '\0'), CsvReader::MaxInputBytes, 1,
                    "a row longer than 1 MiB, more than any house needs: this is no CSV table of houses"},
        EndlessCase{"QuotesForEver", "\"", CsvReader::MaxInputBytes, 1,
                    "a row longer than 1 MiB, more than any house needs: this is no CSV table of houses"}),
    [](const auto& info) { return info.param.label; });

} // namespace
} // namespace housedb
