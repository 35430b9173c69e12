/*
 * Loads the main window from an application folder made for each test and checks what start-up
 * leaves behind. A test fills an AppFolder with a map picture and a house table, calls
 * testing::openWindow, then reads the form's controls, glyph arrays and house table. Two tests go
 * on to run the exit routine with a counting callback installed through setProgramEnd. The
 * parameterised suite at the end omits or spoils the folder's contents and expects openWindow to
 * throw a RuntimeError of a given kind whose message names the culprit.
 */
#include "app/data/housecheck.h"
#include "app/startup/programend.h"
#include "app/startup/startup.h"
#include "app/startup/tests/windowfixture.h"
#include "glyph/housesymbolref.h"
#include "platform/runtime/runtimeerror.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

namespace brellix {
namespace {

using testing::AppFolder;
using testing::House;

std::string caption(const pc::Label* label) {
    return label->caption().toStdString();
}

TEST(StartUpTest, ControlsStandInTheirInitialState) {
    AppFolder folder;
    folder.writeMap();
    folder.writeHouses({House{}, House{}});
    auto form = testing::openWindow(folder);

    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(form->chkStyle(k).value(), 1) << "chkStyle(" << k << ")";
    for (const pc::CheckBox* box : {form->chkTiny, form->chkStdard, form->chkLarge})
        EXPECT_EQ(box->value(), 1) << box->caption().toStdString();
    EXPECT_TRUE(form->optGarageEither->value());
    EXPECT_TRUE(form->optViewEither->value());
    // The "either" choice stands for no restriction only while both definite choices are off, so
    // each group is checked on all three buttons.
    EXPECT_FALSE(form->optGarageYes->value() || form->optGarageNo->value());
    EXPECT_FALSE(form->optViewYes->value() || form->optViewNo->value());
    for (const pc::TrackBar* bar : {form->sliderBedrooms, form->sliderFullBaths, form->sliderHalfBaths})
        EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(form->sliderYearBuilt->value(), 1980);
    EXPECT_EQ(caption(form->lblYearBuilt), "1980");
    // Of the five size boxes only element 0 starts ticked, unlike the style and lot boxes, which
    // all start ticked.
    EXPECT_EQ(form->chkSize(0).value(), 1);
    for (int k = 1; k < 5; ++k)
        EXPECT_EQ(form->chkSize(k).value(), 0) << "chkSize(" << k << ")";

    // Before a house is picked, the ten detail headings are disabled and their values are empty.
    for (int k = 0; k < 10; ++k) {
        EXPECT_FALSE(form->lblDetailsHead(k).isEnabled()) << "lblDetailsHead(" << k << ")";
        EXPECT_EQ(form->lblDetails(k).caption(), QString()) << "lblDetails(" << k << ")";
    }
    EXPECT_FALSE(form->houseDetails->isVisible());
    EXPECT_EQ(caption(form->lblFloorAreaHigh), "5500");
    EXPECT_EQ(caption(form->lblPriceHigh), "$ 500,000");
    EXPECT_EQ(caption(form->lblFloorAreaLow), "0");
    EXPECT_EQ(caption(form->lblPriceLow), "$ 0");
    // isHidden() reports a widget's own hidden state, so the check holds whether or not the window
    // itself is on screen.
    EXPECT_TRUE(form->sliderLevel->isHidden());
    EXPECT_TRUE(form->Label6->isHidden());
    EXPECT_FALSE(form->Label2->isHidden());
}

// brellix-housedb warns about houses by these figures; they must be the window's own.
TEST(StartUpTest, WhatTheDataToolTakesTheWindowToShowIsWhatItShows) {
    AppFolder folder;
    folder.writeMap();
    folder.writeHouses({House{}});
    auto form = testing::openWindow(folder);
    // These constants are shared with the data tool. Changing the slider's layout without changing
    // them, or the reverse, fails here.
    EXPECT_EQ(form->sliderYearBuilt->minimum(), kLeastYearOnSlider);
    EXPECT_EQ(form->sliderPrice.range(), kMostThousandsOnPriceSlider);
    EXPECT_EQ(form->sliderPrice.rangeLeft(), 0);
}

TEST(StartUpTest, WindowHasItsFixedSizeTitleAndIcon) {
    AppFolder folder;
    folder.writeMap();
    folder.writeHouses({});
    auto form = testing::openWindow(folder);
    EXPECT_EQ(form->clientSize(), QSize(989, 741));
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("Brellix")));
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("the Brellix developers")));
    const QList<QSize> sizes = form->windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_EQ(form->picMap->geometry(), QRect(352, 16, 633, 721));
    EXPECT_EQ(form->Frame8->geometry(), QRect(352, 0, 633, 97));
    EXPECT_EQ(form->zoomMap->extent(), QRectF(0, 0, 152, 136));
}

