// The window as a screen reader reads it, through the interfaces Qt hands to assistive technology.
#include "app/magnifier/detailspanel.h"
#include "app/magnifier/magnifier.h"
#include "app/query/filterpass.h"
#include "app/startup/tests/windowfixture.h"
#include "platform/controls/atspibridgefront.h"
#include "platform/controls/tests/accessibilityrecorder.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

namespace brellix {
namespace {

using platform::controls::testing::AccessibilityRecorder;
using testing::AppFolder;
using testing::House;

// The interface belongs to Qt, so callers do not delete it, and it is valid no longer than its
// object. The answer is null when Qt has no interface for the object.
QAccessibleInterface* of(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The folder with the map and the houses is written once per suite and shared, while each test
// opens a window of its own, so clicks in one test do not reach the next. The houses get the
// indexes 1 to 3; the third is the condo, and the tests below count on that.
class AccessibilityTest : public ::testing::Test {
protected:
    // The suites derived from this fixture run it again, each making a new folder after the one
    // before has deleted its own.
    static void SetUpTestSuite() {
        folder = new AppFolder;
        folder->writeMap();
        House condo;
        condo.style = "C";
        folder->writeHouses({House{}, House{}, condo});
    }
    static void TearDownTestSuite() { delete folder; }
    void SetUp() override {
        // Thousands separators as in the price labels, whatever the machine's locale.
        QLocale::setDefault(QLocale::c());
        // Opened after the locale is set, so that numbers formatted while the window loads already
        // use it.
        form = testing::openWindow(*folder);
    }
    // Puts the system's locale back, since the default holds for the whole process and would reach
    // other tests.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Shown and active, with the focus on widget: only then is anything announced through it.
    void focusShown(QWidget* widget) {
        // The window must be active before the focus is asked for, or hasFocus() would still be
        // false. The ASSERT macros need a function that returns void, which is why this one
        // reports nothing back.
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        widget->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(widget->hasFocus());
    }

    static AppFolder* folder;
    std::unique_ptr<FrmMain> form;
};
AppFolder* AccessibilityTest::folder = nullptr;

// One control with the role and name it must have. The control is given as a function because the
// cases are built before any window exists; each test calls it on its own window. The name becomes
// part of the test's name, so it must be unique and made of letters and digits.
struct NameCase {
    const char* name;
    std::function<QWidget*(FrmMain&)> control;
    QAccessible::Role role;
    const char* text;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

class Names : public AccessibilityTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(Names, EveryControlHasItsRoleAndName) {
    const NameCase& c = GetParam();
    // The interface is looked up by the object itself and not by walking the tree, so this test
    // says nothing about where the control hangs in it.
    QAccessibleInterface* control = of(c.control(*form));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->role(), c.role);
    EXPECT_EQ(control->text(QAccessible::Name).toStdString(), c.text);
}

// The return type is spelled out so that pointers to different control classes all convert to
// QWidget*. The expression reaches the window through the parameter f.
#define CONTROL(expr) [](FrmMain& f) -> QWidget* { return expr; }

// The names come from three places: captions, as for "House"; nameForScreenReaders, as for "Size
// by Bedrooms"; and for the thumbs, the slider's name with "from" or "to". The two frames without
// a caption are expected as plain clients with an empty name.
INSTANTIATE_TEST_SUITE_P(
    Window, Names,
    ::testing::Values(
        NameCase{"Bedrooms", CONTROL(f.sliderBedrooms), QAccessible::Slider, "Bedrooms"},
        NameCase{"FullBaths", CONTROL(f.sliderFullBaths), QAccessible::Slider, "Full Baths"},
        NameCase{"HalfBaths", CONTROL(f.sliderHalfBaths), QAccessible::Slider, "Half Baths"},
        NameCase{"YearBuilt", CONTROL(f.sliderYearBuilt), QAccessible::Slider, "Year Built"},
        NameCase{"ZoomSize", CONTROL(f.sliderSize), QAccessible::Slider, "Zoom Size"},
        NameCase{"ShowBedrooms", CONTROL(&f.chkSize(0)), QAccessible::CheckBox, "Size by Bedrooms"},
        NameCase{"ShowFullBaths", CONTROL(&f.chkSize(1)), QAccessible::CheckBox, "Size by Full Baths"},
        NameCase{"ShowHalfBaths", CONTROL(&f.chkSize(2)), QAccessible::CheckBox, "Size by Half Baths"},
        NameCase{"ShowLotSize", CONTROL(&f.chkSize(3)), QAccessible::CheckBox, "Size by Lot Size"},
        NameCase{"ShowFloorArea", CONTROL(&f.chkSize(4)), QAccessible::CheckBox, "Size by Floor Area"},
        NameCase{"House", CONTROL(&f.chkStyle(0)), QAccessible::CheckBox, "House"},
        NameCase{"Tiny", CONTROL(f.chkTiny), QAccessible::CheckBox, "Tiny"},
        NameCase{"GarageYes", CONTROL(f.optGarageYes), QAccessible::RadioButton, "Yes"},
        NameCase{"ViewEither", CONTROL(f.optViewEither), QAccessible::RadioButton, "Doesn't Matter"},
        NameCase{"GarageGroup", CONTROL(f.Frame3), QAccessible::Grouping, "Garage"},
        NameCase{"ViewGroup", CONTROL(f.Frame4), QAccessible::Grouping, "View"},
        NameCase{"DetailsFrame", CONTROL(f.Frame8), QAccessible::Grouping, "Details"},
        NameCase{"SizeFrame", CONTROL(f.Frame5), QAccessible::Grouping, "Size"},
        NameCase{"ColorFrame", CONTROL(f.Frame1), QAccessible::Grouping, "Color"},
        NameCase{"ShapeFrame", CONTROL(f.Frame2), QAccessible::Grouping, "Shape"},
        NameCase{"YearGarageViewFrame", CONTROL(f.Frame6), QAccessible::Client, ""},
        NameCase{"MagnifierFrame", CONTROL(f.Frame7), QAccessible::Client, ""},
        NameCase{"Exit", CONTROL(f.cmdExit), QAccessible::Button, "Exit"},
        NameCase{"Window", CONTROL(&f), QAccessible::Window,
                 "Brellix \u2014 houses for sale by dynamic query, by the Brellix developers"},
        NameCase{"Map", CONTROL(f.picMap), QAccessible::Graphic, "Map"},
        NameCase{"Magnifier", CONTROL(f.zoomMap), QAccessible::Graphic, "Magnifier"},
        NameCase{"Price", CONTROL(testing::priceSliderHost(f)->window()), QAccessible::Grouping, "Price"},
        NameCase{"PriceFrom", CONTROL(testing::priceSliderThumb(f, "picLeft")), QAccessible::Slider,
                 "Price from"},
        NameCase{"PriceTo", CONTROL(testing::priceSliderThumb(f, "picRight")), QAccessible::Slider,
                 "Price to"},
        NameCase{"FloorAreaFrom", CONTROL(testing::floorAreaSliderThumb(f, "picLeft")), QAccessible::Slider,
                 "Floor Area from"},
        NameCase{"FloorAreaTo", CONTROL(testing::floorAreaSliderThumb(f, "picRight")), QAccessible::Slider,
                 "Floor Area to"}),
    [](const auto& info) { return std::string(info.param.name); });

// The buttons' own names, such as "Yes", are the same in both groups, so the name of the parent is
// what tells a listener which question is being answered.
TEST_F(AccessibilityTest, TheOptionButtonsBelongToTheirNamedGroups) {
    for (pc::OptionButton* option : {form->optGarageYes, form->optGarageNo, form->optGarageEither})
        EXPECT_EQ(of(option)->parent()->text(QAccessible::Name), QStringLiteral("Garage"));
    for (pc::OptionButton* option : {form->optViewYes, form->optViewNo, form->optViewEither})
        EXPECT_EQ(of(option)->parent()->text(QAccessible::Name), QStringLiteral("View"));
}

// The value interface gives the slider's plain numbers: the price thumbs run from 0 to 500,
// although their value text speaks of up to "$500,000". The left thumb starts at the minimum and
// the right one at the maximum, so nothing is filtered by them at first.
TEST_F(AccessibilityTest, TheThumbsReadTheirValuesOnTheirScales) {
    const struct {
        QWidget* thumb;
        int value, maximum;
    } thumbs[] = {{testing::priceSliderThumb(*form, "picLeft"), 0, 500},
                  {testing::priceSliderThumb(*form, "picRight"), 500, 500},
                  {testing::floorAreaSliderThumb(*form, "picLeft"), 0, 5500},
                  {testing::floorAreaSliderThumb(*form, "picRight"), 5500, 5500}};
    for (const auto& t : thumbs) {
        QAccessibleValueInterface* value = of(t.thumb)->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->currentValue().toInt(), t.value);
        EXPECT_EQ(value->minimumValue().toInt(), 0);
        EXPECT_EQ(value->maximumValue().toInt(), t.maximum);
    }
    // Found from the top, as a screen reader walks the tree: the frame, the control, its thumbs.
    QAccessibleInterface* colorFrame = of(form->Frame1);
    QAccessibleInterface* price = nullptr;
    // The slider lies two levels down: the frame's children include the host, and the host's child
    // is the control named "Price".
    for (int k = 0; k < colorFrame->childCount(); ++k) {
        QAccessibleInterface* host = colorFrame->child(k);
        for (int j = 0; j < host->childCount(); ++j)
            if (host->child(j)->text(QAccessible::Name) == QStringLiteral("Price"))
                price = host->child(j);
    }
    ASSERT_NE(price, nullptr) << "the price slider is not under the Color frame";
    // The order of the children is checked too, as a screen reader walks them in it: the lower
    // thumb first.
    ASSERT_EQ(price->childCount(), 2);
    EXPECT_EQ(price->child(0)->text(QAccessible::Name), QStringLiteral("Price from"));
    EXPECT_EQ(price->child(1)->text(QAccessible::Name), QStringLiteral("Price to"));
}

// Of the three houses, one is a condo. Unticking Condo leaves 2 and unticking House as well leaves
// 0. The total stays 3 because it counts all houses and not the shown ones.
TEST_F(AccessibilityTest, TheMapSaysHowManyHousesAreShownAfterEveryPass) {
    EXPECT_EQ(of(form->picMap)->text(QAccessible::Description), QStringLiteral("3 of 3 houses shown"));
    // Made after the window has loaded, so the description set by the first pass is not among the
    // recorded events.
    AccessibilityRecorder recorder;
    form->chkStyle(2).click(); // the condo hidden
    EXPECT_EQ(of(form->picMap)->text(QAccessible::Description), QStringLiteral("2 of 3 houses shown"));
    const auto changes = recorder.events(QAccessible::DescriptionChanged);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].object, form->picMap);
    form->chkStyle(0).click(); // the houses hidden too
    EXPECT_EQ(of(form->picMap)->text(QAccessible::Description), QStringLiteral("0 of 3 houses shown"));
    // The recorder keeps what it has, so this is the event of the first click plus that of the
    // second.
    EXPECT_EQ(recorder.events(QAccessible::DescriptionChanged).size(), 2u);
}

