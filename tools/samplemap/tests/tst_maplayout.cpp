/*
 * Tests the geometry of MapLayout on one shared, constant layout: which pixels are building
 * ground, which lot a pixel belongs to, and how far it is from water or park. Known points on
 * scenery are probed by name, while two scans over the pixels compare the lookup with the lot
 * areas and with the painter paths. Street surfaces are rebuilt here from each centre line and
 * width.
 */
#include "maplayout.h"

#include <QPainterPathStroker>
#include <QTest>

#include <set>

using namespace brellix::samplemap;

namespace {

// Widens the centre line to the street's full width, half on either side. The flat cap ends the
// band where the path ends, so pixels beyond a street's end do not count as street.
QPainterPath streetBand(const Street& street) {
    QPainterPathStroker stroker;
    stroker.setWidth(MapLayout::streetWidth(street.kind));
    stroker.setCapStyle(Qt::FlatCap);
    return stroker.createStroke(street.path);
}

const Street& streetNamed(const MapLayout& layout, const QString& name) {
    for (const auto& street : layout.streets())
        if (street.name == name)
            return street;
    // Ends the whole run, so a street renamed in the layout shows up at once, and no return is
    // needed after it.
    qFatal("no street %s", qPrintable(name));
}

} // namespace

class TestMapLayout : public QObject {
    Q_OBJECT

private slots:
    void noLotUnderScenery_data();
    void noLotUnderScenery();
    void lotPixelsLieInTheirLot();
    void sampledLotPixelsAvoidStreetsWaterAndPark();
    void everyLotSizeExists();
    void sceneryDistanceGrowsAwayFromWaterAndPark();

private:
    const MapLayout mLayout;
};

void TestMapLayout::noLotUnderScenery_data() {
    QTest::addColumn<QPointF>("point");
    // The position is a fraction of the path's length, from 0 to 1, so 0.5 is halfway along.
    const auto along = [&](const QString& name, qreal at) {
        return streetNamed(mLayout, name).path.pointAtPercent(at);
    };
    QTest::newRow("arterial") << along("Central Ave", 0.4);
    QTest::newRow("secondary") << along("Park Avenue", 0.3);
    QTest::newRow("local") << along("6th St", 0.25);
    QTest::newRow("diagonal") << along("Grand Boulevard", 0.5);
    QTest::newRow("curve") << along("River Road", 0.5);
    QTest::newRow("crescent") << along("Crescent Dr", 0.5);
    QTest::newRow("river") << mLayout.riverCourse().pointAtPercent(0.5);
    QTest::newRow("park") << mLayout.parkArea().center();
    // Moved in by two pixels so that, after rounding, the block of nine pixels probed around it
    // still lies inside the park.
    QTest::newRow("park corner") << mLayout.parkArea().topLeft() + QPointF(2, 2);
    // Probes columns -2 to 0, so coordinates outside the map must be answered with "no lot" as
    // well.
    QTest::newRow("off the map") << QPointF(-1, 300);
}

void TestMapLayout::noLotUnderScenery() {
    QFETCH(QPointF, point);
    const QPoint pixel = point.toPoint();
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            QVERIFY2(!mLayout.isBuildingLot(pixel.x() + dx, pixel.y() + dy),
                     qPrintable(QString("(%1, %2)").arg(pixel.x() + dx).arg(pixel.y() + dy)));
}

void TestMapLayout::lotPixelsLieInTheirLot() {
    std::set<int> seen;
    for (int y = 0; y < MapLayout::Height; ++y)
        for (int x = 0; x < MapLayout::Width; ++x) {
            const int lot = mLayout.lotAt(x, y);
            // A negative number means that the pixel belongs to no lot.
            if (lot < 0)
                continue;
            QVERIFY(lot < int(mLayout.lots().size()));
            QVERIFY2(mLayout.lots()[std::size_t(lot)].area.contains(x, y),
                     qPrintable(QString("(%1, %2)").arg(x).arg(y)));
            seen.insert(lot);
        }
    // Each number seen was a valid index, so equal sizes mean that no lot is left without a pixel.
    QCOMPARE(seen.size(), mLayout.lots().size());
    QVERIFY(mLayout.lots().size() > 400);
}

void TestMapLayout::sampledLotPixelsAvoidStreetsWaterAndPark() {
    std::vector<QPainterPath> scenery{mLayout.water(), mLayout.park()};
    for (const auto& street : mLayout.streets())
        scenery.push_back(streetBand(street));
    int checked = 0;
    // Steps of three in both directions test about one pixel in nine.
    for (int y = 1; y < MapLayout::Height; y += 3)
        for (int x = 1; x < MapLayout::Width; x += 3) {
            if (!mLayout.isBuildingLot(x, y))
                continue;
            ++checked;
            for (const auto& shape : scenery)
                QVERIFY2(!shape.contains(QPointF(x + 0.5, y + 0.5)),
                         qPrintable(QString("(%1, %2)").arg(x).arg(y)));
        }
    // Without a minimum, a layout with hardly any building ground would pass with almost nothing
    // tested.
    QVERIFY(checked > 10000);
}

void TestMapLayout::everyLotSizeExists() {
    std::set<char> sizes;
    for (const auto& lot : mLayout.lots())
        sizes.insert(lot.size);
    QCOMPARE(sizes, (std::set<char>{'L', 'S', 'T'}));
}

void TestMapLayout::sceneryDistanceGrowsAwayFromWaterAndPark() {
    const QPoint river = mLayout.riverCourse().pointAtPercent(0.5).toPoint();
    QCOMPARE(mLayout.sceneryDistance(river.x(), river.y()), 0);
    const QRectF park = mLayout.parkArea();
    const int nearPark = mLayout.sceneryDistance(int(park.right()) + 20, int(park.center().y()));
    // The probe stands about 20 pixels right of the park at mid-height; the margin of 5 leaves
    // room for rounding.
    QVERIFY2(nearPark >= 15 && nearPark <= 25, qPrintable(QString::number(nearPark)));
    QVERIFY(mLayout.sceneryDistance(60, 300) > 100);
}

QTEST_MAIN(TestMapLayout)
#include "tst_maplayout.moc"
