// rangeSlider as a host sees it: created through the registry and its class factory, driven by
// pointer events on its thumbs, observed through its properties and an advised Changed sink.
#include "ActiveX_Slider/pennatrixids.h"
#include "ActiveX_Slider/rangesliderconstituents.h"

#include "platform/com/componentloader.h"
#include "platform/com/controlhosting.h"
#include "platform/com/eventsink.h"
#include "platform/com/propertyaccess.h"
#include "platform/com/typeinfo.h"
#include "platform/controls/container.h"
#include "platform/controls/controlhost.h"
#include "platform/runtime/runtimeerror.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <set>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace platform::com;
using platform::Variant;
using Thumb = pennatrix::IRangeSliderConstituents::Thumb;
using Values = std::pair<int, int>;

Q_DECLARE_METATYPE(Values)

namespace {

// One slider instance with a sink that records every Changed and may write into its arguments.
struct Slider {
    Slider() {
        dispatch = createInstance<IDispatch>(pennatrix::kRangeSliderProgId);
        inside = dispatch.as<pennatrix::IRangeSliderConstituents>();
        sink = makeComObject<EventSink>(nullptr, [this](DispId id, std::span<DispArg> args) {
            QCOMPARE(id, pennatrix::kDispChanged);
            QCOMPARE(args.size(), std::size_t{2});
            QVERIFY(args[0].byRef && args[1].byRef);
            events.push_back({args[0].value.toInt16(), args[1].value.toInt16()});
            seenByHandler.push_back(
                {property(pennatrix::kDispRangeLeft), property(pennatrix::kDispRangeRight)});
            if (overwrite) {
                args[0].value = Variant(std::int16_t{-999});
                args[1].value = Variant(std::int16_t{999});
            }
        });
        advise(dispatch.get(), pennatrix::kRangeSliderEventsIid, sink.get());
    }

    int property(DispId id) const { return getProperty(dispatch.get(), id).toInt16(); }
    void put(DispId id, int value) { putProperty(dispatch.get(), id, Variant(std::int16_t(value))); }
    float thumbLeft(Thumb which) const { return inside->thumbLeft(which); }

    // One move event on a thumb with the given classic button bits and X in twips from the thumb's
    // left edge; the buttons are pressed on the thumb first, as a drag does.
    void move(Thumb which, int buttons, double xTwips) {
        QWidget* widget = inside->thumb(which);
        Qt::MouseButtons held;
        for (auto [bit, button] :
             {std::pair{1, Qt::LeftButton}, {2, Qt::RightButton}, {4, Qt::MiddleButton}}) {
            if (!(buttons & bit))
                continue;
            held |= button;
            send(widget, QEvent::MouseButtonPress, QPointF(1, 1), button, held);
        }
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
        QApplication::sendEvent(widget, &event);
    }

    ComPtr<IDispatch> dispatch;
    ComPtr<pennatrix::IRangeSliderConstituents> inside;
    ComPtr<EventSink> sink;
    std::vector<Values> events;
    std::vector<Values> seenByHandler;
    bool overwrite = false;
};

// A script step: "range:500" and "left:100" put Range and RangeLeft; "L1:910" is a move of the
// left thumb with Button 1 and X 910 (R for the right thumb).
void run(Slider& slider, const QString& script) {
    for (const QString& step : script.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = step.split(':');
        if (parts[0] == "range")
            slider.put(pennatrix::kDispRange, parts[1].toInt());
        else if (parts[0] == "left")
            slider.put(pennatrix::kDispRangeLeft, parts[1].toInt());
        else
            slider.move(parts[0][0] == 'L' ? Thumb::Left : Thumb::Right, parts[0].mid(1).toInt(),
                        parts[1].toDouble());
    }
}

} // namespace

class RangeSliderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void drag_data();
    void drag();
    void handlerWritesAreDiscarded();
    void aCapturedPointerFarAwayStopsAgainstTheOtherThumb();
    void hostedAtAnyExtentTheFrameKeepsItsSize_data();
    void hostedAtAnyExtentTheFrameKeepsItsSize();
    void typeLibraryDescribesTheClass();
    void versionAndToolboxImage();
    void thumbPicture();
    void lookAtIt();

private:
    QTemporaryDir mRegistryHome;
};

void RangeSliderTest::initTestCase() {
    qputenv("XDG_DATA_HOME", mRegistryHome.path().toLocal8Bit());
    QCOMPARE(loadComponent(PENNATRIX_FILE).registerServer(), HResult::Ok);
}

