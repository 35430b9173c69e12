/*
 * Checks that afterFirstPaint runs its callback once, and neither before a paint has happened nor
 * inside paintEvent. CountingWindow exposes a paint count and an in-paint flag, watch() copies
 * both into a Report when the callback runs, and the tests judge that Report after driving the
 * event loop by hand.
 */
#include "app/startup/shownreport.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace brellix {
namespace {

class CountingWindow : public QWidget {
public:
    int paints = 0;
    bool painting = false;

protected:
    void paintEvent(QPaintEvent*) override {
        painting = true;
        ++paints;
        painting = false;
    }
};

struct Report {
    int calls = 0;
    // Stays -1 until the callback runs, which tells "never ran" apart from "ran after zero
    // paints".
    int paintsSeen = -1;
    bool duringPaint = false;
};

void watch(CountingWindow& window, Report& report) {
    afterFirstPaint(window, [&] {
        ++report.calls;
        report.paintsSeen = window.paints;
        report.duringPaint = window.painting;
    });
}

// Events are handled a bounded number of rounds, never for a time.
void handleEvents(const Report& report) {
    for (int round = 0; round < 100 && report.calls == 0; ++round)
        QCoreApplication::processEvents();
}

TEST(AfterFirstPaint, WaitsForAPaint) {
    CountingWindow window;
    Report report;
    watch(window, report);
    handleEvents(report);
    EXPECT_EQ(report.calls, 0);
    EXPECT_EQ(window.paints, 0);
}

TEST(AfterFirstPaint, RunsOnceAfterThePaintHasReturned) {
    CountingWindow window;
    window.resize(120, 80);
    Report report;
    watch(window, report);
    window.show();
    handleEvents(report);
    ASSERT_EQ(report.calls, 1);
    EXPECT_GE(report.paintsSeen, 1);
    EXPECT_FALSE(report.duringPaint);
    window.repaint();
    // handleEvents would return at once because calls is already 1, so these rounds are run
    // directly to give a second call its chance.
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
    EXPECT_EQ(report.calls, 1);
}

} // namespace
} // namespace brellix
