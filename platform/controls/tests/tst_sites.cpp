/*
 * Checks the windowless sites of a container: their stacking in painting and hit testing, their
 * units, how repaints are merged, and how SiteArray loads and unloads elements. Most tests take a
 * borderless 60 x 40 box from plainBox and put TestGlyph controls on it with addGlyph. A SiteArray
 * starts from a site that is already on the box, its element 0, and asks a factory, newGlyph in
 * most tests, for the control of each further element. The box is declared before the array in
 * each test, so the array is destroyed first.
 */
#include "platform/controls/picturebox.h"
#include "platform/controls/sitearray.h"
#include "platform/controls/windowlesssite.h"
#include "platform/runtime/runtimeerror.h"
#include "testglyph.h"

#include <QPaintEvent>
#include <QTest>

using namespace platform::controls;

namespace {

// Counts its paint passes, so that a test sees how many repaints a burst of writes costs.
class CountingBox : public PictureBox {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        PictureBox::paintEvent(event);
    }
};

// Uses up the caller's reference to the glyph: after the release the site keeps it alive, so a
// pointer the test has kept is good only as long as the site is.
WindowlessSite* addGlyph(Container& box, TestGlyph* glyph, QRectF extent) {
    WindowlessSite* site = box.addSite(glyph, glyph, extent);
    glyph->release();
    return site;
}

// The factory handed to SiteArray. Unlike addGlyph it releases nothing: the references, with the
// one added here, go out with the instance, which names the glyph twice.
WindowlessInstance newGlyph() {
    auto* glyph = new TestGlyph(Qt::gray);
    glyph->addRef();
    return {glyph, glyph};
}

// Without a border and in pixels, a site's extent, its place in the grabbed image and the point
// given to siteAt all use the same numbers.
std::unique_ptr<PictureBox> plainBox() {
    auto box = std::make_unique<PictureBox>();
    box->setBorderStyle(PictureBox::BorderStyle::None);
    box->setScaleMode(ScaleMode::Pixels);
    box->resize(60, 40);
    return box;
}

} // namespace

class SitesTest : public QObject {
    Q_OBJECT

private slots:
    void paintedInZOrder();
    void hitTestFindsTopMost_data();
    void hitTestFindsTopMost();
    void sitesInTwips();
    void oneRepaintForManyWrites_data();
    void oneRepaintForManyWrites();
    void siteArrayLoadCopiesElementZero();
    void siteArraySubscriptErrors_data();
    void siteArraySubscriptErrors();
    void unloadReleasesTheControl();
    void manyUnloadsKeepTheOrder();
};

void SitesTest::paintedInZOrder() {
    auto box = plainBox();
    WindowlessSite* red = addGlyph(*box, new TestGlyph(Qt::red), {0, 0, 30, 30});
    addGlyph(*box, new TestGlyph(Qt::green), {10, 10, 30, 20});
    WindowlessSite* blue = addGlyph(*box, new TestGlyph(Qt::blue), {20, 5, 30, 10});
    QImage shot = box->grab().toImage();
    // Sites added later lie on top. (5, 5) is in red only, (15, 15) in red and green, and (25, 12)
    // in all three, where blue wins.
    QCOMPARE(shot.pixel(5, 5), qRgb(255, 0, 0));
    QCOMPARE(shot.pixel(15, 15), qRgb(0, 255, 0));
    QCOMPARE(shot.pixel(25, 12), qRgb(0, 0, 255));
    QCOMPARE(shot.pixel(55, 35), qRgb(255, 255, 255));
    red->bringToFront();
    blue->setVisible(false);
    shot = box->grab().toImage();
    // With blue hidden and red in front, (25, 12) turns red. (35, 12) lies to the right of red, so
    // the green that blue covered shows.
    QCOMPARE(shot.pixel(25, 12), qRgb(255, 0, 0));
    QCOMPARE(shot.pixel(35, 12), qRgb(0, 255, 0));
}