// A click still runs a filter pass, but the description is the same text as before, and an event
// for it would make a screen reader repeat itself.
TEST_F(AccessibilityTest, APassShowingTheSameHousesSaysNothingNew) {
    AccessibilityRecorder recorder;
    form->chkTiny->click(); // no house is tiny: the same three shown
    EXPECT_EQ(testing::visibleHouses(*form), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(of(form->picMap)->text(QAccessible::Description), QStringLiteral("3 of 3 houses shown"));
    EXPECT_EQ(recorder.events(QAccessible::DescriptionChanged).size(), 0u);
}

TEST_F(AccessibilityTest, DetailsValuesReadWithTheirHeadings) {
    // Before any request there is neither a name nor a relation to the heading; both must appear
    // together with the value.
    EXPECT_EQ(of(&form->lblDetails(1))->text(QAccessible::Name), QString()) << "empty before any request";
    EXPECT_TRUE(of(&form->lblDetails(1))->relations(QAccessible::Label).empty()) << "labelled by nothing yet";
    showHouseDetails(*form, 3);
    // An accessible name is the heading, a colon and the value. The order is that of the details
    // panel, so index 1 is the price and index 8 the garage.
    const char* const expected[10] = {
        "Style: C",    "Price: $150000", "Year Built: 1990", "Lot Size: Standard", "Floor Area: 2000 sq. ft.",
        "Bedrooms: 3", "Full Baths: 2",  "Half Baths: 1",    "Garage: True",       "View: False"};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(of(&form->lblDetails(k))->text(QAccessible::Name).toStdString(), expected[k]) << k;
    EXPECT_EQ(of(form->houseDetailsFocus)->role(), QAccessible::Graphic);
    EXPECT_TRUE(form->houseDetailsFocus->isVisibleTo(form.get())) << "the glyph's tab stop is there";
    // Orca reads a panel's labels only when they label nothing, three words or more each, in rows:
    // labelled by its heading, each pair is left to the glyph, which reads all ten in the layout's order.
    for (int k = 0; k < 10; ++k) {
        // Each relation is a pair of the related object's interface and the kind of relation, so
        // first is the heading that labels the value.
        const auto labels = of(&form->lblDetails(k))->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1u) << k;
        EXPECT_EQ(labels[0].first->object(), &form->lblDetailsHead(k)) << k;
    }
    // The glyph's description joins the ten names with commas, so a change to a heading or to the
    // order changes this text as well.
    EXPECT_EQ(of(form->houseDetailsFocus)->text(QAccessible::Description).toStdString(),
              "Style: C, Price: $150000, Year Built: 1990, Lot Size: Standard, Floor Area: 2000 sq. ft., "
              "Bedrooms: 3, Full Baths: 2, Half Baths: 1, Garage: True, View: False");
}

