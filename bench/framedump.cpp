// brellix-framedump: the frames of a fixed run of gestures at 500 and 32,767 houses, written as PNG
// files, so that a change meant to make painting faster can be shown to leave every pixel as it was:
//   brellix-framedump write DIR         writes DIR/<houses>-<step>.png
//   brellix-framedump compare DIR DIR   exit 0 when both hold the same frames, byte for byte
#include "bench/benchwindow.h"

#include <QApplication>
#include <QDir>
#include <QImage>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace brellix::bench {
namespace {

using Gesture = std::pair<const char*, std::function<void(BenchWindow&)>>;

// Each gesture is followed by one whole-window paint; together they reach every moving part: the
// filter pass, the magnifier inside and at the edge of the map, a new magnifier size and the sizes.
std::vector<Gesture> gestures() {
    return {
        {"loaded", [](BenchWindow&) {}},
        {"price-half", [](BenchWindow& w) { w.priceHidesHalf(); }},
        {"price-left", [](BenchWindow& w) { w.movePriceThumb(-3); }},
        {"price-back", [](BenchWindow& w) { w.movePriceThumb(3); }},
        {"magnifier",
         [](BenchWindow& w) {
             w.pressOnMap();
             w.moveOnMap(300, 320);
         }},
        {"magnifier-moved", [](BenchWindow& w) { w.moveOnMap(290, 311); }},
        {"magnifier-edge", [](BenchWindow& w) { w.moveOnMap(600, 650); }},
        {"magnifier-past", [](BenchWindow& w) { w.moveOnMap(-40, 700); }},
        {"magnifier-back", [](BenchWindow& w) { w.moveOnMap(120, 90); }},
        {"zoom-size",
         [](BenchWindow& w) {
             w.form().sliderSize->setValue(4);
             emit w.form().sliderSize->clickEvent();
         }},
        {"magnifier-large", [](BenchWindow& w) { w.moveOnMap(210, 180); }},
        {"size-full-baths", [](BenchWindow& w) { w.form().chkSize(1).click(); }},
        {"size-floor-area", [](BenchWindow& w) { w.form().chkSize(4).click(); }},
        {"size-none",
         [](BenchWindow& w) {
             for (int box : {0, 1, 4})
                 w.form().chkSize(box).click();
         }},
        {"price-after-sizes", [](BenchWindow& w) { w.movePriceThumb(-7); }},
    };
}

int write(const QString& dir) {
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "brellix-framedump: cannot make the folder %s\n", qPrintable(dir));
        return 1;
    }
    for (int houses : {500, 32767}) {
        const BenchFolder folder(houses);
        BenchWindow window(folder);
        int step = 0;
        for (const auto& [name, gesture] : gestures()) {
            gesture(window);
            window.paintWhole();
            const QString file = QStringLiteral("%1/%2-%3-%4.png")
                                     .arg(dir)
                                     .arg(houses)
                                     .arg(step++, 2, 10, QLatin1Char('0'))
                                     .arg(QLatin1String(name));
            if (!window.image().save(file, "PNG")) {
                std::fprintf(stderr, "brellix-framedump: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}

// Decoded and compared pixel by pixel, so that the encoder's choices cannot hide or fake a difference.
int compare(const QString& before, const QString& after) {
    const QStringList frames = QDir(before).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    if (frames.isEmpty() ||
        frames != QDir(after).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        std::fprintf(stderr, "brellix-framedump: %s and %s do not hold the same frames\n", qPrintable(before),
                     qPrintable(after));
        return 1;
    }
    int differing = 0;
    for (const QString& frame : frames) {
        const QImage a = QImage(before + '/' + frame).convertToFormat(QImage::Format_ARGB32);
        const QImage b = QImage(after + '/' + frame).convertToFormat(QImage::Format_ARGB32);
        if (a.size() != b.size()) {
            std::printf("%s: %dx%d against %dx%d\n", qPrintable(frame), a.width(), a.height(), b.width(),
                        b.height());
            ++differing;
            continue;
        }
        int pixels = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < a.height(); ++y) {
            const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                if (rowA[x] != rowB[x] && pixels++ == 0)
                    first = QPoint(x, y);
        }
        if (pixels) {
            std::printf("%s: %d pixels differ, the first at (%d, %d)\n", qPrintable(frame), pixels, first.x(),
                        first.y());
            ++differing;
        }
    }
    std::printf("%d of %lld frames differ\n", differing, static_cast<long long>(frames.size()));
    return differing ? 1 : 0;
}

} // namespace
} // namespace brellix::bench

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("write"))
        return brellix::bench::write(args[1]);
    if (args.size() == 3 && args[0] == QLatin1String("compare"))
        return brellix::bench::compare(args[1], args[2]);
    std::fputs("usage: brellix-framedump write DIR | compare DIR DIR\n", stderr);
    return 2;
}