void SitesTest::hitTestFindsTopMost_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("expected"); // index of the site, -1 for none
    // Site 0 at the back (0,0 30x30), site 1 (10,10 30x20) with a hole in its middle, site 2 hidden on top.
    QTest::newRow("only the back one") << QPoint(5, 5) << 0;
    QTest::newRow("overlap: the front one") << QPoint(12, 12) << 1;
    QTest::newRow("through the hole") << QPoint(24, 20) << 0;
    // The point is in the hole of site 1, past the right edge of site 0 at 30, and under the
    // hidden site 2, so nothing is hit.
    QTest::newRow("hole outside the back one") << QPoint(31, 20) << -1;
    // Sites 1 and 2 both cover (38, 28), but the hidden one must not take the hit.
    QTest::newRow("under a hidden one") << QPoint(38, 28) << 1;
    QTest::newRow("nothing") << QPoint(55, 35) << -1;
}

void SitesTest::hitTestFindsTopMost() {
    QFETCH(QPoint, at);
    QFETCH(int, expected);
    auto box = plainBox();
    WindowlessSite* sites[] = {addGlyph(*box, new TestGlyph(Qt::red), {0, 0, 30, 30}),
                               addGlyph(*box, new TestGlyph(Qt::green, true), {10, 10, 30, 20}),
                               addGlyph(*box, new TestGlyph(Qt::blue), {30, 20, 20, 20})};
    sites[2]->setVisible(false);
    WindowlessSite* found = box->siteAt(at);
    QCOMPARE(found, expected < 0 ? nullptr : sites[expected]);
}

void SitesTest::sitesInTwips() {
    auto box = plainBox();
    box->setScaleMode(ScaleMode::Twips);
    box->setBorderStyle(PictureBox::BorderStyle::FixedSingle);
    WindowlessSite* site = addGlyph(*box, new TestGlyph(Qt::red), {150, 75, 495, 615});
    // At 15 twips a pixel, plus the border of 2: 150 / 15 + 2 = 12 and 75 / 15 + 2 = 7; the size
    // is 495 / 15 = 33 by 615 / 15 = 41.
    QCOMPARE(site->pixelRect(), QRect(12, 7, 33, 41));
    // siteAt takes pixels of the box with the border included, even in twips mode: (12, 7) is the
    // site's first pixel and (11, 7) is just left of it.
    QCOMPARE(box->siteAt(QPointF(12, 7)), site);
    QCOMPARE(box->siteAt(QPointF(11, 7)), nullptr);
    box->setScaleMode(ScaleMode::Pixels);
    // Switching the unit turns 150 twips into 10 pixels, counted from inside the border, while the
    // site stays where it is.
    QCOMPARE(site->left(), 10.0f);
    QCOMPARE(site->pixelRect(), QRect(12, 7, 33, 41));
}

void SitesTest::oneRepaintForManyWrites_data() {
    QTest::addColumn<QString>("writes");
    QTest::addColumn<int>("paints");
    QTest::newRow("hide every site") << "hide" << 1;
    QTest::newRow("move every site") << "move" << 1;
    QTest::newRow("invalidate every site") << "invalidate" << 1;
    // A write that changes nothing must not ask for a repaint, nor may a move of a site that is
    // not shown.
    QTest::newRow("write the values they have") << "same" << 0;
    QTest::newRow("move hidden sites") << "move hidden" << 0;
}

void SitesTest::oneRepaintForManyWrites() {
    QFETCH(QString, writes);
    QFETCH(int, paints);
    CountingBox box;
    box.setScaleMode(ScaleMode::Pixels);
    box.resize(200, 200);
    std::vector<WindowlessSite*> sites;
    std::vector<TestGlyph*> glyphs;
    for (int i = 0; i < 2000; ++i) {
        glyphs.push_back(new TestGlyph(Qt::green));
        // The farthest site ends at 149 + 33 = 182 across and 133 + 41 = 174 down, so all of them
        // lie within the 200 x 200 box and every change concerns pixels that show.
        sites.push_back(addGlyph(box, glyphs.back(), {float(i % 150), float(i / 15), 33, 41}));
        sites.back()->setVisible(writes != "move hidden");
    }
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Paints left over from showing the window are spent here, so that the counter starts at zero
    // for the burst alone.
    QCoreApplication::processEvents();
    box.paints = 0;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        WindowlessSite* site = sites[i];
        // "move" and "move hidden" share the branch that tests startsWith; they differ only in the
        // visibility set above. The "invalidate" row goes through the glyph's own site pointer, as
        // a control asks for a repaint.
        if (writes == "hide")
            site->setVisible(false);
        else if (writes.startsWith("move"))
            site->setLeft(site->left() + 1.5f);
        else if (writes == "invalidate")
            glyphs[i]->site()->invalidate();
        else {
            site->setVisible(site->isVisible());
            site->setLeft(site->left());
            site->setTop(site->top());
        }
    }
    // No events run during the loop, so the requests pile up and are delivered here, at most as
    // one paint.
    QCoreApplication::processEvents();
    QCOMPARE(box.paints, paints);
    // The mark is spent: the next burst asks for a repaint again.
    sites.front()->setVisible(!sites.front()->isVisible());
    // The visibility is flipped rather than set, so that it is a real change in each row, also
    // where the sites were hidden.
    QCoreApplication::processEvents();
    QCOMPARE(box.paints, paints + 1);
}

