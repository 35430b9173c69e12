/*
 * Checks that a widget painted through KeptRendering shows the pixels of a direct paint, and when
 * it paints from what it kept. Counted hands its look and a painting callback to the kept
 * rendering, and the callback counts its own runs. Host puts that widget on a filled parent,
 * because the blended edges depend on the pixels underneath. The tests render one host twice,
 * check the number of direct paints, and in most cases compare the image with that of a host not
 * painted before.
 */
#include "platform/controls/keptrendering.h"
#include "platform/runtime/tests/namedcase.h"

#include <QCommonStyle>
#include <QPaintEvent>
#include <QPainter>
#include <QPicture>
#include <QStyleFactory>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace platform::controls;

namespace {

// A widget whose look is a number, painted with antialiased edges that blend with what lies under
// it; it counts the paints that did not come from its kept rendering.
class Counted : public QWidget {
public:
    explicit Counted(QWidget* parent)
        : QWidget(parent) {}

    // The key given to the kept rendering: a paint with another value must run the callback again.
    // It is added to a green of 90, so values up to 165 keep the colour valid.
    int look = 0;
    int direct = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        kept.paint(*this, *event, look, [this] {
            ++direct;
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(20, 90 + look, 40, 200));
            // The ellipse leaves the corners bare and its alpha is 200, so the parent's colour
            // shows beside it and through it.
            painter.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
        });
    }

private:
    KeptRendering<int> kept;
};

struct Host {
    Host() {
        widget.resize(64, 48);
        // Makes the parent fill itself with its palette's Window colour, the one setUnder changes.
        widget.setAutoFillBackground(true);
        setUnder(QColor(240, 230, 200));
        counted = new Counted(&widget);
        counted->setGeometry(8, 6, 40, 30);
        // A style that holds still, whatever the platform's default is.
        static const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
        // A widget does not take ownership of its style; the static pointer keeps one style alive
        // for all hosts.
        counted->setStyle(fusion.get());
    }
    void setUnder(const QColor& color) {
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, color);
        widget.setPalette(palette);
    }
    QWidget widget;
    Counted* counted;
};

// One way of rendering the host; paints says how many direct paints two renders take.
struct Rendering : platform::testing::NamedCase {
    QImage (*render)(QWidget& host);
    // 1 means that the second render came from the kept pixels, 2 that both renders ran the
    // callback.
    int paints;
};

QImage image(const QWidget& host) {
    // Twice the host's size, 128 by 96 for 64 by 48, so that the render scaled by 2 still fits.
    QImage result(host.size() * 2, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::magenta);
    return result;
}

template <class Setup> QImage throughPainter(QWidget& host, Setup setup) {
    QImage result = image(host);
    QPainter painter(&result);
    setup(painter);
    host.render(&painter);
    return result;
}

using KeptPixelsRendering = testing::TestWithParam<Rendering>;