// What Orca speaks of a thumb is its value text, on focus and after every change.
struct ValueTextCase {
    const char* name;
    // A function for the same reason as in NameCase: the thumb exists only once the test has
    // opened its window.
    std::function<QWidget*(FrmMain&)> thumb;
    const char* text;
    Qt::Key key;
    // The key is pressed this many times, and afterPresses is the text expected after the last
    // press.
    int presses;
    const char* afterPresses;
};

void PrintTo(const ValueTextCase& c, std::ostream* out) {
    *out << c.name;
}

class ThumbValueTexts : public AccessibilityTest, public ::testing::WithParamInterface<ValueTextCase> {};

// Checks the value text in two ways, through Qt's interface and through the AT-SPI attribute,
// which must agree. Then it moves the thumb by keys and expects the text to follow.
TEST_P(ThumbValueTexts, AreTheValuesInTheWindowsUnits) {
    const ValueTextCase& c = GetParam();
    QWidget* thumb = c.thumb(*form);
    EXPECT_EQ(of(thumb)->text(QAccessible::Value).toStdString(), c.text);
    // As a screen reader on AT-SPI asks for it.
    const QMap<QString, QString> attributes =
        platform::controls::valueTextAttributes(platform::controls::accessibleObjectPath(thumb));
    EXPECT_EQ(attributes.value(QStringLiteral("valuetext")).toStdString(), c.text);
    EXPECT_EQ(attributes.size(), 1);

    AccessibilityRecorder recorder;
    // Every press must move the thumb and announce it once, so a case must not press so often that
    // the thumb reaches its end.
    for (int k = 0; k < c.presses; ++k)
        QTest::keyClick(thumb, c.key);
    const auto changes = recorder.events(QAccessible::ValueChanged);
    ASSERT_EQ(changes.size(), std::size_t(c.presses));
    EXPECT_EQ(changes.back().object, thumb);
    EXPECT_EQ(of(thumb)->text(QAccessible::Value).toStdString(), c.afterPresses);
}

