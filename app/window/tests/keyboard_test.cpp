// The window without a mouse: where the focus starts, the whole tab cycle both ways, the option
// groups by arrow keys, and which control is drawn as focused.
#include "app/magnifier/detailspanel.h"
#include "app/startup/programend.h"
#include "app/startup/tests/windowfixture.h"

#include <QApplication>
#include <QPixmapCache>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace brellix {
namespace {

using testing::AppFolder;
using testing::House;

// Gives each test a shown window on a folder with a map and two houses, the first with a garage
// and the second without.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.writeMap();
        House withoutGarage;
        withoutGarage.garage = false;
        folder.writeHouses({House{}, withoutGarage});
        form = testing::openWindow(folder);
        form->show();
        // Without an active window QApplication::focusWidget() is null and no focus look is drawn.
        // A fatal failure in SetUp() makes googletest skip the test body, so no test runs on an
        // inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Every stop of the layout's order, first to last.
    std::vector<QWidget*> stops(bool detailsShown) const {
        FrmMain& f = *form;
        // An option group is one stop, its selected button, hence Either alone for garage and
        // view. The indices of chkStyle run 0, 2, 1 here. The list holds 20 stops, and the five
        // pushed last make 25, or 26 with the details.
        std::vector<QWidget*> order = {
            &f.chkStyle(0),    &f.chkStyle(2), &f.chkStyle(1),    f.sliderBedrooms, f.sliderFullBaths,
            f.sliderHalfBaths, f.picMap,       f.optGarageEither, f.optViewEither,  &f.chkSize(0),
            &f.chkSize(1),     &f.chkSize(2),  &f.chkSize(3),     &f.chkSize(4),    f.chkTiny,
            f.chkStdard,       f.chkLarge,     f.sliderYearBuilt, f.cmdExit,        f.sliderSize};
        if (detailsShown)
            order.push_back(f.houseDetailsFocus);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 f.zoomMap, testing::priceSliderThumb(f, "picLeft"), testing::priceSliderThumb(f, "picRight"),
                 testing::floorAreaSliderThumb(f, "picLeft"), testing::floorAreaSliderThumb(f, "picRight")})
            order.push_back(w);
        return order;
    }

    static std::string nameOf(const QWidget* w) {
        if (!w)
            return "nothing";
        const QString name = w->accessibleName().isEmpty() ? w->objectName() : w->accessibleName();
        return std::string(w->metaObject()->className()) + " " + name.toStdString();
    }

    // Declared before the window, so it is destroyed after it: the folder outlives the form that
    // was opened on it.
    AppFolder folder;
    std::unique_ptr<FrmMain> form;
};

TEST_F(KeyboardTest, TheFocusStartsOnHouseAndIsDrawn) {
    EXPECT_EQ(QApplication::focusWidget(), &form->chkStyle(0)) << nameOf(QApplication::focusWidget());
    // Qt styles draw their focus mark depending on this attribute, which Qt sets by itself on a
    // Tab move. No key has been pressed yet, so the window must have it from the start.
    EXPECT_TRUE(form->testAttribute(Qt::WA_KeyboardFocusChange));
    const QImage focused = form->chkStyle(0).grab().toImage();
    form->chkStyle(2).setFocus(Qt::TabFocusReason);
    EXPECT_NE(form->chkStyle(0).grab().toImage(), focused) << "House looks the same without the focus";
}

