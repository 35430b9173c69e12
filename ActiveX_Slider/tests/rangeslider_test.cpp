// rangeSlider as a host sees it: created through the registry and its class factory, driven by
// pointer events on its thumbs, observed through its properties and an advised Changed sink.
#include "ActiveX_Slider/pennatrixids.h"
#include "ActiveX_Slider/rangesliderconstituents.h"
#include "cmake/testenv/testfiles.h"

#include "platform/com/componentloader.h"
#include "platform/com/controlhosting.h"
#include "platform/com/eventsink.h"
#include "platform/com/propertyaccess.h"
#include "platform/com/typeinfo.h"
#include "platform/controls/container.h"
#include "platform/controls/controlhost.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"
#include "platform/runtime/tests/qtprinters.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <set>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace testfiles = brellix::testfiles;

using namespace platform::com;
using platform::Variant;
using Thumb = pennatrixocx::IRangeSliderConstituents::Thumb;
using Values = std::pair<int, int>;

namespace {

// One slider instance with a sink that records every Changed and may write into its arguments.
struct Slider {
    // The sink's lambda captures this, so a Slider has to stay where it was built: a copy would
    // share the sink, and its events would still land in the first object.
    Slider() {
        dispatch = createInstance<IDispatch>(pennatrixocx::kRangeSliderProgId);
        inside = dispatch.as<pennatrixocx::IRangeSliderConstituents>();
        sink = makeComObject<EventSink>(nullptr, [this](DispId id, std::span<DispArg> args) {
            EXPECT_EQ(id, pennatrixocx::kDispChanged);
            // ASSERT leaves the lambda on a wrong count, so the two arguments below are read only
            // when they exist.
            ASSERT_EQ(args.size(), std::size_t{2});
            EXPECT_TRUE(args[0].byRef && args[1].byRef);
            events.push_back({args[0].value.toInt16(), args[1].value.toInt16()});
            // The properties are read back from inside the event. Comparing these pairs with
            // events later proves that the slider stores its new values before it raises Changed.
            seenByHandler.push_back(
                {property(pennatrixocx::kDispRangeLeft), property(pennatrixocx::kDispRangeRight)});
            // Done after recording, so events holds what the slider sent and not what the handler
            // wrote.
            if (overwrite) {
                args[0].value = Variant(std::int16_t{-999});
                args[1].value = Variant(std::int16_t{999});
            }
        });
        advise(dispatch.get(), pennatrixocx::kRangeSliderEventsIid, sink.get());
    }

    int property(DispId id) const { return getProperty(dispatch.get(), id).toInt16(); }
    // The value is narrowed to 16 bits before it is put, so scripts must keep to -32768 to 32767
    // for the number they name to arrive.
    void put(DispId id, int value) { putProperty(dispatch.get(), id, Variant(std::int16_t(value))); }
    float thumbLeft(Thumb which) const { return inside->thumbLeft(which); }

    // One move event on a thumb with the given classic button bits and X in twips from the thumb's
    // left edge; the buttons are pressed on the thumb first, as a drag does.
    void move(Thumb which, int buttons, double xTwips) {
        // The bits are 1 for left, 2 for right and 4 for middle, and they may be added together.
        // The call sends one press for each set bit, a single move, and then the matching
        // releases, so no button stays down for the next step.
        QWidget* widget = inside->thumb(which);
        Qt::MouseButtons held;
        for (auto [bit, button] :
             {std::pair{1, Qt::LeftButton}, {2, Qt::RightButton}, {4, Qt::MiddleButton}}) {
            if (!(buttons & bit))
                continue;
            // Qt counts the pressed button among the held ones in its own press event, so it is
            // added before sending. For a release it is taken out first, for the same reason.
            held |= button;
            send(widget, QEvent::MouseButtonPress, QPointF(1, 1), button, held);
        }
        // There are 15 twips to a pixel, so X 910 is sent as about 60.67 pixels. The position
        // stays fractional because whole pixels could not express steps such as 2.5 twips.
        send(widget, QEvent::MouseMove, QPointF(xTwips / 15.0, 5), Qt::NoButton, held);
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            if (!(held & button))
                continue;
            held &= ~Qt::MouseButtons(button);
            send(widget, QEvent::MouseButtonRelease, QPointF(xTwips / 15.0, 5), button, held);
        }
    }

