#include "platform/controls/picturebox.h"
#include "platform/controls/sitearray.h"
#include "platform/controls/tests/subscriptcase.h"
#include "platform/controls/tests/testglyph.h"
#include "platform/controls/windowlesssite.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"
#include "platform/runtime/tests/qtprinters.h"

#include <QPaintEvent>
#include <QPointF>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

using namespace platform::controls;

namespace {

// Counts its paint passes, so that a test sees how many repaints a burst of writes costs.
class CountingBox : public PictureBox {
public:
    // Public so that a test can set it back to zero once the window's first paints are over.
    int paints = 0;

protected:
    // Counts the event before passing it on, so the box still paints its sites as usual. One
    // delivered event is one count, however many sites it draws.
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        PictureBox::paintEvent(event);
    }
};

// Puts a glyph on the box and gives up the creator's reference, so from here on the site keeps the
// glyph alive. Callers that hold on to the raw pointer may use it only while the site exists.
WindowlessSite* addGlyph(Container& box, TestGlyph* glyph, QRectF extent) {
    WindowlessSite* site = box.addSite(glyph, glyph, extent);
    glyph->release();
    return site;
}

// Factory for array elements. Both pointers of the instance name the same glyph, and it goes out
// with one reference more than it was created with; the array takes these over, so nothing is
// released here. The gray colour differs from the red of the templates, which shows whether a load
// copied element 0's colour.
WindowlessInstance newGlyph() {
    auto* glyph = new TestGlyph(Qt::gray);
    glyph->addRef();
    return {glyph, glyph};
}

// With no border and a scale in pixels, an extent given to a site is also its place in the grabbed
// image. Tests that give pixel coordinates by hand rely on this and on the size of 60 x 40.
std::unique_ptr<PictureBox> plainBox() {
    auto box = std::make_unique<PictureBox>();
    box->setBorderStyle(PictureBox::BorderStyle::None);
    box->setScaleMode(ScaleMode::Pixels);
    box->resize(60, 40);
    return box;
}

// At (25, 12) all three extents overlap, so that pixel shows which glyph is in front: blue at
// first as the last one added, then red. The sites are painted without a call to setVisible, so a
// site added to a box starts out visible.
TEST(Sites, PaintedInZOrder) {
    auto box = plainBox();
    WindowlessSite* red = addGlyph(*box, new TestGlyph(Qt::red), {0, 0, 30, 30});
    addGlyph(*box, new TestGlyph(Qt::green), {10, 10, 30, 20});
    WindowlessSite* blue = addGlyph(*box, new TestGlyph(Qt::blue), {20, 5, 30, 10});
    // grab renders the widget into a pixmap without the box ever being shown.
    QImage shot = box->grab().toImage();
    EXPECT_EQ(shot.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(15, 15), qRgb(0, 255, 0));
    EXPECT_EQ(shot.pixel(25, 12), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(55, 35), qRgb(255, 255, 255));
    red->bringToFront();
    blue->setVisible(false);
    shot = box->grab().toImage();
    EXPECT_EQ(shot.pixel(25, 12), qRgb(255, 0, 0));
    // The point (35, 12) lies right of red's edge at 30 and inside both blue and green, so green
    // can show there only once blue is hidden.
    EXPECT_EQ(shot.pixel(35, 12), qRgb(0, 255, 0));
}

struct HitCase : platform::testing::NamedCase {
    QPoint at;
    int expected; // index of the site, -1 for none
};

using HitTest = testing::TestWithParam<HitCase>;

// Builds the same three sites for each row and compares site pointers, with null standing for no
// hit. A hole in a glyph lets the search go on to the site behind: (24, 20) falls through site 1
// to site 0, while (31, 20) is past site 0's right edge at 30 and finds nothing.
TEST_P(HitTest, FindsTopMost) {
    const HitCase& c = GetParam();
    auto box = plainBox();
    WindowlessSite* sites[] = {addGlyph(*box, new TestGlyph(Qt::red), {0, 0, 30, 30}),
                               addGlyph(*box, new TestGlyph(Qt::green, true), {10, 10, 30, 20}),
                               addGlyph(*box, new TestGlyph(Qt::blue), {30, 20, 20, 20})};
    // Site 2 covers both (31, 20) and (38, 28), so a search that forgot to skip hidden sites would
    // return it in two of the rows.
    sites[2]->setVisible(false);
    WindowlessSite* found = box->siteAt(c.at);
    EXPECT_EQ(found, c.expected < 0 ? nullptr : sites[c.expected]);
}

// Site 0 at the back (0,0 30x30), site 1 (10,10 30x20) with a hole in its middle, site 2 hidden on top.
INSTANTIATE_TEST_SUITE_P(Table, HitTest,
                         testing::Values(HitCase{"OnlyTheBackOne", QPoint(5, 5), 0},
                                         HitCase{"OverlapTheFrontOne", QPoint(12, 12), 1},
                                         HitCase{"ThroughTheHole", QPoint(24, 20), 0},
                                         HitCase{"HoleOutsideTheBackOne", QPoint(31, 20), -1},
                                         HitCase{"UnderAHiddenOne", QPoint(38, 28), 1},
                                         HitCase{"Nothing", QPoint(55, 35), -1}),
                         platform::testing::caseName);

