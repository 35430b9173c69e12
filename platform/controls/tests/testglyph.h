/*
 * A heap-only test control that hands out two interfaces from one object: the windowless one for
 * drawing, hit tests and mouse presses, and the dispatch one for properties found by number. Draws
 * and presses leave counts and last values in public fields, which a test reads back. Property
 * values sit in a map apart from the colour that is painted, so writing one through dispatch does
 * not change the look. The object lives by its reference count: it is born with one reference and
 * deletes itself when the last is released.
 */
#pragma once

#include "platform/com/controlhosting.h"
#include "platform/com/dispatch.h"
#include "platform/com/typeinfo.h"

#include <QColor>
#include <QPainter>

#include <map>

// A windowless control for the tests: fills its box with one colour, optionally leaves a hole in the
// middle that hit tests fall through, records presses, and has three properties of which two can be
// written.
class TestGlyph final : public platform::com::IWindowlessControl, public platform::com::IDispatch {
public:
    enum : platform::com::DispId { kColor = 1, kSerial = 2, kSize = 3 };

    explicit TestGlyph(QColor color, bool hole = false)
        : mColor(color)
        , mHole(hole) {
        // QRgb keeps alpha in the top byte, so an opaque colour turns into a negative Long: red,
        // 0xFFFF0000, is stored as -65536.
        mValues[kColor] = platform::Variant(std::int32_t(color.rgb()));
        mValues[kSerial] = platform::Variant(std::int16_t(0));
        mValues[kSize] = platform::Variant(1.0);
    }

    // Each cast must come before the pointer becomes void*, because the two bases sit at different
    // addresses within the object. IUnknown shares the answer of IWindowlessControl, which gives
    // the object one identity.
    platform::com::HResult queryInterface(const platform::com::Guid& iid, void** object) override {
        if (iid == IWindowlessControl::iid || iid == IUnknown::iid)
            *object = static_cast<IWindowlessControl*>(this);
        else if (iid == IDispatch::iid)
            *object = static_cast<IDispatch*>(this);
        else
            return platform::com::HResult::NoInterface;
        // The pointer handed out carries its own reference, which the caller has to release.
        addRef();
        return platform::com::HResult::Ok;
    }
    std::uint32_t addRef() override { return ++mRefs; }
    std::uint32_t release() override {
        // The count is copied first, since mRefs must not be read once the object has deleted
        // itself.
        const std::uint32_t left = --mRefs;
        if (left == 0)
            delete this;
        return left;
    }

    void setSite(platform::com::IControlSite* site) override { mSite = site; }
    void draw(QPainter& painter, const QRectF& bounds) override {
        ++draws;
        painter.fillRect(bounds, mColor);
    }
    bool hitTest(const QPointF& point, const QRectF& bounds) override {
        // The hole is the middle half each way, measured from the box's own corner: for a 40 x 20
        // box it starts at (10, 5) and is 20 x 10.
        const QRectF hole(bounds.width() / 4, bounds.height() / 4, bounds.width() / 2, bounds.height() / 2);
        return !(mHole && hole.contains(point));
    }
    void mousePress(int button, int, const QPointF& point) override {
        ++presses;
        lastButton = button;
        lastPoint = point;
    }

    const platform::com::TypeInfo* typeInfo() const override { return &type(); }
    platform::com::DispId idOfName(std::string_view) const override { return platform::com::kDispIdUnknown; }
    platform::com::HResult invoke(platform::com::DispId id, platform::com::InvokeKind kind,
                                  std::span<platform::com::DispArg> args, platform::Variant* result,
                                  platform::com::ExceptionInfo*) override {
        // Checked first so that the operator[] below can't add an entry for an unknown id. A get
        // needs a result to write to, and a put needs at least one argument.
        if (!mValues.count(id))
            return platform::com::HResult::MemberNotFound;
        if (kind == platform::com::InvokeKind::PropertyGet)
            *result = mValues[id];
        else if (kind == platform::com::InvokeKind::PropertyPut && id != kSerial)
            mValues[id] = args[0].value;
        else
            return platform::com::HResult::MemberNotFound;
        return platform::com::HResult::Ok;
    }

    platform::Variant value(platform::com::DispId id) const { return mValues.at(id); }
    // Goes round the write check in invoke, so a test can change kSerial as well.
    void setValue(platform::com::DispId id, platform::Variant value) { mValues[id] = std::move(value); }
    platform::com::IControlSite* site() const { return mSite; }
    std::uint32_t references() const { return mRefs; }

    // A new look, told to the site as a control does.
    void setColor(QColor color) {
        mColor = color;
        // Comes after the new colour is stored, so a repaint made during this call already uses
        // it.
        if (mSite)
            mSite->invalidate();
    }

    int draws = 0;
    int presses = 0;
    int lastButton = 0;
    QPointF lastPoint;

private:
    // Private, so a TestGlyph on the stack or a plain delete from outside doesn't compile;
    // release() is the way to end one.
    ~TestGlyph() = default;

    static const platform::com::TypeInfo& type() {
        using namespace platform::com;
        // Built once at the first call and kept until the program ends, so the pointer from
        // typeInfo() outlives any one glyph.
        static const TypeInfo info = [] {
            TypeInfo t;
            t.name = "_testGlyph";
            auto add = [&t](DispId id, const char* name, MemberKind kind, platform::VariantType type) {
                t.members.push_back(MemberInfo{id, name, kind, type, {}});
            };
            // A property that can be written takes two entries under one id, a get and a put.
            // Serial has just the get, in step with what invoke allows.
            add(kColor, "Color", MemberKind::PropertyGet, platform::VariantType::Long);
            add(kColor, "Color", MemberKind::PropertyPut, platform::VariantType::Long);
            add(kSerial, "Serial", MemberKind::PropertyGet, platform::VariantType::Integer);
            add(kSize, "Size", MemberKind::PropertyGet, platform::VariantType::Double);
            add(kSize, "Size", MemberKind::PropertyPut, platform::VariantType::Double);
            return t;
        }();
        return info;
    }

    QColor mColor;
    bool mHole;
    std::uint32_t mRefs = 1;
    platform::com::IControlSite* mSite = nullptr;
    std::map<platform::com::DispId, platform::Variant> mValues;
};