    static void send(QWidget* widget, QEvent::Type type, const QPointF& local, Qt::MouseButton button,
                     Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
        // Delivered straight to the widget and handled before the call returns, so a test can look
        // at the result at once. The window system and its pointer capture take no part here.
        QApplication::sendEvent(widget, &event);
    }

    ComPtr<IDispatch> dispatch;
    ComPtr<pennatrixocx::IRangeSliderConstituents> inside;
    ComPtr<EventSink> sink;
    std::vector<Values> events;
    // The property values as they stood during each event, one pair for each entry in events.
    std::vector<Values> seenByHandler;
    bool overwrite = false;
};

// A script step: "range:500" and "left:100" put Range and RangeLeft; "L1:910" is a move of the
// left thumb with Button 1 and X 910 (R for the right thumb).
void run(Slider& slider, const QString& script) {
    // An empty script has no steps, which leaves a new instance untouched. Steps run in order on
    // the same slider, so each move starts from where the one before left the thumb.
    for (const QString& step : script.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = step.split(':');
        if (parts[0] == "range")
            slider.put(pennatrixocx::kDispRange, parts[1].toInt());
        else if (parts[0] == "left")
            slider.put(pennatrixocx::kDispRangeLeft, parts[1].toInt());
        else
            slider.move(parts[0][0] == 'L' ? Thumb::Left : Thumb::Right, parts[0].mid(1).toInt(),
                        parts[1].toDouble());
    }
}

// A script and the state it must end in. Thumb positions are Left values in twips, and events
// lists each Changed in order, including those that repeat the same values.
struct DragCase : platform::testing::NamedCase {
    const char* script;
    float leftThumb;
    float rightThumb;
    int range;
    int rangeLeft;
    int rangeRight;
    std::vector<Values> events;
};

// GoogleTest finds this by argument-dependent lookup and prints the name and script of a failing
// case instead of its raw bytes.
void PrintTo(const DragCase& c, std::ostream* out) {
    *out << c.name << " (" << c.script << ")";
}

using RangeSliderDrag = testing::TestWithParam<DragCase>;

// Checks the end state from all sides: thumb positions, the three properties, the events and the
// track line. The positions come from the constituents interface, the values from the dispatch
// properties.
TEST_P(RangeSliderDrag, EndsWithThumbsPropertiesAndEvents) {
    const DragCase& c = GetParam();
    Slider slider;
    run(slider, c.script);

    EXPECT_FLOAT_EQ(slider.thumbLeft(Thumb::Left), c.leftThumb);
    // A tie must be a real tie: fractional positions arrive exactly.
    if (c.leftThumb != std::floor(c.leftThumb)) {
        // EXPECT_FLOAT_EQ accepts neighbouring floats, and a Left a hair off 2.5 would no longer
        // test how a tie is rounded, so fractional cases are compared exactly as well.
        EXPECT_EQ(slider.thumbLeft(Thumb::Left), c.leftThumb);
    }
    EXPECT_FLOAT_EQ(slider.thumbLeft(Thumb::Right), c.rightThumb);
    EXPECT_EQ(slider.property(pennatrixocx::kDispRange), c.range);
    EXPECT_EQ(slider.property(pennatrixocx::kDispRangeLeft), c.rangeLeft);
    EXPECT_EQ(slider.property(pennatrixocx::kDispRangeRight), c.rangeRight);
    EXPECT_EQ(slider.events, c.events);
    // Holds only if each handler call found the properties already equal to the arguments it was
    // given.
    EXPECT_EQ(slider.seenByHandler, slider.events);
    // The track joins the left thumb's right edge to the right thumb's left edge.
    const QLineF track = slider.inside->track();
    // 230 is the thumb's width in twips, so for a left thumb at 910 the line must start at 1140.
    EXPECT_FLOAT_EQ(float(track.x1()), slider.thumbLeft(Thumb::Left) + 230.f);
    EXPECT_FLOAT_EQ(float(track.x2()), slider.thumbLeft(Thumb::Right));
    EXPECT_DOUBLE_EQ(track.y1(), 120.0);
    EXPECT_DOUBLE_EQ(track.y2(), 120.0);
}