// Twips are converted at 15 to the pixel and the border adds 2: left is 150 / 15 + 2 = 12, top 75
// / 15 + 2 = 7, width 495 / 15 = 33 and height 615 / 15 = 41.
TEST(Sites, SitesInTwips) {
    auto box = plainBox();
    box->setScaleMode(ScaleMode::Twips);
    box->setBorderStyle(PictureBox::BorderStyle::FixedSingle);
    WindowlessSite* site = addGlyph(*box, new TestGlyph(Qt::red), {150, 75, 495, 615});
    EXPECT_EQ(site->pixelRect(), QRect(12, 7, 33, 41));
    // siteAt takes pixels that include the border, whatever the scale mode: column 12 is the
    // site's first and column 11 is just outside it.
    EXPECT_EQ(box->siteAt(QPointF(12, 7)), site);
    EXPECT_EQ(box->siteAt(QPointF(11, 7)), nullptr);
    // A change of scale mode converts the stored extent and leaves the site where it is on the
    // screen: left reads 150 / 15 = 10 without the border, and the pixel rectangle stays the same.
    box->setScaleMode(ScaleMode::Pixels);
    EXPECT_FLOAT_EQ(site->left(), 10.0f);
    EXPECT_EQ(site->pixelRect(), QRect(12, 7, 33, 41));
}

// The text in writes selects both the starting visibility and the branch of the write loop; a text
// that no branch knows falls to the last one, which writes back the values already there.
struct BurstCase : platform::testing::NamedCase {
    std::string writes;
    int paints;
};

using OneRepaint = testing::TestWithParam<BurstCase>;

// Writes to 2000 sites in one go and counts the paint events that follow. Writes that change
// something visible must merge into one event, and writes that change nothing, or touch only
// hidden sites, must cause none.
TEST_P(OneRepaint, ForManyWrites) {
    const std::string& writes = GetParam().writes;
    const int paints = GetParam().paints;
    CountingBox box;
    box.setScaleMode(ScaleMode::Pixels);
    box.resize(200, 200);
    std::vector<WindowlessSite*> sites;
    std::vector<TestGlyph*> glyphs;
    for (int i = 0; i < 2000; ++i) {
        glyphs.push_back(new TestGlyph(Qt::green));
        // The offsets keep the sites inside the 200 x 200 box: the largest left is 149, plus 33 is
        // 182, and the largest top is 1999 / 15 = 133 in whole numbers, plus 41 is 174.
        sites.push_back(addGlyph(box, glyphs.back(), {float(i % 150), float(i / 15), 33, 41}));
        sites.back()->setVisible(writes != "move hidden");
    }
    box.show();
    // The paints that come with showing the window have to be over before the count starts, so the
    // test waits for the exposure, runs the pending events and only then sets the counter to zero.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QCoreApplication::processEvents();
    box.paints = 0;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        WindowlessSite* site = sites[i];
        if (writes == "hide")
            site->setVisible(false);
        else if (writes.starts_with("move"))
            site->setLeft(site->left() + 1.5f);
        else if (writes == "invalidate")
            glyphs[i]->site()->invalidate();
        else {
            site->setVisible(site->isVisible());
            site->setLeft(site->left());
            site->setTop(site->top());
        }
    }
    // Paint events are delivered here and not during the writes, which is what allows a burst to
    // be merged into one.
    QCoreApplication::processEvents();
    EXPECT_EQ(box.paints, paints);
    // The mark is spent: the next burst asks for a repaint again.
    sites.front()->setVisible(!sites.front()->isVisible());
    // Flipping the first site's visibility changes the picture in every row, by showing it where
    // it was hidden and hiding it where it was shown. The counter was not reset, hence one more
    // than before.
    QCoreApplication::processEvents();
    EXPECT_EQ(box.paints, paints + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, OneRepaint,
                         testing::Values(BurstCase{"HideEverySite", "hide", 1},
                                         BurstCase{"MoveEverySite", "move", 1},
                                         BurstCase{"InvalidateEverySite", "invalidate", 1},
                                         BurstCase{"WriteTheValuesTheyHave", "same", 0},
                                         BurstCase{"MoveHiddenSites", "move hidden", 0}),
                         platform::testing::caseName);

// Loads element 3 straight after element 0, which leaves 1 and 2 as gaps: the upper bound is 3
// although element 2 is not loaded. The new element takes over the extent, the hidden state and
// the writable properties of element 0.
TEST(Sites, SiteArrayLoadCopiesElementZero) {
    auto box = plainBox();
    auto* templateGlyph = new TestGlyph(Qt::red);
    WindowlessSite* zero = addGlyph(*box, templateGlyph, {104, 136, 33, 41});
    zero->setVisible(false);
    templateGlyph->setValue(TestGlyph::kSize, platform::Variant(2.5));
    templateGlyph->setValue(TestGlyph::kSerial, platform::Variant(std::int16_t(7))); // read-only: not copied
    SiteArray symbols("houseSymbol", zero, newGlyph);
    WindowlessSite& three = symbols.load(3);
    EXPECT_EQ(symbols.upperBound(), 3);
    EXPECT_FALSE(symbols.isLoaded(2));
    EXPECT_EQ(three.index(), 3);
    EXPECT_EQ(three.extent(), zero->extent());
    EXPECT_FALSE(three.isVisible());
    auto* copy = static_cast<TestGlyph*>(three.control());
    EXPECT_EQ(copy->value(TestGlyph::kSize), platform::Variant(2.5));
    // The factory makes gray glyphs, so an equal colour here can only come from the copy of
    // element 0's red.
    EXPECT_EQ(copy->value(TestGlyph::kColor), templateGlyph->value(TestGlyph::kColor));
    EXPECT_EQ(copy->value(TestGlyph::kSerial), platform::Variant(std::int16_t(0)));
    EXPECT_EQ(copy->site(), static_cast<platform::com::IControlSite*>(&three));
    // A new element is drawn on top of the ones before it.
    three.setVisible(true);
    zero->setVisible(true);
    // Both elements still have the extent (104, 136, 33 x 41), so the point lies in each of them
    // and the answer depends on the stacking alone.
    EXPECT_EQ(box->siteAt(QPointF(110, 140)), &three);
}

