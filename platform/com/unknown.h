#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

#include <cstdint>

namespace platform::com {

// The root of every component interface: reference counting and interface query.
// Interfaces are abstract classes whose vtables both sides share (same compiler, same ABI);
// each declares its identity as `static constexpr Guid iid`.
class IUnknown {
public:
    static constexpr Guid iid{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

    virtual HResult queryInterface(const Guid& iid, void** object) = 0;
    virtual std::uint32_t addRef() = 0;
    virtual std::uint32_t release() = 0;

protected:
    ~IUnknown() = default;
};

} // namespace platform::com