// A page step is a tenth of the scale. For the price that is 50 of 500, so three steps from 0 give
// 150, read as "$150,000". For the floor area it is 550 of 5500, so two steps give 1,100 and one
// step down from the top gives 4,950. An arrow key moves by one, from 500 to 499.
INSTANTIATE_TEST_SUITE_P(
    Window, ThumbValueTexts,
    ::testing::Values(ValueTextCase{"PriceFrom", CONTROL(testing::priceSliderThumb(f, "picLeft")), "$0",
                                    Qt::Key_PageUp, 3, "$150,000"},
                      ValueTextCase{"PriceTo", CONTROL(testing::priceSliderThumb(f, "picRight")), "$500,000",
                                    Qt::Key_Left, 1, "$499,000"},
                      ValueTextCase{"FloorAreaFrom", CONTROL(testing::floorAreaSliderThumb(f, "picLeft")),
                                    "0 square feet", Qt::Key_PageUp, 2, "1,100 square feet"},
                      ValueTextCase{"FloorAreaTo", CONTROL(testing::floorAreaSliderThumb(f, "picRight")),
                                    "5,500 square feet", Qt::Key_PageDown, 1, "4,950 square feet"}),
    [](const auto& info) { return std::string(info.param.name); });

// A track bar's value text is Qt's own, its number; what has no value has no value text.
TEST_F(AccessibilityTest, OtherControlsTellTheirOwnValueTextOrNone) {
    // A null text stands for a control that must have no value text at all, which is not the same
    // as an empty one.
    const std::pair<QWidget*, const char*> controls[] = {{form->sliderBedrooms, "0"},
                                                         {form->sliderYearBuilt, "1980"},
                                                         {form->picMap, nullptr},
                                                         {&form->chkStyle(0), nullptr}};
    for (const auto& [control, text] : controls) {
        const QMap<QString, QString> attributes =
            platform::controls::valueTextAttributes(platform::controls::accessibleObjectPath(control));
        if (text)
            EXPECT_EQ(attributes,
                      (QMap<QString, QString>{{QStringLiteral("valuetext"), QString::fromUtf8(text)}}));
        else
            EXPECT_TRUE(attributes.isEmpty()) << control->accessibleName().toStdString();
    }
    // Paths that were not made from a control must answer with an empty map too.
    EXPECT_TRUE(
        platform::controls::valueTextAttributes(QStringLiteral("/org/a11y/atspi/accessible/root")).isEmpty());
    EXPECT_TRUE(
        platform::controls::valueTextAttributes(QStringLiteral("/org/a11y/atspi/accessible/4294967295"))
            .isEmpty());
}