// The column writes of a class object, done by each instance's own put, counted; or refused, which
// leaves the array to put each value itself.
class ColumnsOfTestGlyphs final : public platform::com::IPropertyColumns {
public:
    explicit ColumnsOfTestGlyphs(bool refuse)
        : mRefuse(refuse) {}
    // Offers no further interface, so the array gets nothing beyond the column calls of this
    // class.
    platform::com::HResult queryInterface(const platform::com::Guid&, void**) override {
        return platform::com::HResult::NoInterface;
    }
    // Fixed results instead of a count: the object is a local variable of the test and lives until
    // its scope ends, whatever references are taken or dropped.
    std::uint32_t addRef() override { return 2; }
    std::uint32_t release() override { return 1; }
    platform::com::HResult putDoubles(platform::com::DispId, std::span<platform::com::IDispatch* const>,
                                      std::span<const double>, platform::com::ExceptionInfo*) override {
        return platform::com::HResult::NotImplemented;
    }
    platform::com::HResult putInt16s(platform::com::DispId, std::span<platform::com::IDispatch* const>,
                                     std::span<const std::int16_t>, platform::com::ExceptionInfo*) override {
        return platform::com::HResult::NotImplemented;
    }
    platform::com::HResult putSame(platform::com::DispId id,
                                   std::span<platform::com::IDispatch* const> instances,
                                   const platform::Variant& value,
                                   platform::com::ExceptionInfo* error) override {
        // Counted before the refusal, so a refused call shows up in the total just as an accepted
        // one does.
        ++calls;
        if (mRefuse)
            return platform::com::HResult::InvalidArg;
        // Stops at the first instance whose put fails and returns that result; the instances
        // before it keep the new value.
        for (platform::com::IDispatch* instance : instances) {
            std::array<platform::com::DispArg, 1> arg{platform::com::DispArg{value, false}};
            const platform::com::HResult hr =
                instance->invoke(id, platform::com::InvokeKind::PropertyPut, arg, nullptr, error);
            if (platform::com::failed(hr))
                return hr;
        }
        return platform::com::HResult::Ok;
    }
    platform::com::HResult getInt16s(platform::com::DispId, std::span<platform::com::IDispatch* const>,
                                     std::span<std::int16_t>) override {
        return platform::com::HResult::NotImplemented;
    }
    int calls = 0;

private:
    bool mRefuse;
};

// A class object that writes a column of sizes through each instance's put and numbers where each
// now paints as its size's whole part; it records the chunks it was handed and may refuse an instance.
class AreaColumnsOfTestGlyphs final : public platform::com::IPropertyColumns,
                                      public platform::com::IAreaColumns {
public:
    // The cast picks the IAreaColumns base. The class has two interface bases, so passing on a
    // plain this as void* could give the caller the address of the wrong one. No reference is
    // counted, in line with the fixed results of addRef and release.
    platform::com::HResult queryInterface(const platform::com::Guid& iid, void** object) override {
        if (iid != platform::com::IAreaColumns::iid)
            return platform::com::HResult::NoInterface;
        *object = static_cast<platform::com::IAreaColumns*>(this);
        return platform::com::HResult::Ok;
    }
    std::uint32_t addRef() override { return 2; }
    std::uint32_t release() override { return 1; }
    platform::com::HResult putDoubles(platform::com::DispId, std::span<platform::com::IDispatch* const>,
                                      std::span<const double>, platform::com::ExceptionInfo*) override {
        return platform::com::HResult::NotImplemented;
    }
    platform::com::HResult putInt16s(platform::com::DispId, std::span<platform::com::IDispatch* const>,
                                     std::span<const std::int16_t>, platform::com::ExceptionInfo*) override {
        return platform::com::HResult::NotImplemented;
    }
    // Without a putSame, loading a run with this class object has to copy element 0's properties
    // instance by instance.
    platform::com::HResult putSame(platform::com::DispId, std::span<platform::com::IDispatch* const>,
                                   const platform::Variant&, platform::com::ExceptionInfo*) override {
        return platform::com::HResult::NotImplemented;
    }
    platform::com::HResult getInt16s(platform::com::DispId, std::span<platform::com::IDispatch* const>,
                                     std::span<std::int16_t>) override {
        return platform::com::HResult::NotImplemented;
    }
    // Records the size of the chunk first, so a chunk that is then refused is still listed. A
    // refused or failing instance ends the call at once: those before it are written and have
    // their area number, that one and the rest are untouched. Sizes 0, 0.25 and 0.5 all give area
    // number 0.
    platform::com::HResult putDoublesForAreas(platform::com::DispId id,
                                              std::span<platform::com::IDispatch* const> instances,
                                              std::span<const double> values, std::span<std::uint32_t> areas,
                                              platform::com::ExceptionInfo* error) override {
        chunks.push_back(instances.size());
        for (std::size_t k = 0; k < instances.size(); ++k) {
            if (instances[k] == refused)
                return platform::com::HResult::TypeMismatch;
            std::array<platform::com::DispArg, 1> arg{
                platform::com::DispArg{platform::Variant(values[k]), false}};
            const platform::com::HResult hr =
                instances[k]->invoke(id, platform::com::InvokeKind::PropertyPut, arg, nullptr, error);
            if (platform::com::failed(hr))
                return hr;
            areas[k] = std::uint32_t(values[k]);
        }
        return platform::com::HResult::Ok;
    }
    platform::com::HResult putInt16sForAreas(platform::com::DispId id,
                                             std::span<platform::com::IDispatch* const> instances,
                                             std::span<const std::int16_t> values,
                                             std::span<std::uint32_t> areas,
                                             platform::com::ExceptionInfo* error) override {
        // Widened to doubles and handed to the other method, so both kinds of column share the
        // chunk record and the refusal. The glyph's size therefore reads back as a double after a
        // write of 16-bit values.
        std::vector<double> asDoubles(values.begin(), values.end());
        return putDoublesForAreas(id, instances, asDoubles, areas, error);
    }
    platform::com::PaintedAreaTable areaTable() const override { return {42, mAreas}; }

    // One entry per call, in call order; a test clears it to show that a later write never reached
    // the class.
    std::vector<std::size_t> chunks;
    // Compared by address with each instance; null, the starting value, refuses no element.
    platform::com::IDispatch* refused = nullptr;

private:
    std::vector<platform::com::PaintedArea> mAreas{{QSize(33, 41), QRect(0, 0, 33, 41), QRect(0, 0, 33, 41)}};
};

