#pragma once
// A rangeSlider created through the registry, as a host creates it, with an advised sink that keeps
// the values each Changed carries.
#include "ActiveX_Slider/pennatrixids.h"
#include "ActiveX_Slider/rangesliderconstituents.h"

#include "platform/com/componentloader.h"
#include "platform/com/eventsink.h"

#include <span>
#include <utility>
#include <vector>

namespace pennatrixocx::testing {

struct RecordingSlider {
    RecordingSlider()
        : dispatch(platform::com::createInstance<platform::com::IDispatch>(kRangeSliderProgId)),
          inside(dispatch.as<IRangeSliderConstituents>()),
          sink(platform::com::makeComObject<platform::com::EventSink>(
              nullptr, [this](platform::com::DispId id, std::span<platform::com::DispArg> args) {
                  if (id == kDispChanged && args.size() == 2)
                      events.push_back({args[0].value.toInt16(), args[1].value.toInt16()});
              })) {
        platform::com::advise(dispatch.get(), kRangeSliderEventsIid, sink.get());
    }
    RecordingSlider(const RecordingSlider&) = delete;
    RecordingSlider& operator=(const RecordingSlider&) = delete;

    platform::com::ComPtr<platform::com::IDispatch> dispatch;
    platform::com::ComPtr<IRangeSliderConstituents> inside;
    platform::com::ComPtr<platform::com::EventSink> sink;
    std::vector<std::pair<int, int>> events; // (RangeLeft, RangeRight) of each Changed, in order
};

} // namespace pennatrixocx::testing
