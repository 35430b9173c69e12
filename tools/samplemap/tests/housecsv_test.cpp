/*
 * Checks the text that housesToCsv builds, in two ways. A table pins the exact header and lines
 * for two hand-written houses, and a round trip parses the lines of generated houses with
 * fromFields and compares them with the originals. The parser here knows the column order
 * independently of the writer, so a swapped column shows up.
 */
#include "tools/samplemap/housecsv.h"
#include "tools/samplemap/housegenerator.h"
#include "tools/samplemap/maplayout.h"

#include "platform/runtime/tests/namedcase.h"
#include "platform/runtime/tests/qtprinters.h"

#include <gtest/gtest.h>

using namespace brellix::samplemap;

namespace {

// Fields are taken by position, so the caller checks that there are twelve before calling. The
// last member of House has no column and keeps its default.
House fromFields(const QList<QByteArray>& fields) {
    const auto number = [&](int k) { return fields[k].toInt(); };
    return {number(0), number(1),        fields[2].at(0),  number(3), number(4),  number(5),
            number(6), fields[7] == "1", fields[8] == "1", number(9), number(10), fields[11].at(0), {}};
}

struct LineCase : platform::testing::NamedCase {
    House house;
    QByteArray line;
};

using HouseCsvLines = testing::TestWithParam<LineCase>;

// The same house goes in twice, so its line must come out twice, with a newline after the last one
// too.
TEST_P(HouseCsvLines, OneLinePerHouse) {
    const LineCase& c = GetParam();
    const QByteArray csv = housesToCsv({c.house, c.house});
    EXPECT_EQ(csv,
              "X,Y,Style,AskingPrice,Bedrooms,FullBath,HalfBath,Garage,View,FloorArea,YearBuilt,LotSize\n" +
                  c.line + '\n' + c.line + '\n');
}

INSTANTIATE_TEST_SUITE_P(
    Table, HouseCsvLines,
    testing::Values(LineCase{"HouseWithGarage",
                             House{12, 81, 'H', 349900, 4, 2, 1, true, false, 2350, 1998, 'L', {}},
                             QByteArray("12,81,H,349900,4,2,1,1,0,2350,1998,L")},
                    LineCase{"CondoWithView",
                             House{600, 661, 'C', 99900, 1, 1, 0, false, true, 640, 1980, 'T', {}},
                             QByteArray("600,661,C,99900,1,1,0,0,1,640,1980,T")}),
    platform::testing::caseName);

TEST(HouseCsv, GeneratedHousesReadBack) {
    const MapLayout layout;
    const auto houses = HouseGenerator(layout).generate(HouseGenerator::DefaultCount);
    // The text ends in a newline, so split leaves one empty piece at the end; it is taken off
    // before lines are counted against houses.
    auto lines = housesToCsv(houses).split('\n');
    EXPECT_EQ(lines.takeLast(), QByteArray());
    const QList<QByteArray> header = lines.takeFirst().split(',');
    ASSERT_EQ(header.size(), 12);
    EXPECT_EQ(header.first(), "X");
    EXPECT_EQ(header.last(), "LotSize");
    ASSERT_EQ(lines.size(), qsizetype(houses.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto fields = lines[i].split(',');
        ASSERT_EQ(fields.size(), header.size()) << lines[i].constData();
        ASSERT_TRUE(fromFields(fields) == houses[std::size_t(i)]) << lines[i].constData();
    }
}

} // namespace