// A bare table holding an array of test glyphs whose class writes columns; the sites go with the test.
class SiteArrayColumns : public testing::Test {
protected:
    SiteArrayColumns()
        : symbols("houseSymbol", WindowlessSite::create(table, zero, zero, QRectF(0, 0, 33, 41)), newGlyph,
                  &columns) {
        // The site made in the initialiser list holds the glyph from then on, so the creator's
        // reference is dropped.
        zero->release();
    }
    ~SiteArrayColumns() override {
        for (WindowlessSite* site : table.backToFront())
            site->destroy();
    }
    // Elements 1 to count loaded and shown.
    void loadShown(int count) {
        // Loaded elements start out hidden, and a write to a hidden site asks for no repaint. They
        // are shown here so that the tests have a repaint to count.
        symbols.loadRun(1, count);
        for (int i = 1; i <= count; ++i)
            symbols(i).setVisible(true);
    }

    int repaints = 0;
    // The callback runs when the table asks for a repaint. No window is involved, so a test
    // reports the repaint as done by calling repainted itself.
    SiteTable table{[this] { ++repaints; }};
    TestGlyph* zero = new TestGlyph(Qt::red);
    AreaColumnsOfTestGlyphs columns;
    // Has to stay the last member: its initialiser uses the table, the glyph and the class object,
    // and members are built in the order of their declaration.
    SiteArray symbols;
};

// A column of 1,100 sizes reaches every element of the run in chunks the class can keep on the stack, with
// one repaint for all; a range that is not one run of loaded elements, or a class without such columns,
// writes nothing and leaves the caller to put each value; a refusal is the class's own result.
TEST_F(SiteArrayColumns, ADoublesRunGoesThroughTheClassAndItsTable) {
    loadShown(1100);
    const auto sizeOf = [this](int i) {
        return static_cast<const TestGlyph*>(symbols(i).control())->value(TestGlyph::kSize);
    };
    std::vector<double> sizes(1100);
    for (std::size_t k = 0; k < sizes.size(); ++k)
        sizes[k] = double(k % 3) / 4;
    // The loading and showing before this have already asked for a repaint. Until the table is
    // told that it was painted, further writes would not ask again and the count would stay at 0.
    table.repainted();
    repaints = 0;
    EXPECT_EQ(symbols.putDoublesRun(TestGlyph::kSize, 1, sizes, nullptr), platform::com::HResult::Ok);
    // 1100 elements split as 512 + 512 + 76.
    EXPECT_EQ(columns.chunks, (std::vector<std::size_t>{512, 512, 76}));
    EXPECT_EQ(repaints, 1);
    for (int i = 1; i <= 1100; ++i)
        ASSERT_EQ(sizeOf(i), platform::Variant(double((i - 1) % 3) / 4)) << "element " << i;
    EXPECT_EQ(sizeOf(0), platform::Variant(1.0)) << "element 0 is no part of the run";

    columns.chunks.clear();
    const std::vector<double> ones(10, 1.0);
    // Three ways to miss a loaded run: 0 would include element 0, 1095 with ten values reaches
    // 1104 where the array ends at 1100, and -3 starts below the subscripts.
    for (const int first : {0, 1095, -3})
        EXPECT_EQ(symbols.putDoublesRun(TestGlyph::kSize, first, ones, nullptr),
                  platform::com::HResult::NotImplemented)
            << "first " << first;
    auto* plain = new TestGlyph(Qt::blue);
    // An array in the same table but without a class object. Its sites belong to the table too, so
    // the fixture's destructor destroys them with the others.
    SiteArray without("zoomSymbol", WindowlessSite::create(table, plain, plain, QRectF(0, 0, 9, 9)),
                      newGlyph);
    plain->release();
    without.loadRun(1, 10);
    EXPECT_EQ(without.putDoublesRun(TestGlyph::kSize, 1, ones, nullptr),
              platform::com::HResult::NotImplemented);
    EXPECT_TRUE(columns.chunks.empty());
    // Element 1096 lies in the range that started at 1095. It still has its old size, 1095 % 3 = 0
    // and so 0.0, where a partial write would have left 1.0.
    EXPECT_EQ(sizeOf(1096), platform::Variant(double(1095 % 3) / 4));

    // Element 600 is in the second chunk, which covers 513 to 1024. The refusal thus comes after
    // one full chunk and 87 elements of the next, and these keep the new size 2.0; element 600
    // still has (599 % 3) / 4 = 0.5.
    columns.refused = symbols(600).dispatch();
    EXPECT_EQ(symbols.putDoublesRun(TestGlyph::kSize, 1, std::vector<double>(1100, 2.0), nullptr),
              platform::com::HResult::TypeMismatch);
    EXPECT_EQ(sizeOf(599), platform::Variant(2.0));
    EXPECT_EQ(sizeOf(600), platform::Variant(double(599 % 3) / 4));
    EXPECT_EQ(sizeOf(1000), platform::Variant(double(999 % 3) / 4)) << "nothing after the refusal";
}

