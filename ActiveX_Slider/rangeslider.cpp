/*
 * Builds a frame with two thumbs and a track line, and turns pointer moves, keys and values set by
 * assistive technology into thumb positions. Pointer moves enter the two mouse-move handlers
 * directly, while keys and accessible values first become a target Left and pass through
 * moveThumbTowards into the same handlers. Each handler places its thumb, updates the line's end,
 * recomputes both values from the thumb positions and then calls the Changed handler. setRange and
 * placeThumb share the recomputing step but raise no Changed. Positions are in twips.
 */
#include "ActiveX_Slider/rangeslider.h"

#include "ActiveX_Slider/thumbbox.h"
#include "ActiveX_Slider/thumbpicture.h"

#include "platform/controls/line.h"
#include "platform/controls/picturebox.h"
#include "platform/runtime/rounding.h"

#include <QAccessible>

#include <algorithm>
#include <optional>

namespace pennatrixocx {

using platform::controls::Line;
using platform::controls::PictureBox;

namespace {

// The y of both ends of the track line, in twips below the frame's top, so the line stays level.
constexpr float kLineHeight = 120;

// The system colours the frame takes (classic scroll-bar grey, window text).
const QColor kScrollBarColor(212, 208, 200);
const QColor kWindowTextColor(0, 0, 0);

PictureBox* newThumb(PictureBox* frame, const char* name, float left, const QColor& back,
                     const QColor& fore) {
    auto* box = new ThumbBox(frame);
    box->setObjectName(name);
    box->setBorderStyle(PictureBox::BorderStyle::None);
    box->setBackColor(back);
    box->setForeColor(fore);
    box->setPicture(thumbPicture());
    box->setExtent(left, 0, kThumbWidth, 360);
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}

std::optional<ThumbKey> thumbKeyOf(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        return ThumbKey::StepDown;
    case Qt::Key_Right:
    case Qt::Key_Up:
        return ThumbKey::StepUp;
    case Qt::Key_PageDown:
        return ThumbKey::PageDown;
    case Qt::Key_PageUp:
        return ThumbKey::PageUp;
    case Qt::Key_Home:
        return ThumbKey::Lowest;
    case Qt::Key_End:
        return ThumbKey::Highest;
    default:
        return std::nullopt;
    }
}

} // namespace

RangeSlider::RangeSlider(QWidget* parent)
    : Container(parent) {
    installRangeSliderAccessibility();
    setObjectName("rangeSlider");
    resize(sizeHint());
    // The order matters: initialize measures the frame and thumbs made here, and the focus proxy
    // below needs mPicLeft.
    createConstituents();
    initialize();
    // The control's own tab order: picFrame takes no focus, then the left thumb, then the right.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(mPicLeft);
}

QSize RangeSlider::sizeHint() const {
    return {int(toPixels(kWidth)), int(toPixels(kHeight))};
}

void RangeSlider::createConstituents() {
    mPicFrame = new PictureBox(this);
    mPicFrame->setObjectName("picFrame");
    mPicFrame->setBackColor(kScrollBarColor);
    mPicFrame->setForeColor(kWindowTextColor);
    mPicFrame->setExtent(0, 0, 2280, 375);
    mPicLeft = newThumb(mPicFrame, "picLeft", 0, QColor(192, 192, 192), QColor(224, 224, 224));
    mPicRight = newThumb(mPicFrame, "picRight", 2040, QColor(192, 192, 192), QColor(192, 192, 192));
    mLine1 = new Line(mPicFrame);
    mLine1->setColor(Qt::black);
    mLine1->setLineWidth(2);
    mLine1->setPoints(240, kLineHeight, 2160, kLineHeight);
    connect(mPicLeft, &Container::mouseMove, this, &RangeSlider::picLeftMouseMove);
    connect(mPicRight, &Container::mouseMove, this, &RangeSlider::picRightMouseMove);
    connect(mPicLeft, &PictureBox::keyDown, this,
            [this](int key, int) { thumbKeyDown(ThumbSide::Left, key); });
    connect(mPicRight, &PictureBox::keyDown, this,
            [this](int key, int) { thumbKeyDown(ThumbSide::Right, key); });
}

// Replaces the extents given at creation. With a frame 2280 wide and thumbs 230 wide the right
// thumb goes from 2040 to 2050, flush with the frame's right edge, and the line runs from 230 to
// 2050.
void RangeSlider::initialize() {
    const float frameHeight = mPicFrame->extentHeight();
    mPicLeft->setExtent(0, 0, kThumbWidth, frameHeight);
    mPicRight->setLeft(mPicFrame->extentWidth() - mPicRight->extentWidth());
    mPicRight->setExtent(mPicRight->left(), 0, kThumbWidth, frameHeight);
    mLine1->setPoints(mPicLeft->extentWidth(), kLineHeight, mPicRight->left(), kLineHeight);
}

// The thumbs stay put and both values are worked out anew on the new scale, which replaces a
// RangeLeft or RangeRight set directly.
void RangeSlider::setRange(std::int16_t value) {
    mRange = value;
    thumbsToValues();
}