TEST_P(KeptPixelsRendering, SecondRenderEqualsADirectPaint) {
    Host kept;
    const QImage first = GetParam().render(kept.widget);
    const QImage second = GetParam().render(kept.widget);
    EXPECT_EQ(kept.counted->direct, GetParam().paints);
    EXPECT_EQ(second, first);
    Host fresh;
    EXPECT_EQ(second, GetParam().render(fresh.widget));
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeptPixelsRendering,
    testing::Values(
        Rendering{{"WholeWindow"},
                  [](QWidget& host) {
                      QImage result = image(host);
                      host.render(&result);
                      return result;
                  },
                  1},
        Rendering{{"MovedByWholePixels"},
                  [](QWidget& host) { return throughPainter(host, [](QPainter& p) { p.translate(5, 3); }); },
                  1},
        Rendering{{"OpaqueRgbImage"},
                  [](QWidget& host) {
                      QImage result(host.size(), QImage::Format_RGB32);
                      host.render(&result);
                      return result;
                  },
                  1},
        Rendering{{"PartOfTheWidget"},
                  [](QWidget& host) {
                      QImage result = image(host);
                      // The widget starts at (8, 6), so this exposes its top left 22 by 14 pixels,
                      // and the second render of the same part needs no direct paint.
                      host.render(&result, QPoint(), QRegion(0, 0, 30, 20));
                      return result;
                  },
                  1},
        Rendering{{"TwoRectangles"},
                  [](QWidget& host) {
                      QImage result = image(host);
                      // The gap from 20 to 29 crosses the widget, which spans 8 to 47, so its
                      // exposed area falls into two pieces and both renders paint directly.
                      host.render(&result, QPoint(), QRegion(0, 0, 20, 48) + QRegion(30, 0, 34, 48));
                      return result;
                  },
                  2},
        Rendering{
            {"MovedByHalfAPixel"},
            [](QWidget& host) { return throughPainter(host, [](QPainter& p) { p.translate(0.5, 0); }); },
            2},
        Rendering{{"Scaled"},
                  [](QWidget& host) { return throughPainter(host, [](QPainter& p) { p.scale(2, 2); }); },
                  2},
        Rendering{{"Rotated"},
                  [](QWidget& host) { return throughPainter(host, [](QPainter& p) { p.rotate(10); }); },
                  2},
        Rendering{{"DevicePixelRatio2"},
                  [](QWidget& host) {
                      QImage result = image(host);
                      result.setDevicePixelRatio(2);
                      host.render(&result);
                      return result;
                  },
                  2},
        Rendering{{"Picture"},
                  [](QWidget& host) {
                      // A QPicture records painter commands instead of pixels, so it is replayed
                      // onto an image for the comparison.
                      QPicture picture;
                      host.render(&picture);
                      QImage result = image(host);
                      QPainter painter(&result);
                      painter.drawPicture(0, 0, picture);
                      return result;
                  },
                  2}),
    platform::testing::caseName);

QImage rendered(QWidget& host) {
    QImage result = image(host);
    host.render(&result);
    return result;
}

// A change of look or of the pixels under the widget paints directly, as a new widget paints it.
struct Change : platform::testing::NamedCase {
    void (*change)(Host&);
};

using KeptPixelsChange = testing::TestWithParam<Change>;

TEST_P(KeptPixelsChange, PaintsDirectlyAndShows) {
    Host kept;
    const QImage before = rendered(kept.widget);
    GetParam().change(kept);
    const QImage after = rendered(kept.widget);
    // One direct paint for each side of the change; a count of 1 would mean the old pixels were
    // copied.
    EXPECT_EQ(kept.counted->direct, 2);
    EXPECT_NE(after, before);
    Host fresh;
    GetParam().change(fresh);
    EXPECT_EQ(after, rendered(fresh.widget));
}

// Moved shifts the widget 3 pixels over a plain background, so the colour under it stays the same,
// yet a direct paint is still expected.
INSTANTIATE_TEST_SUITE_P(Table, KeptPixelsChange,
                         testing::Values(Change{{"Look"}, [](Host& h) { h.counted->look = 60; }},
                                         Change{{"Under"}, [](Host& h) { h.setUnder(QColor(60, 60, 160)); }},
                                         Change{{"Moved"}, [](Host& h) { h.counted->move(11, 6); }},
                                         Change{{"Resized"}, [](Host& h) { h.counted->resize(44, 30); }}),
                         platform::testing::caseName);

// Other styles may animate a hover or a press over later paints, so nothing is kept under them.
TEST(KeptRenderingStyle, AStyleThatMayAnimatePaintsDirectlyEveryTime) {
    // Declared before the host, so that it outlives the widget using it.
    QCommonStyle mayAnimate;
    Host host;
    host.counted->setStyle(&mayAnimate);
    const QImage first = rendered(host.widget);
    EXPECT_EQ(rendered(host.widget), first);
    EXPECT_EQ(host.counted->direct, 2);
}

} // namespace