// A column of 16-bit values takes the same way: chunks the class keeps on the stack, one repaint,
// nothing written off the run.
TEST_F(SiteArrayColumns, AnInt16sRunGoesThroughTheClassAndItsTable) {
    loadShown(600);
    std::vector<std::int16_t> values(600);
    for (std::size_t k = 0; k < values.size(); ++k)
        values[k] = std::int16_t(k % 3);
    table.repainted();
    repaints = 0;
    EXPECT_EQ(symbols.putInt16sRun(TestGlyph::kSize, 1, values, nullptr), platform::com::HResult::Ok);
    // 600 elements split as 512 + 88.
    EXPECT_EQ(columns.chunks, (std::vector<std::size_t>{512, 88}));
    EXPECT_EQ(repaints, 1);
    for (int i = 1; i <= 600; ++i)
        ASSERT_EQ(static_cast<const TestGlyph*>(symbols(i).control())->value(TestGlyph::kSize),
                  platform::Variant(double((i - 1) % 3)))
            << "element " << i;
    columns.chunks.clear();
    // 600 values from element 595 on would reach 1194, past the last loaded element 600, so the
    // whole write is turned down before any chunk is handed over.
    EXPECT_EQ(symbols.putInt16sRun(TestGlyph::kSize, 595, values, nullptr),
              platform::com::HResult::NotImplemented);
    EXPECT_TRUE(columns.chunks.empty());
}

struct LoadRunCase : platform::testing::NamedCase {
    // None passes no class object to the array, Taken passes one that does the writes, and Refused
    // passes one that answers with an error, after which the array must reach the same result by
    // single puts.
    enum class Columns { None, Taken, Refused } columns;
    bool placed;
};

class SiteArrayLoadRun : public testing::TestWithParam<LoadRunCase> {};

// Elements 2 .. 6 loaded together stand, read and stack as the same elements loaded one by one and
// then moved, in any container; element 0's properties go once per property to the class's columns.
TEST_P(SiteArrayLoadRun, MakesWhatLoadingEachMakes) {
    const LoadRunCase& c = GetParam();
    auto together = plainBox(), oneByOne = plainBox();
    together->resize(200, 100);
    oneByOne->resize(200, 100);
    // One object serves both arrays, so its count covers the single loads as well as the run. It
    // is declared before the arrays and therefore outlives them.
    ColumnsOfTestGlyphs columns(c.columns == LoadRunCase::Columns::Refused);
    // Element 0 gets values that differ from those of a fresh glyph, so that a property left out
    // of the copy shows up in the comparison.
    auto makeArray = [&](PictureBox& box) {
        auto* zero = new TestGlyph(Qt::red);
        zero->setValue(TestGlyph::kSize, platform::Variant(2.5));
        zero->setValue(TestGlyph::kColor, platform::Variant(std::int32_t(0x123456)));
        zero->setValue(TestGlyph::kSerial, platform::Variant(std::int16_t(7))); // read-only: not copied
        return std::make_unique<SiteArray>("houseSymbol", addGlyph(box, zero, {3, 4, 33, 41}), newGlyph,
                                           c.columns == LoadRunCase::Columns::None ? nullptr : &columns);
    };
    const auto runArray = makeArray(*together), eachArray = makeArray(*oneByOne);
    // Element 1 is loaded on its own in both arrays, so the run joins on to an element that is
    // already there.
    eachArray->load(1);
    runArray->load(1);
    std::vector<QPointF> positions;
    for (int k = 0; k < 5; ++k)
        positions.emplace_back(20.25 * k, 7.5 + k);
    // An empty span means no positions: the elements then stay at element 0's place (3, 4).
    // Otherwise entry k belongs to element 2 + k, so there must be one for each element of the
    // run.
    runArray->loadRun(2, 5, c.placed ? std::span<const QPointF>(positions) : std::span<const QPointF>());
    for (int i = 2; i <= 6; ++i)
        if (c.placed)
            eachArray->load(i).moveTo(float(positions[std::size_t(i - 2)].x()),
                                      float(positions[std::size_t(i - 2)].y()));
        else
            eachArray->load(i);
    // The refused case also expects 2, as the calls are counted before they are refused. The
    // single loads add nothing to the total.
    EXPECT_EQ(columns.calls, c.columns == LoadRunCase::Columns::None ? 0 : 2) << "Color and Size, once each";
    ASSERT_EQ(runArray->upperBound(), 6);
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE("element " + std::to_string(i));
        const WindowlessSite& run = (*runArray)(i);
        const WindowlessSite& each = (*eachArray)(i);
        EXPECT_EQ(run.index(), i);
        EXPECT_EQ(run.extent(), each.extent());
        EXPECT_EQ(run.pixelRect(), each.pixelRect());
        EXPECT_FALSE(run.isVisible());
        const auto* runGlyph = static_cast<const TestGlyph*>(run.control());
        const auto* eachGlyph = static_cast<const TestGlyph*>(each.control());
        for (const platform::com::DispId id : {TestGlyph::kColor, TestGlyph::kSize, TestGlyph::kSerial})
            EXPECT_EQ(runGlyph->value(id), eachGlyph->value(id)) << "property " << id;
        EXPECT_EQ(runGlyph->site(), static_cast<const platform::com::IControlSite*>(&run));
    }
    // A check against the value itself, since the comparison above would also hold if both arrays
    // had missed the copy in the same way.
    EXPECT_EQ(static_cast<const TestGlyph*>((*runArray)(4).control())->value(TestGlyph::kSize),
              platform::Variant(2.5));
    // Stacked alike: every element shown, the later in front.
    for (auto* array : {runArray.get(), eachArray.get()})
        for (int i = 0; i <= 6; ++i)
            (*array)(i).setVisible(true);
    // When placed, the points find elements 2, 4, 6 and 3, each the front one of those that
    // overlap there. When not placed, all elements share one rectangle: (10, 10) finds element 6
    // and the other three points find none.
    for (const QPointF point : {QPointF(10, 10), QPointF(45, 20), QPointF(90, 20), QPointF(30, 45)})
        EXPECT_EQ(together->siteAt(point) ? together->siteAt(point)->index() : -1,
                  oneByOne->siteAt(point) ? oneByOne->siteAt(point)->index() : -1)
            << point.x() << ", " << point.y();
}