// The Level track bar and its label exist as children of Frame7 but are hidden, and a screen
// reader must not come across them.
TEST_F(AccessibilityTest, TheHiddenZoomLevelRowIsNotExposed) {
    QAccessibleInterface* frame = of(form->Frame7);
    std::vector<QObject*> children;
    for (int k = 0; k < frame->childCount(); ++k)
        children.push_back(frame->child(k)->object());
    // Both lists are sorted by address because the test is about which children there are and not
    // about their order.
    std::sort(children.begin(), children.end());
    std::vector<QObject*> shown = {form->sliderSize, form->Label2};
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(children, shown) << "Zoom Size and its label, not Level";
    EXPECT_EQ(frame->indexOfChild(of(form->sliderLevel)), -1);
    // Going from the object to its index and back must lead to the same object, so the index has
    // to count just the exposed children and skip the hidden ones.
    EXPECT_EQ(frame->child(frame->indexOfChild(of(form->sliderSize)))->object(), form->sliderSize);
}

// Return and Space on the map show the nearest house (all three stand at one place; the condo, in
// front, wins): the panel is said at once through the map, which has the focus.
TEST_F(AccessibilityTest, DetailsShownByKeysAreSaidThroughTheMap) {
    const QString said =
        QStringLiteral("Style: C, Price: $150000, Year Built: 1990, Lot Size: Standard, Floor Area: "
                       "2000 sq. ft., Bedrooms: 3, Full Baths: 2, Half Baths: 1, Garage: True, "
                       "View: False");
    focusShown(form->picMap);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        // A new recorder for each key, so the count below belongs to that key press alone.
        AccessibilityRecorder recorder;
        QTest::keyClick(form->picMap, key);
        EXPECT_EQ(form->picMap->accessibleDescription(), said) << key;
        std::size_t throughMap = 0;
        for (const auto& change : recorder.events(QAccessible::DescriptionChanged))
            throughMap += change.object == form->picMap;
        // Return replaces the count of houses with the panel's text, which is one change. Space
        // then asks for the same house, the text stays as it is, and no event may follow.
        EXPECT_EQ(throughMap, key == Qt::Key_Return ? 1u : 0u) << "the same panel again is not said again";
    }
}

