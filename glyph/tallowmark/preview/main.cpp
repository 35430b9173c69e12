// Renders a sheet of house glyphs over a plain street pattern, for looking at them by hand:
// tallowmark-preview OUT.png [ZOOM]
#include "glyph/tallowmark/glyphrenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kCell = 44;
const QSize kBox(33, 41);

void paintStreets(QImage& sheet) {
    // A new QImage holds uninitialised pixels, so the fill must come before any drawing.
    sheet.fill(QColor(238, 234, 222));
    QPainter painter(&sheet);
    painter.setPen(QPen(QColor(255, 255, 255), 6));
    for (int x = 20; x < sheet.width(); x += 90)
        painter.drawLine(x, 0, x + 30, sheet.height());
    for (int y = 30; y < sheet.height(); y += 70)
        painter.drawLine(0, y, sheet.width(), y - 10);
    painter.setPen(QPen(QColor(200, 190, 170), 1));
    for (int y = 60; y < sheet.height(); y += 70)
        painter.drawLine(0, y, sheet.width(), y + 5);
}

void paintGlyphs(QImage& sheet) {
    tallowmark::GlyphRenderer& renderer = tallowmark::GlyphRenderer::shared();
    QPainter painter(&sheet);
    const double sizes[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    for (int type = 0; type < 3; ++type)
        for (int level = 0; level < 4; ++level)
            for (int s = 0; s < 5; ++s) {
                // One row per type, five sizes per level: level 3 at size 1.0 is column 19, its
                // box spanning x 842 to 875 of 892.
                const QRectF box((level * 5 + s) * kCell + 6, type * kCell * 1.2 + 6, kBox.width(),
                                 kBox.height());
                renderer.draw(painter, box, tallowmark::glyphLook(type, level, sizes[s], kBox));
            }
    // A cluster as houses lie on a street: overlapping glyphs of mixed looks, sizes above 1 too.
    const int y0 = static_cast<int>(3 * kCell * 1.2) + 20;
    for (int i = 0; i < 14; ++i) {
        // Steps of 19 under a width of 33 make neighbours overlap; the lowest box ends at 178 + 18
        // + 41 = 237 of 248.
        const QRectF box(20 + i * 19, y0 + (i % 3) * 9, kBox.width(), kBox.height());
        renderer.draw(painter, box, tallowmark::glyphLook(i % 3, i % 5, 0.25 + (i % 6) * 0.25, kBox));
    }
}

} // namespace

int main(int argc, char** argv) {
    // Takes the Qt options it knows out of argv, so the arguments are counted only afterwards.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tallowmark-preview OUT.png [ZOOM]\n");
        return 2;
    }
    const int zoom = argc > 2 ? std::atoi(argv[2]) : 1;
    QImage sheet(20 * kCell + 12, static_cast<int>(3 * kCell * 1.2) + 90,
                 QImage::Format_ARGB32_Premultiplied);
    paintStreets(sheet);
    paintGlyphs(sheet);
    // Text that atoi cannot read gives 0 and leaves the sheet unscaled; the fast transformation
    // repeats pixels without blending.
    if (zoom > 1)
        sheet = sheet.scaled(sheet.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "tallowmark-preview: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
