#pragma once

#include "platform/com/classfactory.h"
#include "platform/com/comobject.h"

namespace platform::com {

// The class factory of one class T (default-constructible ComObject), offering More interfaces
// besides. The factory itself does not keep the component file in use; a host that wants to keep it
// calls lockServer(true).
template <class T, class... More> class ClassFactoryOf : public ComObjectBase<false, IClassFactory, More...> {
public:
    HResult createInstance(IUnknown* outer, const Guid& iid, void** object) override {
        if (!object)
            return HResult::Pointer;
        *object = nullptr;
        if (outer)
            return HResult::NoAggregation;
        ComPtr<T> instance = makeComObject<T>();
        return instance->queryInterface(iid, object);
    }

    HResult lockServer(bool lock) override {
        if (lock)
            ModuleState::instance().lock();
        else
            ModuleState::instance().unlock();
        return HResult::Ok;
    }
};

template <class T> class ClassFactory final : public ClassFactoryOf<T> {};

// The class object of T: ClassFactory<T>, unless T names a class object of its own as T::ClassObject
// (one that offers more than creating instances).
template <class T> struct ClassObjectOf { using type = ClassFactory<T>; };
template <class T>
requires requires {
    typename T::ClassObject;
}
struct ClassObjectOf<T> {
    using type = typename T::ClassObject;
};

// DllGetClassObject for a file whose classes each declare `static constexpr Guid clsid`:
// classObject<A, B>(clsid, iid, object).
template <class... Classes> HResult classObject(const Guid& clsid, const Guid& iid, void** object) {
    if (!object)
        return HResult::Pointer;
    *object = nullptr;
    HResult result = HResult::ClassNotAvailable;
    (void)((clsid == Classes::clsid
                ? (result =
                       makeComObject<typename ClassObjectOf<Classes>::type>()->queryInterface(iid, object),
                   true)
                : false) ||
           ...);
    return result;
}

} // namespace platform::com