INSTANTIATE_TEST_SUITE_P(Table, SiteArrayLoadRun,
                         testing::Values(LoadRunCase{{"PutByPut"}, LoadRunCase::Columns::None, false},
                                         LoadRunCase{{"PutByPutPlaced"}, LoadRunCase::Columns::None, true},
                                         LoadRunCase{{"ByColumns"}, LoadRunCase::Columns::Taken, false},
                                         LoadRunCase{{"ByColumnsPlaced"}, LoadRunCase::Columns::Taken, true},
                                         LoadRunCase{
                                             {"ColumnsRefused"}, LoadRunCase::Columns::Refused, true}),
                         platform::testing::caseName);

// A run that meets a loaded element or leaves the subscripts makes nothing, and says which element.
TEST(Sites, SiteArrayLoadRunRefusesBeforeMakingAny) {
    auto box = plainBox();
    SiteArray symbols("zoomSymbol", addGlyph(*box, new TestGlyph(Qt::red), {0, 0, 33, 41}), newGlyph);
    symbols.load(4);
    // In turn: 2 to 4 meets the loaded element 4; 32766 to 32768 passes the last subscript 32767;
    // -1 is below the first; and three elements with two positions do not match, where the error
    // names the array without an index.
    const struct {
        int first, count;
        std::size_t positions;
        platform::ErrorKind kind;
        const char* named;
    } refused[] = {{2, 3, 0, platform::ErrorKind::InvalidProcedureCall, "zoomSymbol(4)"},
                   {32766, 3, 0, platform::ErrorKind::SubscriptOutOfRange, "zoomSymbol(32768)"},
                   {-1, 2, 0, platform::ErrorKind::SubscriptOutOfRange, "zoomSymbol(-1)"},
                   {5, 3, 2, platform::ErrorKind::InvalidProcedureCall, "zoomSymbol"}};
    for (const auto& r : refused) {
        SCOPED_TRACE("first " + std::to_string(r.first) + ", count " + std::to_string(r.count));
        const std::vector<QPointF> positions(r.positions);
        try {
            symbols.loadRun(r.first, r.count, positions);
            ADD_FAILURE() << "loaded";
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.kind(), r.kind);
            EXPECT_NE(std::string(e.what()).find(r.named), std::string::npos) << e.what();
        }
        EXPECT_EQ(symbols.upperBound(), 4);
        // Still elements 0 and 4 alone. In the first row elements 2 and 3 were free, so the whole
        // range is checked before the first of them is made.
        EXPECT_EQ(box->sites().count(), std::size_t(2));
    }
    // A count of zero is no error and loads nothing.
    symbols.loadRun(5, 0);
    EXPECT_EQ(symbols.upperBound(), 4);
}

