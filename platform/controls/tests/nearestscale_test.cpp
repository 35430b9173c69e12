/*
 * Compares NearestScale with Qt's own fast scaling. Each case scales a picture of pseudo-random
 * colours whole with QImage::scaled, then asks NearestScale for six rectangles of the result and
 * expects the pixels found by cutting them from Qt's picture.
 */
#include "platform/controls/nearestscale.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace platform::controls;

namespace {

// Every pixel its own colour, so that a pixel taken from the wrong source cannot match by chance.
QImage numbered(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // Unsigned arithmetic wraps at 32 bits by definition, and the fixed seed repeats the
            // same picture. The shift below drops the low 8 bits, the least random ones of such a
            // generator.
            state = state * 1664525u + 1013904223u;
            picture.setPixel(x, y, 0xff000000u | (state >> 8));
        }
    return picture;
}

struct ScaleCase : platform::testing::NamedCase {
    QSize from;
    QSize to;
};

class NearestScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// The whole scaled picture and parts of it at its corners, edges and middle.
TEST_P(NearestScaleTest, EveryPartIsThatPartOfQtsScaledPicture) {
    const ScaleCase& c = GetParam();
    const QImage picture = numbered(c.from);
    const QImage expected = picture.scaled(c.to, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const NearestScale scale(c.from, c.to);
    const int w = c.to.width(), h = c.to.height();
    // The + 1 keeps the middle part from being empty at small sizes: 3 by 2 gives the rectangle at
    // (1, 0), 2 wide and 1 high.
    const QRect parts[] = {QRect(QPoint(0, 0), c.to), QRect(0, 0, 1, 1),
                           QRect(w - 1, h - 1, 1, 1), QRect(w / 3, h / 4, w / 2 + 1, h / 3 + 1),
                           QRect(w - 1, 0, 1, h),     QRect(0, h - 1, w, 1)};
    // One image serves all the calls, so copy must also cope with a target left over in another
    // size.
    QImage part;
    for (const QRect& r : parts) {
        scale.copy(picture, r, part);
        EXPECT_EQ(part, expected.copy(r))
            << "part " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
}

// MapAtLevelOne shrinks the width from 640 to 633 while the height grows from 702 to 721.
INSTANTIATE_TEST_SUITE_P(Sizes, NearestScaleTest,
                         ::testing::Values(ScaleCase{{"MapAtLevelTwo"}, {640, 702}, {1266, 1442}},
                                           ScaleCase{{"MapAtLevelFive"}, {640, 702}, {3165, 3605}},
                                           ScaleCase{{"MapAtLevelOne"}, {640, 702}, {633, 721}},
                                           ScaleCase{{"HalfSize"}, {640, 702}, {320, 351}},
                                           ScaleCase{{"OddGrowth"}, {7, 5}, {23, 11}},
                                           ScaleCase{{"OneSourcePixel"}, {1, 1}, {9, 4}},
                                           ScaleCase{{"ShrunkToTwoPixels"}, {40, 20}, {3, 2}}),
                         platform::testing::caseName);

} // namespace
