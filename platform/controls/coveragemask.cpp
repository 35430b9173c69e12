#include "platform/controls/coveragemask.h"

#include <algorithm>

namespace platform::controls {

namespace {

// The bits of columns first .. last (inclusive, 0 .. 63) of one word.
std::uint64_t bitsOf(int first, int last) {
    const std::uint64_t upTo = last == 63 ? ~std::uint64_t(0) : (std::uint64_t(1) << (last + 1)) - 1;
    return upTo & ~((std::uint64_t(1) << first) - 1);
}

// Columns and rows counted from an area's top-left corner.
struct Span {
    int x0, x1, y0, y1; // inclusive
};

// The first and last of a mirrored range swapped, as QRect::normalized does.
inline void normalize(int& first, int& last) {
    if (last < first - 1) {
        const int was = first;
        first = last + 1;
        last = was - 1;
    }
}

// The part of r inside area, in columns and rows from area's top-left corner; false when none is.
inline bool spanInside(const QRect& r, const QRect& area, Span& span) {
    // QRect's own intersection and normalisation are calls into the library; this is the hottest
    // test of a paint.
    int left = r.left(), right = r.right(), top = r.top(), bottom = r.bottom();
    normalize(left, right);
    normalize(top, bottom);
    span.x0 = std::max(left, area.left()) - area.left();
    span.x1 = std::min(right, area.right()) - area.left();
    span.y0 = std::max(top, area.top()) - area.top();
    span.y1 = std::min(bottom, area.bottom()) - area.top();
    return span.x0 <= span.x1 && span.y0 <= span.y1;
}

} // namespace

void CoverageMask::reset(const QRect& area) {
    mArea = area.normalized();
    mWordsPerRow = mArea.isEmpty() ? 0 : std::size_t(mArea.width() + 63) / 64;
    mRows = mArea.isEmpty() ? 0 : std::size_t(mArea.height());
    mBits.assign(mWordsPerRow * mRows, 0);
}

bool CoverageMask::covers(const QRect& r) const {
    Span s{};
    if (mArea.isEmpty() || !spanInside(r, mArea, s))
        return true;
    const int firstWord = s.x0 / 64;
    const int lastWord = s.x1 / 64;
    const std::size_t rows = std::size_t(s.y1 - s.y0 + 1);
    // Most boxes asked for are covered, so every row is read anyway: gather what is missing down
    // each column of words, which lie one after another, rather than branch on each word.
    std::uint64_t missing = 0;
    for (int w = firstWord; w <= lastWord; ++w) {
        const std::uint64_t need = bitsOf(w == firstWord ? s.x0 % 64 : 0, w == lastWord ? s.x1 % 64 : 63);
        const std::uint64_t* column = mBits.data() + std::size_t(w) * mRows + std::size_t(s.y0);
        for (std::size_t y = 0; y < rows; ++y)
            missing |= need & ~column[y];
    }
    return missing == 0;
}

void CoverageMask::claim(const QRect& r) {
    Span s{};
    if (mArea.isEmpty() || !spanInside(r, mArea, s))
        return;
    const int firstWord = s.x0 / 64;
    const int lastWord = s.x1 / 64;
    const std::size_t rows = std::size_t(s.y1 - s.y0 + 1);
    for (int w = firstWord; w <= lastWord; ++w) {
        const std::uint64_t bits = bitsOf(w == firstWord ? s.x0 % 64 : 0, w == lastWord ? s.x1 % 64 : 63);
        std::uint64_t* column = mBits.data() + std::size_t(w) * mRows + std::size_t(s.y0);
        for (std::size_t y = 0; y < rows; ++y)
            column[y] |= bits;
    }
}

} // namespace platform::controls
