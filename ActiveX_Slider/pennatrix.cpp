/*
 * Describes this component to the COM layer: its type library and the class object for
 * RangeSliderObject. The description is built on the first call and then shared.
 */
#include "ActiveX_Slider/pennatrixlibrary.h"
#include "ActiveX_Slider/rangesliderobject.h"

#include "platform/com/classfactoryimpl.h"
#include "platform/com/componentexports.h"

// The toolbox image is the resource :/Pennatrix/rangeSlider.xpm.
const platform::com::ComponentDescription& platform::com::thisComponent() {
    static const ComponentDescription component{
        pennatrixocx::pennatrixLibrary, classObject<pennatrixocx::RangeSliderObject>, {}};
    return component;
}
