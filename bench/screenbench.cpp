// brellix-screenbench: a pointer move on the price slider's held thumb, from the moment the X server
// is told of it until the changed pixels are on the X server, at 500 and 32,767 houses; beside the
// same move over a bare Qt Widgets window that repaints itself, the floor of any Qt program here.
// It needs an X server and says so, skipping, when none is reachable. It moves the pointer and
// presses its button on the display it is given: run it on a server of its own (xvfb-run).
#include "app/startup/startup.h"
#include "app/window/frmmain.h"
#include "bench/benchfolder.h"
#include "bench/interleavedruns.h"
#include "bench/screenprobe.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <benchmark/benchmark.h>

#include <QPaintEvent>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace brellix::bench {

namespace {

ScreenProbe* probe = nullptr;

using Clock = std::chrono::steady_clock;

// Lets the program handle what arrives until pred holds; false when it still fails after two seconds.
template <class Pred> bool processUntil(Pred pred) {
    const Clock::time_point start = Clock::now();
    while (!pred()) {
        QCoreApplication::processEvents();
        if (Clock::now() - start > std::chrono::seconds(2))
            return false;
    }
    return true;
}

void showAtTopLeft(QWidget& window) {
    window.move(0, 0);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        throw std::runtime_error("the window was not exposed");
    // The first paint and its flush, then nothing pending.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// A round trip on the program's own connection: its reply comes once the server has carried out
// every request the program sent before, the whole repaint's pixels included.
void syncProgram() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Everything the program had to do handled and its pixels on the server, so that the next change
// seen is the next move's.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    syncProgram();
}

// One pointer move to `to`, timed until the pixels of watched differ from what they were before it
// and the rest of that repaint is on the server too.
bool timeMove(benchmark::State& state, QPoint to, const QRect& watched) {
    settle();
    const std::vector<char> before = probe->pixels(watched);
    const Clock::time_point start = Clock::now();
    probe->movePointer(to);
    if (!processUntil([&] { return probe->pixels(watched) != before; })) {
        state.SkipWithError("the pixels did not change after a pointer move");
        return false;
    }
    syncProgram();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    return true;
}

void ThumbMoveToScreen(benchmark::State& state) {
    const BenchFolder folder(int(state.range(0)));
    FrmMain form;
    connectHandlers(form);
    loadFrmMain(form, folder.path());
    showAtTopLeft(form);
    QWidget* thumb = form.Frame1->findChild<QWidget*>("picRight");
    if (!thumb) {
        state.SkipWithError("the price slider has no right thumb");
        return;
    }
    const QPoint corner = thumb->mapToGlobal(QPoint(0, 0));
    // A thumb follows the pointer so that its left edge comes under it: held at its left edge, it
    // moves by as many pixels as the pointer.
    const QPoint grip = corner + QPoint(0, thumb->height() / 2);
    // Across the thumb at both of its places, and a little beside them.
    const QRect watched(corner.x() - 6, corner.y() + thumb->height() / 2, thumb->width() + 12, 1);
    // From beside the window, so that the thumb sees the pointer come in whatever the last run left.
    probe->movePointer(form.mapToGlobal(QPoint(form.width() + 5, 5)));
    processUntil([&] { return !thumb->underMouse(); });
    probe->movePointer(grip);
    processUntil([&] { return thumb->underMouse(); });
    probe->setLeftButton(true);
    if (!processUntil([] { return QGuiApplication::mouseButtons() & Qt::LeftButton; })) {
        state.SkipWithError("the thumb was not pressed");
        return;
    }
    bool left = false;
    for (auto _ : state) {
        // The right thumb starts at the end of its track: two pixels in, then back.
        left = !left;
        if (!timeMove(state, grip - QPoint(left ? 2 : 0, 0), watched))
            break;
    }
    probe->setLeftButton(false);
    processUntil([] { return !(QGuiApplication::mouseButtons() & Qt::LeftButton); });
    state.counters["houses"] = form.houseCount();
}

// The floor: a window of Brellix's size whose square in the middle switches between two colours
// with every pointer move over it, the least a repaint can be.
class BareRepaint final : public QWidget {
public:
    BareRepaint() { setMouseTracking(true); }

    QRect square() const { return QRect(rect().center(), QSize(16, 16)); }

protected:
    void mouseMoveEvent(QMouseEvent*) override {
        mDark = !mDark;
        update(square());
    }
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().window());
        painter.fillRect(square(), mDark ? QColor(40, 90, 40) : QColor(220, 235, 220));
    }

private:
    bool mDark = false;
};

void BareMoveToScreen(benchmark::State& state) {
    BareRepaint bare;
    // The window's components must be registered, whichever benchmark runs first.
    registerComponents();
    bare.setFixedSize(FrmMain().size());
    showAtTopLeft(bare);
    const QPoint middle = bare.mapToGlobal(bare.rect().center());
    const QRect watched(bare.mapToGlobal(bare.square().center()), QSize(4, 1));
    probe->movePointer(middle);
    processUntil([&] { return bare.underMouse(); });
    bool left = false;
    for (auto _ : state) {
        left = !left;
        if (!timeMove(state, middle - QPoint(left ? 2 : 0, 0), watched))
            break;
    }
}

} // namespace

BENCHMARK(ThumbMoveToScreen)
    ->Arg(500)
    ->Arg(32767)
    ->UseManualTime()
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BareMoveToScreen)
    ->UseManualTime()
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace brellix::bench

int main(int argc, char** argv) {
    std::string why;
    const std::unique_ptr<brellix::bench::ScreenProbe> probe = brellix::bench::ScreenProbe::open(why);
    if (!probe) {
        std::printf("brellix-screenbench: skipped, no X server to measure on: %s. Run it as\n"
                    "  xvfb-run -a -s '-screen 0 1280x1024x24' build/bin/brellix-screenbench\n",
                    why.c_str());
        return 0;
    }
    brellix::bench::probe = probe.get();
    // The pixels are measured on the X server: the window goes there, whatever was asked.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    if (!brellix::bench::initializeInterleaved(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
