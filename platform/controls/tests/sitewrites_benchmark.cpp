/*
 * Measures how fast the Visible flag of many windowless sites can be written. Two picture boxes
 * are filled and shown once, then each pass gives every site the opposite value to the pass
 * before. Pending events are handled while the clock is paused.
 */
#include "platform/controls/picturebox.h"
#include "platform/controls/tests/testglyph.h"
#include "platform/controls/windowlesssite.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace platform::controls;

// One filter pass: Visible of both glyph arrays of 32,767 houses written once each.
static void BM_VisibleWritesOfTwoArrays(benchmark::State& state) {
    PictureBox map;
    PictureBox zoom;
    std::vector<WindowlessSite*> sites;
    for (PictureBox* box : {&map, &zoom})
        for (int i = 0; i < 32767; ++i) {
            // 633 and 721 share no factor, so no two glyphs in a box have the same corner: 633
            // lands at (0, 633), 721 at (88, 0).
            auto* glyph = new TestGlyph(Qt::green);
            sites.push_back(box->addSite(glyph, glyph, QRectF(i % 633, i % 721, 33, 41)));
            glyph->release();
        }
    map.show();
    zoom.show();
    bool visible = false;
    for (auto _ : state) {
        for (WindowlessSite* site : sites)
            site->setVisible(visible);
        visible = !visible;
        state.PauseTiming();
        QCoreApplication::processEvents(); // the one repaint, outside the measured writes
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(sites.size()));
}
BENCHMARK(BM_VisibleWritesOfTwoArrays)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Qt reads this while QApplication is constructed, so it has to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
