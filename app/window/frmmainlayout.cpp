// The window as designed: every control with its container, caption, place and size in twips.
#include "app/window/frmmain.h"

#include "app/data/housecolumns.h"
#include "app/data/mapwindowlayout.h"

#include "app/window/appicon.h"
#include "app/window/dialogfont.h"
#include "glyph/housesymbolids.h"
#include "platform/com/componentloader.h"
#include "platform/controls/atspibridgefront.h"
#include "platform/runtime/errorreport.h"

#include <QShortcut>

#include <algorithm>
#include <numeric>
#include <vector>

namespace brellix {

using platform::com::ComPtr;
using platform::com::DispArg;
using platform::com::DispId;
using platform::com::EventSink;
using platform::com::IControlWindow;
using platform::com::IDispatch;

namespace {

// Returns the control it has placed, so a control can be made and placed in one expression, as the
// constructor's initialisers need. The place counts from the corner of the container and uses the
// container's scale units, which are twips while the initialisers run.
template <class T> T* placed(T* control, float left, float top, float width, float height) {
    control->setExtent(left, top, width, height);
    return control;
}

// An empty caption is allowed and is used for Frame6 and Frame7. Such a frame has no name for a
// screen reader either, whereas a captioned one is read by its caption.
pc::Frame* frame(QWidget* parent, const char* caption, float l, float t, float w, float h,
                 bool bold = false) {
    auto* f = placed(new pc::Frame(parent), l, t, w, h);
    f->setCaption(QString::fromUtf8(caption));
    f->setCaptionBold(bold);
    return f;
}

// Used for the two option groups inside Frame6: the frame keeps the Garage and View buttons apart
// without drawing a box round them.
pc::Frame* borderlessFrame(QWidget* parent, float l, float t, float w, float h) {
    auto* f = placed(new pc::Frame(parent), l, t, w, h);
    f->setBorder(false);
    return f;
}

pc::Label* label(QWidget* parent, const char* caption, float l, float t, float w, float h,
                 pc::Label::Alignment alignment = pc::Label::Alignment::Left) {
    auto* lbl = placed(new pc::Label(parent), l, t, w, h);
    lbl->setCaption(QString::fromUtf8(caption));
    lbl->setAlignment(alignment);
    return lbl;
}

// A value of 1 is ticked and 0 is not.
pc::CheckBox* checkBox(QWidget* parent, const char* caption, float l, float t, float w, float h, int value) {
    auto* box = placed(new pc::CheckBox(parent), l, t, w, h);
    box->setCaption(QString::fromUtf8(caption));
    box->setValue(value);
    return box;
}

pc::OptionButton* option(QWidget* parent, const char* caption, float l, float t, float w, float h) {
    auto* button = placed(new pc::OptionButton(parent), l, t, w, h);
    button->setCaption(QString::fromUtf8(caption));
    return button;
}

// The range is set before the value, so that a value such as 1980 is judged against 1980 to 2005
// and not against the range a new bar starts with.
pc::TrackBar* trackBar(QWidget* parent, float l, float t, float w, float h, int minimum, int maximum,
                       int value) {
    auto* bar = placed(new pc::TrackBar(parent), l, t, w, h);
    bar->setMinimum(minimum);
    bar->setMaximum(maximum);
    bar->setValue(value);
    return bar;
}

pc::Shape* shape(pc::Container* parent, pc::Shape::Kind kind, float l, float t, float w, float h, QColor fill,
                 bool border) {
    auto* s = new pc::Shape(parent);
    s->setExtent(l, t, w, h);
    s->setKind(kind);
    s->setFilled(true);
    s->setFillColor(fill);
    s->setBorder(border);
    return s;
}

pc::PictureBox* pictureBox(QWidget* parent, float l, float t, float w, float h) {
    return placed(new pc::PictureBox(parent), l, t, w, h);
}

// The house check reads what the map shows from the same numbers the window is built of.
static_assert(pc::PictureBox::kBorderWidth == kMapBoxBorderPixels);
// The layout turns twips into pixels at 15 to one, so the 2280 by 2040 twips of zoomMap are 152 by
// 136 pixels.
static_assert(pc::kTwipsPerPixel == float(kTwipsPerPixel));

// Elements 1 .. n of a design-time control array, each at its own place.
template <class T>
T& designElement(pc::ControlArray<T>& array, int index, float l, float t, float w, float h) {
    // Element 0 is handed to the array's constructor, so index starts at 1 here. Loading comes
    // first because it yields the element that is then placed and shown.
    T& element = array.load(index);
    element.setExtent(l, t, w, h);
    element.show();
    return element;
}

// The classic order of siblings: earlier in the list covers later.
void stackFrontToBack(std::initializer_list<QWidget*> widgets) {
    // lower() puts a widget beneath all its siblings, so the last one named ends at the bottom and
    // the first stays above the rest of the list. Siblings left out of the list stay above all of
    // those named. The order shows where controls overlap: Frame6 ends at 6120 + 2055 = 8175 and
    // Frame7 starts at 8160, so Frame7, named earlier, covers the shared strip of one pixel.
    for (QWidget* w : widgets)
        w->lower();
}

// Detaching gives up both counted references without releasing them, so whoever receives the
// instance owns one reference to the control and one to its dispatch interface.
pc::WindowlessInstance newHouseSymbol(const glyph::HouseSymbolFactory& factory) {
    glyph::HouseSymbolInstance glyph = factory.create();
    return {glyph.control.detach(), glyph.dispatch.detach()};
}

// The returned function holds the factory by reference and makes a new glyph at each call, so the
// factory must outlive every array that keeps the function.
pc::WindowlessFactory glyphMaker(const glyph::HouseSymbolFactory& factory) {
    return [&factory] { return newHouseSymbol(factory); };
}

// Makes one glyph and seats it in the container. The two references from newHouseSymbol belong to
// this function and are released once the site exists; the glyph lives on by the references the
// site holds, so the releases must not move above addSite.
pc::WindowlessSite* glyphSite(const glyph::HouseSymbolFactory& factory, pc::Container* container, float l,
                              float t, float w, float h) {
    const pc::WindowlessInstance glyph = newHouseSymbol(factory);
    pc::WindowlessSite* site = container->addSite(glyph.control, glyph.dispatch, QRectF(l, t, w, h));
    glyph.control->release();
    glyph.dispatch->release();
    return site;
}

// Delivers one event source's events to handler, inside the one place that reports run-time errors.
ComPtr<EventSink> sinkFor(std::function<void(DispId, std::span<DispArg>)> handler) {
    // The handler is copied into the sink, so it may be a temporary. The arguments are passed on
    // as a span and must be read during the call.
    return platform::com::makeComObject<EventSink>(nullptr, [handler](DispId id, std::span<DispArg> args) {
        platform::runGuarded([&] { handler(id, args); });
    });
}

// Delivers DetailsRequested of every element of a glyph array to handler with the element's index,
// inside the one place that reports run-time errors.
ComPtr<platform::com::ArrayEventSink> glyphArraySink(const std::function<void(std::int16_t)>& handler) {
    // Unlike sinkFor, this keeps a reference to the handler and no copy. A function assigned after
    // the sink was made is therefore the one that gets called, and the std::function must outlive
    // the sink.
    return platform::com::makeComObject<platform::com::ArrayEventSink>(
        nullptr, [&handler](std::int16_t index, DispId id, std::span<DispArg>) {
            // Other events of the glyph are dropped here, and so is a request that arrives while
            // no handler is assigned.
            if (id == glyph::kDispIdDetailsRequested && handler)
                platform::runGuarded([&] { handler(index); });
        });
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order of this list. A
// container must therefore be declared before the controls that name it as parent: Frame8 before
// lblDetails, Frame6 before Frame4, picMap before zoomMap. The body then adds what needs finished
// members: further array elements, the range sliders, stacking, names and tab stops.
FrmMain::FrmMain(QWidget* parent)
    : pc::Form(parent)
    , Frame8(frame(this, "Details", kDetailsPanelExtent.left, kDetailsPanelExtent.top,
                   kDetailsPanelExtent.width, kDetailsPanelExtent.height, true))
    , lblDetails("lblDetails", label(Frame8, "Label", 3000, 360, 1335, 255))
    , lblDetailsHead("lblDetailsHead",
                     label(Frame8, houseColumnsInDetailsOrder[0]->details.heading, 1800, 360, 495, 255))
    , Frame7(frame(this, "", 120, 8160, 5055, 1095))
    , sliderSize(trackBar(Frame7, 1920, 240, 2415, 375, 1, 10, 1))
    , sliderLevel(trackBar(Frame7, 1920, 960, 2415, 375, 1, 5, 2))
    , Label6(label(Frame7, "Level", 360, 960, 735, 255))
    , Label2(label(Frame7, "Zoom Size", 360, 360, 1215, 255))
    , cmdExit(placed(new pc::CommandButton(this), 120, 10560, 1695, 375))
    , Frame6(frame(this, "", 120, 6120, 5055, 2055))
    , Frame4(borderlessFrame(Frame6, 360, 1440, 4455, 375))
    , optViewYes(option(Frame4, "Yes", 1680, 0, 615, 375))
    , optViewNo(option(Frame4, "No", 2400, 0, 615, 375))
    , optViewEither(option(Frame4, "Doesn't Matter", 3120, 0, 1335, 375))
    , Label8(label(Frame4, "View", 0, 0, 735, 255))
    , Frame3(borderlessFrame(Frame6, 360, 1080, 4455, 375))
    , optGarageEither(option(Frame3, "Doesn't Matter", 3120, 0, 1455, 375))
    , optGarageNo(option(Frame3, "No", 2400, 0, 615, 375))
    , optGarageYes(option(Frame3, "Yes", 1680, 0, 615, 375))
    , Label7(label(Frame3, "Garage", 0, 70, 735, 255))
    , sliderYearBuilt(trackBar(Frame6, 1920, 360, 2415, 375, 1980, 2005, 1980))
    , Label4(label(Frame6, ">=", 1200, 480, 255, 255))
    , lblYearBuilt(label(Frame6, "1980", 1440, 480, 375, 255))
    , Label15(label(Frame6, "Year Built", 360, 480, 735, 255))
    , picMap(
          pictureBox(this, kMapBoxExtent.left, kMapBoxExtent.top, kMapBoxExtent.width, kMapBoxExtent.height))
    , zoomMap(pictureBox(picMap, 0, 0, 2280, 2040))
    , imgZoom(new pc::Image(zoomMap))
    , Frame5(frame(this, "Size", 120, 2760, 5055, 3375, true))
    , chkLarge(checkBox(Frame5, "Large", 3600, 1920, 735, 255, 1))
    , chkStdard(checkBox(Frame5, "Stdard", 2760, 1920, 1095, 255, 1))
    , chkTiny(checkBox(Frame5, "Tiny", 2040, 1920, 615, 255, 1))
    , chkSize("chkSize", checkBox(Frame5, "", 4560, 480, 255, 255, 1))
    , sliderBedrooms(trackBar(Frame5, 1920, 480, 2415, 375, 0, 5, 0))
    , sliderFullBaths(trackBar(Frame5, 1920, 840, 2415, 375, 0, 5, 0))
    , sliderHalfBaths(trackBar(Frame5, 1920, 1200, 2415, 375, 0, 5, 0))
    , Label19(label(Frame5, "Show", 4440, 120, 495, 255))
    , Line1(new pc::Line(Frame5))
    , lblFloorAreaHigh(label(Frame5, "0", 3720, 2880, 615, 255, pc::Label::Alignment::Right))
    , lblFloorAreaLow(label(Frame5, "0", 2040, 2880, 615, 255))
    , Label14(label(Frame5, "Floor Area", 360, 2520, 735, 255))
    , Label13(label(Frame5, "Lot Size", 360, 1920, 735, 255))
    , Label11(label(Frame5, ">=", 1200, 1320, 255, 255))
    , Label10(label(Frame5, ">=", 1200, 960, 255, 255))
    , Label9(label(Frame5, ">=", 1200, 600, 255, 255))
    , lblHalfBaths(label(Frame5, "0", 1440, 1320, 375, 255))
    , Label5(label(Frame5, "Half Baths", 360, 1320, 735, 255))
    , lblFullBaths(label(Frame5, "0", 1440, 960, 375, 255))
    , Label3(label(Frame5, "Full Baths", 360, 960, 735, 255))
    , lblBedrooms(label(Frame5, "0", 1440, 600, 375, 255))
    , Label1(label(Frame5, "Bedrooms", 360, 600, 735, 255))
    , Frame1(frame(this, "Color", 120, 1440, 5055, 1335, true))
    , Label16(label(Frame1, "Price", 360, 480, 615, 375))
    , Shape8(shape(Frame1, pc::Shape::Kind::Rectangle, 3600, 720, 615, 135, QColor(0, 64, 0), false))
    , Shape7(shape(Frame1, pc::Shape::Kind::Rectangle, 3120, 720, 615, 135, QColor(0, 192, 0), false))
    , Shape6(shape(Frame1, pc::Shape::Kind::Rectangle, 2640, 720, 735, 135, QColor(0, 255, 0), false))
    , Shape5(shape(Frame1, pc::Shape::Kind::Rectangle, 2160, 720, 495, 135, QColor(192, 255, 192), false))
    , lblPriceHigh(label(Frame1, "$0", 3360, 840, 975, 255, pc::Label::Alignment::Right))
    , lblPriceLow(label(Frame1, "$ 0", 2040, 840, 735, 255))
    , Frame2(frame(this, "Shape", 120, 0, 5055, 1455, true))
    , chkStyle("chkStyle", checkBox(Frame2, "House", 2040, 840, 855, 255, 1))
    , Label12(label(Frame2, "House Style", 360, 480, 975, 255))
    , Shape3(shape(Frame2, pc::Shape::Kind::Circle, 3000, 360, 375, 375, QColor(0, 192, 0), true))
    , Shape2(shape(Frame2, pc::Shape::Kind::Rectangle, 3960, 480, 615, 255, QColor(0, 192, 0), true))
    , Shape1(shape(Frame2, pc::Shape::Kind::Square, 2040, 360, 375, 375, QColor(0, 192, 0), true))
    , houseDetails(glyphSite(glyphFactory, Frame8, 480, 360, 735, 615))
    , houseDetailsFocus(new pc::SiteFocus(Frame8, houseDetails))
    , houseSymbol("houseSymbol",
                  glyphSite(glyphFactory, picMap, 1560, 2040, kHouseGlyphWidth, kHouseGlyphHeight),
                  glyphMaker(glyphFactory), glyphFactory.columns())
    , zoomSymbol("zoomSymbol", glyphSite(glyphFactory, zoomMap, 720, 1320, 495, 615),
                 glyphMaker(glyphFactory), glyphFactory.columns()) {
    setWindowTitle(
        QStringLiteral("Brellix \u2014 houses for sale by dynamic query, by the Brellix developers"));
    setWindowIcon(appIcon());
    setFont(dialogFont());
    // The client size is in pixels, unlike the twips of the controls.
    setClientSize(QSize(989, 741));

    // The places of the details panel's headings and values, one per place the house columns take there.
    struct HeadAndValue {
        // A heading and its value share one top, and the loop below gives both a height of 255.
        float headLeft, top, headWidth, valueLeft, valueWidth;
    };
    // The index is the place in houseColumnsInDetailsOrder, so both must keep the same order.
    // Places run down three columns of four, four and two rows: place 4 is the top of the second
    // column, with its heading at 4440 and its value at 5760.
    static constexpr HeadAndValue kDetails[] = {
        {1800, 360, 495, 3000, 1335},  {1800, 600, 735, 3000, 1335},  {1800, 840, 1095, 3000, 1335},
        {1800, 1080, 855, 3000, 1335}, {4440, 360, 975, 5760, 1335},  {4440, 600, 855, 5760, 1335},
        {4440, 840, 975, 5760, 1335},  {4440, 1080, 1095, 5760, 1335}, {7320, 360, 855, 8400, 735},
        {7320, 600, 855, 8400, 615},
    };
    static_assert(std::size(kDetails) == kDetailsCount, "a place for every value of the details panel");
    lblDetailsHead(0).setBold(true);
    // Starts at 1 because element 0 of both arrays was already placed in the initialisers, at the
    // numbers that the first row of the table repeats. A change to that row alone moves nothing.
    for (int k = 1; k < kDetailsCount; ++k) {
        const HeadAndValue& d = kDetails[k];
        designElement(lblDetailsHead, k, d.headLeft, d.top, d.headWidth, 255)
            .setCaption(QString::fromUtf8(houseColumnsInDetailsOrder[std::size_t(k)]->details.heading));
        designElement(lblDetails, k, d.valueLeft, d.top, d.valueWidth, 255);
    }

    // The Level row is built but not shown. The track bar still holds its value of 2 and still
    // gets a name for screen readers, but it is left out of the tab order.
    sliderLevel->hide();
    Label6->hide();

    // The ampersand marks x as the access key and is not part of the text, so a screen reader
    // reads "Exit".
    cmdExit->setCaption(QStringLiteral("E&xit"));
    // Both groups start at "Doesn't Matter". Two buttons can be selected at once because each
    // group has its own frame.
    optViewEither->setValue(true);
    optGarageEither->setValue(true);

    // The switch to pixels must come after the glyph sites and zoomMap were placed, since their
    // numbers in the initialisers are twips. From here on, places inside zoomMap and, a few lines
    // below, inside picMap are given in pixels.
    zoomMap->setScaleMode(pc::ScaleMode::Pixels);
    imgZoom->setStretch(true);
    // zoomMap now counts in pixels, so the size in twips is divided by 15: 9945 gives 663 and
    // 11445 gives 763. Stretching fits the picture to that size.
    imgZoom->setExtent(0, 0, 9945 / 15.0f, 11445 / 15.0f);
    picMap->setScaleMode(pc::ScaleMode::Pixels);
    // Element 0 of both glyph arrays stands for no house and stays hidden; the glyphs of houses
    // are loaded at other indexes by loadGlyphPairs.
    houseSymbol(0).setVisible(false);
    zoomSymbol(0).setVisible(false);

    // Element 0, the box of the Bedrooms row, was made ticked, and the four others are set to 0,
    // so the window opens with Bedrooms as the one ticked Show box. The tops follow the rows of
    // Frame5, with 1920 for Lot Size and 2520 for Floor Area.
    designElement(chkSize, 1, 4560, 840, 255, 255).setValue(0);
    designElement(chkSize, 2, 4560, 1200, 255, 255).setValue(0);
    designElement(chkSize, 3, 4560, 1920, 255, 255).setValue(0);
    designElement(chkSize, 4, 4560, 2520, 255, 255).setValue(0);
    Line1->setPoints(4440, 240, 4440, 3360);
    Line1->setColor(QColor(128, 128, 128));

    designElement(chkStyle, 1, 3000, 840, 855, 255).setCaption(QStringLiteral("Mobile"));
    designElement(chkStyle, 2, 3960, 840, 855, 255).setCaption(QStringLiteral("Condo"));
    // All three house styles start ticked, as element 0 was made with the value 1.
    chkStyle(1).setValue(1);
    chkStyle(2).setValue(1);

    // Makes one range slider: it creates the control, hosts it in the container, connects its
    // change event and returns typed access to it. The host and the sink go out through the
    // reference parameters into members, because nameForScreenReaders, the stacking and the tab
    // order need the host later.
    const auto slider = [this](pc::Frame* container, float l, float t, float w, float h,
                               pc::ControlHost*& host, ComPtr<EventSink>& sink,
                               std::function<void(std::int16_t, std::int16_t)> changed) {
        auto window = platform::com::createChecked<IControlWindow>(
            {pennatrixocx::kRangeSliderProgId, pennatrixocx::kRangeSliderClsid, pennatrixocx::kRangeSliderIid,
             pennatrixocx::kRangeSliderEventsIid});
        host = new pc::ControlHost(container, window.get(), QRectF(l, t, w, h));
        // The sink gets every event of the control and passes on just the change event with its
        // two arguments, the left value first and the right one second.
        sink = sinkFor([changed](DispId id, std::span<DispArg> args) {
            if (id == RangeSliderRef::kDispIdChanged && args.size() == 2)
                changed(args[0].value.toInt16(), args[1].value.toInt16());
        });
        platform::com::advise(window.get(), pennatrixocx::kRangeSliderEventsIid, sink.get());
        return RangeSliderRef(window.as<IDispatch>());
    };
    // The member function is tested when an event arrives and not when the sink is made. It may
    // still be empty at this point, because main calls connectHandlers after the constructor has
    // returned; changes until then are ignored.
    sliderFloorArea = slider(Frame5, 2040, 2520, 2295, 375, mSliderFloorAreaHost, mFloorAreaSink,
                             [this](std::int16_t l, std::int16_t r) {
                                 if (sliderFloorAreaChanged)
                                     sliderFloorAreaChanged(l, r);
                             });
    sliderPrice = slider(Frame1, 2040, 360, 2415, 375, mSliderPriceHost, mPriceSink,
                         [this](std::int16_t l, std::int16_t r) {
                             if (sliderPriceChanged)
                                 sliderPriceChanged(l, r);
                         });

    // Front to back within every container; the controls above were made in list order.
    stackFrontToBack({Frame8, Frame7, cmdExit, Frame6, picMap, Frame5, Frame1, Frame2});
    // The siblings were made front first, and Qt puts a newer sibling above the older ones, so
    // without these calls the stacking would be the reverse of the list.
    stackFrontToBack({sliderSize, sliderLevel, Label6, Label2});
    stackFrontToBack({Frame4, Frame3, sliderYearBuilt, Label4, lblYearBuilt, Label15});
    stackFrontToBack({optViewYes, optViewNo, optViewEither, Label8});
    stackFrontToBack({optGarageEither, optGarageNo, optGarageYes, Label7});
    // The range slider's host was made last but belongs with the rest of the list. The order of
    // the lot size boxes matters: chkStdard reaches from 2760 to 3855 and chkLarge starts at 3600,
    // so chkLarge must come first or its left part would be covered.
    stackFrontToBack({mSliderFloorAreaHost,
                      chkLarge,
                      chkStdard,
                      chkTiny,
                      &chkSize(4),
                      &chkSize(3),
                      &chkSize(2),
                      &chkSize(1),
                      &chkSize(0),
                      sliderBedrooms,
                      sliderFullBaths,
                      sliderHalfBaths,
                      Label19,
                      lblFloorAreaHigh,
                      lblFloorAreaLow,
                      Label14,
                      Label13,
                      Label11,
                      Label10,
                      Label9,
                      lblHalfBaths,
                      Label5,
                      lblFullBaths,
                      Label3,
                      lblBedrooms,
                      Label1});
    stackFrontToBack({mSliderPriceHost, Label16, lblPriceHigh, lblPriceLow});
    // Sending them back in this order leaves Shape8 in front and Shape5 behind. The bars overlap
    // on purpose of the scale: Shape7 ends at 3735 and Shape8 starts at 3600, so the strip between
    // shows the darker green of Shape8.
    for (pc::Shape* s : {Shape8, Shape7, Shape6, Shape5})
        s->sendToBack();
    stackFrontToBack({&chkStyle(1), &chkStyle(2), &chkStyle(0), Label12});
    for (pc::Shape* s : {Shape3, Shape2, Shape1})
        s->sendToBack();

    // These two come last because they use the hosts of both range sliders and the loaded elements
    // of chkSize and chkStyle, none of which exist earlier.
    nameForScreenReaders();
    setTabStops();
    // The desktop's quit key, as Exit. Named outright: not every platform theme binds Quit to it.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this, [this] { cmdExit->click(); });
}

// What a screen reader reads where no caption says it: the track bars and Show boxes by their row,
// the option groups by their row's label, the range sliders by their filter, the two picture boxes.
void FrmMain::nameForScreenReaders() {
    // For the range sliders the name goes to the control's own window and not to its host. The
    // thumbs build on it: "Price" is read as "Price from" and "Price to".
    const std::pair<QWidget*, const char*> names[] = {
        {sliderBedrooms, "Bedrooms"},
        {sliderFullBaths, "Full Baths"},
        {sliderHalfBaths, "Half Baths"},
        {sliderYearBuilt, "Year Built"},
        {sliderSize, "Zoom Size"},
        {sliderLevel, "Level"},
        {&chkSize(0), "Size by Bedrooms"},
        {&chkSize(1), "Size by Full Baths"},
        {&chkSize(2), "Size by Half Baths"},
        {&chkSize(3), "Size by Lot Size"},
        {&chkSize(4), "Size by Floor Area"},
        {Frame3, "Garage"},
        {Frame4, "View"},
        {mSliderPriceHost->window(), "Price"},
        {mSliderFloorAreaHost->window(), "Floor Area"},
        {picMap, "Map"},
        {zoomMap, "Magnifier"},
        {houseDetailsFocus, "House glyph"},
    };
    for (const auto& [widget, name] : names)
        widget->setAccessibleName(QString::fromUtf8(name));

    // The thumbs read their values as the labels under them show them: dollars, square feet.
    QWidget* price = mSliderPriceHost->window();
    // The price slider counts in thousands, so its value is multiplied by 1000 before it goes into
    // the text: 150 is read as "$150,000". The floor area has no scale, and 1100 is read as "1,100
    // square feet".
    price->setProperty(pennatrixocx::kValueTextFormat, QStringLiteral("$%1"));
    price->setProperty(pennatrixocx::kValueTextScale, 1000);
    mSliderFloorAreaHost->window()->setProperty(pennatrixocx::kValueTextFormat,
                                                QStringLiteral("%1 square feet"));
    pc::installAtSpiBridgeFront();
}

// The layout's tab order, each option group at its selected button and each range slider as its two
// thumbs; the focus starts on the first stop.
void FrmMain::setTabStops() {
    // Being named in the tab order is not enough to receive the focus. The strong policy lets both
    // boxes take it by Tab and by click, which their key handling and spoken descriptions depend
    // on.
    for (pc::PictureBox* box : {picMap, zoomMap})
        box->setFocusPolicy(Qt::StrongFocus);
    // This order is kept as listed and does not follow the places on screen: Condo, element 2,
    // comes before Mobile, element 1, though it stands to its right.
    QWidget* const order[] = {&chkStyle(0),      &chkStyle(2),    &chkStyle(1),     sliderBedrooms,
                              sliderFullBaths,   sliderHalfBaths, picMap,           optGarageYes,
                              optGarageNo,       optGarageEither, optViewYes,       optViewNo,
                              optViewEither,     &chkSize(0),     &chkSize(1),      &chkSize(2),
                              &chkSize(3),       &chkSize(4),     chkTiny,          chkStdard,
                              chkLarge,          sliderYearBuilt, cmdExit,          sliderSize,
                              houseDetailsFocus, zoomMap,         mSliderPriceHost, mSliderFloorAreaHost};
    // setTabOrder moves its second widget to just after its first, so the pairs must be set from
    // front to back; in another order, a later call would break a link already made.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // The window is not shown yet, so the focus takes effect once it is.
    order[0]->setFocus(Qt::TabFocusReason);
}

FrmMain::~FrmMain() = default;

// Loads the glyphs of count houses under the indexes from first on, in the map and in the
// magnifier, and connects their requests for details. A house has the same index in both arrays.
// The indexes are 16-bit numbers, so first + count - 1 must not exceed 32767.
void FrmMain::loadGlyphPairs(std::int16_t first, int count, std::span<const QPointF> mapPositions) {
    // Both sinks are made at the first call and serve all later runs, so testing one of them is
    // enough.
    if (!mHouseSymbolSink) {
        mHouseSymbolSink = glyphArraySink(houseSymbolDetailsRequested);
        mZoomSymbolSink = glyphArraySink(zoomSymbolDetailsRequested);
    }
    houseSymbol.loadRun(first, count, mapPositions);
    // The magnifier's glyphs get no positions here, unlike those on the map.
    zoomSymbol.loadRun(first, count);
    // A count below zero gives empty lists; converted to std::size_t as it is, it would ask for an
    // enormous size.
    std::vector<platform::com::IDispatch*> glyphs(std::size_t(std::max(count, 0)));
    std::vector<std::int16_t> indexes(glyphs.size());
    // The tags match the glyphs by position: first 1 and count 3 give 1, 2, 3.
    std::iota(indexes.begin(), indexes.end(), first);
    for (pc::SiteArray* array : {&houseSymbol, &zoomSymbol}) {
        platform::com::ArrayEventSink& sink = array == &houseSymbol ? *mHouseSymbolSink : *mZoomSymbolSink;
        array->dispatches(first, glyphs);
        // The factory may connect the whole run in one call, with the index as each glyph's tag.
        // If it answers false, the loop below connects the glyphs one by one, each through a sink
        // that carries its index.
        if (glyphFactory.adviseTagged(glyphs, indexes, &sink))
            continue;
        // The counter is an int because a 16-bit one could not pass 32767: for a run ending there,
        // the limit is 32768 and the loop would not end.
        for (int i = first; i < first + count; ++i)
            platform::com::advise((*array)(i).control(), glyphFactory.eventInterface(),
                                  sink.sinkFor(std::int16_t(i)).get());
    }
}

// Both arrays are given the same bound because loadGlyphPairs fills them with the same indexes.
void FrmMain::reserveGlyphPairs(int upperBound) {
    houseSymbol.reserve(upperBound);
    zoomSymbol.reserve(upperBound);
}

// Removes the glyph on the map alone; the element of zoomSymbol with this index stays loaded.
void FrmMain::unloadHouseSymbol(std::int16_t index) {
    houseSymbol.unload(index);
}

} // namespace brellix
