#pragma once

#include <QImage>

// A picture whose every pixel differs from its neighbours, so that a part copied from the wrong place
// or painted twice shows.
inline QImage gradientPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((7 * x) % 256, (5 * y) % 256, (3 * x + 11 * y) % 256));
    return picture;
}
