// The window as a screen reader reads it, through the interfaces Qt hands to assistive technology.
#include "app/magnifier/detailspanel.h"
#include "app/query/filterpass.h"
#include "app/startup/tests/windowfixture.h"
#include "platform/controls/tests/accessibilityrecorder.h"

#include <QAccessible>
#include <QAccessibleValueInterface>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace brellix {
namespace {

using platform::controls::testing::AccessibilityRecorder;
using testing::AppFolder;
using testing::House;

QAccessibleInterface* of(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

class AccessibilityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new AppFolder;
        folder->writeMap();
        House condo;
        condo.style = "C";
        folder->writeHouses({House{}, House{}, condo});
    }
    static void TearDownTestSuite() { delete folder; }
    void SetUp() override { form = testing::openWindow(*folder); }

    static AppFolder* folder;
    std::unique_ptr<FrmMain> form;
};
AppFolder* AccessibilityTest::folder = nullptr;

struct NameCase {
    const char* name;
    std::function<QWidget*(FrmMain&)> control;
    QAccessible::Role role;
    const char* text;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

class Names : public AccessibilityTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(Names, EveryControlHasItsRoleAndName) {
    const NameCase& c = GetParam();
    QAccessibleInterface* control = of(c.control(*form));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->role(), c.role);
    EXPECT_EQ(control->text(QAccessible::Name).toStdString(), c.text);
}

#define CONTROL(expr) [](FrmMain& f) -> QWidget* { return expr; }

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

TEST_F(AccessibilityTest, TheOptionButtonsBelongToTheirNamedGroups) {
    for (pc::OptionButton* option : {form->optGarageYes, form->optGarageNo, form->optGarageEither})
        EXPECT_EQ(of(option)->parent()->text(QAccessible::Name), QStringLiteral("Garage"));
    for (pc::OptionButton* option : {form->optViewYes, form->optViewNo, form->optViewEither})
        EXPECT_EQ(of(option)->parent()->text(QAccessible::Name), QStringLiteral("View"));
}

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
    for (int k = 0; k < colorFrame->childCount(); ++k) {
        QAccessibleInterface* host = colorFrame->child(k);
        for (int j = 0; j < host->childCount(); ++j)
            if (host->child(j)->text(QAccessible::Name) == QStringLiteral("Price"))
                price = host->child(j);
    }
    ASSERT_NE(price, nullptr) << "the price slider is not under the Color frame";
    ASSERT_EQ(price->childCount(), 2);
    EXPECT_EQ(price->child(0)->text(QAccessible::Name), QStringLiteral("Price from"));
    EXPECT_EQ(price->child(1)->text(QAccessible::Name), QStringLiteral("Price to"));
}

TEST_F(AccessibilityTest, TheMapSaysHowManyHousesAreShownAfterEveryPass) {
    EXPECT_EQ(of(form->picMap)->text(QAccessible::Description), QStringLiteral("3 of 3 houses shown"));
    AccessibilityRecorder recorder;
    form->chkStyle(2).click(); // the condo hidden
    EXPECT_EQ(of(form->picMap)->text(QAccessible::Description), QStringLiteral("2 of 3 houses shown"));
    const auto changes = recorder.events(QAccessible::DescriptionChanged);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].object, form->picMap);
    form->chkStyle(0).click(); // the houses hidden too
    EXPECT_EQ(of(form->picMap)->text(QAccessible::Description), QStringLiteral("0 of 3 houses shown"));
    EXPECT_EQ(recorder.events(QAccessible::DescriptionChanged).size(), 2u);
}

TEST_F(AccessibilityTest, APassShowingTheSameHousesSaysNothingNew) {
    AccessibilityRecorder recorder;
    form->chkTiny->click(); // no house is tiny: the same three shown
    EXPECT_EQ(testing::visibleHouses(*form), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(of(form->picMap)->text(QAccessible::Description), QStringLiteral("3 of 3 houses shown"));
    EXPECT_EQ(recorder.events(QAccessible::DescriptionChanged).size(), 0u);
}

TEST_F(AccessibilityTest, DetailsValuesReadWithTheirHeadings) {
    EXPECT_EQ(of(&form->lblDetails(1))->text(QAccessible::Name), QString()) << "empty before any request";
    showHouseDetails(*form, 3);
    const char* const expected[10] = {
        "Style: C",    "Price: $150000", "Year Built: 1990", "Lot Size: Standard", "Floor Area: 2000 sq. ft.",
        "Bedrooms: 3", "Full Baths: 2",  "Half Baths: 1",    "Garage: True",       "View: False"};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(of(&form->lblDetails(k))->text(QAccessible::Name).toStdString(), expected[k]) << k;
    EXPECT_EQ(of(form->houseDetailsFocus)->role(), QAccessible::Graphic);
    EXPECT_TRUE(form->houseDetailsFocus->isVisibleTo(form.get())) << "the glyph's tab stop is there";
}

} // namespace
} // namespace brellix
