#pragma once

// Readable Qt values in GoogleTest's failure messages, instead of their bytes.
#include <QByteArray>
#include <QColor>
#include <QDebug>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <ostream>

namespace platform::testing {

template <typename T> void printByDebug(const T& value, std::ostream* out) {
    QString text;
    QDebug(&text).nospace() << value;
    *out << text.toStdString();
}

} // namespace platform::testing

inline void PrintTo(const QString& value, std::ostream* out) {
    *out << '"' << value.toStdString() << '"';
}
inline void PrintTo(const QByteArray& value, std::ostream* out) {
    platform::testing::printByDebug(value, out);
}
inline void PrintTo(const QPoint& value, std::ostream* out) {
    platform::testing::printByDebug(value, out);
}
inline void PrintTo(const QPointF& value, std::ostream* out) {
    platform::testing::printByDebug(value, out);
}
inline void PrintTo(const QSize& value, std::ostream* out) {
    platform::testing::printByDebug(value, out);
}
inline void PrintTo(const QRect& value, std::ostream* out) {
    platform::testing::printByDebug(value, out);
}
inline void PrintTo(const QRectF& value, std::ostream* out) {
    platform::testing::printByDebug(value, out);
}
inline void PrintTo(const QColor& value, std::ostream* out) {
    *out << value.name(QColor::HexArgb).toStdString();
}
inline void PrintTo(const QImage& value, std::ostream* out) {
    *out << "QImage(" << value.width() << "x" << value.height() << ", format " << int(value.format()) << ")";
}
