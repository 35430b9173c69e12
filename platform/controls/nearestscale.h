#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <vector>

namespace platform::controls {

// A picture scaled to another size by nearest pixel, exactly as QImage::scaled with
// Qt::FastTransformation scales it (for pictures of 32 bits a pixel), but only the part asked for: an
// enlarged map is shown a window at a time, and a whole copy at the zoom level would cost megabytes and a
// long first paint.
class NearestScale {
public:
    // The source column and row of every pixel of the scaled picture, taken from Qt's own scaling
    // of a row and of a column of index pixels.
    NearestScale(QSize from, QSize to);

    QSize size() const { return mSize; }
    // The pixels of part (in the scaled picture, inside it) of picture (of the size from) scaled,
    // written into into, which is made part's size in picture's format.
    void copy(const QImage& picture, const QRect& part, QImage& into) const;

private:
    QSize mSize;
    std::vector<int> mColumns;
    std::vector<int> mRows;
};

} // namespace platform::controls
