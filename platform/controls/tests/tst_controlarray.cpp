/*
 * Checks arrays of controls that grow from an element 0, and the host that places a component's
 * window inside a form. The array tests load and unload elements by index, then look at the copied
 * properties, the errors for bad indexes and the index that handlers receive. Errors thrown in
 * handlers are caught through a replaced error sink. The host test follows the component's widget
 * and reference count from before hosting until after the host is gone.
 */
#include "platform/com/controlhosting.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/controlarray.h"
#include "platform/controls/controlhost.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/runtime/errorreport.h"
#include "platform/runtime/runtimeerror.h"

#include <QPointer>
#include <QTest>

using namespace platform::controls;

namespace {

// A windowed component control as a host sees it: a widget and a reference count.
class TestWindowControl final : public platform::com::IControlWindow {
public:
    // The widget starts with no parent and belongs to this control until a host takes it in.
    TestWindowControl()
        : mWidget(new QWidget) {}
    // If a parent has already destroyed the widget, the QPointer is null and the delete does
    // nothing.
    ~TestWindowControl() { delete mWidget; }

    platform::com::HResult queryInterface(const platform::com::Guid&, void**) override {
        return platform::com::HResult::NoInterface;
    }
    std::uint32_t addRef() override { return ++refs; }
    // Only counts, without deleting at zero, because the test keeps the control on its stack and
    // reads the count afterwards.
    std::uint32_t release() override { return --refs; }
    QWidget* window() override { return mWidget; }

    std::uint32_t refs = 1;

private:
    QPointer<QWidget> mWidget;
};

} // namespace

class ControlArrayTest : public QObject {
    Q_OBJECT

private slots:
    void loadCopiesElementZero();
    void subscriptErrorsNameArrayAndIndex_data();
    void subscriptErrorsNameArrayAndIndex();
    void eventsPassTheIndexFirst();
    void anErrorInAHandlerIsReportedNotThrown();
    void hostPlacesComponentWindow();
};

// Loading 4 beside element 0 alone leaves 1 to 3 empty, which an array allows.
void ControlArrayTest::loadCopiesElementZero() {
    Frame frame;
    frame.setScaleMode(ScaleMode::Twips);
    auto* zero = new Label(&frame);
    zero->setCaption("Style:");
    zero->setBold(true);
    zero->setAlignment(Label::Alignment::Right);
    zero->setExtent(1800, 360, 495, 255);
    ControlArray<Label> heads("lblDetailsHead", zero);
    Label& four = heads.load(4);
    QCOMPARE(four.parentWidget(), &frame);
    QCOMPARE(four.caption(), QString("Style:"));
    QVERIFY(four.isBold());
    QCOMPARE(four.alignment(), Label::Alignment::Right);
    QCOMPARE(four.extent(), QRectF(1800, 360, 495, 255));
    QCOMPARE(four.geometry(), zero->geometry());
    // Visibility is not taken from element 0: a loaded element stays hidden until it is shown.
    QVERIFY(four.isHidden());
    QCOMPARE(&heads(4), &four);
    // The highest index in use, not the number of elements, which is 2 here.
    QCOMPARE(heads.upperBound(), 4);
    // Loaded in front of its siblings.
    QCOMPARE(frame.children().back(), &four);
}

void ControlArrayTest::subscriptErrorsNameArrayAndIndex_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("named");
    // Kinds travel through the table as plain int, a type that Qt Test can already store and
    // print.
    const int subscript = int(platform::ErrorKind::SubscriptOutOfRange);
    const int invalid = int(platform::ErrorKind::InvalidProcedureCall);
    QTest::newRow("read not loaded") << "read" << 3 << subscript << "chkSize(3)";
    QTest::newRow("read past the end") << "read" << 10 << subscript << "chkSize(10)";
    QTest::newRow("read unloaded") << "read" << 2 << subscript << "chkSize(2)";
    QTest::newRow("unload element 0") << "unload" << 0 << invalid << "chkSize(0)";
    QTest::newRow("unload not loaded") << "unload" << 3 << subscript << "chkSize(3)";
    QTest::newRow("load twice") << "load" << 1 << invalid << "chkSize(1)";
    QTest::newRow("load negative") << "load" << -1 << subscript << "chkSize(-1)";
}

