/*
 * Supplies start-up and window tests with component registration, folders holding a map and a
 * house database, loaded windows, and helpers that read or drive controls. Houses written as plain
 * structs pass through housesTableOf into a database file, and openWindow loads a form from that
 * folder. Component registration must come before a form is built, which AppFolder's constructor
 * ensures. ControlsSnapshot lets several test rows reuse one loaded form.
 */
#include "app/startup/tests/windowfixture.h"

#include "app/query/filterpass.h"
#include "app/query/sizepass.h"
#include "app/startup/startup.h"
#include "platform/com/componentloader.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace brellix::testing {

void registerComponents() {
    // Static, so the directory lasts until the process exits and not just for the first caller's
    // scope.
    static QTemporaryDir registryHome;
    static const bool registered = [] {
        // Must precede loading and registering the components, so that their entries go to the
        // temporary directory and not to the user's own data folder.
        setenv("XDG_DATA_HOME", registryHome.path().toLocal8Bit().constData(), 1);
        const std::filesystem::path appDir = std::getenv("BRELLIX_APP_DIR");
        for (const char* file : {"Pennatrix.ocx", "Tallowmark.ocx"}) {
            const auto& module = platform::com::loadComponent((appDir / file).string());
            EXPECT_EQ(module.registerServer(), platform::com::HResult::Ok) << file;
        }
        return true;
    }();
    (void)registered;
}

QColor testMapColor() {
    return QColor(230, 220, 200);
}

QImage testMapPicture() {
    QImage picture(640, 702, QImage::Format_RGB32);
    picture.fill(testMapColor());
    QPainter painter(&picture);
    painter.setPen(QColor(90, 90, 90));
    // Vertical lines fall at x = 0, 100 .. 600 and horizontal ones at y = 0, 100 .. 700. Pixel
    // checks for the plain colour must keep clear of them.
    for (int x = 0; x < 640; x += 100)
        painter.drawLine(x, 0, x, 701);
    for (int y = 0; y < 702; y += 100)
        painter.drawLine(0, y, 639, y);
    return picture;
}

AppFolder::AppFolder() {
    registerComponents();
}

std::filesystem::path AppFolder::path() const {
    return mDir.path().toStdString();
}

void AppFolder::writeMap(const QImage& picture) {
    // JPEG is lossy even at quality 95, so colours read back from the file can differ slightly
    // from those drawn.
    ASSERT_TRUE(picture.save(QString::fromStdString(file("zudurezmap640.jpg").string()), "JPEG", 95));
}

housedb::TableData housesTableOf(const std::vector<House>& houses) {
    housedb::TableData table = housedb::housesTable();
    std::int64_t number = 0;
    for (const House& h : houses) {
        const std::size_t cents = h.askingPrice.find('.');
        const std::string whole = h.askingPrice.substr(0, cents);
        std::string fraction = cents == std::string::npos ? "" : h.askingPrice.substr(cents + 1);
        // Pads or cuts the fraction to four digits, because a tick is a ten-thousandth of a
        // dollar. "99999.99" gives "99999" and "9900", hence 999990000 + 9900 = 999999900 ticks; a
        // price without a point gets "0000".
        fraction.resize(4, '0');
        // The sign is read from the text, since std::stoll turns "-0" into plain 0: "-0.50" must
        // become -5000, not 5000.
        const std::int64_t ticks =
            std::stoll(whole) * 10000 + (whole.starts_with('-') ? -1 : 1) * std::stoll(fraction);
        // Values are matched to columns by position, so this order must follow that of
        // housesTable(). House numbers start at 1.
        table.rows.push_back({++number, h.x, h.y, h.style, housedb::CurrencyTicks{ticks}, h.bedrooms,
                              h.fullBaths, h.halfBaths, h.garage, h.view, h.floorArea, h.yearBuilt,
                              h.lotSize});
    }
    return table;
}

std::vector<House> randomHouses(unsigned seed, int count, const HouseSpread& spread) {
    std::mt19937 random(seed);
    const auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<House> houses(static_cast<std::size_t>(count));
    // All draws come from one generator, so adding, removing or reordering one changes the values
    // after it for a given seed. Garage, view and year built are not drawn and keep House's
    // defaults.
    for (House& house : houses) {
        house.x = between(spread.left, spread.right);
        house.y = between(spread.top, spread.bottom);
        house.style = std::string(1, "HCM"[between(0, 2)]);
        house.askingPrice = std::to_string(between(spread.lowestThousands, spread.highestThousands) * 1000);
        house.bedrooms = between(1, 7);
        house.fullBaths = between(1, 5);
        house.halfBaths = between(0, 3);
        house.floorArea = between(800, 5000);
        house.lotSize = std::string(1, "TSL"[between(0, 2)]);
    }
    return houses;
}