void SitesTest::siteArrayLoadCopiesElementZero() {
    auto box = plainBox();
    auto* templateGlyph = new TestGlyph(Qt::red);
    WindowlessSite* zero = addGlyph(*box, templateGlyph, {104, 136, 33, 41});
    // Hidden before the load, so that the copied visibility can be told from a default of shown.
    zero->setVisible(false);
    templateGlyph->setValue(TestGlyph::kSize, platform::Variant(2.5));
    templateGlyph->setValue(TestGlyph::kSerial, platform::Variant(std::int16_t(7))); // read-only: not copied
    SiteArray symbols("houseSymbol", zero, newGlyph);
    // Loading 3 leaves a gap: the upper bound becomes 3 while 1 and 2 stay unloaded.
    WindowlessSite& three = symbols.load(3);
    QCOMPARE(symbols.upperBound(), 3);
    QVERIFY(!symbols.isLoaded(2));
    QCOMPARE(three.index(), 3);
    QCOMPARE(three.extent(), zero->extent());
    QVERIFY(!three.isVisible());
    auto* copy = static_cast<TestGlyph*>(three.control());
    QCOMPARE(copy->value(TestGlyph::kSize), platform::Variant(2.5));
    QCOMPARE(copy->value(TestGlyph::kColor), templateGlyph->value(TestGlyph::kColor));
    // The template has 7, but its serial cannot be written, so the copy keeps the 0 it was made
    // with, and the load must not fail over it.
    QCOMPARE(copy->value(TestGlyph::kSerial), platform::Variant(std::int16_t(0)));
    QCOMPARE(copy->site(), static_cast<platform::com::IControlSite*>(&three));
    // A new element is drawn on top of the ones before it.
    three.setVisible(true);
    zero->setVisible(true);
    // Both sites have the same extent, so the later one wins. The point is outside the 60 x 40
    // box, which does not matter to siteAt: it goes by the sites' rectangles.
    QCOMPARE(box->siteAt(QPointF(110, 140)), &three);
}

void SitesTest::siteArraySubscriptErrors_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("named");
    const int subscript = int(platform::ErrorKind::SubscriptOutOfRange);
    const int invalid = int(platform::ErrorKind::InvalidProcedureCall);
    QTest::newRow("read not loaded") << "read" << 2 << subscript << "houseSymbol(2)";
    QTest::newRow("read past the end") << "read" << 9 << subscript << "houseSymbol(9)";
    QTest::newRow("read negative") << "read" << -1 << subscript << "houseSymbol(-1)";
    // The test has loaded and unloaded 5 before, and it must then behave like an element that was
    // never loaded.
    QTest::newRow("read unloaded") << "read" << 5 << subscript << "houseSymbol(5)";
    QTest::newRow("unload not loaded") << "unload" << 2 << subscript << "houseSymbol(2)";
    // Element 0 is the template and cannot be unloaded. That is an invalid call and not a bad
    // subscript, since the element exists.
    QTest::newRow("unload element 0") << "unload" << 0 << invalid << "houseSymbol(0)";
    QTest::newRow("load twice") << "load" << 1 << invalid << "houseSymbol(1)";
    // 32767 is the highest index, so the first one past it is refused as a subscript.
    QTest::newRow("load past 32767") << "load" << 32768 << subscript << "houseSymbol(32768)";
}