TEST_F(AccessibilityTest, DetailsShownByAClickInTheMagnifierAreSaidThroughIt) {
    focusShown(form->picMap);
    // Moves the magnifier with the left button held. Its corner goes near (90, 90), so the houses
    // at (100, 100) come inside it.
    picMapMouseMove(*form, pc::kLeftButton, 0, 90, 90); // the houses' glyphs into the magnifier
    AccessibilityRecorder recorder;
    // A click as the window system delivers it, which gives the focus.
    QTest::mouseClick(form->zoomMap, Qt::LeftButton, Qt::NoModifier,
                      form->zoomSymbol(3).pixelRect().center());
    // The description is announced through the control that has the focus, so the click must have
    // moved it from the map to the magnifier before the events are counted.
    ASSERT_TRUE(form->zoomMap->hasFocus());
    EXPECT_EQ(form->lblDetails(0).caption(), QStringLiteral("C"));
    EXPECT_TRUE(form->zoomMap->accessibleDescription().startsWith(QStringLiteral("Style: C, Price: $150000")))
        << form->zoomMap->accessibleDescription().toStdString();
    // Events of other objects, such as the map, are left out of this count.
    std::size_t throughMagnifier = 0;
    for (const auto& change : recorder.events(QAccessible::DescriptionChanged))
        throughMagnifier += change.object == form->zoomMap;
    EXPECT_EQ(throughMagnifier, 1u);
    // The map keeps its count of houses, which shows that the details did not go out through both
    // picture boxes.
    EXPECT_EQ(form->picMap->accessibleDescription(), QStringLiteral("3 of 3 houses shown")) << "said once";
}

// Each arrow press moves the magnifier one map pixel (ten with Shift); it speaks only when what it
// shows changes. The magnifier starts at the map's corner; the houses, at (100, 100), enter it once
// its corner is past 24 pixels right and 32 down (level 2: its inside is 152 × 136 pixels).
TEST_F(AccessibilityTest, MagnifierMovesByKeysSayWhatItShowsOnlyWhenThatChanges) {
    focusShown(form->picMap);
    // Even with no house inside, the text names the nearest one, so a listener knows there is
    // something to move towards.
    const QString none = QStringLiteral("No houses in the magnifier; nearest: condo, $150000");
    const QString three = QStringLiteral("3 houses in the magnifier; nearest: condo, $150000");
    // At level 2 the magnifier covers 76 by 68 map pixels, hence the limits 100 - 76 = 24 and 100
    // - 68 = 32. The presses to the right add up to 1 + 1 + 10 + 10 + 10 = 32, which is past 24.
    // Down gives 10, 20, 30 and then 40, and the last is the first past 32, so the houses enter
    // there. The final step left, to 31, keeps them inside.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString description;
        std::size_t changes;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, none, 1},    {Qt::Key_Right, Qt::NoModifier, none, 1},
        {Qt::Key_Right, Qt::ShiftModifier, none, 1}, {Qt::Key_Right, Qt::ShiftModifier, none, 1},
        {Qt::Key_Right, Qt::ShiftModifier, none, 1}, {Qt::Key_Down, Qt::ShiftModifier, none, 1},
        {Qt::Key_Down, Qt::ShiftModifier, none, 1},  {Qt::Key_Down, Qt::ShiftModifier, none, 1},
        {Qt::Key_Down, Qt::ShiftModifier, three, 2}, {Qt::Key_Left, Qt::NoModifier, three, 2},
    };
    // One recorder serves all steps, so the changes in the table are running totals: the first
    // press replaces the count of houses with the magnifier's text, and the second change comes
    // when the houses enter.
    AccessibilityRecorder recorder;
    int k = 0;
    for (const auto& step : steps) {
        QTest::keyClick(form->picMap, step.key, step.modifiers);
        EXPECT_EQ(form->picMap->accessibleDescription(), step.description) << "step " << k;
        EXPECT_EQ(recorder.events(QAccessible::DescriptionChanged).size(), step.changes) << "step " << k;
        ++k;
    }
}

} // namespace
} // namespace brellix
