#include "platform/controls/coveragemask.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // each column of words, which lie one after another, two rows at a time, rather than branch on
    // each word; a column with a pixel missing ends the test.
    for (int w = firstWord; w <= lastWord; ++w) {
        const std::uint64_t need = bitsOf(w == firstWord ? s.x0 % 64 : 0, w == lastWord ? s.x1 % 64 : 63);
        const std::uint64_t* column = mBits.data() + std::size_t(w) * mRows + std::size_t(s.y0);
        std::uint64_t missing = 0;
        std::size_t y = 0;
#if defined(__SSE2__)
        const __m128i needs = _mm_set1_epi64x(std::int64_t(need));
        const auto missingOf = [column, needs](std::size_t at) {
            return _mm_andnot_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(column + at)), needs);
        };
        __m128i gathered = _mm_setzero_si128();
        __m128i more = _mm_setzero_si128();
        for (; y + 4 <= rows; y += 4) {
            gathered = _mm_or_si128(gathered, missingOf(y));
            more = _mm_or_si128(more, missingOf(y + 2));
        }
        if (y + 2 <= rows) {
            gathered = _mm_or_si128(gathered, missingOf(y));
            y += 2;
        }
        gathered = _mm_or_si128(gathered, more);
        gathered = _mm_or_si128(gathered, _mm_unpackhi_epi64(gathered, gathered));
        missing = std::uint64_t(_mm_cvtsi128_si64(gathered));
#endif
        for (; y < rows; ++y)
            missing |= need & ~column[y];
        if (missing != 0)
            return false;
    }
    return true;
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
