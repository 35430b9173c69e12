/*
 * Declares the COM object that joins the slider widget to its type description and its event
 * sinks. Names and ids are resolved through the dispatch table, property calls then reach the
 * widget through invoke, and the widget's changes leave through the connection point. The
 * constituents interface is a second way in, which reaches the thumbs and the track line without
 * going through the dispatch properties.
 */
#pragma once

#include "ActiveX_Slider/pennatrixids.h"
#include "ActiveX_Slider/rangesliderconstituents.h"

#include "platform/com/comobject.h"
#include "platform/com/connectionpointimpl.h"
#include "platform/com/controlhosting.h"
#include "platform/com/dispatchtable.h"

#include <QPointer>

namespace pennatrixocx {

class RangeSlider;

// One instance of the class rangeSlider: its properties by dispatch id, its Changed event through
// the connection point of __rangeSlider, and its window, the user control.
class RangeSliderObject final
    : public platform::com::ComObject<platform::com::IDispatch, platform::com::IConnectionPointContainer,
                                      platform::com::IControlWindow, IRangeSliderConstituents> {
public:
    static constexpr platform::com::Guid clsid = kRangeSliderClsid;

    RangeSliderObject();
    ~RangeSliderObject() override;

    const platform::com::TypeInfo* typeInfo() const override { return mTable.typeInfo(); }
    platform::com::DispId idOfName(std::string_view name) const override { return mTable.idOfName(name); }
    platform::com::HResult invoke(platform::com::DispId id, platform::com::InvokeKind kind,
                                  std::span<platform::com::DispArg> args, platform::Variant* result,
                                  platform::com::ExceptionInfo* error) override;

    platform::com::HResult findConnectionPoint(const platform::com::Guid& iid,
                                               platform::com::IConnectionPoint** point) override;

    QWidget* window() override;

    QWidget* thumb(Thumb which) override;
    float thumbLeft(Thumb which) override;
    void setThumbLeft(Thumb which, float left) override;
    QLineF track() override;

protected:
    void* queryOther(const platform::com::Guid& iid) override;

private:
    platform::com::HResult get(platform::com::DispId id, platform::Variant* result) const;
    platform::com::HResult put(platform::com::DispId id, std::span<platform::com::DispArg> args,
                               platform::com::ExceptionInfo* error);
    void fireChanged(std::int16_t left, std::int16_t right);

    // Built from the type library's entry for the interface. It answers typeInfo and idOfName, and
    // put uses it to convert the incoming argument.
    platform::com::DispatchTable mTable;
    platform::com::ConnectionPoint mEvents;
    // Becomes null when the widget is destroyed elsewhere, for example by a Qt parent; invoke then
    // returns Fail.
    QPointer<RangeSlider> mWindow;
};

} // namespace pennatrixocx
