#pragma once

#include "app/window/frmmain.h"
#include "tools/housedb/jetwriter.h"

#include <QEvent>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brellix::testing {

// One house as a test writes it; dollars as text keep cents exact.
struct House {
    std::int64_t x = 100;
    std::int64_t y = 100;
    std::string style = "H";
    std::string askingPrice = "150000";
    std::int64_t bedrooms = 3;
    std::int64_t fullBaths = 2;
    std::int64_t halfBaths = 1;
    bool garage = true;
    bool view = false;
    std::int64_t floorArea = 2000;
    std::int64_t yearBuilt = 1990;
    std::string lotSize = "S";
};

// Points this process at a registry of its own and registers the component files of the application
// folder in it, once.
void registerComponents();

// The colour of the test map picture, away from its grid lines.
QColor testMapColor();
// A 640 × 702 picture with a grid every 100 pixels, easy to check at pixels.
QImage testMapPicture();

// An application folder of a test's own: the map picture and a house database made by our writer.
class AppFolder {
public:
    AppFolder();

    std::filesystem::path path() const;
    std::filesystem::path file(const char* name) const { return path() / name; }

    void writeMap(const QImage& picture = testMapPicture());
    void writeHouses(const std::vector<House>& houses);
    void writeTable(const housedb::TableData& table);

private:
    QTemporaryDir mDir;
};

housedb::TableData housesTableOf(const std::vector<House>& houses);

// count houses drawn from seed, the same every run: at x and y within the given ranges, asking whole
// thousands of dollars between lowestThousands and highestThousands, every style, size and lot.
struct HouseSpread {
    int left, right, top, bottom;
    int lowestThousands, highestThousands;
};
std::vector<House> randomHouses(unsigned seed, int count, const HouseSpread& spread);

// Builds the window, connects its handlers and runs its Load handler on folder. Errors propagate.
std::unique_ptr<FrmMain> openWindow(const AppFolder& folder);

// The filter and size controls and the labels of a window as they stand. Taken once after loading,
// restore() puts a window that a row of a table changed back where it started and runs the filter and
// size passes, so that the rows can share one window instead of building and loading one each.
class ControlsSnapshot {
public:
    explicit ControlsSnapshot(const FrmMain& form);
    void restore(FrmMain& form) const;

private:
    std::vector<std::pair<platform::controls::TrackBar*, int>> mTrackBars;
    std::vector<std::pair<platform::controls::CheckBox*, int>> mCheckBoxes;
    std::vector<platform::controls::OptionButton*> mSelectedOptions;
    std::vector<std::pair<platform::controls::Label*, QString>> mLabels;
    std::pair<std::int16_t, std::int16_t> mPrice;
    std::pair<std::int16_t, std::int16_t> mFloorArea;
};

// A table whose rows share one window: made from houses() once for the suite, shown when the rows
// need a shown window, and put back as it was loaded before each row.
template <typename Case, const std::vector<House>& (*houses)(), bool shown = false>
class SharedWindowTest : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<AppFolder>();
        folder->writeMap();
        folder->writeHouses(houses());
        form = openWindow(*folder);
        if (shown) {
            form->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        }
        loaded = std::make_unique<ControlsSnapshot>(*form);
    }
    static void TearDownTestSuite() {
        loaded.reset();
        form.reset();
        folder.reset();
    }
    void SetUp() override { loaded->restore(*form); }

    static inline std::unique_ptr<AppFolder> folder;
    static inline std::unique_ptr<FrmMain> form;
    static inline std::unique_ptr<ControlsSnapshot> loaded;
};

// A thumb ("picLeft" or "picRight") of the price or the floor-area range slider, the one slider in its
// frame; nullptr when there is none.
QWidget* priceSliderThumb(const FrmMain& form, const char* name);
QWidget* floorAreaSliderThumb(const FrmMain& form, const char* name);
// The host of the price or the floor-area range slider, the one host in its frame.
platform::controls::ControlHost* priceSliderHost(const FrmMain& form);
platform::controls::ControlHost* floorAreaSliderHost(const FrmMain& form);

// One mouse event sent straight to widget, at local pixels, with no key held.
void sendMouse(QWidget* widget, QEvent::Type type, QPointF local, Qt::MouseButton button,
               Qt::MouseButtons held);

// Indexes 1 .. houseCount whose map glyph is visible; checks that the magnifier glyph agrees.
std::vector<int> visibleHouses(const FrmMain& form);

} // namespace brellix::testing
