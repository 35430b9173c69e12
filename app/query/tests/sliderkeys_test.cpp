// The price and floor-area sliders by keys in the real window: each key on a thumb raises Changed
// once, and the labels and the houses shown are those of one pointer move of the thumb to the same
// place.
#include "ActiveX_Slider/rangesliderconstituents.h"
#include "app/startup/tests/windowfixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace brellix {
namespace {

using testing::AppFolder;
using testing::House;
using testing::sendMouse;
using Thumb = pennatrixocx::IRangeSliderConstituents::Thumb;

// Only price and floor area matter to these tests; the other attributes keep their defaults, which
// the filters let through as loaded.
House priced(const char* dollars, std::int64_t floorArea) {
    House h;
    h.askingPrice = dollars;
    h.floorArea = floorArea;
    return h;
}

// Houses at the ends of both scales: $0, $1,000, $499,000 and $500,000; 0, 1, 4949 and 5500 sq. ft.
const std::vector<House>& fixtureHouses() {
    static const std::vector<House> houses = {priced("0", 0), priced("1000", 1), priced("499000", 4949),
                                              priced("500000", 5500)};
    return houses;
}

enum class Slider { Price, FloorArea };

// One key press and its result: values holds both ends of the slider afterwards, which are also
// the arguments the Changed event must carry, and visible the house numbers left on the map.
struct KeyCase {
    const char* name;
    Slider slider;
    Thumb thumb;
    Qt::Key key;
    std::pair<int, int> values;
    std::pair<const char*, const char*> labels;
    std::vector<int> visible;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class SliderKeys : public ::testing::TestWithParam<KeyCase> {
protected:
    // The folder is written once for the whole suite, while every test opens windows of its own on
    // it. It is deleted after the last test, when those windows are gone.
    static void SetUpTestSuite() {
        folder = new AppFolder;
        folder->writeMap();
        folder->writeHouses(fixtureHouses());
    }
    static void TearDownTestSuite() { delete folder; }

    struct Window {
        Window()
            : form(testing::openWindow(*folder)) {
            // Counts the events that reach the window's handlers, which stay the window's own.
            for (auto* handler : {&form->sliderPriceChanged, &form->sliderFloorAreaChanged})
                *handler = [this, handler, inner = *handler](std::int16_t l, std::int16_t r) {
                    // The capture inner copies the present handler before the new one is assigned
                    // over it, so the call below reaches the window's own code and doesn't call
                    // itself. The event is recorded first. Because the handler holds this, a
                    // Window must stay where it was constructed.
                    changed.push_back(
                        {handler == &form->sliderPriceChanged ? Slider::Price : Slider::FloorArea, {l, r}});
                    inner(l, r);
                };
            form->show();
            // Keyboard focus needs an active window. EXPECT is used because the ASSERT macros
            // contain a return statement that a constructor doesn't allow.
            EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        }
        pc::ControlHost* host(Slider s) const {
            return s == Slider::Price ? testing::priceSliderHost(*form) : testing::floorAreaSliderHost(*form);
        }
        const RangeSliderRef& ref(Slider s) const {
            return s == Slider::Price ? form->sliderPrice : form->sliderFloorArea;
        }
        // Goes through the slider's dispatch pointer to the interface that gives out the thumbs
        // and their positions, so a test can send events straight to the thumb's widget.
        platform::com::ComPtr<pennatrixocx::IRangeSliderConstituents> inside(Slider s) const {
            return platform::com::ComPtr<platform::com::IDispatch>(ref(s).dispatch())
                .as<pennatrixocx::IRangeSliderConstituents>();
        }
        QWidget* thumb(Slider s, Thumb t) const { return inside(s)->thumb(t); }
        std::pair<QString, QString> labels(Slider s) const {
            if (s == Slider::Price)
                return {form->lblPriceLow->caption(), form->lblPriceHigh->caption()};
            return {form->lblFloorAreaLow->caption(), form->lblFloorAreaHigh->caption()};
        }

        std::unique_ptr<FrmMain> form;
        // In order of arrival and with the slider that raised each one, so an extra event or one
        // from the wrong slider fails the comparison.
        std::vector<std::pair<Slider, std::pair<int, int>>> changed;
    };

    static AppFolder* folder;
};
AppFolder* SliderKeys::folder = nullptr;

TEST_P(SliderKeys, RaiseChangedOnceAndFilterAsAPointerMoveToTheSamePlace) {
    const KeyCase& c = GetParam();
    Window byKey;
    QWidget* thumb = byKey.thumb(c.slider, c.thumb);
    thumb->setFocus(Qt::TabFocusReason);
    QTest::keyClick(thumb, c.key);
    // Exactly one event is expected, even where the thumb is already at its end and the values
    // stay the same.
    const auto expectedEvents = std::vector<std::pair<Slider, std::pair<int, int>>>{{c.slider, c.values}};
    EXPECT_EQ(byKey.changed, expectedEvents);
    const std::pair<int, int> values{byKey.ref(c.slider).rangeLeft(), byKey.ref(c.slider).rangeRight()};
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(byKey.labels(c.slider),
              std::pair(QString::fromUtf8(c.labels.first), QString::fromUtf8(c.labels.second)));
    EXPECT_EQ(testing::visibleHouses(*byKey.form), c.visible);

    Window byPointer;
    QWidget* held = byPointer.thumb(c.slider, c.thumb);
    // The key has moved the thumb in the first window, while the second still has it at the start.
    // The difference is therefore the way the pointer must cover, and 0 for the rows at the end.
    const float distance =
        byKey.inside(c.slider)->thumbLeft(c.thumb) - byPointer.inside(c.slider)->thumbLeft(c.thumb);
    // thumbLeft counts 15 units to the pixel, whereas mouse positions are in pixels.
    const QPointF to(distance / 15.0, 5);
    // Pressed at x 0, the thumb's left edge, so the move's x is the distance the thumb travels.
    sendMouse(held, QEvent::MouseButtonPress, QPointF(0, 5), Qt::LeftButton, Qt::LeftButton);
    sendMouse(held, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(held, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(byPointer.changed, byKey.changed);
    EXPECT_EQ(byPointer.labels(c.slider), byKey.labels(c.slider));
    EXPECT_EQ(testing::visibleHouses(*byPointer.form), testing::visibleHouses(*byKey.form));
}

// An arrow key moves a thumb by 1, a page key by a tenth of the scale: 50 for prices, from 500 to
// 450, and 550 for floor areas, from 5500 to 4950. The houses sit right at these limits: 4949 sq.
// ft. still passes below 4950, and the $0 house drops out as soon as the lower end is 1. Only the
// upper label writes zero as "$ 0,000".
INSTANTIATE_TEST_SUITE_P(
    EachKey, SliderKeys,
    ::testing::Values(
        KeyCase{"PriceFromRight",
                Slider::Price,
                Thumb::Left,
                Qt::Key_Right,
                {1, 500},
                {"$ 1,000", "$ 500,000"},
                {2, 3, 4}},
        KeyCase{"PriceFromUp",
                Slider::Price,
                Thumb::Left,
                Qt::Key_Up,
                {1, 500},
                {"$ 1,000", "$ 500,000"},
                {2, 3, 4}},
        KeyCase{"PriceFromLeftAtTheEnd",
                Slider::Price,
                Thumb::Left,
                Qt::Key_Left,
                {0, 500},
                {"$ 0", "$ 500,000"},
                {1, 2, 3, 4}},
        KeyCase{"PriceFromPageUp",
                Slider::Price,
                Thumb::Left,
                Qt::Key_PageUp,
                {50, 500},
                {"$ 50,000", "$ 500,000"},
                {3, 4}},
        KeyCase{"PriceFromEnd",
                Slider::Price,
                Thumb::Left,
                Qt::Key_End,
                {500, 500},
                {"$ 500,000", "$ 500,000"},
                {4}},
        KeyCase{"PriceToLeft",
                Slider::Price,
                Thumb::Right,
                Qt::Key_Left,
                {0, 499},
                {"$ 0", "$ 499,000"},
                {1, 2, 3}},
        KeyCase{"PriceToDown",
                Slider::Price,
                Thumb::Right,
                Qt::Key_Down,
                {0, 499},
                {"$ 0", "$ 499,000"},
                {1, 2, 3}},
        KeyCase{"PriceToPageDown",
                Slider::Price,
                Thumb::Right,
                Qt::Key_PageDown,
                {0, 450},
                {"$ 0", "$ 450,000"},
                {1, 2}},
        KeyCase{"PriceToHome", Slider::Price, Thumb::Right, Qt::Key_Home, {0, 0}, {"$ 0", "$ 0,000"}, {1}},
        KeyCase{"PriceToRightAtTheEnd",
                Slider::Price,
                Thumb::Right,
                Qt::Key_Right,
                {0, 500},
                {"$ 0", "$ 500,000"},
                {1, 2, 3, 4}},
        KeyCase{"FloorAreaFromRight",
                Slider::FloorArea,
                Thumb::Left,
                Qt::Key_Right,
                {1, 5500},
                {"1", "5500"},
                {2, 3, 4}},
        KeyCase{"FloorAreaToPageDown",
                Slider::FloorArea,
                Thumb::Right,
                Qt::Key_PageDown,
                {0, 4950},
                {"0", "4950"},
                {1, 2, 3}},
        KeyCase{"FloorAreaToLeft",
                Slider::FloorArea,
                Thumb::Right,
                Qt::Key_Left,
                {0, 5499},
                {"0", "5499"},
                {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// A held key repeats: every press is one step and one filter pass.
TEST_F(SliderKeys, EveryRepeatedPressIsOneStep) {
    Window window;
    QWidget* thumb = window.thumb(Slider::Price, Thumb::Right);
    thumb->setFocus(Qt::TabFocusReason);
    for (int k = 1; k <= 5; ++k) {
        QTest::keyClick(thumb, Qt::Key_Left);
        // Fatal on purpose: back() on an empty vector is undefined, so the loop must stop if a
        // press raised no event.
        ASSERT_EQ(window.changed.size(), std::size_t(k));
        EXPECT_EQ(window.changed.back().second, std::pair(0, 500 - k));
    }
    // Five steps down from 500 end at 495, which hides the houses at $499,000 and $500,000.
    EXPECT_EQ(window.form->lblPriceHigh->caption(), QStringLiteral("$ 495,000"));
    EXPECT_EQ(testing::visibleHouses(*window.form), (std::vector<int>{1, 2}));
}

} // namespace
} // namespace brellix
