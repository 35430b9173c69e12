#include "platform/controls/coveragemask.h"

#include <algorithm>

namespace platform::controls {

namespace {

// The bits of columns first .. last (inclusive, 0 .. 63) of one word.
std::uint64_t bitsOf(int first, int last) {
    const std::uint64_t upTo = last == 63 ? ~std::uint64_t(0) : (std::uint64_t(1) << (last + 1)) - 1;
    return upTo & ~((std::uint64_t(1) << first) - 1);
}

} // namespace

void CoverageMask::reset(const QRect& area) {
    mArea = area.normalized();
    mWordsPerRow = mArea.isEmpty() ? 0 : std::size_t(mArea.width() + 63) / 64;
    mBits.assign(mWordsPerRow * std::size_t(std::max(0, mArea.height())), 0);
}

bool CoverageMask::covers(const QRect& r) const {
    const QRect inside = r & mArea;
    if (inside.isEmpty())
        return true;
    const int x0 = inside.left() - mArea.left();
    const int x1 = inside.right() - mArea.left();
    const int firstWord = x0 / 64;
    const int lastWord = x1 / 64;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const std::uint64_t* bits = row(y);
        for (int w = firstWord; w <= lastWord; ++w) {
            const std::uint64_t need = bitsOf(w == firstWord ? x0 % 64 : 0, w == lastWord ? x1 % 64 : 63);
            if ((bits[w] & need) != need)
                return false;
        }
    }
    return true;
}

void CoverageMask::claim(const QRect& r) {
    const QRect inside = r & mArea;
    if (inside.isEmpty())
        return;
    const int x0 = inside.left() - mArea.left();
    const int x1 = inside.right() - mArea.left();
    const int firstWord = x0 / 64;
    const int lastWord = x1 / 64;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        std::uint64_t* bits = row(y);
        for (int w = firstWord; w <= lastWord; ++w)
            bits[w] |= bitsOf(w == firstWord ? x0 % 64 : 0, w == lastWord ? x1 % 64 : 63);
    }
}

} // namespace platform::controls
