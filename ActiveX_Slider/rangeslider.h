#pragma once

#include "ActiveX_Slider/rangeslideraccessible.h"
#include "ActiveX_Slider/thumbkeys.h"

#include "platform/controls/container.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace platform::controls {
class Line;
class PictureBox;
} // namespace platform::controls

namespace pennatrixocx {

// The user control rangeSlider: a frame with two thumbs and the track line between them, measured in
// twips. The thumbs' Left properties are the state of the drag; the values follow from them.
class RangeSlider : public platform::controls::Container, public AccessibleRangeControl {
    Q_OBJECT

public:
    using ChangedHandler = std::function<void(std::int16_t left, std::int16_t right)>;

    static constexpr float kWidth = 2310;
    static constexpr float kHeight = 405;

    explicit RangeSlider(QWidget* parent = nullptr);

    std::int16_t range() const { return static_cast<std::int16_t>(mRange); }
    void setRange(std::int16_t value);
    std::int16_t rangeLeft() const { return mRangeLeft; }
    void setRangeLeft(std::int16_t value) { mRangeLeft = value; }
    std::int16_t rangeRight() const { return mRangeRight; }
    void setRangeRight(std::int16_t value) { mRangeRight = value; }

    // Raised synchronously from the thumbs' move handlers.
    void setChangedHandler(ChangedHandler handler) { mChanged = std::move(handler); }

    platform::controls::PictureBox* picFrame() const { return mPicFrame; }
    platform::controls::PictureBox* picLeft() const { return mPicLeft; }
    platform::controls::PictureBox* picRight() const { return mPicRight; }
    platform::controls::Line* line1() const { return mLine1; }
    platform::controls::PictureBox* thumb(ThumbSide side) const {
        return side == ThumbSide::Left ? mPicLeft : mPicRight;
    }

    // The value a thumb reports: RangeLeft or RangeRight.
    std::int16_t thumbValue(ThumbSide side) const override {
        return side == ThumbSide::Left ? mRangeLeft : mRangeRight;
    }
    // Where the thumbs stand now and the scale they report on.
    ThumbTrack track() const;
    // The Left at which a thumb reports value (before any stop); nullopt on a scale of no units.
    std::optional<float> leftForValue(ThumbSide side, double value) const {
        return thumbLeftForValue(side, track(), value);
    }
    // Moves a thumb towards Left = left exactly as one pointer move of the held thumb to there would:
    // the same stops, values and one Changed.
    void moveThumbTowards(ThumbSide side, float left);
    // Puts a thumb at Left = left, held within its end and the other thumb, as a program sets it
    // rather than a drag: the values follow and nothing is raised.
    void placeThumb(ThumbSide side, float left);

    QWidget* accessibleFace() override;
    QWidget* thumbWidget(ThumbSide side) const override;
    std::int16_t scaleEnd() const override { return range(); }
    void moveThumbToValue(ThumbSide side, double value) override;

    QSize sizeHint() const override;

private:
    void createConstituents();
    void initialize();
    void thumbsToValues();
    void picLeftMouseMove(int button, int shift, float x, float y);
    void picRightMouseMove(int button, int shift, float x, float y);
    void thumbKeyDown(ThumbSide side, int key);
    void announceValues(std::int16_t leftBefore, std::int16_t rightBefore);
    void raiseChanged();

    platform::controls::PictureBox* mPicFrame = nullptr;
    platform::controls::PictureBox* mPicLeft = nullptr;
    platform::controls::PictureBox* mPicRight = nullptr;
    platform::controls::Line* mLine1 = nullptr;

    std::int32_t mRange = 0;
    std::int16_t mRangeLeft = 0;
    std::int16_t mRangeRight = 0;
    ChangedHandler mChanged;
};

} // namespace pennatrixocx