void AppFolder::writeHouses(const std::vector<House>& houses) {
    writeTable(housesTableOf(houses));
}

void AppFolder::writeTable(const housedb::TableData& table) {
    housedb::writeDatabase(file("housedata.mdb"), {table});
}

std::unique_ptr<FrmMain> openWindow(const AppFolder& folder) {
    auto form = std::make_unique<FrmMain>();
    connectHandlers(*form);
    // If loading throws, the unique_ptr destroys the half-loaded form while the exception travels
    // on to the test.
    loadFrmMain(*form, folder.path());
    return form;
}

namespace {

// A range slider's thumbs set in an order that never puts the left one past the right one.
void setRange(const RangeSliderRef& slider, std::pair<std::int16_t, std::int16_t> range) {
    // Needs first <= second. From 0..100 to 200..300 the right thumb must move first, as 200 lies
    // past 100; from 60..100 to 20..50 the left one must, as 50 lies before 60.
    if (range.first <= slider.rangeRight()) {
        slider.setRangeLeft(range.first);
        slider.setRangeRight(range.second);
    } else {
        slider.setRangeRight(range.second);
        slider.setRangeLeft(range.first);
    }
}

} // namespace

// Keeps raw pointers to the form's child controls, so a snapshot must not be restored after that
// form is gone, nor onto another form.
ControlsSnapshot::ControlsSnapshot(const FrmMain& form)
    : mPrice{form.sliderPrice.rangeLeft(), form.sliderPrice.rangeRight()}
    , mFloorArea{form.sliderFloorArea.rangeLeft(), form.sliderFloorArea.rangeRight()} {
    for (auto* trackBar : form.findChildren<platform::controls::TrackBar*>())
        mTrackBars.emplace_back(trackBar, trackBar->value());
    for (auto* checkBox : form.findChildren<platform::controls::CheckBox*>())
        mCheckBoxes.emplace_back(checkBox, checkBox->value());
    for (auto* option : form.findChildren<platform::controls::OptionButton*>())
        if (option->value())
            mSelectedOptions.push_back(option);
    for (auto* label : form.findChildren<platform::controls::Label*>())
        mLabels.emplace_back(label, label->caption());
}

void ControlsSnapshot::restore(FrmMain& form) const {
    for (const auto& [trackBar, value] : mTrackBars)
        trackBar->setValue(value);
    for (const auto& [checkBox, value] : mCheckBoxes)
        checkBox->setValue(value);
    // Only the selected buttons were stored; this relies on selecting one to clear the others in
    // its group.
    for (auto* option : mSelectedOptions)
        option->setValue(true);
    setRange(form.sliderPrice, mPrice);
    setRange(form.sliderFloorArea, mFloorArea);
    // Both passes run after all the controls are back, so they work from the restored values.
    updateSymbolSizes(form);
    applyFilters(form);
    // Captions come last, so that text changed by the control updates or passes above is
    // overwritten with the stored text.
    for (const auto& [label, caption] : mLabels)
        label->setCaption(caption);
}

std::vector<int> visibleHouses(const FrmMain& form) {
    std::vector<int> visible;
    for (int i = 1; i <= form.houseCount(); ++i) {
        const bool onMap = form.houseSymbol(i).isVisible();
        // A mismatch is recorded without stopping, and the returned list follows the map glyph.
        EXPECT_EQ(onMap, form.zoomSymbol(i).isVisible()) << "house " << i;
        if (onMap)
            visible.push_back(i);
    }
    return visible;
}

QWidget* priceSliderThumb(const FrmMain& form, const char* name) {
    return form.Frame1->findChild<QWidget*>(QString::fromLatin1(name));
}

QWidget* floorAreaSliderThumb(const FrmMain& form, const char* name) {
    return form.Frame5->findChild<QWidget*>(QString::fromLatin1(name));
}

platform::controls::ControlHost* priceSliderHost(const FrmMain& form) {
    return form.Frame1->findChild<platform::controls::ControlHost*>();
}

platform::controls::ControlHost* floorAreaSliderHost(const FrmMain& form) {
    return form.Frame5->findChild<platform::controls::ControlHost*>();
}

void sendMouse(QWidget* widget, QEvent::Type type, QPointF local, Qt::MouseButton button,
               Qt::MouseButtons held) {
    // Local and global positions are made to agree, for handlers that read either. sendEvent
    // delivers synchronously, so the event can live on the stack and its effects are visible on
    // return.
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace brellix::testing