// Element 0 stays; a gap in the array stops the move with the error of a read there.
TEST(Sites, SiteArrayMovesItsElementsByOneStep) {
    auto box = plainBox();
    SiteArray symbols("zoomSymbol", addGlyph(*box, new TestGlyph(Qt::red), {4, 6, 10, 10}), newGlyph);
    for (int i : {1, 2, 3, 5})
        symbols.load(i);
    // The steps add up: (4, 6) moves by (2, -3) to (6, 3), then by (0.5, 0) to (6.5, 3). Both
    // subscripts of the range are included.
    symbols.moveBy(1, 3, 2, -3);
    symbols.moveBy(1, 3, 0.5, 0);
    for (int i : {1, 2, 3})
        EXPECT_EQ(symbols(i).extent(), QRectF(6.5, 3, 10, 10)) << "element " << i;
    EXPECT_EQ(symbols(0).extent(), QRectF(4, 6, 10, 10));
    EXPECT_EQ(symbols(5).extent(), QRectF(4, 6, 10, 10));
    try {
        // Unlike loading a run, a move does not check the range first. Elements 2 and 3 have gone
        // from 6.5 to 7.5 when the gap at 4 raises the error, and element 5 beyond it has not
        // moved.
        symbols.moveBy(2, 5, 1, 1);
        ADD_FAILURE() << "element 4 is not loaded";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.kind(), platform::ErrorKind::SubscriptOutOfRange);
        EXPECT_NE(std::string(e.what()).find("zoomSymbol(4)"), std::string::npos) << e.what();
    }
    EXPECT_EQ(symbols(1).left(), 6.5f);
    EXPECT_EQ(symbols(3).left(), 7.5f);
    EXPECT_EQ(symbols(5).left(), 4.0f);
}

// A run whose class makes no control for one element stops there as loading one by one would: the
// elements before it are loaded, hidden and hosted, that one and those after it are not.
struct FailingFactoryCase : platform::testing::NamedCase {
    // Counted from 1. The factory is called once per element and the run starts at element 1, so
    // this is also the subscript of the element that fails.
    int failingCall;
};

class SiteArrayFailingFactory : public testing::TestWithParam<FailingFactoryCase> {};

TEST_P(SiteArrayFailingFactory, TheElementsBeforeTheFailureAreMade) {
    int repaints = 0;
    SiteTable table([&repaints] { ++repaints; });
    auto* zero = new TestGlyph(Qt::red);
    int calls = 0;
    const int failing = GetParam().failingCall;
    // From the chosen call on, the factory gives an empty instance once; the count shows
    // afterwards whether the array went on asking.
    SiteArray symbols("houseSymbol", WindowlessSite::create(table, zero, zero, QRectF(0, 0, 9, 9)),
                      [&calls, failing] { return ++calls == failing ? WindowlessInstance{} : newGlyph(); });
    zero->release();
    try {
        symbols.loadRun(1, 600);
        ADD_FAILURE() << "call " << failing << " makes no control";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.kind(), platform::ErrorKind::ObjectRequired);
        EXPECT_NE(std::string(e.what()).find("houseSymbol(" + std::to_string(failing) + ")"), std::string::npos)
            << e.what();
    }
    // The factory is not called again after the empty instance.
    EXPECT_EQ(calls, failing);
    for (int i = 1; i < failing; ++i) {
        ASSERT_TRUE(symbols.isLoaded(i)) << "element " << i;
        EXPECT_FALSE(symbols(i).isVisible()) << "element " << i;
        EXPECT_EQ(symbols(i).index(), i);
        EXPECT_EQ(static_cast<TestGlyph*>(symbols(i).control())->site(), symbols.at(i)) << "element " << i;
    }
    for (int i : {failing, failing + 1, 600})
        EXPECT_FALSE(symbols.isLoaded(i)) << "element " << i;
    // Element 0 and the failing - 1 elements before the failure: for 515 that is 1 + 514. The site
    // of the failed element must not stay behind in the table.
    EXPECT_EQ(table.count(), std::size_t(failing));
    // A bare table with no box around it, so the test destroys the sites itself.
    for (WindowlessSite* site : table.backToFront())
        site->destroy();
}

INSTANTIATE_TEST_SUITE_P(Calls, SiteArrayFailingFactory,
                         testing::Values(FailingFactoryCase{{"TheFirst"}, 1}, FailingFactoryCase{{"InTheFirstChunk"}, 3},
                                         FailingFactoryCase{{"InTheSecondChunk"}, 515}),
                         platform::testing::caseName);

using SiteArraySubscript = testing::TestWithParam<SubscriptCase>;