using E = std::vector<Values>;

// Both thumbs travel 2280 - 230 - 230 = 1820 twips. In NegativeRange the right thumb goes to 2050
// - 910 = 1140 and its value of -50 is pulled to -100; the left one at 300 gives -16.48, stored as
// -16. In LeftThumbStopsAgainstTheRightOne the right thumb stands at 1240, so the left may reach
// 1010: the move by 14 from 1000 asks for 1014 and ends at 1010, where both values are 1010.
INSTANTIATE_TEST_SUITE_P(
    Table, RangeSliderDrag,
    testing::Values(
        DragCase{"NewInstance", "", 0.f, 2050.f, 0, 0, 0, E{}},
        DragCase{"Range500", "range:500", 0.f, 2050.f, 500, 0, 500, E{}},
        DragCase{"Range5500", "range:5500", 0.f, 2050.f, 5500, 0, 5500, E{}},
        DragCase{"LeftThumbAt910", "range:500 L1:910", 910.f, 2050.f, 500, 250, 500, E{{250, 500}}},
        DragCase{"HalfOf2Point5IsRoundedTo2", "range:1820 L1:2.5", 2.5f, 2050.f, 1820, 2, 1820, E{{2, 1820}}},
        DragCase{"HalfOf3Point5IsRoundedTo4", "range:1820 L1:3.5", 3.5f, 2050.f, 1820, 4, 1820, E{{4, 1820}}},
        DragCase{"BothThumbsAtTheFarEnd", "range:500 L1:1820", 1820.f, 2050.f, 500, 500, 500, E{{500, 500}}},
        DragCase{"Button2Ignored", "range:500 L2:300 R2:-300", 0.f, 2050.f, 500, 0, 500, E{}},
        DragCase{"Button3Ignored", "range:500 L3:300 R3:-300", 0.f, 2050.f, 500, 0, 500, E{}},
        DragCase{"LeftEndStop", "range:1820 L1:5 L1:-10", 0.f, 2050.f, 1820, 0, 1820,
                 E{{5, 1820}, {0, 1820}}},
        DragCase{"RightThumbOneTwipOn", "range:1820 R1:-10 R1:1", 0.f, 2041.f, 1820, 0, 1811,
                 E{{0, 1810}, {0, 1811}}},
        DragCase{"RightEndStop", "range:1820 R1:-10 R1:10", 0.f, 2050.f, 1820, 0, 1820,
                 E{{0, 1810}, {0, 1820}}},
        DragCase{"ChangedAlsoWhenNothingMoved", "range:500 L1:-5 L1:0 R1:5 R1:0", 0.f, 2050.f, 500, 0, 500,
                 E{{0, 500}, {0, 500}, {0, 500}, {0, 500}}},
        DragCase{"RangeLeftPutByTheHostLastsUntilTheNextRange", "range:500 L1:910 left:100 range:500", 910.f,
                 2050.f, 500, 250, 500, E{{250, 500}}},
        DragCase{"RangeLeftPutStoresTheValue", "range:500 left:100", 0.f, 2050.f, 500, 100, 500, E{}},
        DragCase{"NegativeRange", "range:-100 R1:-910 L1:300", 300.f, 1140.f, -100, -16, -100,
                 E{{0, -100}, {-16, -100}}},
        DragCase{"LeftThumbStopsAgainstTheRightOne", "range:1820 L1:1000 R1:-810 L1:14", 1010.f, 1240.f, 1820,
                 1010, 1010, E{{1000, 1820}, {1000, 1010}, {1010, 1010}}},
        DragCase{"RightThumbStopsAgainstTheLeftOne", "range:1820 L1:1000 R1:-810 R1:-14", 1000.f, 1230.f,
                 1820, 1000, 1000, E{{1000, 1820}, {1000, 1010}, {1000, 1000}}},
        DragCase{"PointerFarRightOfTheFrame", "range:5500 L1:100000", 1820.f, 2050.f, 5500, 5500, 5500,
                 E{{5500, 5500}}},
        DragCase{"PointerFarLeftOfTheFrame", "range:5500 R1:-100000", 0.f, 230.f, 5500, 0, 0, E{{0, 0}}}),
    platform::testing::caseName);

