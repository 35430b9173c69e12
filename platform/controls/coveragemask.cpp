#include "platform/controls/coveragemask.h"

#include <algorithm>

namespace platform::controls {

namespace {

// The bits of columns first .. last (inclusive, 0 .. 63) of one word.
std::uint64_t bitsOf(int first, int last) {
    const std::uint64_t upTo = last == 63 ? ~std::uint64_t(0) : (std::uint64_t(1) << (last + 1)) - 1;
    return upTo & ~((std::uint64_t(1) << first) - 1);
}

// The part of r inside area, in columns and rows from area's top-left corner; false when none is.
struct Span {
    int x0, x1, y0, y1; // inclusive
};
bool spanInside(const QRect& r, const QRect& area, Span& span) {
    // QRect's own intersection is a call into the library; this is the hottest test of a paint.
    const QRect n = r.normalized();
    span.x0 = std::max(n.left(), area.left()) - area.left();
    span.x1 = std::min(n.right(), area.right()) - area.left();
    span.y0 = std::max(n.top(), area.top()) - area.top();
    span.y1 = std::min(n.bottom(), area.bottom()) - area.top();
    return !n.isEmpty() && span.x0 <= span.x1 && span.y0 <= span.y1;
}

} // namespace

void CoverageMask::reset(const QRect& area) {
    mArea = area.normalized();
    mWordsPerRow = mArea.isEmpty() ? 0 : std::size_t(mArea.width() + 63) / 64;
    mBits.assign(mWordsPerRow * std::size_t(std::max(0, mArea.height())), 0);
}

bool CoverageMask::covers(const QRect& r) const {
    Span s{};
    if (mArea.isEmpty() || !spanInside(r, mArea, s))
        return true;
    const int firstWord = s.x0 / 64;
    const int lastWord = s.x1 / 64;
    const std::uint64_t firstBits = bitsOf(s.x0 % 64, firstWord == lastWord ? s.x1 % 64 : 63);
    const std::uint64_t lastBits = bitsOf(0, s.x1 % 64);
    const std::uint64_t* bits = mBits.data() + std::size_t(s.y0) * mWordsPerRow + std::size_t(firstWord);
    // Most boxes asked for are covered, so every row is read anyway: gather what is missing
    // rather than branch on each word.
    std::uint64_t missing = 0;
    if (firstWord == lastWord) {
        for (int y = s.y0; y <= s.y1; ++y, bits += mWordsPerRow)
            missing |= firstBits & ~bits[0];
        return missing == 0;
    }
    const int lastOffset = lastWord - firstWord;
    for (int y = s.y0; y <= s.y1; ++y, bits += mWordsPerRow) {
        missing |= firstBits & ~bits[0];
        for (int w = 1; w < lastOffset; ++w)
            missing |= ~bits[w];
        missing |= lastBits & ~bits[lastOffset];
    }
    return missing == 0;
}

void CoverageMask::claim(const QRect& r) {
    Span s{};
    if (mArea.isEmpty() || !spanInside(r, mArea, s))
        return;
    const int firstWord = s.x0 / 64;
    const int lastWord = s.x1 / 64;
    const std::uint64_t firstBits = bitsOf(s.x0 % 64, firstWord == lastWord ? s.x1 % 64 : 63);
    const std::uint64_t lastBits = bitsOf(0, s.x1 % 64);
    std::uint64_t* bits = mBits.data() + std::size_t(s.y0) * mWordsPerRow + std::size_t(firstWord);
    const int lastOffset = lastWord - firstWord;
    for (int y = s.y0; y <= s.y1; ++y, bits += mWordsPerRow) {
        bits[0] |= firstBits;
        if (lastOffset == 0)
            continue;
        for (int w = 1; w < lastOffset; ++w)
            bits[w] = ~std::uint64_t(0);
        bits[lastOffset] |= lastBits;
    }
}

} // namespace platform::controls