void RangeSlider::thumbsToValues() {
    const std::int16_t leftBefore = mRangeLeft;
    const std::int16_t rightBefore = mRangeRight;
    const ThumbTrack now = track();
    // Over a travel of 1820 twips with Range 500, a left thumb at 910 gives 250. Ties go to the
    // even number: with Range 1820 a Left of 2.5 gives 2 and 3.5 gives 4.
    mRangeLeft = platform::toInt16(valueForLeft(ThumbSide::Left, now, now.leftThumb));
    mRangeRight = platform::toInt16(valueForLeft(ThumbSide::Right, now, now.rightThumb));
    // Holds RangeRight at or below Range. This shows on a negative scale: with Range -100 a right
    // thumb halfway gives -50, which is above -100, so -100 is stored.
    if (mRangeRight > mRange)
        mRangeRight = static_cast<std::int16_t>(mRange);
    announceValues(leftBefore, rightBefore);
}

void RangeSlider::announceValues(std::int16_t leftBefore, std::int16_t rightBefore) {
    for (const auto& [side, before] :
         {std::pair{ThumbSide::Left, leftBefore}, {ThumbSide::Right, rightBefore}}) {
        // A drag held against a stop stays silent to the screen reader, although Changed is still
        // raised for it.
        if (thumbValue(side) == before)
            continue;
        QAccessibleValueChangeEvent event(thumb(side), int(thumbValue(side)));
        QAccessible::updateAccessibility(&event);
    }
}

void RangeSlider::moveThumbTowards(ThumbSide side, float left) {
    // The handlers take x from the thumb's own left edge, so the target is made relative: from 910
    // to 1000 is x = 90. They ignore moves without the left button, hence the button passed below.
    const float x = left - thumb(side)->left();
    if (side == ThumbSide::Left)
        picLeftMouseMove(platform::controls::kLeftButton, 0, x, 0);
    else
        picRightMouseMove(platform::controls::kLeftButton, 0, x, 0);
}

QWidget* RangeSlider::thumbWidget(ThumbSide side) const {
    return thumb(side);
}

void RangeSlider::moveThumbToValue(ThumbSide side, double value) {
    if (const auto left = leftForValue(side, value))
        moveThumbTowards(side, *left);
}

void RangeSlider::placeThumb(ThumbSide side, float left) {
    if (side == ThumbSide::Left) {
        // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined
        // for crossed bounds. The min in the other branch does the same for the right thumb.
        mPicLeft->setLeft(std::clamp(left, 0.0f, std::max(0.0f, mPicRight->left() - kThumbWidth)));
        mLine1->setX1(mPicLeft->left() + mPicLeft->extentWidth());
    } else {
        const float end = mPicFrame->extentWidth() - kThumbWidth;
        mPicRight->setLeft(std::clamp(left, std::min(end, mPicLeft->left() + kThumbWidth), end));
        mLine1->setX2(mPicRight->left());
    }
    thumbsToValues();
}

ThumbTrack RangeSlider::track() const {
    return {mPicLeft->left(), mPicRight->left(), mPicFrame->extentWidth(), mRange};
}

QWidget* RangeSlider::accessibleFace() {
    return this;
}

void RangeSlider::thumbKeyDown(ThumbSide side, int key) {
    const std::optional<ThumbKey> thumbKey = thumbKeyOf(key);
    if (!thumbKey)
        return;
    moveThumbTowards(side, thumbKeyTarget(*thumbKey, side, track()));
}

// x: the pointer's distance from the thumb's left edge, in twips.
void RangeSlider::picLeftMouseMove(int button, int, float x, float) {
    if (button != platform::controls::kLeftButton)
        return;
    const float left = mPicLeft->left();
    // The Left at which the two thumbs just touch: 2050 - 230 = 1820 with the right thumb at its
    // end.
    const float against = mPicRight->left() - kThumbWidth;
    if (left + x <= mPicFrame->left())
        mPicLeft->setLeft(0);
    else if (x >= 0 && against <= left)
        mPicLeft->setLeft(against);
    else
        // Stops against the other thumb within this same move instead of overlapping it.
        mPicLeft->setLeft(std::min(left + x, against));
    mLine1->setX1(mPicLeft->left() + mPicLeft->extentWidth());
    thumbsToValues();
    // Raised last, so that a handler reading the values gets the new ones, and raised even when
    // the move changed nothing.
    raiseChanged();
}

void RangeSlider::picRightMouseMove(int button, int, float x, float) {
    if (button != platform::controls::kLeftButton)
        return;
    const float right = mPicRight->left();
    const float against = mPicLeft->left() + mPicLeft->extentWidth();
    // Compares right edges. From 2040, x = 10 reaches 2280, the frame's edge, so the thumb goes to
    // 2050; x = 1 reaches only 2271, so it goes to 2041.
    if (right + x + mPicRight->extentWidth() >= mPicFrame->left() + mPicFrame->extentWidth())
        mPicRight->setLeft(mPicFrame->extentWidth() - kThumbWidth);
    else if (x <= 0 && against >= right)
        mPicRight->setLeft(against);
    else
        mPicRight->setLeft(std::max(right + x, against));
    mLine1->setX2(mPicRight->left());
    thumbsToValues();
    raiseChanged();
}

void RangeSlider::raiseChanged() {
    // Calling an empty std::function throws, so a slider without a handler skips the call.
    if (mChanged)
        mChanged(mRangeLeft, mRangeRight);
}

} // namespace pennatrixocx