// The three room sliders look alike at rest; only the one with the focus may look otherwise. The
// style's pixmap cache is emptied first, as in a new process: the first slider drawn once came out
// with the focused look.
TEST_F(KeyboardTest, OnlyTheFocusedControlIsDrawnAsFocused) {
    const auto image = [](QWidget* w) { return w->grab().toImage(); };
    QPixmapCache::clear();
    // The focus is still on House, so the sliders are at rest. This is the first drawing after the
    // emptying; the second grab of the same slider below checks a later one.
    const QImage firstDrawn = image(form->sliderHalfBaths);
    EXPECT_EQ(firstDrawn, image(form->sliderBedrooms));
    EXPECT_EQ(image(form->sliderHalfBaths), image(form->sliderBedrooms));
    EXPECT_EQ(image(form->sliderFullBaths), image(form->sliderBedrooms));
    EXPECT_EQ(image(&form->chkSize(2)), image(&form->chkSize(1)));
    const QImage mapBorder = image(form->picMap);
    form->sliderFullBaths->setFocus(Qt::TabFocusReason);
    // sliderBedrooms stays without the focus throughout, so it serves as the picture of a slider
    // at rest.
    EXPECT_NE(image(form->sliderFullBaths), image(form->sliderBedrooms));
    EXPECT_EQ(image(form->sliderHalfBaths), image(form->sliderBedrooms));
    form->picMap->setFocus(Qt::TabFocusReason);
    const QImage mapFocused = image(form->picMap);
    EXPECT_NE(mapFocused, mapBorder);
    EXPECT_EQ(image(form->sliderFullBaths), image(form->sliderBedrooms));
    // The map shows its focus on its border: inside it, not one pixel changes.
    const QRect client = form->picMap->clientRect();
    EXPECT_EQ(mapFocused.copy(client), mapBorder.copy(client));
}

struct CycleCase {
    const char* name;
    bool detailsShown;
    bool forward;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CycleCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CycleCase& c, std::ostream* out) {
    *out << c.name;
}

// KeyboardTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class TabCycle : public KeyboardTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(TabCycle, VisitsEveryStopInTheLayoutsOrderAndComesRound) {
    const CycleCase& c = GetParam();
    if (c.detailsShown)
        showHouseDetails(*form, 1);
    std::vector<QWidget*> order = stops(c.detailsShown);
    // Repeating the first stop at the end makes the loop check the wrap-around, and lets the
    // reversed list start with the same stop: A B C A becomes A C B A.
    order.push_back(order.front());
    if (!c.forward)
        std::reverse(order.begin(), order.end());
    order.front()->setFocus(c.forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), order.front());
    // Each key goes to whichever control has the focus now, so one wrong stop would spoil those
    // that follow; ASSERT_EQ ends the walk at the first. With 26 entries that is 25 key presses.
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (c.forward)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), order[i]) << "stop " << i << ": expected " << nameOf(order[i])
                                                         << ", got " << nameOf(QApplication::focusWidget());
    }
}

