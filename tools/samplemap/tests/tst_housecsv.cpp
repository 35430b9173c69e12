/*
 * Checks housesToCsv from two sides: hand-written houses are compared with the exact text they
 * should give, and a generated batch is written, split apart and rebuilt into House records that
 * must equal the originals. The first test pins the header and line layout; the second covers
 * generated values without spelling out their text.
 */
#include "housecsv.h"
#include "housegenerator.h"
#include "maplayout.h"

#include <QTest>

using namespace brellix::samplemap;

Q_DECLARE_METATYPE(House)

namespace {

// Fields are taken by position, so this order has to match both the CSV columns and the members of
// House. Nothing here checks the bounds: the caller must first establish that there are twelve
// fields. A flag is true for exactly "1".
House fromFields(const QList<QByteArray>& fields) {
    const auto number = [&](int k) { return fields[k].toInt(); };
    return {number(0), number(1),        fields[2].at(0),  number(3), number(4),  number(5),
            number(6), fields[7] == "1", fields[8] == "1", number(9), number(10), fields[11].at(0)};
}

} // namespace

class TestHouseCsv : public QObject {
    Q_OBJECT

private slots:
    void writesOneLinePerHouse_data();
    void writesOneLinePerHouse();
    void generatedHousesReadBack();
};

void TestHouseCsv::writesOneLinePerHouse_data() {
    QTest::addColumn<House>("house");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("house with garage") << House{12, 81, 'H', 349900, 4, 2, 1, true, false, 2350, 1998, 'L'}
                                       << QByteArray("12,81,H,349900,4,2,1,1,0,2350,1998,L");
    QTest::newRow("condo with view") << House{600, 661, 'C', 99900, 1, 1, 0, false, true, 640, 1980, 'T'}
                                     << QByteArray("600,661,C,99900,1,1,0,0,1,640,1980,T");
}

void TestHouseCsv::writesOneLinePerHouse() {
    QFETCH(House, house);
    QFETCH(QByteArray, line);
    // Passing the house twice shows that the header comes once and that each record, the last
    // included, ends in a newline.
    const QByteArray csv = housesToCsv({house, house});
    QCOMPARE(csv,
             "X,Y,Style,AskingPrice,Bedrooms,FullBath,HalfBath,Garage,View,FloorArea,YearBuilt,LotSize\n" +
                 line + '\n' + line + '\n');
}

void TestHouseCsv::generatedHousesReadBack() {
    const MapLayout layout;
    const auto houses = HouseGenerator(layout).generate(HouseGenerator::DefaultCount);
    auto lines = housesToCsv(houses).split('\n');
    // Text ending in a newline splits into pieces of which the last is empty; taking it off checks
    // that newline and leaves just header and records.
    QCOMPARE(lines.takeLast(), QByteArray());
    const QList<QByteArray> header = lines.takeFirst().split(',');
    QCOMPARE(header.size(), 12);
    QCOMPARE(header.first(), "X");
    QCOMPARE(header.last(), "LotSize");
    QCOMPARE(lines.size(), qsizetype(houses.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto fields = lines[i].split(',');
        QCOMPARE(fields.size(), header.size());
        QVERIFY2(fromFields(fields) == houses[std::size_t(i)], lines[i].constData());
    }
}

QTEST_MAIN(TestHouseCsv)
#include "tst_housecsv.moc"