void RangeSliderTest::drag_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<float>("leftThumb");
    QTest::addColumn<float>("rightThumb");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("rangeLeft");
    QTest::addColumn<int>("rangeRight");
    QTest::addColumn<std::vector<Values>>("events");

    using E = std::vector<Values>;
    QTest::newRow("new instance") << "" << 0.f << 2050.f << 0 << 0 << 0 << E{};
    QTest::newRow("Range 500") << "range:500" << 0.f << 2050.f << 500 << 0 << 500 << E{};
    QTest::newRow("Range 5500") << "range:5500" << 0.f << 2050.f << 5500 << 0 << 5500 << E{};
    QTest::newRow("left thumb at 910")
        << "range:500 L1:910" << 910.f << 2050.f << 500 << 250 << 500 << E{{250, 500}};
    QTest::newRow("2.5 halves to 2") << "range:1820 L1:2.5" << 2.5f << 2050.f << 1820 << 2 << 1820
                                     << E{{2, 1820}};
    QTest::newRow("3.5 halves to 4") << "range:1820 L1:3.5" << 3.5f << 2050.f << 1820 << 4 << 1820
                                     << E{{4, 1820}};
    QTest::newRow("both thumbs at the far end")
        << "range:500 L1:1820" << 1820.f << 2050.f << 500 << 500 << 500 << E{{500, 500}};
    QTest::newRow("Button 2 ignored")
        << "range:500 L2:300 R2:-300" << 0.f << 2050.f << 500 << 0 << 500 << E{};
    QTest::newRow("Button 3 ignored")
        << "range:500 L3:300 R3:-300" << 0.f << 2050.f << 500 << 0 << 500 << E{};
    QTest::newRow("left end stop") << "range:1820 L1:5 L1:-10" << 0.f << 2050.f << 1820 << 0 << 1820
                                   << E{{5, 1820}, {0, 1820}};
    QTest::newRow("right thumb one twip on")
        << "range:1820 R1:-10 R1:1" << 0.f << 2041.f << 1820 << 0 << 1811 << E{{0, 1810}, {0, 1811}};
    QTest::newRow("right end stop") << "range:1820 R1:-10 R1:10" << 0.f << 2050.f << 1820 << 0 << 1820
                                    << E{{0, 1810}, {0, 1820}};
    QTest::newRow("Changed also when nothing moved")
        << "range:500 L1:-5 L1:0 R1:5 R1:0" << 0.f << 2050.f << 500 << 0 << 500
        << E{{0, 500}, {0, 500}, {0, 500}, {0, 500}};
    QTest::newRow("RangeLeft put by the host lasts until the next Range")
        << "range:500 L1:910 left:100 range:500" << 910.f << 2050.f << 500 << 250 << 500 << E{{250, 500}};
    QTest::newRow("RangeLeft put stores the value")
        << "range:500 left:100" << 0.f << 2050.f << 500 << 100 << 500 << E{};
    QTest::newRow("negative Range") << "range:-100 R1:-910 L1:300" << 300.f << 1140.f << -100 << -16 << -100
                                    << E{{0, -100}, {-16, -100}};
    QTest::newRow("left thumb stops against the right one")
        << "range:1820 L1:1000 R1:-810 L1:14" << 1010.f << 1240.f << 1820 << 1010 << 1010
        << E{{1000, 1820}, {1000, 1010}, {1010, 1010}};
    QTest::newRow("right thumb stops against the left one")
        << "range:1820 L1:1000 R1:-810 R1:-14" << 1000.f << 1230.f << 1820 << 1000 << 1000
        << E{{1000, 1820}, {1000, 1010}, {1000, 1000}};
    QTest::newRow("pointer far right of the frame")
        << "range:5500 L1:100000" << 1820.f << 2050.f << 5500 << 5500 << 5500 << E{{5500, 5500}};
    QTest::newRow("pointer far left of the frame")
        << "range:5500 R1:-100000" << 0.f << 230.f << 5500 << 0 << 0 << E{{0, 0}};
}

void RangeSliderTest::drag() {
    QFETCH(QString, script);
    Slider slider;
    run(slider, script);

    QFETCH(float, leftThumb);
    QCOMPARE(slider.thumbLeft(Thumb::Left), leftThumb);
    // A tie must be a real tie: fractional positions arrive exactly.
    if (leftThumb != std::floor(leftThumb))
        QVERIFY(slider.thumbLeft(Thumb::Left) == leftThumb);
    QTEST(slider.thumbLeft(Thumb::Right), "rightThumb");
    QTEST(slider.property(pennatrix::kDispRange), "range");
    QTEST(slider.property(pennatrix::kDispRangeLeft), "rangeLeft");
    QTEST(slider.property(pennatrix::kDispRangeRight), "rangeRight");
    QTEST(slider.events, "events");
    QCOMPARE(slider.seenByHandler, slider.events);
    // The track joins the left thumb's right edge to the right thumb's left edge.
    const QLineF track = slider.inside->track();
    QCOMPARE(float(track.x1()), slider.thumbLeft(Thumb::Left) + 230.f);
    QCOMPARE(float(track.x2()), slider.thumbLeft(Thumb::Right));
    QCOMPARE(track.y1(), 120.0);
    QCOMPARE(track.y2(), 120.0);
}

