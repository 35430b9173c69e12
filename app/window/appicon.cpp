/*
 * Paints the program icon in code, at any requested size. appIconImage lays the street background
 * and then the house over it, and appIcon collects the 16 and 32 pixel versions into one QIcon.
 */
#include "app/window/appicon.h"

#include <QPainter>

namespace brellix {

namespace {

// The classic 16-colour palette entries the icon uses.
const QColor kWhite(255, 255, 255);
const QColor kSilver(192, 192, 192);
const QColor kGray(128, 128, 128);
const QColor kBlack(0, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kLime(0, 255, 0);
const QColor kMaroon(128, 0, 0);
const QColor kYellow(255, 255, 0);

void drawStreets(QPainter& p, int s) {
    p.fillRect(0, 0, s, s, kSilver);
    // An eighth of the side but at least 2 pixels: 4 at size 32, 2 at size 16.
    const int street = qMax(2, s / 8);
    p.fillRect(0, s * 3 / 4, s, street, kWhite);
    p.fillRect(s / 8, 0, street, s, kWhite);
}

void drawHouse(QPainter& p, int s) {
    // The house is laid out on a 32-unit grid, so a unit is 1 pixel at size 32 and half a pixel at
    // 16.
    const qreal unit = s / 32.0;
    const QRectF body(10 * unit, 14 * unit, 16 * unit, 12 * unit);
    const QPolygonF roof(
        {QPointF(8 * unit, 15 * unit), QPointF(18 * unit, 5 * unit), QPointF(28 * unit, 15 * unit)});
    p.setPen(QPen(kBlack, qMax(1.0, unit)));
    p.setBrush(kLime);
    p.drawRect(body);
    p.setBrush(kMaroon);
    p.drawPolygon(roof);
    p.setBrush(kGreen);
    p.drawRect(QRectF(16 * unit, 19 * unit, 5 * unit, 7 * unit));
    // At size 16 this square would be only 1.5 pixels wide, so it is left out.
    if (s >= 32) {
        p.setBrush(kYellow);
        p.drawRect(QRectF(12 * unit, 17 * unit, 3 * unit, 3 * unit));
    }
    p.setPen(kGray);
    p.drawLine(QPointF(0, s - 1), QPointF(s - 1, s - 1));
}

} // namespace

QImage appIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    QPainter painter(&image);
    // Must come first: a new QImage has uninitialised pixels, and the silver fill here covers them
    // all.
    drawStreets(painter, size);
    drawHouse(painter, size);
    painter.end();
    return image;
}

QIcon appIcon() {
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(QPixmap::fromImage(appIconImage(size)));
    return icon;
}

} // namespace brellix