TEST(RangeSlider, HandlerWritesAreDiscarded) {
    Slider slider;
    slider.overwrite = true;
    // The left thumb goes to 910, which is 250 of 500. The right one goes to 2050 - 910 = 1140,
    // exactly touching the left thumb's edge at 910 + 230, and so reports 250 too.
    run(slider, "range:500 L1:910 R1:-910");
    // The second event would show -999 or 999 if anything written by the handler during the first
    // had been kept.
    EXPECT_EQ(slider.events, (std::vector<Values>{{250, 500}, {250, 250}}));
    EXPECT_EQ(slider.property(pennatrixocx::kDispRangeLeft), 250);
    EXPECT_EQ(slider.property(pennatrixocx::kDispRangeRight), 250);
}

// Through the window system: the press on the thumb captures the pointer, so moves far outside
// the control still reach the thumb.
TEST(RangeSlider, ACapturedPointerFarAwayStopsAgainstTheOtherThumb) {
    Slider slider;
    slider.put(pennatrixocx::kDispRange, 500);
    ComPtr<IControlWindow> control = slider.dispatch.as<IControlWindow>();
    QWidget* window = control->window();
    window->show();
    // The events below go through the native window, so it has to be on screen before they are
    // sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QWindow* handle = window->windowHandle();
    // Mapped to window coordinates, because the events are sent to the window and Qt finds the
    // thumb under the point itself.
    const QPoint onLeftThumb = slider.inside->thumb(Thumb::Left)->mapTo(window, QPoint(3, 3));
    QTest::mousePress(handle, Qt::LeftButton, {}, onLeftThumb);
    QTest::mouseMove(handle, onLeftThumb + QPoint(30, 0));
    QTest::mouseMove(handle, QPoint(5000, 400));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(5000, 400));
    window->hide();
    // The first move puts the thumb's left edge under the pointer (33 pixels in): the point where
    // it was grabbed is not kept.
    EXPECT_FLOAT_EQ(slider.thumbLeft(Thumb::Left), 1820.f);
    // The first move is 3 + 30 = 33 pixels from the thumb's edge, or 495 twips, and 495 / 1820 *
    // 500 is 135.99, stored as 136. The second runs into the right thumb at 1820 and gives 500.
    // Press and release raise nothing, so two events are all there are.
    EXPECT_EQ(slider.events, (std::vector<Values>{{136, 500}, {500, 500}}));
}

// The extent the host asks for and the window size it must produce at 15 twips to the pixel: 1500
// by 300 twips become 100 by 20 pixels.
struct ExtentCase : platform::testing::NamedCase {
    QSizeF extent; // twips
    QSize window;  // pixels
};

using RangeSliderHosted = testing::TestWithParam<ExtentCase>;

// The host places the control's window in its container with the extent it chooses; the control
// has no resize handling, so its frame stays put.
TEST_P(RangeSliderHosted, AtAnyExtentTheFrameKeepsItsSize) {
    const ExtentCase& c = GetParam();
    Slider slider;
    ComPtr<IControlWindow> control = slider.dispatch.as<IControlWindow>();
    {
        // The block ends the container's life, and with it that of the host, its child. The
        // control is held outside, so the check after the block can still ask for its window.
        platform::controls::Container container;
        container.resize(400, 100);
        // The origin of 150 by 75 twips is expected at pixel 10, 5.
        auto* host = new platform::controls::ControlHost(&container, control.get(),
                                                         QRectF(QPointF(150, 75), c.extent));
        EXPECT_EQ(host->geometry(), QRect(QPoint(10, 5), c.window));
        EXPECT_EQ(control->window()->size(), c.window);
        EXPECT_EQ(control->window()->parentWidget(), host);
        // Found by the object name the slider gives its frame, so renaming picFrame there breaks
        // this lookup.
        const QWidget* frame = control->window()->findChild<QWidget*>("picFrame");
        ASSERT_TRUE(frame);
        // The frame's 2280 by 375 twips are 152 by 25 pixels. They are the same in every case,
        // even where the window is only 100 by 20 and cuts the frame off.
        EXPECT_EQ(frame->geometry(), QRect(0, 0, 152, 25));
    }
    // The host hands the window back when it goes.
    EXPECT_EQ(control->window()->parentWidget(), nullptr);
}