// Element 5 is loaded and unloaded again so that the rows can tell a subscript that was in use
// once from one that never was; both must give the same error. The upper bound drops back to 1 and
// the refused action must leave it there.
TEST_P(SiteArraySubscript, ErrorNamesArrayAndIndex) {
    const SubscriptCase& c = GetParam();
    auto box = plainBox();
    SiteArray symbols("houseSymbol", addGlyph(*box, new TestGlyph(Qt::red), {0, 0, 33, 41}), newGlyph);
    symbols.load(1);
    symbols.load(5);
    symbols.unload(5);
    expectSubscriptError(symbols, c);
    EXPECT_EQ(symbols.upperBound(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SiteArraySubscript,
    testing::Values(SubscriptCase{"ReadNotLoaded", Action::Read, 2, kSubscript, "houseSymbol(2)"},
                    SubscriptCase{"ReadPastTheEnd", Action::Read, 9, kSubscript, "houseSymbol(9)"},
                    SubscriptCase{"ReadNegative", Action::Read, -1, kSubscript, "houseSymbol(-1)"},
                    SubscriptCase{"ReadUnloaded", Action::Read, 5, kSubscript, "houseSymbol(5)"},
                    SubscriptCase{"UnloadNotLoaded", Action::Unload, 2, kSubscript, "houseSymbol(2)"},
                    SubscriptCase{"UnloadElement0", Action::Unload, 0, kInvalid, "houseSymbol(0)"},
                    SubscriptCase{"LoadTwice", Action::Load, 1, kInvalid, "houseSymbol(1)"},
                    SubscriptCase{"LoadPast32767", Action::Load, 32768, kSubscript, "houseSymbol(32768)"}),
    platform::testing::caseName);

// The factory hands out the test's own glyph with an extra reference, so the test can still look
// at it after the unload. A count of exactly 1 means that the array and the site have given back
// all they held.
TEST(Sites, UnloadReleasesTheControl) {
    auto box = plainBox();
    auto* glyph = new TestGlyph(Qt::red);
    glyph->addRef(); // the test's own reference
    SiteArray symbols("zoomSymbol", addGlyph(*box, new TestGlyph(Qt::red), {0, 0, 33, 41}), [glyph] {
        glyph->addRef();
        return WindowlessInstance{glyph, glyph};
    });
    WindowlessSite& one = symbols.load(1);
    one.setVisible(true);
    EXPECT_EQ(box->sites().count(), std::size_t(2));
    EXPECT_GT(glyph->references(), 1u);
    symbols.unload(1);
    EXPECT_EQ(glyph->references(), 1u);
    // The glyph must not keep a pointer to the site that is gone.
    EXPECT_EQ(glyph->site(), nullptr);
    EXPECT_EQ(box->sites().count(), std::size_t(1));
    // The unloaded element had covered element 0 at the same place; the point now finds element 0
    // again.
    EXPECT_EQ(box->siteAt(QPointF(5, 5)), &symbols(0));
    glyph->release();
}

// A site's control is kept in its container's table by the site's id, which a later site takes over
// once the first is gone: each site answers with its own control, and an unload releases only its own.
TEST(Sites, EachSiteAnswersWithItsOwnControlWhenIdsAreTakenAgain) {
    auto box = plainBox();
    std::vector<TestGlyph*> made;
    SiteArray symbols("houseSymbol", addGlyph(*box, new TestGlyph(Qt::red), {0, 0, 10, 10}), [&made] {
        auto* glyph = new TestGlyph(Qt::gray);
        glyph->addRef(); // the test's own reference, besides the one handed over
        glyph->addRef();
        made.push_back(glyph);
        return WindowlessInstance{glyph, glyph};
    });
    for (int i = 1; i <= 4; ++i)
        symbols.load(i);
    symbols.unload(2);
    symbols.unload(3);
    symbols.load(3);
    symbols.load(2);
    symbols.unload(1);
    const std::vector<std::pair<int, std::size_t>> elementMade{{2, 5}, {3, 4}, {4, 3}};
    for (const auto& [element, glyph] : elementMade) {
        EXPECT_EQ(symbols(element).control(), made[glyph]) << "element " << element;
        EXPECT_EQ(symbols(element).dispatch(), made[glyph]) << "element " << element;
        EXPECT_EQ(made[glyph]->site(), &symbols(element)) << "element " << element;
    }
    // Released by their unloads: the glyphs of elements 1, and of 2 and 3 as first loaded.
    for (const std::size_t gone : {0, 1, 2}) {
        EXPECT_EQ(made[gone]->references(), 1u) << "glyph " << gone;
        EXPECT_EQ(made[gone]->site(), nullptr) << "glyph " << gone;
    }
    for (const std::size_t held : {3, 4, 5})
        EXPECT_GT(made[held]->references(), 1u) << "glyph " << held;
    // Gives back the test's own references; the glyphs of the loaded elements live on through
    // their sites.
    for (TestGlyph* glyph : made)
        glyph->release();
}

TEST(Sites, ManyUnloadsKeepTheOrder) {
    auto box = plainBox();
    box->resize(400, 400);
    SiteArray symbols("houseSymbol", addGlyph(*box, new TestGlyph(Qt::red), {0, 0, 10, 10}), newGlyph);
    // Cells of 20 x 20 with a box of 15 x 10 in each, so no two elements overlap: element 20 is at
    // (0, 20) and element 21 at (20, 20). Cell 0 is left to element 0.
    auto boxOf = [](int i) { return QRectF(20 * (i % 20), 20 * (i / 20), 15, 10); };
    for (int i = 1; i <= 300; ++i) {
        symbols.load(i).setExtent(boxOf(i));
        symbols(i).setVisible(true);
    }
    symbols(7).sendToBack();
    symbols(9).bringToFront();
    for (int i = 1; i <= 300; ++i)
        if (i % 4 != 0 && i != 7 && i != 9)
            symbols.unload(i);
    // Element 0, the 75 multiples of 4 up to 300, and elements 7 and 9.
    EXPECT_EQ(box->sites().count(), std::size_t(1 + 75 + 2));
    for (int i = 1; i <= 300; ++i)
        EXPECT_EQ(box->siteAt(boxOf(i).center()), symbols.at(i)) << "element " << i;
    // Stacked on the box of 8: 9 was brought to the front, 7 sent to the back.
    symbols(7).setExtent(boxOf(8));
    // With 7, 8 and 9 in one place, hiding the front one each time brings out the next, so the
    // order is read from front to back as 9, 8, 7.
    symbols(9).setExtent(boxOf(8));
    const QPointF centre = boxOf(8).center();
    EXPECT_EQ(box->siteAt(centre), symbols.at(9));
    symbols(9).setVisible(false);
    EXPECT_EQ(box->siteAt(centre), symbols.at(8));
    symbols(8).setVisible(false);
    EXPECT_EQ(box->siteAt(centre), symbols.at(7));
}

} // namespace