void ControlArrayTest::subscriptErrorsNameArrayAndIndex() {
    QFETCH(QString, action);
    QFETCH(int, index);
    QFETCH(int, kind);
    QFETCH(QString, named);
    Frame frame;
    ControlArray<CheckBox> boxes("chkSize", new CheckBox(&frame));
    // Leaves 0 and 1 loaded, 2 loaded and removed again, and 3 never loaded. The table can thus
    // tell an index that was once in use from one that never was; both must give the same error.
    boxes.load(1);
    boxes.load(2);
    boxes.unload(2);
    try {
        if (action == "read")
            boxes(index);
        else if (action == "unload")
            boxes.unload(index);
        else
            boxes.load(index);
        // Leaves the test as failed when the call returns normally, so a missing error can't go
        // unnoticed.
        QFAIL("no error");
    } catch (const platform::RuntimeError& error) {
        QCOMPARE(int(error.kind()), kind);
        QVERIFY2(QString(error.what()).contains(named), error.what());
    }
}

void ControlArrayTest::eventsPassTheIndexFirst() {
    Frame frame;
    frame.setScaleMode(ScaleMode::Pixels);
    auto* zero = new CheckBox(&frame);
    zero->setExtent(0, 0, 17, 17);
    ControlArray<CheckBox> boxes("chkSize", zero);
    boxes.load(1);
    std::vector<std::int16_t> raised;
    // One call serves the whole array: elements 0 and 1 exist already, and 4 is added later.
    boxes.onEvent(&CheckBox::clickEvent, [&raised](std::int16_t index) { raised.push_back(index); });
    boxes.load(4); // connected too, though loaded later
    boxes(4).setValue(1);
    boxes(0).setValue(1);
    // Element 1 was loaded hidden, so it is shown before the mouse is used on it.
    boxes(1).show();
    QTest::mouseClick(&boxes(1), Qt::LeftButton, {}, QPoint(6, 8));
    // The order is that of the changes, 4 and 0 from code and then 1 from the mouse, not that of
    // the indexes.
    QCOMPARE(raised, (std::vector<std::int16_t>{4, 0, 1}));
}

void ControlArrayTest::anErrorInAHandlerIsReportedNotThrown() {
    Frame frame;
    auto* zero = new CheckBox(&frame);
    ControlArray<CheckBox> boxes("chkStyle", zero);
    boxes.onEvent(&CheckBox::clickEvent, [](std::int16_t index) {
        throw platform::RuntimeError(platform::ErrorKind::Overflow, "element " + std::to_string(index));
    });
    boxes.load(2);
    std::vector<std::string> reported;
    // The sink holds a reference to the local vector, so it must not stay set after this function
    // ends.
    platform::setUnhandledErrorSink([&reported](const std::string& text) { reported.push_back(text); });
    boxes(2).setValue(1);
    boxes(0).setValue(1);
    // Done before the checks, since a failing QCOMPARE returns at once and would skip it.
    platform::setUnhandledErrorSink(nullptr);
    // The error from element 2 must neither escape from setValue nor keep the handler from running
    // for element 0.
    QCOMPARE(reported.size(), std::size_t(2));
    QVERIFY2(QString::fromStdString(reported[0]).contains("Overflow"), reported[0].c_str());
    QVERIFY2(QString::fromStdString(reported[0]).contains("element 2"), reported[0].c_str());
    QVERIFY2(QString::fromStdString(reported[1]).contains("element 0"), reported[1].c_str());
}

void ControlArrayTest::hostPlacesComponentWindow() {
    Frame frame;
    frame.setScaleMode(ScaleMode::Twips);
    frame.resize(300, 100);
    // Declared outside the block so that it outlives the host, which gives its reference back on
    // destruction.
    TestWindowControl control;
    QPointer<QWidget> window = control.window();
    {
        ControlHost host(&frame, &control, QRectF(2040, 360, 2415, 375));
        // At 15 twips to the pixel, 2040 becomes 136, 360 becomes 24, 2415 becomes 161 and 375
        // becomes 25.
        QCOMPARE(host.geometry(), QRect(136, 24, 161, 25));
        QCOMPARE(window->parentWidget(), &host);
        QCOMPARE(window->geometry(), QRect(0, 0, 161, 25));
        // One reference from the control's creation and one taken by the host.
        QCOMPARE(control.refs, 2u);
        host.setExtentWidth(2310);
        // The window follows the host's size: 2310 twips are 154 pixels.
        QCOMPARE(window->width(), 154);
    }
    // The window goes back to the control, which ends it itself.
    QVERIFY(window);
    QCOMPARE(window->parentWidget(), nullptr);
    QCOMPARE(control.refs, 1u);
}

QTEST_MAIN(ControlArrayTest)
#include "tst_controlarray.moc"