// One table row and the glyph it must produce: style and price go into the house, symbolType and
// priceLevel are what both of its glyphs must report.
struct GlyphCase {
    const char* style;
    const char* price;
    std::int16_t symbolType;
    std::int16_t priceLevel;
};

class GlyphPerRowTest : public ::testing::Test {};

TEST_F(GlyphPerRowTest, TypeAndPriceLevelFollowEachRow) {
    // The level is the number of whole hundred thousands in the price: 99999.99 gives 0, 100000
    // gives 1, 299999 still gives 2 and 1250000 gives 12. For the type, "H" is 0 and "C" is 1,
    // while "M", the lower-case letters and the empty style all give 2, so the match is
    // case-sensitive.
    const GlyphCase cases[] = {
        {"H", "99999.99", 0, 0}, {"C", "100000", 1, 1},   {"M", "299999", 2, 2},
        {"h", "300000", 2, 3},   {"c", "1250000", 2, 12}, {"", "0", 2, 0},
    };
    std::vector<House> houses;
    for (const GlyphCase& c : cases) {
        House h;
        h.style = c.style;
        h.askingPrice = c.price;
        houses.push_back(h);
    }
    AppFolder folder;
    folder.writeMap();
    folder.writeHouses(houses);
    auto form = testing::openWindow(folder);
    // Has to be fatal, because the loop below indexes cases by houseCount() and a larger count
    // would read past the array.
    ASSERT_EQ(form->houseCount(), std::int16_t(std::size(cases)));
    for (int i = 1; i <= form->houseCount(); ++i) {
        // Houses and glyphs count from 1, cases from 0, so glyph 1 belongs to cases[0].
        const GlyphCase& c = cases[i - 1];
        const glyph::HouseSymbolRef onMap(form->houseSymbol(i).dispatch());
        const glyph::HouseSymbolRef zoomed(form->zoomSymbol(i).dispatch());
        EXPECT_EQ(onMap.symbolType(), c.symbolType) << "style \"" << c.style << "\"";
        EXPECT_EQ(zoomed.symbolType(), c.symbolType) << "style \"" << c.style << "\"";
        EXPECT_EQ(onMap.priceLevel(), c.priceLevel) << "price " << c.price;
        EXPECT_EQ(zoomed.priceLevel(), c.priceLevel) << "price " << c.price;
        // The house table uses the same index as the glyphs, with no shift by one. The style is
        // kept as written, so "h" stays "h" even though its glyph type is 2.
        EXPECT_EQ(form->houses()[std::size_t(i)].Style, c.style);
    }
}

