#pragma once

#include <QRect>

#include <cstdint>
#include <vector>

namespace platform::controls {

// One bit per pixel of an area: which pixels something opaque has already claimed. Painting front
// to back, a control whose pixels are all claimed would not show and need not be drawn.
class CoverageMask {
public:
    // Starts over on area with no pixel claimed.
    void reset(const QRect& area);

    // Whether every pixel of r inside the area is claimed; true for an r that misses the area.
    bool covers(const QRect& r) const;
    void claim(const QRect& r);

private:
    QRect mArea;
    std::size_t mWordsPerRow = 0;
    std::size_t mRows = 0;
    // Column by column: the words of one 64-pixel column for every row, then the next column.
    std::vector<std::uint64_t> mBits;
};

} // namespace platform::controls