void RangeSliderTest::handlerWritesAreDiscarded() {
    Slider slider;
    slider.overwrite = true;
    run(slider, "range:500 L1:910 R1:-910");
    QCOMPARE(slider.events, (std::vector<Values>{{250, 500}, {250, 250}}));
    QCOMPARE(slider.property(pennatrix::kDispRangeLeft), 250);
    QCOMPARE(slider.property(pennatrix::kDispRangeRight), 250);
}

// Through the window system: the press on the thumb captures the pointer, so moves far outside
// the control still reach the thumb.
void RangeSliderTest::aCapturedPointerFarAwayStopsAgainstTheOtherThumb() {
    Slider slider;
    slider.put(pennatrix::kDispRange, 500);
    ComPtr<IControlWindow> control = slider.dispatch.as<IControlWindow>();
    QWidget* window = control->window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QWindow* handle = window->windowHandle();
    const QPoint onLeftThumb = slider.inside->thumb(Thumb::Left)->mapTo(window, QPoint(3, 3));
    QTest::mousePress(handle, Qt::LeftButton, {}, onLeftThumb);
    QTest::mouseMove(handle, onLeftThumb + QPoint(30, 0));
    QTest::mouseMove(handle, QPoint(5000, 400));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(5000, 400));
    window->hide();
    // The first move puts the thumb's left edge under the pointer (33 pixels in): the point where
    // it was grabbed is not kept.
    QCOMPARE(slider.thumbLeft(Thumb::Left), 1820.f);
    QCOMPARE(slider.events, (std::vector<Values>{{136, 500}, {500, 500}}));
}

void RangeSliderTest::hostedAtAnyExtentTheFrameKeepsItsSize_data() {
    QTest::addColumn<QSizeF>("extent"); // twips
    QTest::addColumn<QSize>("window");  // pixels
    QTest::newRow("design size") << QSizeF(2310, 405) << QSize(154, 27);
    QTest::newRow("smaller, clipping the frame") << QSizeF(1500, 300) << QSize(100, 20);
    QTest::newRow("larger") << QSizeF(4500, 600) << QSize(300, 40);
}

// The host places the control's window in its container with the extent it chooses; the control
// has no resize handling, so its frame stays put.
void RangeSliderTest::hostedAtAnyExtentTheFrameKeepsItsSize() {
    QFETCH(QSizeF, extent);
    Slider slider;
    ComPtr<IControlWindow> control = slider.dispatch.as<IControlWindow>();
    {
        platform::controls::Container container;
        container.resize(400, 100);
        auto* host =
            new platform::controls::ControlHost(&container, control.get(), QRectF(QPointF(150, 75), extent));
        QFETCH(QSize, window);
        QCOMPARE(host->geometry(), QRect(QPoint(10, 5), window));
        QCOMPARE(control->window()->size(), window);
        QCOMPARE(control->window()->parentWidget(), host);
        const QWidget* frame = control->window()->findChild<QWidget*>("picFrame");
        QVERIFY(frame);
        QCOMPARE(frame->geometry(), QRect(0, 0, 152, 25));
    }
    // The host hands the window back when it goes.
    QCOMPARE(control->window()->parentWidget(), nullptr);
}