INSTANTIATE_TEST_SUITE_P(BothWays, TabCycle,
                         ::testing::Values(CycleCase{"Forward", false, true},
                                           CycleCase{"Backward", false, false},
                                           CycleCase{"ForwardWithDetails", true, true},
                                           CycleCase{"BackwardWithDetails", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, AGroupIsEnteredAtItsSelectedButton) {
    form->optGarageYes->click();
    form->picMap->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->picMap, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->optGarageYes);
    // One Tab leaves the whole group: No and Either are passed over, and the view group is entered
    // at its own selected button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->optViewEither);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->optGarageYes);
}

// The buttons are given as functions, not pointers, because the cases are built when the tests are
// registered, before their windows exist; each test resolves them on its own form.
struct ArrowCase {
    const char* name;
    std::function<pc::OptionButton*(FrmMain&)> from;
    Qt::Key key;
    std::function<pc::OptionButton*(FrmMain&)> to;
    std::vector<int> visible; // houses 1 (garage) and 2 (none) after the filter pass
};

void PrintTo(const ArrowCase& c, std::ostream* out) {
    *out << c.name;
}

class GroupArrows : public KeyboardTest, public ::testing::WithParamInterface<ArrowCase> {};

// An arrow selects the next button of the group, round at the ends, and the filter pass follows.
TEST_P(GroupArrows, MoveTheSelectionWithinTheGroup) {
    const ArrowCase& c = GetParam();
    pc::OptionButton* from = c.from(*form);
    // The click selects the button and setFocus() puts the keyboard there, so the arrow starts
    // from a known selection, whatever the window opened with.
    from->click();
    from->setFocus(Qt::TabFocusReason);
    QTest::keyClick(from, c.key);
    pc::OptionButton* to = c.to(*form);
    EXPECT_EQ(QApplication::focusWidget(), to);
    EXPECT_TRUE(to->value());
    EXPECT_FALSE(from->value());
    // A changed selection is not enough: the map has to show the houses that the new choice lets
    // through.
    EXPECT_EQ(testing::visibleHouses(*form), c.visible);
    EXPECT_TRUE(form->optViewEither->value()) << "the other group is left alone";
}

// The group runs Yes, No, Either. Right and Down go forward, Left and Up back, and both ends wrap:
// Right from Either lands on Yes and leaves house 1, Left from Yes lands on Either and leaves
// houses 1 and 2.
INSTANTIATE_TEST_SUITE_P(Garage, GroupArrows,
                         ::testing::Values(ArrowCase{"RightFromYes",
                                                     [](FrmMain& f) { return f.optGarageYes; },
                                                     Qt::Key_Right,
                                                     [](FrmMain& f) { return f.optGarageNo; },
                                                     {2}},
                                           ArrowCase{"DownFromNo",
                                                     [](FrmMain& f) { return f.optGarageNo; },
                                                     Qt::Key_Down,
                                                     [](FrmMain& f) { return f.optGarageEither; },
                                                     {1, 2}},
                                           ArrowCase{"RightFromTheLastComesRound",
                                                     [](FrmMain& f) { return f.optGarageEither; },
                                                     Qt::Key_Right,
                                                     [](FrmMain& f) { return f.optGarageYes; },
                                                     {1}},
                                           ArrowCase{"LeftFromTheFirstComesRound",
                                                     [](FrmMain& f) { return f.optGarageYes; },
                                                     Qt::Key_Left,
                                                     [](FrmMain& f) { return f.optGarageEither; },
                                                     {1, 2}},
                                           ArrowCase{"UpFromEither",
                                                     [](FrmMain& f) { return f.optGarageEither; },
                                                     Qt::Key_Up,
                                                     [](FrmMain& f) { return f.optGarageNo; },
                                                     {2}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct QuitKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const QuitKeyCase& c, std::ostream* out) {
    *out << c.name;
}

class QuitKeys : public KeyboardTest, public ::testing::WithParamInterface<QuitKeyCase> {};

// From anywhere in the window, as a click on Exit: the map glyphs unloaded, the program ended once.
TEST_P(QuitKeys, EndTheProgramAsExitDoes) {
    form->sliderYearBuilt->setFocus(Qt::TabFocusReason);
    int ends = 0;
    // Stands in for ending the process, so the test survives the key and can count. A counter
    // rather than a flag also catches a second end.
    setProgramEnd([&] { ++ends; });
    QTest::keyClick(QApplication::focusWidget(), GetParam().key, GetParam().modifiers);
    // The handler refers to the local ends, so it must be taken out before the test returns.
    setProgramEnd(nullptr);
    EXPECT_EQ(ends, 1);
    // The houses are glyphs 1 and 2, so an upper bound of 0 means neither is loaded any more.
    EXPECT_EQ(form->houseSymbol.upperBound(), 0);
}

INSTANTIATE_TEST_SUITE_P(Window, QuitKeys,
                         ::testing::Values(QuitKeyCase{"CtrlQ", Qt::Key_Q, Qt::ControlModifier},
                                           QuitKeyCase{"AltX", Qt::Key_X, Qt::AltModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, QAloneOrWithShiftDoesNotQuit) {
    int ends = 0;
    setProgramEnd([&] { ++ends; });
    QTest::keyClick(form->picMap, Qt::Key_Q);
    QTest::keyClick(form->picMap, Qt::Key_Q, Qt::ShiftModifier);
    setProgramEnd(nullptr);
    EXPECT_EQ(ends, 0);
}

} // namespace
} // namespace brellix