// The design extent, one smaller than the frame and one larger than the whole control.
INSTANTIATE_TEST_SUITE_P(Table, RangeSliderHosted,
                         testing::Values(ExtentCase{"DesignSize", QSizeF(2310, 405), QSize(154, 27)},
                                         ExtentCase{"SmallerClippingTheFrame", QSizeF(1500, 300),
                                                    QSize(100, 20)},
                                         ExtentCase{"Larger", QSizeF(4500, 600), QSize(300, 40)}),
                         platform::testing::caseName);

// Reads the library through the class id, as a tool would, and compares names, ids, flags and
// member order. Renaming or reordering a member in the library fails here.
TEST(RangeSlider, TypeLibraryDescribesTheClass) {
    const TypeLibrary& library = loadTypeLibrary(pennatrixocx::kRangeSliderClsid);
    EXPECT_EQ(library.name, std::string("Pennatrix"));
    EXPECT_EQ(library.majorVersion, 1);
    EXPECT_EQ(library.minorVersion, 0);
    EXPECT_EQ(library.lcid, 0x409u);
    EXPECT_TRUE(library.flags & kLibControl);
    const CoClassInfo* cls = library.classById(pennatrixocx::kRangeSliderClsid);
    // ASSERT stops the test on a null pointer, which the lines below would otherwise dereference.
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->name, std::string("rangeSlider"));
    EXPECT_EQ(cls->progId, std::string("Pennatrix.rangeSlider"));
    EXPECT_TRUE(cls->flags & kTypeControl);
    EXPECT_EQ(cls->defaultInterface, pennatrixocx::kRangeSliderIid);
    EXPECT_EQ(cls->defaultSource, pennatrixocx::kRangeSliderEventsIid);

    const TypeInfo* slider = library.interfaceById(pennatrixocx::kRangeSliderIid);
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->name, std::string("_rangeSlider"));
    // The flags are compared as a whole, so an extra flag fails as well as a missing one. The
    // library and class flags above are tested only for the one bit named.
    EXPECT_EQ(slider->flags, std::uint32_t(kTypeDual | kTypeHidden | kTypeDispatchable));
    struct Slot {
        DispId id;
        const char* name;
        MemberKind kind;
        // Null marks a getter, which must have no parameters; a setter has exactly one, with this
        // name.
        const char* parameter;
    };
    // A property's get and put share one id but are separate members, so three properties make six
    // entries. Their order counts, because they are compared by index.
    const Slot expected[] = {
        {pennatrixocx::kDispRange, "Range", MemberKind::PropertyGet, nullptr},
        {pennatrixocx::kDispRange, "Range", MemberKind::PropertyPut, "New_Range"},
        {pennatrixocx::kDispRangeLeft, "RangeLeft", MemberKind::PropertyGet, nullptr},
        {pennatrixocx::kDispRangeLeft, "RangeLeft", MemberKind::PropertyPut, "new_left"},
        {pennatrixocx::kDispRangeRight, "RangeRight", MemberKind::PropertyGet, nullptr},
        {pennatrixocx::kDispRangeRight, "RangeRight", MemberKind::PropertyPut, "new_right"}};
    // Must hold before the loop, which indexes the members by the length of the expected table.
    ASSERT_EQ(slider->members.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const MemberInfo& member = slider->members[i];
        EXPECT_EQ(member.id, expected[i].id) << expected[i].name;
        EXPECT_EQ(member.name, std::string(expected[i].name));
        EXPECT_TRUE(member.kind == expected[i].kind) << expected[i].name;
        EXPECT_TRUE(member.type == platform::VariantType::Integer) << expected[i].name;
        ASSERT_EQ(member.params.size(), std::size_t(expected[i].parameter ? 1 : 0)) << member.name;
        if (expected[i].parameter) {
            EXPECT_EQ(member.params[0].name, std::string(expected[i].parameter));
            EXPECT_TRUE(member.params[0].type == platform::VariantType::Integer);
        }
    }

    const TypeInfo* events = library.interfaceById(pennatrixocx::kRangeSliderEventsIid);
    ASSERT_TRUE(events);
    EXPECT_EQ(events->name, std::string("__rangeSlider"));
    // Unlike the property interface, the event interface is not marked dual.
    EXPECT_EQ(events->flags, std::uint32_t(kTypeHidden | kTypeDispatchable));
    ASSERT_EQ(events->members.size(), std::size_t{1});
    const MemberInfo& changed = events->members[0];
    EXPECT_EQ(changed.id, 1);
    EXPECT_EQ(changed.name, std::string("Changed"));
    ASSERT_EQ(changed.params.size(), std::size_t{2});
    EXPECT_EQ(changed.params[0].name, std::string("Left"));
    EXPECT_EQ(changed.params[1].name, std::string("Right"));
    // Both event arguments are declared by reference, which matches the byRef flags the sink
    // checks on arrival.
    for (const ParamInfo& p : changed.params)
        EXPECT_TRUE(p.byRef && p.type == platform::VariantType::Integer) << p.name;

    // A set drops duplicates, so a size of four means that no two of these identifiers are the
    // same.
    const std::set<Guid> identifiers{library.libId, cls->clsid, slider->iid, events->iid};
    EXPECT_EQ(identifiers.size(), std::size_t{4});
}