void RangeSliderTest::typeLibraryDescribesTheClass() {
    const TypeLibrary& library = loadTypeLibrary(pennatrix::kRangeSliderClsid);
    QCOMPARE(library.name, std::string("Pennatrix"));
    QCOMPARE(library.majorVersion, 1);
    QCOMPARE(library.minorVersion, 0);
    QCOMPARE(library.lcid, 0x409u);
    QVERIFY(library.flags & kLibControl);
    const CoClassInfo* cls = library.classById(pennatrix::kRangeSliderClsid);
    QVERIFY(cls);
    QCOMPARE(cls->name, std::string("rangeSlider"));
    QCOMPARE(cls->progId, std::string("Pennatrix.rangeSlider"));
    QVERIFY(cls->flags & kTypeControl);
    QCOMPARE(cls->defaultInterface, pennatrix::kRangeSliderIid);
    QCOMPARE(cls->defaultSource, pennatrix::kRangeSliderEventsIid);

    const TypeInfo* slider = library.interfaceById(pennatrix::kRangeSliderIid);
    QVERIFY(slider);
    QCOMPARE(slider->name, std::string("_rangeSlider"));
    QCOMPARE(slider->flags, std::uint32_t(kTypeDual | kTypeHidden | kTypeDispatchable));
    struct Slot {
        DispId id;
        const char* name;
        MemberKind kind;
        const char* parameter;
    };
    const Slot expected[] = {
        {pennatrix::kDispRange, "Range", MemberKind::PropertyGet, nullptr},
        {pennatrix::kDispRange, "Range", MemberKind::PropertyPut, "New_Range"},
        {pennatrix::kDispRangeLeft, "RangeLeft", MemberKind::PropertyGet, nullptr},
        {pennatrix::kDispRangeLeft, "RangeLeft", MemberKind::PropertyPut, "new_left"},
        {pennatrix::kDispRangeRight, "RangeRight", MemberKind::PropertyGet, nullptr},
        {pennatrix::kDispRangeRight, "RangeRight", MemberKind::PropertyPut, "new_right"}};
    QCOMPARE(slider->members.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const MemberInfo& member = slider->members[i];
        QCOMPARE(member.id, expected[i].id);
        QCOMPARE(member.name, std::string(expected[i].name));
        QVERIFY(member.kind == expected[i].kind);
        QVERIFY(member.type == platform::VariantType::Integer);
        QCOMPARE(member.params.size(), std::size_t(expected[i].parameter ? 1 : 0));
        if (expected[i].parameter) {
            QCOMPARE(member.params[0].name, std::string(expected[i].parameter));
            QVERIFY(member.params[0].type == platform::VariantType::Integer);
        }
    }

    const TypeInfo* events = library.interfaceById(pennatrix::kRangeSliderEventsIid);
    QVERIFY(events);
    QCOMPARE(events->name, std::string("__rangeSlider"));
    QCOMPARE(events->flags, std::uint32_t(kTypeHidden | kTypeDispatchable));
    QCOMPARE(events->members.size(), std::size_t{1});
    const MemberInfo& changed = events->members[0];
    QCOMPARE(changed.id, 1);
    QCOMPARE(changed.name, std::string("Changed"));
    QCOMPARE(changed.params.size(), std::size_t{2});
    QCOMPARE(changed.params[0].name, std::string("Left"));
    QCOMPARE(changed.params[1].name, std::string("Right"));
    for (const ParamInfo& p : changed.params)
        QVERIFY(p.byRef && p.type == platform::VariantType::Integer);

    const std::set<Guid> identifiers{library.libId, cls->clsid, slider->iid, events->iid};
    QCOMPARE(identifiers.size(), std::size_t{4});
}

void RangeSliderTest::versionAndToolboxImage() {
    const ComponentModule& module = loadComponent(PENNATRIX_FILE);
    for (const char* key : {"FileVersion", "ProductVersion"})
        QCOMPARE(QString(module.versionInfo(key)), QString("1.00"));
    for (const char* key : {"ProductName", "InternalName"})
        QCOMPARE(QString(module.versionInfo(key)), QString("Pennatrix"));
    const QImage toolbox(":/Pennatrix/rangeSlider.xpm");
    QCOMPARE(toolbox.size(), QSize(16, 15));
    QVERIFY(toolbox.colorCount() > 0 && toolbox.colorCount() <= 16);
}

// The thumb as the control paints it: the raised plate at the thumb's top-left corner.
void RangeSliderTest::thumbPicture() {
    Slider slider;
    const QImage thumb =
        slider.inside->thumb(Thumb::Left)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor face(191, 191, 191), light(223, 223, 223), darkGrey(127, 127, 127);
    struct Pixel {
        int x, y;
        QColor color;
    };
    const Pixel pixels[] = {{0, 0, face},      {1, 1, Qt::white},  {5, 1, Qt::white},   {1, 10, Qt::white},
                            {2, 2, light},     {2, 12, light},     {11, 1, Qt::black},  {11, 16, Qt::black},
                            {10, 8, darkGrey}, {5, 8, face},       {6, 21, Qt::black},  {5, 21, face},
                            {1, 17, face},     {2, 17, Qt::white}, {10, 17, Qt::black}, {0, 22 - 2, face}};
    for (const Pixel& p : pixels)
        QVERIFY2(thumb.pixelColor(p.x, p.y) == p.color,
                 qPrintable(
                     QString("pixel %1,%2 is %3").arg(p.x).arg(p.y).arg(thumb.pixelColor(p.x, p.y).name())));
}

// Renders the control to a picture for a look by eye (the path is printed).
void RangeSliderTest::lookAtIt() {
    Slider slider;
    run(slider, "range:500 L1:600 R1:-500");
    QWidget* window = slider.dispatch.as<IControlWindow>()->window();
    QCOMPARE(window->size(), QSize(154, 27));
    const QString file = QDir::temp().filePath("rangeSlider.png");
    QVERIFY(window->grab().toImage().scaled(window->size() * 4).save(file));
    qInfo("rendered to %s", qPrintable(file));
}

QTEST_MAIN(RangeSliderTest)
#include "rangeslider_test.moc"