// Every glyph start-up makes raises DetailsRequested to its array's handler with its own index, the
// map's and the magnifier's apart, and has element 0's extent.
TEST(StartUpTest, EachGlyphRaisesItsEventWithItsIndex) {
    AppFolder folder;
    folder.writeMap();
    folder.writeHouses(std::vector<House>(5));
    auto form = testing::openWindow(folder);
    ASSERT_EQ(form->houseCount(), 5);
    // Both handlers append to one list, 'm' for the map and 'z' for the magnifier, so comparing it
    // shows a wrong array, a wrong index, a wrong order or a doubled event.
    std::vector<std::pair<char, std::int16_t>> raised;
    form->houseSymbolDetailsRequested = [&raised](std::int16_t index) { raised.emplace_back('m', index); };
    form->zoomSymbolDetailsRequested = [&raised](std::int16_t index) { raised.emplace_back('z', index); };
    // The order is deliberately not ascending: an index taken from a running count instead of from
    // the pressed element would give 1, 2, 3 and fail.
    for (const int i : {3, 1, 5}) {
        form->houseSymbol(i).control()->mousePress(1, 0, QPointF(16, 20));
        form->zoomSymbol(i).control()->mousePress(1, 0, QPointF(16, 20));
    }
    // Adds no entry to the expected list, so an event raised for this press would make the vectors
    // differ in length.
    form->houseSymbol(2).control()->mousePress(2, 0, QPointF(16, 20)); // not the left button
    const std::vector<std::pair<char, std::int16_t>> expected = {{'m', 3}, {'z', 3}, {'m', 1},
                                                                 {'z', 1}, {'m', 5}, {'z', 5}};
    EXPECT_EQ(raised, expected);
    for (int i = 1; i <= 5; ++i)
        for (const pc::SiteArray* array : {&form->houseSymbol, &form->zoomSymbol}) {
            EXPECT_EQ((*array)(i).index(), i);
            // Only sizes are compared, since position differs from glyph to glyph while the size
            // is copied from element 0.
            EXPECT_EQ((*array)(i).extent().size(), (*array)(0).extent().size());
        }
}

TEST(StartUpTest, MapGlyphStandsOnItsHouse) {
    House corner;
    corner.x = 0;
    corner.y = 0;
    House elsewhere;
    elsewhere.x = 250;
    elsewhere.y = 400;
    AppFolder folder;
    folder.writeMap();
    folder.writeHouses({corner, elsewhere});
    auto form = testing::openWindow(folder);
    // A house's x and y become the glyph's top left corner without an offset or scaling, so the
    // house at (0, 0) lies flush with the map's corner and the one at (250, 400) starts there. The
    // 33 by 41 size does not depend on the house.
    EXPECT_EQ(form->houseSymbol(1).extent(), QRectF(0, 0, 33, 41));
    EXPECT_EQ(form->houseSymbol(2).extent(), QRectF(250, 400, 33, 41));
    EXPECT_EQ(form->zoomSymbol(1).extent().size(), QSizeF(33, 41));
}

TEST(StartUpTest, EmptyTableLeavesNoHousesAndExitUnloadsNothing) {
    AppFolder folder;
    folder.writeMap();
    folder.writeHouses({});
    auto form = testing::openWindow(folder);
    EXPECT_EQ(form->houseCount(), 0);
    EXPECT_TRUE(form->houses().empty());
    // Element 0 is the pattern the others are copied from and stays loaded, so an upper bound of 0
    // means no house has a glyph.
    EXPECT_EQ(form->houseSymbol.upperBound(), 0);
    EXPECT_EQ(caption(form->lblPriceHigh), "$ 500,000");
    EXPECT_EQ(form->imgZoom->left(), 0);

    int ends = 0;
    setProgramEnd([&] { ++ends; });
    // Calls the exit routine directly with no glyphs to unload. It must still reach the program
    // end exactly once.
    cmdExitClick(*form);
    // The callback refers to the local variable ends, so it is removed before the test returns and
    // that reference dangles.
    setProgramEnd(nullptr);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(form->houseSymbol.upperBound(), 0);
}