void SitesTest::siteArraySubscriptErrors() {
    QFETCH(QString, action);
    QFETCH(int, index);
    QFETCH(int, kind);
    QFETCH(QString, named);
    auto box = plainBox();
    SiteArray symbols("houseSymbol", addGlyph(*box, new TestGlyph(Qt::red), {0, 0, 33, 41}), newGlyph);
    symbols.load(1);
    symbols.load(5);
    symbols.unload(5);
    try {
        if (action == "read")
            symbols(index);
        else if (action == "unload")
            symbols.unload(index);
        else
            symbols.load(index);
        QFAIL("no error");
    } catch (const platform::RuntimeError& error) {
        QCOMPARE(int(error.kind()), kind);
        QVERIFY2(QString(error.what()).contains(named), error.what());
    }
    // Unloading 5 has brought the bound down over the gap to 1, and the refused call must leave it
    // there.
    QCOMPARE(symbols.upperBound(), 1);
}

void SitesTest::unloadReleasesTheControl() {
    auto box = plainBox();
    auto* glyph = new TestGlyph(Qt::red);
    glyph->addRef(); // the test's own reference
    // The factory hands out the same glyph each time, so the test can watch its count; this works
    // only because a single element is loaded.
    SiteArray symbols("zoomSymbol", addGlyph(*box, new TestGlyph(Qt::red), {0, 0, 33, 41}), [glyph] {
        glyph->addRef();
        return WindowlessInstance{glyph, glyph};
    });
    WindowlessSite& one = symbols.load(1);
    one.setVisible(true);
    QCOMPARE(box->sites().count(), std::size_t(2));
    QVERIFY(glyph->references() > 1);
    // The reference named one must not be used after this line, since its site goes with the
    // element.
    symbols.unload(1);
    // Only the test's own reference is left, so the unload gave back whatever the load had taken,
    // and the glyph no longer points to a site.
    QCOMPARE(glyph->references(), 1u);
    QCOMPARE(glyph->site(), nullptr);
    QCOMPARE(box->sites().count(), std::size_t(1));
    QCOMPARE(box->siteAt(QPointF(5, 5)), &symbols(0));
    glyph->release();
}

void SitesTest::manyUnloadsKeepTheOrder() {
    auto box = plainBox();
    box->resize(400, 400);
    SiteArray symbols("houseSymbol", addGlyph(*box, new TestGlyph(Qt::red), {0, 0, 10, 10}), newGlyph);
    // Each element gets its own cell of 20 x 20 pixels, twenty to a row, so no two overlap: 1 is
    // at (20, 0) and 20 at (0, 20). Element 0 keeps the cell at (0, 0).
    auto boxOf = [](int i) { return QRectF(20 * (i % 20), 20 * (i / 20), 15, 10); };
    for (int i = 1; i <= 300; ++i) {
        symbols.load(i).setExtent(boxOf(i));
        symbols(i).setVisible(true);
    }
    // Both are restacked before the mass unload, so that the order must survive the removal of
    // most sites around them.
    symbols(7).sendToBack();
    symbols(9).bringToFront();
    for (int i = 1; i <= 300; ++i)
        if (i % 4 != 0 && i != 7 && i != 9)
            symbols.unload(i);
    // Left are element 0, the 75 multiples of 4, and 7 and 9.
    QCOMPARE(box->sites().count(), std::size_t(1 + 75 + 2));
    // at gives null for an unloaded element, where the call operator raises an error, so each
    // empty cell is compared as "no site here".
    for (int i = 1; i <= 300; ++i)
        QCOMPARE(box->siteAt(boxOf(i).center()), symbols.at(i));
    // Stacked on the box of 8: 9 was brought to the front, 7 sent to the back.
    symbols(7).setExtent(boxOf(8));
    symbols(9).setExtent(boxOf(8));
    const QPointF centre = boxOf(8).center();
    QCOMPARE(box->siteAt(centre), symbols.at(9));
    // Hiding the top site lays the next one bare, which reads the stacking from front to back: 9,
    // 8, 7.
    symbols(9).setVisible(false);
    QCOMPARE(box->siteAt(centre), symbols.at(8));
    symbols(8).setVisible(false);
    QCOMPARE(box->siteAt(centre), symbols.at(7));
}

QTEST_MAIN(SitesTest)
#include "tst_sites.moc"
