/*
 * Renders the map and judges it by sampling pixels. Three predicates sort a colour into water,
 * park or land by comparing its channels, so the tests do not depend on exact shades. Sample
 * points come mainly from the layout, which ties the picture to the geometry that houses are
 * placed by.
 */
#include "housegenerator.h"
#include "maplayout.h"
#include "mappainter.h"

#include <QTest>

using namespace brellix::samplemap;

namespace {

// Blue must lead red by more than 40: with red at 150, blue has to be at least 191.
bool isBlue(QRgb pixel) {
    return qBlue(pixel) > qRed(pixel) + 40;
}
bool isGreen(QRgb pixel) {
    return qGreen(pixel) > qRed(pixel) + 20 && qGreen(pixel) > qBlue(pixel) + 20;
}
// Blocks and buildings are drawn in pale, warm, low-saturation tones.
bool isLand(QRgb pixel) {
    // Red, green and blue may only fall in that order, and by less than 60 overall. A colour such
    // as (240, 230, 210) passes, and so do light greys and white.
    return qRed(pixel) >= qGreen(pixel) && qGreen(pixel) >= qBlue(pixel) && qRed(pixel) - qBlue(pixel) < 60 &&
           qRed(pixel) > 180;
}

} // namespace

class TestMapPainter : public QObject {
    Q_OBJECT

private slots:
    void rendersTheWholeMap();
    void renderingIsRepeatable();
    void sceneryHasItsColour_data();
    void sceneryHasItsColour();
    void housesStandOnLandInThePicture();

private:
    const MapLayout mLayout;
};

void TestMapPainter::rendersTheWholeMap() {
    const QImage image = MapPainter(mLayout).render();
    QCOMPARE(image.size(), QSize(640, 702));
    // A blank white or black picture would have the right size but count as greyscale.
    QVERIFY(!image.isGrayscale());
}

void TestMapPainter::renderingIsRepeatable() {
    // A second layout is built so that the comparison covers the layout's construction as well as
    // the painting.
    const MapLayout otherLayout;
    QCOMPARE(MapPainter(mLayout).render(), MapPainter(otherLayout).render());
}

void TestMapPainter::sceneryHasItsColour_data() {
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QString>("expected");
    QTest::newRow("river") << mLayout.riverCourse().pointAtPercent(0.65) << "water";
    QTest::newRow("pond") << QPointF(446, 186) << "water";
    QTest::newRow("park") << mLayout.parkArea().bottomRight() - QPointF(6, 3) << "park";
    for (const auto& lot : mLayout.lots())
        if (lot.building.width() > 4 && lot.building.height() > 4) {
            QTest::newRow("building") << QPointF(lot.building.center()) << "land";
            break;
        }
}

void TestMapPainter::sceneryHasItsColour() {
    QFETCH(QPointF, point);
    QFETCH(QString, expected);
    const QRgb pixel = MapPainter(mLayout).render().pixel(point.toPoint());
    // The order decides for overlapping colours: (50, 130, 100) passes both isBlue and isGreen and
    // counts as water.
    const QString seen = isBlue(pixel) ? "water" : isGreen(pixel) ? "park" : isLand(pixel) ? "land" : "other";
    QCOMPARE(seen, expected);
}

void TestMapPainter::housesStandOnLandInThePicture() {
    const QImage image = MapPainter(mLayout).render();
    for (const auto& house : HouseGenerator(mLayout).generate(HouseGenerator::DefaultCount)) {
        // The renderer is given no houses, so this pixel shows the ground on which the house would
        // stand.
        const QRgb pixel = image.pixel(house.x, house.y);
        QVERIFY2(isLand(pixel), qPrintable(QString("house at (%1, %2) is drawn on colour %3")
                                               .arg(house.x)
                                               .arg(house.y)
                                               .arg(QColor(pixel).name())));
    }
}

QTEST_MAIN(TestMapPainter)
#include "tst_mappainter.moc"