TEST(StartUpTest, ExitUnloadsTheMapGlyphsAndCutsTheTable) {
    AppFolder folder;
    folder.writeMap();
    folder.writeHouses({House{}, House{}, House{}});
    auto form = testing::openWindow(folder);
    int ends = 0;
    setProgramEnd([&] { ++ends; });
    // Goes through the button, so this also covers the connection made by connectHandlers, which
    // the direct call in the empty-table test does not.
    form->cmdExit->click();
    setProgramEnd(nullptr);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(form->houseSymbol.upperBound(), 0);
    // Exit shortens the house table as well as unloading glyphs: with three houses loaded, two
    // entries are left afterwards. The glyph array, by contrast, goes all the way back to element
    // 0.
    EXPECT_EQ(form->houses().size(), 2u);
}

// One way for start-up to fail: prepare fills the folder, kind is the error expected from
// openWindow, and each of messageParts must occur somewhere in its text.
struct FailureCase {
    const char* name;
    std::function<void(AppFolder&)> prepare;
    platform::ErrorKind kind;
    std::vector<std::string> messageParts;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a dump
// of the object's bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class StartUpFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StartUpFailureTest, NamesWhatFailed) {
    AppFolder folder;
    GetParam().prepare(folder);
    // Only RuntimeError is caught. An exception of another type leaves the test body and is
    // reported by GoogleTest as a failure.
    try {
        testing::openWindow(folder);
        FAIL() << "start-up succeeded";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.kind(), GetParam().kind) << error.what();
        for (const std::string& part : GetParam().messageParts)
            EXPECT_NE(std::string(error.what()).find(part), std::string::npos)
                << "'" << part << "' missing in: " << error.what();
    }
}

// The cases also fix the order of loading: with a damaged map and no database at all, the error
// must be about the map, so the picture is read first. The name generator at the end uses each
// name as a test name suffix, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, StartUpFailureTest,
    ::testing::Values(FailureCase{"MissingMap",
                                  [](AppFolder& f) { f.writeHouses({House{}}); },
                                  platform::ErrorKind::FileNotFound,
                                  {"zudurezmap640.jpg"}},
                      FailureCase{"DamagedMap",
                                  [](AppFolder& f) {
                                      // The temporary stream is destroyed at the end of this
                                      // statement, which closes the file, so the text is on disk
                                      // before openWindow reads it.
                                      std::ofstream(f.file("zudurezmap640.jpg")) << "not a picture";
                                      f.writeHouses({House{}});
                                  },
                                  platform::ErrorKind::BadFileFormat,
                                  {"zudurezmap640.jpg"}},
                      FailureCase{
                          "DamagedMapAndNoDatabase",
                          [](AppFolder& f) { std::ofstream(f.file("zudurezmap640.jpg")) << "not a picture"; },
                          platform::ErrorKind::BadFileFormat,
                          {"zudurezmap640.jpg"}},
                      FailureCase{"MissingDatabase",
                                  [](AppFolder& f) { f.writeMap(); },
                                  platform::ErrorKind::FileNotFound,
                                  {"housedata.mdb"}},
                      FailureCase{"NullLotSize",
                                  [](AppFolder& f) {
                                      f.writeMap();
                                      housedb::TableData table = testing::housesTableOf({House{}, House{}});
                                      // std::monostate stands for a database null. The index 1 is
                                      // the second row, and the message counts rows from 1, hence
                                      // "row 2".
                                      table.rows[1][table.indexOf("LotSize")] = std::monostate{};
                                      f.writeTable(table);
                                  },
                                  platform::ErrorKind::InvalidUseOfNull,
                                  {"housedata.mdb", "row 2", "LotSize"}},
                      FailureCase{"PriceLevelOutOfRange",
                                  [](AppFolder& f) {
                                      f.writeMap();
                                      House rich;
                                      // The smallest whole-dollar price that overflows: 3276800000
                                      // / 100000 = 32768, one more than a std::int16_t can hold.
                                      // The price itself still fits the currency column, so the
                                      // failure comes from the level and not from storing the
                                      // price.
                                      rich.askingPrice = "3276800000";
                                      f.writeHouses({rich});
                                  },
                                  platform::ErrorKind::Overflow,
                                  {"row 1", "AskingPrice"}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace brellix
