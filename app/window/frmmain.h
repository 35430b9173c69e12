#pragma once

#include "app/data/housetable.h"
#include "app/window/flexgrid.h"
#include "app/window/rangesliderref.h"
#include "glyph/housesymbolfactory.h"
#include "platform/com/arrayeventsink.h"
#include "platform/com/classfactory.h"
#include "platform/com/comptr.h"
#include "platform/com/eventsink.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/controlarray.h"
#include "platform/controls/controlhost.h"
#include "platform/controls/form.h"
#include "platform/controls/frame.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/line.h"
#include "platform/controls/optionbutton.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/shape.h"
#include "platform/controls/sitearray.h"
#include "platform/controls/sitefocus.h"
#include "platform/controls/trackbar.h"
#include "platform/controls/windowlesssite.h"
#include "platform/jet/datacontrol.h"

#include <QPointF>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace brellix {

namespace pc = platform::controls;

// The one window of Brellix with every control of its layout, named as the program's routines use
// them. Building it creates the layout as designed and the component controls through the registry;
// behaviour (start-up, the filters, the magnifier, the details) lives in the routines that use it.
class FrmMain : public pc::Form {
public:
    explicit FrmMain(QWidget* parent = nullptr);
    ~FrmMain() override;

    // The house table: written only by start-up, read by everything else.
    HouseTable data;
    const std::vector<HouseRecord>& houses() const { return data.houses; }
    std::int16_t houseCount() const { return data.houseCount; }

    // Magnifier state.
    std::int16_t originalZoomWidth = 0;
    std::int16_t originalZoomHeight = 0;
    std::int16_t zoomSize = 0;
    std::int16_t xpos = 0;
    std::int16_t ypos = 0;

    // Controls, container by container, each listed front to back.
    pc::Frame* Frame8;
    pc::ControlArray<pc::Label> lblDetails;
    pc::ControlArray<pc::Label> lblDetailsHead;

    pc::Frame* Frame7;
    pc::TrackBar* sliderSize;
    pc::TrackBar* sliderLevel;
    pc::Label* Label6;
    pc::Label* Label2;

    pc::CommandButton* cmdExit;

    pc::Frame* Frame6;
    pc::Frame* Frame4;
    pc::OptionButton* optViewYes;
    pc::OptionButton* optViewNo;
    pc::OptionButton* optViewEither;
    pc::Label* Label8;
    pc::Frame* Frame3;
    pc::OptionButton* optGarageEither;
    pc::OptionButton* optGarageNo;
    pc::OptionButton* optGarageYes;
    pc::Label* Label7;
    pc::TrackBar* sliderYearBuilt;
    pc::Label* Label4;
    pc::Label* lblYearBuilt;
    pc::Label* Label15;

    pc::PictureBox* picMap;
    pc::PictureBox* zoomMap;
    pc::Image* imgZoom;

    pc::Frame* Frame5;
    RangeSliderRef sliderFloorArea;
    pc::CheckBox* chkLarge;
    pc::CheckBox* chkStdard;
    pc::CheckBox* chkTiny;
    pc::ControlArray<pc::CheckBox> chkSize;
    pc::TrackBar* sliderBedrooms;
    pc::TrackBar* sliderFullBaths;
    pc::TrackBar* sliderHalfBaths;
    pc::Label* Label19;
    pc::Line* Line1;
    pc::Label* lblFloorAreaHigh;
    pc::Label* lblFloorAreaLow;
    pc::Label* Label14;
    pc::Label* Label13;
    pc::Label* Label11;
    pc::Label* Label10;
    pc::Label* Label9;
    pc::Label* lblHalfBaths;
    pc::Label* Label5;
    pc::Label* lblFullBaths;
    pc::Label* Label3;
    pc::Label* lblBedrooms;
    pc::Label* Label1;

    pc::Frame* Frame1;
    RangeSliderRef sliderPrice;
    pc::Label* Label16;
    pc::Shape* Shape8;
    pc::Shape* Shape7;
    pc::Shape* Shape6;
    pc::Shape* Shape5;
    pc::Label* lblPriceHigh;
    pc::Label* lblPriceLow;

    pc::Frame* Frame2;
    pc::ControlArray<pc::CheckBox> chkStyle;
    pc::Label* Label12;
    pc::Shape* Shape3;
    pc::Shape* Shape2;
    pc::Shape* Shape1;

    platform::jet::DataControl adoDB;
    FlexGrid flexGrid;

    // The house glyphs: the details glyph, and the arrays on the map and in the magnifier, all made by
    // the one class factory that the registry leads to.
    glyph::HouseSymbolFactory glyphFactory;
    pc::WindowlessSite* houseDetails;
    // The details glyph's stop in the tab order; it follows the glyph's Visible.
    pc::SiteFocus* houseDetailsFocus;
    pc::SiteArray houseSymbol;
    pc::SiteArray zoomSymbol;

    // Loads elements first .. first + count - 1 of both glyph arrays as copies of element 0, with
    // their event sinks; map glyph first + k at mapPositions[k] (count of them, or none).
    void loadGlyphPairs(std::int16_t first, int count, std::span<const QPointF> mapPositions = {});
    // Room for the glyph pairs up to upperBound before they are loaded.
    void reserveGlyphPairs(int upperBound);
    // Unloads element index of the map glyphs.
    void unloadHouseSymbol(std::int16_t index);

    // Handlers of the component controls' events, one per event; each runs inside runGuarded.
    std::function<void(std::int16_t left, std::int16_t right)> sliderPriceChanged;
    std::function<void(std::int16_t left, std::int16_t right)> sliderFloorAreaChanged;
    std::function<void(std::int16_t index)> houseSymbolDetailsRequested;
    std::function<void(std::int16_t index)> zoomSymbolDetailsRequested;

private:
    void nameForScreenReaders();
    void setTabStops();

    pc::ControlHost* mSliderPriceHost = nullptr;
    pc::ControlHost* mSliderFloorAreaHost = nullptr;
    platform::com::ComPtr<platform::com::EventSink> mPriceSink;
    platform::com::ComPtr<platform::com::EventSink> mFloorAreaSink;
    // One receiver of DetailsRequested for each glyph array, told the element's index.
    platform::com::ComPtr<platform::com::ArrayEventSink> mHouseSymbolSink;
    platform::com::ComPtr<platform::com::ArrayEventSink> mZoomSymbolSink;
};

} // namespace brellix