TEST(RangeSlider, VersionAndToolboxImage) {
    const ComponentModule& module = loadComponent(testfiles::pennatrixComponent);
    for (const char* key : {"FileVersion", "ProductVersion"})
        EXPECT_EQ(QString(module.versionInfo(key)), QString("1.00")) << key;
    for (const char* key : {"ProductName", "InternalName"})
        EXPECT_EQ(QString(module.versionInfo(key)), QString("Pennatrix")) << key;
    const QImage toolbox(":/Pennatrix/rangeSlider.xpm");
    // An image that fails to load is null and has size 0 by 0, so this also proves that the
    // resource was found.
    EXPECT_EQ(toolbox.size(), QSize(16, 15));
    // colorCount is 0 for an image without a colour table, so the lower bound asks for an indexed
    // image and the upper one for at most 16 colours.
    EXPECT_GT(toolbox.colorCount(), 0);
    EXPECT_LE(toolbox.colorCount(), 16);
}

// The thumb as the control paints it: the raised plate at the thumb's top-left corner.
TEST(RangeSlider, ThumbPicture) {
    Slider slider;
    const QImage thumb =
        slider.inside->thumb(Thumb::Left)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The face is 191, while the thumb's back colour is 192, so a thumb painted without its
    // picture fails at the very first pixel.
    const QColor face(191, 191, 191), light(223, 223, 223), darkGrey(127, 127, 127);
    struct Pixel {
        int x, y;
        QColor color;
    };
    // Samples the edges that make the plate look raised: white along the top and left, black down
    // the right side at x = 11. Row 17 crosses the lower part, from face through white to black.
    const Pixel pixels[] = {{0, 0, face},      {1, 1, Qt::white},  {5, 1, Qt::white},   {1, 10, Qt::white},
                            {2, 2, light},     {2, 12, light},     {11, 1, Qt::black},  {11, 16, Qt::black},
                            {10, 8, darkGrey}, {5, 8, face},       {6, 21, Qt::black},  {5, 21, face},
                            {1, 17, face},     {2, 17, Qt::white}, {10, 17, Qt::black}, {0, 22 - 2, face}};
    for (const Pixel& p : pixels)
        EXPECT_EQ(thumb.pixelColor(p.x, p.y), p.color) << "pixel " << p.x << "," << p.y;
}

// Renders the control to a picture for a look by eye (the path is printed).
TEST(RangeSlider, LookAtIt) {
    Slider slider;
    // The thumbs end at 600 and 2050 - 500 = 1550, so the picture shows both away from their ends
    // with the track line between them.
    run(slider, "range:500 L1:600 R1:-500");
    QWidget* window = slider.dispatch.as<IControlWindow>()->window();
    EXPECT_EQ(window->size(), QSize(154, 27));
    // The name is fixed, so each run replaces the picture of the run before.
    const QString file = QDir::temp().filePath("rangeSlider.png");
    // Enlarged four times, to 616 by 108 pixels. Only the window's size and a successful save are
    // checked; how the slider looks is left to the viewer.
    ASSERT_TRUE(window->grab().toImage().scaled(window->size() * 4).save(file)) << file.toStdString();
    qInfo("rendered to %s", qPrintable(file));
}

} // namespace
