#pragma once

#include "platform/com/comptr.h"
#include "platform/com/modulestate.h"
#include "platform/com/unknown.h"

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace platform::com {

// Which threads may hold references to an object: any, counted with atomic instructions; or the one
// thread that makes, uses and releases it (COM's single-threaded apartment, ATL's single-thread
// model), counted without a locked instruction per reference.
enum class Threads { Any, One };

// Reference counting and interface query for an object that implements the given interfaces.
// The first interface stands for IUnknown. A derived class that answers for further identifiers
// (e.g. its dual interface under its own identifier) overrides queryOther.
// Counted objects keep their component file in use (ModuleState) while they live.
template <bool Counted, Threads threads, class... Interfaces> class ComObjectCore : public Interfaces... {
public:
    ComObjectCore(const ComObjectCore&) = delete;
    ComObjectCore& operator=(const ComObjectCore&) = delete;

    HResult queryInterface(const Guid& iid, void** object) override {
        if (!object)
            return HResult::Pointer;
        *object = nullptr;
        if (iid == IUnknown::iid)
            *object = static_cast<IUnknown*>(static_cast<First*>(this));
        else
            (void)((iid == Interfaces::iid ? (*object = static_cast<Interfaces*>(this), true) : false) ||
                   ...);
        if (!*object)
            *object = queryOther(iid);
        if (!*object)
            return HResult::NoInterface;
        addRef();
        return HResult::Ok;
    }

    std::uint32_t addRef() override { return ++mRefs; }

    std::uint32_t release() override {
        const std::uint32_t left = --mRefs;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ComObjectCore() {
        if constexpr (Counted)
            ModuleState::instance().objectCreated();
    }
    virtual ~ComObjectCore() {
        if constexpr (Counted)
            ModuleState::instance().objectDestroyed();
    }

    // Further interface identifiers; returns the interface pointer (no addRef) or nullptr.
    virtual void* queryOther(const Guid& /*iid*/) { return nullptr; }

private:
    template <class T, class...> struct FirstOf { using type = T; };
    using First = typename FirstOf<Interfaces...>::type;

    std::conditional_t<threads == Threads::Any, std::atomic<std::uint32_t>, std::uint32_t> mRefs{0};
};

// Classes of their own rather than aliases, so that a derived class can name its base by them.
template <bool Counted, class... Interfaces>
class ComObjectBase : public ComObjectCore<Counted, Threads::Any, Interfaces...> {
protected:
    ComObjectBase() = default;
};

template <class... Interfaces> using ComObject = ComObjectBase<true, Interfaces...>;

// For objects of one thread only: each of the tens of thousands of glyphs takes several references
// as it is made and placed.
template <class... Interfaces>
class OneThreadComObject : public ComObjectCore<true, Threads::One, Interfaces...> {
protected:
    OneThreadComObject() = default;
};

// Creates an object whose first reference the returned pointer owns.
template <class T, class... Args> ComPtr<T> makeComObject(Args&&... args) {
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace platform::com
