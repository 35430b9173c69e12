// A small component file for the layer's own tests: class Comtally.tally with an Integer property
// Count, a method Bump that adds one and raises Bumped(Count) to its sinks.
#include "platform/com/classfactoryimpl.h"
#include "platform/com/comobject.h"
#include "platform/com/componentexports.h"
#include "platform/com/componentserver.h"
#include "platform/com/connectionpointimpl.h"
#include "platform/com/controllibrary.h"
#include "platform/com/dispatchtable.h"
#include "platform/com/tests/tallyids.h"

namespace {

using namespace platform::com;
using platform::Variant;
using platform::VariantType;

// Built on the first call and kept until the process ends, so the references and pointers handed
// out from it stay valid. Tally and the component description both draw on this one library.
const TypeLibrary& tallyLibrary() {
    static const TypeLibrary library = [] {
        ControlClassInfo counter{tally::kLibId,      "Comtally", tally::kClsid,    "tally",
                                 tally::kDefaultIid, {},         tally::kEventIid, {}};
        addProperty(counter.members, tally::kCount, "Count", VariantType::Integer, "newCount");
        counter.members.push_back({tally::kBump, "Bump", MemberKind::Method, VariantType::Empty, {}});
        // The event's single parameter must match the single argument that invoke passes when it
        // fires Bumped.
        counter.events = {{tally::kBumped,
                           "Bumped",
                           MemberKind::Method,
                           VariantType::Empty,
                           {{"Count", VariantType::Integer, true}}}};
        return controlLibrary(std::move(counter));
    }();
    return library;
}

class Tally final : public ComObject<IDispatch, IConnectionPointContainer> {
public:
    static constexpr Guid clsid = tally::kClsid;

    const TypeInfo* typeInfo() const override { return mTable.typeInfo(); }
    DispId idOfName(std::string_view name) const override { return mTable.idOfName(name); }

    // Serves the two members by id and kind together. A property read without a place for the
    // result falls through to MemberNotFound, as does any pair not listed. For a write, the table
    // takes the new value into mCount, and its result is returned as it is.
    HResult invoke(DispId id, InvokeKind kind, std::span<DispArg> args, Variant* result,
                   ExceptionInfo* error) override {
        if (id == tally::kCount && kind == InvokeKind::PropertyGet && result) {
            *result = Variant(mCount);
            return HResult::Ok;
        }
        if (id == tally::kCount && kind == InvokeKind::PropertyPut)
            return mTable.int16Argument(id, args, mCount, error);
        if (id == tally::kBump && kind == InvokeKind::Method) {
            // Counted before the event is raised, so sinks get the new value: from 4, they are
            // told 5.
            ++mCount;
            DispArg count{Variant(mCount), true};
            mEvents.fire(tally::kBumped, std::span<DispArg>(&count, 1));
            return HResult::Ok;
        }
        return HResult::MemberNotFound;
    }

    HResult findConnectionPoint(const Guid& iid, IConnectionPoint** point) override {
        if (!point)
            return HResult::Pointer;
        *point = nullptr;
        // The out pointer is already null by now, so a caller asking for another interface is left
        // with null.
        if (iid != tally::kEventIid)
            return HResult::NoInterface;
        // This reference belongs to the caller, who has to release it.
        mEvents.addRef();
        *point = &mEvents;
        return HResult::Ok;
    }

protected:
    void* queryOther(const Guid& iid) override {
        // The default interface has no C++ type of its own; its calls go through IDispatch. The
        // cast matters because the result becomes a void pointer, which must be the address of the
        // IDispatch part of the object.
        return iid == tally::kDefaultIid ? static_cast<IDispatch*>(this) : nullptr;
    }

private:
    // Dereferenced unchecked: the library has to describe kDefaultIid, or no Tally can be built.
    DispatchTable mTable{*tallyLibrary().interfaceById(tally::kDefaultIid)};
    ConnectionPoint mEvents{*static_cast<IDispatch*>(this), tally::kEventIid};
    std::int16_t mCount = 0;
};

} // namespace

// Hands over the function tallyLibrary rather than its result, so asking for the description does
// not by itself build the library.
const ComponentDescription& platform::com::thisComponent() {
    static const ComponentDescription component{tallyLibrary, classObject<Tally>, {}};
    return component;
}
