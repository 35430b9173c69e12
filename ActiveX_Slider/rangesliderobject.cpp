/*
 * Exposes one slider widget to COM clients. Property calls come in through invoke, which passes
 * them to get or put, and these read or write the widget. In the other direction the widget's
 * Changed callback reaches fireChanged, which hands the values to the connection point's sinks.
 * The object deletes the widget at its own end, but holds it by a guarded pointer that reads null
 * once the widget is gone.
 */
#include "ActiveX_Slider/rangesliderobject.h"

#include "ActiveX_Slider/pennatrixlibrary.h"
#include "ActiveX_Slider/rangeslider.h"

#include "platform/controls/line.h"
#include "platform/controls/picturebox.h"

namespace pennatrixocx {

using namespace platform::com;
using platform::Variant;

RangeSliderObject::RangeSliderObject()
    : mTable(*pennatrixLibrary().interfaceById(kRangeSliderIid))
    , mEvents(*static_cast<IDispatch*>(this), kRangeSliderEventsIid)
    , mWindow(new RangeSlider) {
    mWindow->setChangedHandler([this](std::int16_t left, std::int16_t right) { fireChanged(left, right); });
}

RangeSliderObject::~RangeSliderObject() {
    // Deleted here, while mEvents still exists, because the widget's callback leads to it. If the
    // widget is already gone the pointer is null and the delete does nothing.
    delete mWindow.data();
}

HResult RangeSliderObject::invoke(DispId id, InvokeKind kind, std::span<DispArg> args, Variant* result,
                                  ExceptionInfo* error) {
    if (!mWindow)
        return HResult::Fail;
    switch (kind) {
    case InvokeKind::PropertyGet:
        return get(id, result);
    case InvokeKind::PropertyPut:
        return put(id, args, error);
    case InvokeKind::Method:
        break;
    }
    return HResult::MemberNotFound;
}

HResult RangeSliderObject::get(DispId id, Variant* result) const {
    if (!result)
        return HResult::Pointer;
    switch (id) {
    case kDispRange:
        *result = Variant(mWindow->range());
        return HResult::Ok;
    case kDispRangeLeft:
        *result = Variant(mWindow->rangeLeft());
        return HResult::Ok;
    case kDispRangeRight:
        *result = Variant(mWindow->rangeRight());
        return HResult::Ok;
    default:
        return HResult::MemberNotFound;
    }
}

HResult RangeSliderObject::put(DispId id, std::span<DispArg> args, ExceptionInfo* error) {
    // The id is checked before the argument is converted, so an unknown id reports MemberNotFound
    // whatever the argument holds.
    if (id != kDispRange && id != kDispRangeLeft && id != kDispRangeRight)
        return HResult::MemberNotFound;
    std::int16_t value = 0;
    if (const HResult converted = mTable.int16Argument(id, args, value, error); failed(converted))
        return converted;
    // Range recomputes both values from the thumbs. The other two only store the number, which
    // lasts until the next Range or thumb move.
    if (id == kDispRange)
        mWindow->setRange(value);
    else if (id == kDispRangeLeft)
        mWindow->setRangeLeft(value);
    else
        mWindow->setRangeRight(value);
    return HResult::Ok;
}

// The handlers get copies: whatever they write into the by-reference arguments goes nowhere.
void RangeSliderObject::fireChanged(std::int16_t left, std::int16_t right) {
    DispArg args[2] = {{Variant(left), true}, {Variant(right), true}};
    mEvents.fire(kDispChanged, args);
}

HResult RangeSliderObject::findConnectionPoint(const Guid& iid, IConnectionPoint** point) {
    if (!point)
        return HResult::Pointer;
    *point = nullptr;
    if (iid != kRangeSliderEventsIid)
        return HResult::NoInterface;
    // The caller receives a reference of its own and must release it, as COM requires of an
    // interface returned through an out pointer.
    mEvents.addRef();
    *point = &mEvents;
    return HResult::Ok;
}

QWidget* RangeSliderObject::window() {
    return mWindow;
}

void* RangeSliderObject::queryOther(const Guid& iid) {
    // The cast selects the IDispatch base. With several bases, a bare this turned into void* need
    // not point at that one.
    return iid == kRangeSliderIid ? static_cast<IDispatch*>(this) : nullptr;
}

QWidget* RangeSliderObject::thumb(Thumb which) {
    return which == Thumb::Left ? mWindow->picLeft() : mWindow->picRight();
}

float RangeSliderObject::thumbLeft(Thumb which) {
    return which == Thumb::Left ? mWindow->picLeft()->left() : mWindow->picRight()->left();
}

void RangeSliderObject::setThumbLeft(Thumb which, float left) {
    (which == Thumb::Left ? mWindow->picLeft() : mWindow->picRight())->setLeft(left);
}

QLineF RangeSliderObject::track() {
    const platform::controls::Line* line = mWindow->line1();
    return {line->x1(), line->y1(), line->x2(), line->y2()};
}

} // namespace pennatrixocx
