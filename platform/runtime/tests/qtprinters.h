/*
 * Overloads of PrintTo that GoogleTest finds through the namespace of the value's type, which is
 * why they stand beside the Qt types in the global namespace.
 */
#pragma once

// Readable Qt values in GoogleTest's failure messages, instead of their bytes.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& value, std::ostream* out) {
    *out << '"' << value.toStdString() << '"';
}
inline void PrintTo(const QByteArray& value, std::ostream* out) {
    *out << '"' << value.toStdString() << "\" (" << value.size() << " bytes)";
}
inline void PrintTo(const QPoint& p, std::ostream* out) {
    *out << '(' << p.x() << ", " << p.y() << ')';
}
inline void PrintTo(const QPointF& p, std::ostream* out) {
    *out << '(' << p.x() << ", " << p.y() << ')';
}
inline void PrintTo(const QSize& s, std::ostream* out) {
    *out << s.width() << " x " << s.height();
}
inline void PrintTo(const QSizeF& s, std::ostream* out) {
    *out << s.width() << " x " << s.height();
}
// Gives the corner and the size, not the second corner, because QRect::right() is x + width - 1:
// QRect(1, 2, 3, 4) prints (1, 2) 3 x 4.
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << '(' << r.x() << ", " << r.y() << ") " << r.width() << " x " << r.height();
}
inline void PrintTo(const QRectF& r, std::ostream* out) {
    *out << '(' << r.x() << ", " << r.y() << ") " << r.width() << " x " << r.height();
}
// HexArgb keeps the alpha, so opaque red reads #ffff0000; the plain name would print colours that
// differ only in alpha alike.
inline void PrintTo(const QColor& value, std::ostream* out) {
    *out << value.name(QColor::HexArgb).toStdString();
}
inline void PrintTo(const QImage& image, std::ostream* out) {
    *out << "image " << image.width() << " x " << image.height() << ", format " << int(image.format());
}
