#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>

namespace controlstest {

// A progressive JPEG of size pixels in one colour whose last scan comes again repeats times: each
// repeat is a dozen bytes, and a decoder goes over every block of the picture again for each (about a
// minute for 10,000 repeats at 2048 x 2048). Empty when the JPEG writer is missing.
inline QByteArray progressiveJpegRepeatingItsLastScan(QSize size, int repeats) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(120, 130, 140));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(picture) || !bytes.endsWith("\xff\xd9"))
        return {};
    // Entropy-coded data never holds FF DA unstuffed: the last one starts the last scan.
    const qsizetype lastScan = bytes.lastIndexOf("\xff\xda");
    const QByteArray scan = bytes.mid(lastScan, bytes.size() - 2 - lastScan);
    bytes.chop(2);
    for (int i = 0; i < repeats; ++i)
        bytes += scan;
    return bytes + "\xff\xd9";
}

} // namespace controlstest
