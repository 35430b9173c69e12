// A random session in the real window: thousands of user actions through real mouse and key events,
// each followed by a check of everything the user can see against the filter, label, size,
// magnifier and details rules, written here once more from the house table.
//
// The seed is printed; BRELLIX_SESSION_SEED replays a session. The long session (32,767 houses,
// 5,000 actions) is disabled in the normal suite; run it with
//   window_randomsession_tests --gtest_also_run_disabled_tests --gtest_filter='*LongSession*'
#include "app/magnifier/magnifier.h"
#include "app/startup/tests/windowfixture.h"
#include "glyph/housesymbolref.h"

#include <QApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>

namespace brellix {
namespace {

using testing::AppFolder;
using testing::House;
using testing::sendMouse;

// splitmix64: the same seed gives the same session on every machine and library.
class Random {
public:
    // Equal seeds give equal draws only while the draws are made in the same order. Houses and
    // actions share one generator, so an added or removed draw changes everything after it under
    // an old seed.
    explicit Random(std::uint64_t seed)
        : mState(seed) {}
    // The state moves on by a fixed odd step, wrapping modulo 2^64, so it runs through every
    // 64-bit value before it repeats. The shifts and multiplications work on the copy in z and
    // leave the state alone.
    std::uint64_t next() {
        std::uint64_t z = (mState += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Both ends are included: between(-60, 30) takes next() modulo 91, which is 0 to 90, and
    // yields -60 to 30. high must not be below low, since high = low - 1 would divide by zero.
    int between(int low, int high) { return low + int(next() % std::uint64_t(high - low + 1)); }
    // Uses one draw from 1 to 100, so a chance of 0 is never met and a chance of 100 always is.
    bool percent(int chance) { return between(1, 100) <= chance; }
    // The list must not be empty. A value listed twice is twice as likely. The result refers into
    // the list, so when the list is a temporary it must be copied within the same expression.
    template <typename T> const T& pick(const std::vector<T>& values) {
        return values[std::size_t(between(0, int(values.size()) - 1))];
    }

private:
    std::uint64_t mState;
};

// An unset or empty variable gives a fresh seed; a text that does not start with a number is read
// as seed 0.
std::uint64_t sessionSeed() {
    if (const char* text = std::getenv("BRELLIX_SESSION_SEED"); text && *text)
        return std::strtoull(text, nullptr, 10);
    // The first draw is widened to 64 bits before the shift, so that it fills the upper half and
    // the second draw the lower half.
    return (std::uint64_t(std::random_device{}()) << 32) | std::random_device{}();
}

// A house as the test keeps it: the price in ticks (dollars × 10,000), exactly.
struct Home {
    House row;
    // The same price as the text in row.askingPrice. It needs 64 bits: 2,600,999.99 dollars is
    // about 26 billion ticks.
    std::int64_t ticks = 0;
};

// Houses over the whole map with every code the rules treat specially: odd styles and lot sizes,
// prices on the rounding ties, prices, floor areas and years beyond the sliders' ends.
std::vector<Home> generateHomes(Random& random, int count) {
    // The repeats are weights: "H" comes up four times in ten. "h" and "X" match no style test in
    // FilterState::passes, which compares exact letters, so the style boxes do not hide such
    // houses.
    const std::vector<std::string> styles = {"H", "H", "H", "H", "M", "M", "C", "C", "h", "X"};
    const std::vector<std::string> lots = {"T", "S", "S", "L", "L", "", "t"};
    // 500 dollars without cents is the tie: 20,500 rounds to 20 thousand but 21,500 to 22. 499 and
    // 501 lie just to either side of it.
    const std::vector<int> dollarEnds = {0, 500, 499, 501, 250, 750};
    std::vector<Home> homes(static_cast<std::size_t>(count));
    for (Home& home : homes) {
        House& h = home.row;
        h.x = random.between(0, 620);
        h.y = random.between(0, 700);
        h.style = random.pick(styles);
        // The price slider spans 0 to 500 thousand; a few houses cost more than it reaches.
        const int thousands = random.percent(95) ? random.between(20, 499) : random.between(500, 2600);
        const int dollars = random.percent(40) ? random.pick(dollarEnds) : random.between(0, 999);
        const int cents = random.percent(20) ? random.between(1, 99) : 0;
        // One cent is 100 ticks. 249 thousand, 500 dollars and 5 cents make 2,495,000,500 ticks
        // and the text "249500.05". The text needs its padding zero, because ".5" would mean 50
        // cents.
        home.ticks = (std::int64_t(thousands) * 1000 + dollars) * 10000 + cents * 100;
        std::ostringstream price;
        price << (std::int64_t(thousands) * 1000 + dollars) << "." << (cents < 10 ? "0" : "") << cents;
        h.askingPrice = price.str();
        // Each count reaches one past its slider's end (0 to 5), so every slider value admits some houses.
        h.bedrooms = random.between(0, 6);
        h.fullBaths = random.between(0, 6);
        h.halfBaths = random.between(0, 6);
        h.garage = random.percent(60);
        h.view = random.percent(30);
        h.floorArea = random.percent(5) ? random.pick(std::vector<int>{0, 400, 499, 5501, 9000})
                                        : random.between(500, 5500);
        h.yearBuilt = random.percent(5) ? random.pick(std::vector<int>{1900, 1979, 2006, 2020})
                                        : random.between(1980, 2005);
        h.lotSize = random.pick(lots);
    }
    return homes;
}

// The filter rules, from the house and the controls as they stand.
struct FilterState {
    // The four numbers are lower limits only; floor area and price have a limit at each end. The
    // price limits are in thousands of dollars. The values are a snapshot, so a new FilterState is
    // needed after each action.
    int year, halfBaths, fullBaths, bedrooms;
    std::int16_t floorLeft, floorRight, priceLeft, priceRight;
    bool house, mobile, condo, tiny, standard, large;
    bool garageYes, garageNo, viewYes, viewNo;

    // The style boxes are told apart by index alone: 0 governs code "H", 1 governs "M" and 2
    // governs "C".
    explicit FilterState(const FrmMain& f)
        : year(f.sliderYearBuilt->value())
        , halfBaths(f.sliderHalfBaths->value())
        , fullBaths(f.sliderFullBaths->value())
        , bedrooms(f.sliderBedrooms->value())
        , floorLeft(f.sliderFloorArea.rangeLeft())
        , floorRight(f.sliderFloorArea.rangeRight())
        , priceLeft(f.sliderPrice.rangeLeft())
        , priceRight(f.sliderPrice.rangeRight())
        , house(f.chkStyle(0).value() != 0)
        , mobile(f.chkStyle(1).value() != 0)
        , condo(f.chkStyle(2).value() != 0)
        , tiny(f.chkTiny->value() != 0)
        , standard(f.chkStdard->value() != 0)
        , large(f.chkLarge->value() != 0)
        , garageYes(f.optGarageYes->value())
        , garageNo(f.optGarageNo->value())
        , viewYes(f.optViewYes->value())
        , viewNo(f.optViewNo->value()) {}

    bool passes(const Home& home) const {
        const House& h = home.row;
        // Thousands of dollars, the nearest whole number, ties to the even one.
        const double thousands = std::nearbyint(double(home.ticks) / 10000 / 1000);
        // Limits are inclusive. A price of 250,500 dollars rounds to 250 and still passes a right
        // end of 250, while 251,500 rounds to 252 and fails a right end of 251.
        if (h.yearBuilt < year || h.halfBaths < halfBaths || h.fullBaths < fullBaths ||
            h.bedrooms < bedrooms || h.floorArea > floorRight || h.floorArea < floorLeft ||
            thousands > priceRight || thousands < priceLeft)
            return false;
        // Each box hides just its own code, so a house whose code belongs to no box passes
        // whatever is checked. The lot sizes below work the same way, which lets "t" through.
        if ((h.style == "M" && !mobile) || (h.style == "C" && !condo) || (h.style == "H" && !house))
            return false;
        if ((h.lotSize == "S" && !standard) || (h.lotSize == "T" && !tiny) || (h.lotSize == "L" && !large))
            return false;
        // With neither Yes nor No chosen both flags are false, and the garage does not matter. The
        // view test below follows the same pattern.
        if ((h.garage && garageNo) || (!h.garage && garageYes))
            return false;
        return !((!h.view && viewYes) || (h.view && viewNo));
    }
};

// The size the rules give a house under the Show boxes as they are; read once for all houses.
struct SizeRule {
    // Indexed like the Show boxes, and in the same order as terms[] in of(): bedrooms, full baths,
    // half baths, lot size, floor area. The two orders must stay in step.
    bool counts[5];

    explicit SizeRule(const FrmMain& f) {
        for (int j = 0; j < 5; ++j)
            counts[j] = f.chkSize(j).value() == 1;
    }

    // A quarter of the average of the checked terms. Four bedrooms alone give 4 × 1/4 = 1; three
    // bedrooms with two full baths give 5 × 1/8 = 0.625. With nothing checked the size is 1, which
    // also avoids a division by zero.
    double of(const House& h) const {
        int checked = 0;
        double sum = 0;
        // Codes other than "T" and "S" count as large, as they do in expectedDetails.
        const double lotTerm = h.lotSize == "T" ? 1 : h.lotSize == "S" ? 2 : 3;
        const double terms[] = {double(h.bedrooms), double(h.fullBaths), double(h.halfBaths), lotTerm,
                                double(h.floorArea) / 1000};
        for (int j = 0; j < 5; ++j)
            if (counts[j]) {
                ++checked;
                sum += terms[j];
            }
        // checkHouses compares sizes with ==, so the form of this expression matters: with three
        // boxes checked, dividing the sum by 12 could differ in the last bit from multiplying by
        // the rounded 1.0 / 4 / 3.
        return checked == 0 ? 1.0 : sum * (1.0 / 4 / checked);
    }
};

// Writes the amount without trailing zeros, and without a point when it is whole. Expects ticks of
// zero or more.
std::string currencyText(std::int64_t ticks) {
    std::string text = std::to_string(ticks / 10000);
    // Adding 10000 keeps the leading zeros: a remainder of 500 becomes "10500", then "0500", and
    // the loop below trims it to "05", five cents. A remainder of 0 is trimmed away entirely.
    std::string fraction = std::to_string(10000 + ticks % 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? text : text + "." + fraction;
}

// The order is that of lblDetails(0) to lblDetails(9), which checkDetails compares by index. The
// style appears as its bare code, while a lot code other than "T" or "S" reads "Large".
std::vector<std::string> expectedDetails(const Home& home) {
    const House& h = home.row;
    const std::string lot = h.lotSize == "T" ? "Tiny" : h.lotSize == "S" ? "Standard" : "Large";
    return {h.style,
            "$" + currencyText(home.ticks),
            std::to_string(h.yearBuilt),
            lot,
            std::to_string(h.floorArea) + " sq. ft.",
            std::to_string(h.bedrooms),
            std::to_string(h.fullBaths),
            std::to_string(h.halfBaths),
            h.garage ? "True" : "False",
            h.view ? "True" : "False"};
}

// A value label shows its start-up caption until its control's first event, its control's value ever after.
class LabelWatch {
public:
    // Reads the start-up caption here, so a watch must be made before the first action. The name
    // and the label are kept as pointers and must outlive the watch.
    LabelWatch(const char* name, const pc::Label* label)
        : mName(name)
        , mLabel(label)
        , mInitial(label->caption().toStdString()) {}

    // The first match ends the grace period for good: from then on a return to the start-up
    // caption fails as well, unless the control's value reads the same.
    void check(const std::string& expected) {
        const std::string shown = mLabel->caption().toStdString();
        if (shown == expected) {
            mSynced = true;
            return;
        }
        EXPECT_TRUE(!mSynced && shown == mInitial)
            << mName << " shows \"" << shown << "\", its control says \"" << expected << "\"";
    }

private:
    const char* mName;
    const pc::Label* mLabel;
    std::string mInitial;
    bool mSynced = false;
};

// Only the lower label has a special form for zero: 0 gives "$ 0" on the left but "$ 0,000" on the
// right, and 250 gives "$ 250,000" on both.
std::string priceText(std::int16_t value, bool lower) {
    return lower && value == 0 ? "$ 0" : "$ " + std::to_string(value) + ",000";
}

struct SessionSize {
    int houses;
    int actions;
};

// Drives the window and keeps a small model of what it should show. Filter, size and slider
// settings are read back from the controls at each check; the model holds just what no control
// tells: the houses, the last drag position and the house last answered.
class Session {
public:
    // The map and house files are written before the window is opened on their folder, and the
    // labels are recorded before any action, while they still show their start-up captions.
    Session(std::uint64_t seed, SessionSize size)
        : mRandom(seed)
        , mHomes(generateHomes(mRandom, size.houses)) {
        std::vector<House> rows;
        for (const Home& home : mHomes)
            rows.push_back(home.row);
        mFolder.writeMap();
        mFolder.writeHouses(rows);
        mForm = testing::openWindow(mFolder);
        mForm->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(mForm.get()));
        // The order of these entries must match values[] in checkLabels, which pairs them by
        // position.
        mLabels.emplace_back("lblBedrooms", mForm->lblBedrooms);
        mLabels.emplace_back("lblFullBaths", mForm->lblFullBaths);
        mLabels.emplace_back("lblHalfBaths", mForm->lblHalfBaths);
        mLabels.emplace_back("lblYearBuilt", mForm->lblYearBuilt);
        mLabels.emplace_back("lblFloorAreaLow", mForm->lblFloorAreaLow);
        mLabels.emplace_back("lblFloorAreaHigh", mForm->lblFloorAreaHigh);
        mLabels.emplace_back("lblPriceLow", mForm->lblPriceLow);
        mLabels.emplace_back("lblPriceHigh", mForm->lblPriceHigh);
        // Every details request is seen here first, then handled as the window handles it.
        for (auto* handler : {&mForm->houseSymbolDetailsRequested, &mForm->zoomSymbolDetailsRequested}) {
            // A copy, since the handler itself is replaced next; through a reference the wrapper
            // would call itself without end. The wrapper also holds this, so a Session must stay
            // where it was built.
            auto original = *handler;
            *handler = [this, original](std::int16_t index) {
                mRequested = index;
                original(index);
            };
        }
    }

    // Runs the actions, checking after each; stops at the first failing one and lists the last actions.
    void run(int actions) {
        // The start-up state is checked too, so a window that opens wrong fails before any action.
        // The loop then does not start, because HasFailure covers the whole test so far.
        check();
        for (int n = 1; n <= actions && !::testing::Test::HasFailure(); ++n) {
            act();
            check();
            if (::testing::Test::HasFailure()) {
                std::ostringstream trail;
                for (const std::string& line : mTrail)
                    trail << "\n  " << line;
                ADD_FAILURE() << "after action " << n << "; the last actions:" << trail.str();
            }
        }
        // A session that runs to its end makes one check more than it has actions, hence actions +
        // 1 in the average.
        std::cout << "random session: " << actions << " actions on " << mHomes.size() << " houses, "
                  << mClicks << " glyph clicks (" << mDetailsShown << " showed a house), " << mDrags
                  << " magnifier drags; on average " << mShownTotal / (actions + 1)
                  << " houses shown, none after " << mEmptyChecks << " actions\n";
    }

private:
    FrmMain& form() { return *mForm; }
    // The window numbers houses from 1, the vector from 0.
    const Home& home(int i) const { return mHomes[std::size_t(i - 1)]; }

    void note(std::string action) {
        mTrail.push_back(std::move(action));
        if (mTrail.size() > 12)
            mTrail.pop_front();
    }

    // Turns map units, in which houses, glyphs and the magnifier are placed, into the nearest
    // widget pixel, as the mouse functions need it.
    QPoint mapPoint(double x, double y) const {
        return mForm->picMap->unitsToWidget(QRectF(x, y, 0, 0)).topLeft().toPoint();
    }

    // The bounds are cumulative percentages: 15 thumbs, 15 track bars, 12 filter boxes, 10
    // options, 8 Show boxes, 18 magnifier, 6 zoom size and 16 glyph clicks. Changing one share
    // means shifting the bounds after it.
    void act() {
        const int kind = mRandom.between(1, 100);
        if (kind <= 15)
            dragThumb();
        else if (kind <= 30)
            moveTrackBar();
        else if (kind <= 42)
            clickBox();
        else if (kind <= 52)
            clickOption();
        else if (kind <= 60)
            clickShowBox();
        else if (kind <= 78)
            dragMagnifier();
        else if (kind <= 84)
            changeZoomSize();
        else
            clickGlyph();
    }

    void dragThumb() {
        const bool price = mRandom.percent(50);
        const bool left = mRandom.percent(50);
        const char* name = left ? "picLeft" : "picRight";
        QWidget* thumb =
            price ? testing::priceSliderThumb(form(), name) : testing::floorAreaSliderThumb(form(), name);
        // Leaves only this method. The recorded failure is what stops the loop in run().
        ASSERT_NE(thumb, nullptr);
        std::ostringstream what;
        what << "drag the " << (left ? "left" : "right") << " thumb of " << (price ? "price" : "floor area")
             << " by";
        // The press is at x = 2, so the offsets in the trail are measured from there. Moves carry
        // no button of their own but report the left one as held; the release reports none held.
        sendMouse(thumb, QEvent::MouseButtonPress, QPointF(2, 5), Qt::LeftButton, Qt::LeftButton);
        QPointF at(2, 5);
        for (int moves = mRandom.between(1, 5); moves > 0; --moves) {
            // Each thumb leans outwards, widening the interval more often than narrowing it.
            at.setX(2 + (left ? mRandom.between(-60, 30) : mRandom.between(-30, 60)));
            what << " " << at.x() - 2;
            sendMouse(thumb, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        }
        sendMouse(thumb, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        note(what.str());
    }

    void moveTrackBar() {
        pc::TrackBar* bars[] = {form().sliderBedrooms, form().sliderFullBaths, form().sliderHalfBaths,
                                form().sliderYearBuilt};
        const char* names[] = {"Bedrooms", "Full Baths", "Half Baths", "Year Built"};
        const int which = mRandom.between(0, 3);
        pc::TrackBar* bar = bars[which];
        const std::string name = names[which];
        if (mRandom.percent(70)) {
            // Lower values admit more houses; the keys lean that way so that the map does not run empty.
            const std::vector<Qt::Key> keys = {Qt::Key_Left, Qt::Key_Left,     Qt::Key_Down,  Qt::Key_Home,
                                               Qt::Key_Home, Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Up,
                                               Qt::Key_End,  Qt::Key_PageUp};
            const Qt::Key key = mRandom.pick(keys);
            bar->setFocus();
            QTest::keyClick(bar, key);
            note("key " + QKeySequence(key).toString().toStdString() + " on " + name + " (now " +
                 std::to_string(bar->value()) + ")");
        } else {
            // Bar pixels run from 0 to width - 1, so a click can land on either edge.
            const QPoint at(mRandom.between(0, bar->width() - 1), bar->height() / 2);
            QTest::mouseClick(bar, Qt::LeftButton, {}, at);
            note("click at " + std::to_string(at.x()) + " on " + name + " (now " +
                 std::to_string(bar->value()) + ")");
        }
    }

    // With one box unchecked, that box is hit 75 times in 100: 70 by the preference and a sixth of
    // the remaining 30. When all are checked the percentage is not drawn at all, and one of the
    // six is chosen evenly.
    void clickBox() {
        pc::CheckBox* boxes[] = {&form().chkStyle(0), &form().chkStyle(1), &form().chkStyle(2),
                                 form().chkTiny,      form().chkStdard,    form().chkLarge};
        std::vector<pc::CheckBox*> unchecked;
        for (pc::CheckBox* box : boxes)
            if (box->value() == 0)
                unchecked.push_back(box);
        // Unchecked boxes are clicked more often, so that most houses pass these tests most of the time.
        pc::CheckBox* box = !unchecked.empty() && mRandom.percent(70) ? mRandom.pick(unchecked)
                                                                      : boxes[mRandom.between(0, 5)];
        QTest::mouseClick(box, Qt::LeftButton);
        note("click " + box->text().toStdString() + " (now " + std::to_string(box->value()) + ")");
    }

    void clickOption() {
        // Each group of three ends with its "Either" button, so an index is 0 or 3 for the group
        // plus 0, 1 or 2: view with No is 3 + 1 = 4.
        pc::OptionButton* options[] = {form().optGarageYes, form().optGarageNo, form().optGarageEither,
                                       form().optViewYes,   form().optViewNo,   form().optViewEither};
        const bool view = mRandom.percent(50);
        // "Doesn't Matter" half of the time.
        const int which = (view ? 3 : 0) + (mRandom.percent(50) ? 2 : mRandom.between(0, 1));
        QTest::mouseClick(options[which], Qt::LeftButton);
        note("click option " + std::to_string(which) + " " + options[which]->text().toStdString());
    }

    // Nothing keeps the last box checked, so a session can also reach the case where all five are
    // clear and each size is 1.
    void clickShowBox() {
        const int k = mRandom.between(0, 4);
        QTest::mouseClick(&form().chkSize(k), Qt::LeftButton);
        note("click Show box " + std::to_string(k) + " (now " + std::to_string(form().chkSize(k).value()) +
             ")");
    }

    // A map point that no visible glyph and not the magnifier covers, so that a press there drags.
    std::optional<QPoint> backgroundPoint() {
        // Gives up after 20 tries, as a crowded map may have hardly any free spot; dragMagnifier
        // then calls the move handler directly. The margin of 2 units around each glyph leaves
        // room for the rounding in mapPoint.
        for (int attempt = 0; attempt < 20; ++attempt) {
            const QPointF p(mRandom.between(0, 632), mRandom.between(0, 700));
            if (form().zoomMap->extent().adjusted(-2, -2, 2, 2).contains(p))
                continue;
            bool free = true;
            for (int i = 1; i <= form().houseCount() && free; ++i)
                free = !(form().houseSymbol(i).isVisible() &&
                         form().houseSymbol(i).extent().adjusted(-2, -2, 2, 2).contains(p));
            if (free)
                return p.toPoint();
        }
        return std::nullopt;
    }

    // Records where the magnifier must now be, for checkMagnifier and checkHouses. Call it for
    // each move the window has to obey; the last one counts. Positions off the map are kept as
    // they are, not pulled back to its edge.
    void dragTo(int x, int y, std::ostringstream& what) {
        mDragX = x;
        mDragY = y;
        what << " (" << x << ", " << y << ")";
    }

    void dragMagnifier() {
        ++mDrags;
        std::ostringstream what;
        const std::optional<QPoint> start = mRandom.percent(60) ? backgroundPoint() : std::nullopt;
        if (start) {
            what << "mouse drag on the map from (" << start->x() << ", " << start->y() << ") to";
            // The press alone is not expected to move the magnifier, so dragTo is first called for
            // the moves.
            QTest::mousePress(form().picMap, Qt::LeftButton, {}, mapPoint(start->x(), start->y()));
            QPoint at = *start;
            for (int moves = mRandom.between(1, 4); moves > 0; --moves) {
                // The range runs past the map on every side. checkMagnifier compares whole units
                // exactly, so the way from units to pixels and back must return to the same unit.
                at = QPoint(mRandom.between(-40, 680), mRandom.between(-40, 740));
                QTest::mouseMove(form().picMap, mapPoint(at.x(), at.y()));
                dragTo(at.x(), at.y(), what);
            }
            QTest::mouseRelease(form().picMap, Qt::LeftButton, {}, mapPoint(at.x(), at.y()));
        } else {
            // Only the left button on its own may move the magnifier. For the other values, left
            // and right together included, the model keeps its old position, and the next check
            // fails if the window moved.
            const int button = mRandom.percent(80)
                                   ? pc::kLeftButton
                                   : mRandom.pick(std::vector<int>{0, pc::kRightButton, pc::kMiddleButton,
                                                                   pc::kLeftButton | pc::kRightButton});
            const int x = mRandom.between(-40, 680);
            const int y = mRandom.between(-40, 740);
            what << "mouse move handler, button " << button << ", at";
            picMapMouseMove(form(), button, 0, float(x), float(y));
            if (button == pc::kLeftButton)
                dragTo(x, y, what);
            else
                what << " (" << x << ", " << y << "), ignored";
        }
        note(what.str());
    }

    // No expectation is recorded here: checkMagnifier reads the slider afterwards, so a key that
    // has no effect at the end of the range is checked like any other.
    void changeZoomSize() {
        const std::vector<Qt::Key> keys = {Qt::Key_Left,     Qt::Key_Right, Qt::Key_PageUp,
                                           Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End};
        form().sliderSize->setFocus();
        QTest::keyClick(form().sliderSize, mRandom.pick(keys));
        note("Zoom Size now " + std::to_string(form().sliderSize->value()));
    }

    void clickGlyph() {
        std::vector<int> visible;
        for (int i = 1; i <= form().houseCount(); ++i)
            if (form().houseSymbol(i).isVisible())
                visible.push_back(i);
        if (visible.empty()) {
            note("no glyph to click");
            return;
        }
        // The aim need not be the house that answers: glyphs overlap, and a centre can lie under
        // something else. So the model follows the index the window reports, and without a report
        // the details must stay as they were.
        const int aimed = mRandom.pick(visible);
        const QPointF centre = form().houseSymbol(aimed).extent().center();
        ++mClicks;
        // Cleared before the click, so that a request left from an earlier one is not taken for an
        // answer to this one.
        mRequested.reset();
        QTest::mouseClick(form().picMap, Qt::LeftButton, {}, mapPoint(centre.x(), centre.y()));
        std::string what = "click the glyph of house " + std::to_string(aimed);
        if (mRequested) {
            const int shown = *mRequested;
            ++mDetailsShown;
            EXPECT_TRUE(shown >= 1 && shown <= form().houseCount()) << "details requested for " << shown;
            EXPECT_TRUE(form().houseSymbol(shown).isVisible()) << "hidden house " << shown << " was clicked";
            mShown = shown;
            // The size is stored at the moment of the click. Show boxes changed later resize the
            // glyphs on the map, but checkDetails expects the panel to keep this size.
            mShownSize = glyph::HouseSymbolRef(form().houseSymbol(shown).dispatch()).symbolSize();
            what += ", house " + std::to_string(shown) + " answered";
        }
        note(what);
    }

    void check() {
        checkHouses();
        checkLabels();
        checkMagnifier();
        checkDetails();
    }

    void checkHouses() {
        // Filters and sizes are read once and applied to all houses, which saves asking the
        // controls again for each one in a session of 32,767 houses.
        const FilterState filters(form());
        const SizeRule sizes(form());
        const int level = form().sliderLevel->value();
        ASSERT_EQ(form().houseCount(), int(mHomes.size()));
        // Five wrong houses end the loop, so that one broken rule does not fill the output with
        // thousands of messages.
        int wrong = 0;
        int shown = 0;
        for (int i = 1; i <= form().houseCount() && wrong < 5; ++i) {
            const Home& h = home(i);
            const bool expected = filters.passes(h);
            shown += expected;
            const bool onMap = form().houseSymbol(i).isVisible();
            const bool inMagnifier = form().zoomSymbol(i).isVisible();
            const double size = sizes.of(h.row);
            const double mapSize = glyph::HouseSymbolRef(form().houseSymbol(i).dispatch()).symbolSize();
            const double zoomSize = glyph::HouseSymbolRef(form().zoomSymbol(i).dispatch()).symbolSize();
            const QPointF corner(form().zoomSymbol(i).left(), form().zoomSymbol(i).top());
            // The glyph's offset from the magnifier's corner, enlarged: at level 2, a house at x =
            // 400 with the magnifier at 300 belongs at 200. Hidden houses must have the right size
            // and place too.
            const QPointF wanted(level * (h.row.x - mDragX), level * (h.row.y - mDragY));
            if (onMap == expected && inMagnifier == expected && mapSize == size && zoomSize == size &&
                corner == wanted)
                continue;
            ++wrong;
            ADD_FAILURE() << "house " << i << ": map glyph " << (onMap ? "shown" : "hidden")
                          << ", magnifier glyph " << (inMagnifier ? "shown" : "hidden") << ", the rules say "
                          << (expected ? "shown" : "hidden") << "; sizes " << mapSize << " and " << zoomSize
                          << ", the rules say " << size << "; magnifier glyph at (" << corner.x() << ", "
                          << corner.y() << "), the rules say (" << wanted.x() << ", " << wanted.y() << ")";
        }
        mShownTotal += shown;
        mEmptyChecks += shown == 0;
    }

    void checkLabels() {
        const FrmMain& f = form();
        // Same order as the labels recorded in the constructor.
        const std::string values[] = {
            std::to_string(f.sliderBedrooms->value()),     std::to_string(f.sliderFullBaths->value()),
            std::to_string(f.sliderHalfBaths->value()),    std::to_string(f.sliderYearBuilt->value()),
            std::to_string(f.sliderFloorArea.rangeLeft()), std::to_string(f.sliderFloorArea.rangeRight()),
            priceText(f.sliderPrice.rangeLeft(), true),    priceText(f.sliderPrice.rangeRight(), false),
        };
        for (std::size_t k = 0; k < mLabels.size(); ++k)
            mLabels[k].check(values[k]);
    }

    void checkMagnifier() {
        const FrmMain& f = form();
        const int level = f.sliderLevel->value();
        EXPECT_EQ(f.xpos, mDragX);
        EXPECT_EQ(f.ypos, mDragY);
        // Size 1 is 152 by 136, and each further step adds 50 both ways: size 3 is 252 by 236.
        const int steps = f.sliderSize->value() - 1;
        EXPECT_EQ(f.zoomMap->extent(), QRectF(mDragX, mDragY, 152 + 50 * steps, 136 + 50 * steps));
        EXPECT_EQ(f.zoomSize, f.sliderSize->value());
        // The enlarged map moves against the magnifier, so that the point under its corner appears
        // at its top left: at level 2 and position (300, 200) the picture starts at (-600, -400).
        EXPECT_EQ(f.imgZoom->extent(), QRectF(-level * mDragX, -level * mDragY, level * f.originalZoomWidth,
                                              level * f.originalZoomHeight));
    }

    void checkDetails() {
        const FrmMain& f = form();
        EXPECT_EQ(f.houseDetails->isVisible(), mShown.has_value());
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(f.lblDetailsHead(k).isEnabled(), mShown.has_value()) << "heading " << k;
        const std::vector<std::string> expected =
            mShown ? expectedDetails(home(*mShown)) : std::vector<std::string>(10, "");
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(f.lblDetails(k).caption().toStdString(), expected[std::size_t(k)])
                << "lblDetails(" << k << ") for house " << mShown.value_or(0);
        // Until a click has been answered there is no house to compare the panel's glyph with.
        if (!mShown)
            return;
        const glyph::HouseSymbolRef panel(f.houseDetails->dispatch());
        const glyph::HouseSymbolRef map(f.houseSymbol(*mShown).dispatch());
        EXPECT_EQ(panel.symbolSize(), mShownSize);
        // Size is compared with the value stored at the click, but the type with the map glyph as
        // it is now.
        EXPECT_EQ(panel.symbolType(), map.symbolType());
        // Whole hundreds of thousands of dollars, rounded down: 250,000 dollars is 2,500,000,000
        // ticks and level 2. Nothing caps the level here, so 2,600,999 dollars expects 26.
        EXPECT_EQ(panel.priceLevel(), home(*mShown).ticks / 10000 / 100000);
    }

    // Must stay ahead of mHomes: members are initialised in the order they are declared, and
    // generateHomes already draws from the generator.
    Random mRandom;
    std::vector<Home> mHomes;
    AppFolder mFolder;
    // Declared after mFolder and so destroyed before it: the window goes while its folder object
    // still exists.
    std::unique_ptr<FrmMain> mForm;
    std::vector<LabelWatch> mLabels;
    std::deque<std::string> mTrail;
    // The index from the latest details request, cleared at each glyph click; mShown below keeps
    // the last answered house for the rest of the session.
    std::optional<int> mRequested;
    std::optional<int> mShown;
    double mShownSize = 0;
    // Starts at 0, 0, so the first check also demands that the window opens with the magnifier
    // there.
    int mDragX = 0;
    int mDragY = 0;
    int mClicks = 0;
    int mDetailsShown = 0;
    int mDrags = 0;
    std::int64_t mShownTotal = 0;
    int mEmptyChecks = 0;
};

// A seed replays a session only with the same SessionSize, because the number of houses decides
// how many draws are used up before the first action.
void runSession(SessionSize size) {
    const std::uint64_t seed = sessionSeed();
    // Printed before the window is built, so the seed is known even if the session crashes.
    std::cout << "random session seed " << seed << " (replay: BRELLIX_SESSION_SEED=" << seed << ")\n";
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    // Adds the seed to every failure message raised until this function returns.
    SCOPED_TRACE("session seed " + std::to_string(seed));
    Session session(seed, size);
    session.run(size.actions);
}

TEST(RandomSession, ShortSessionKeepsEveryRule) {
    runSession({2000, 300});
}

TEST(RandomSession, DISABLED_LongSessionKeepsEveryRule) {
    // 32,767 is the largest std::int16_t, the type in which the details handlers receive a house's
    // index, so the last house can still be reported.
    runSession({32767, 5000});
}

} // namespace
} // namespace brellix
