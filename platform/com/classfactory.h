/*
 * Declares the interface through which a host creates instances under a requested interface
 * identifier and locks or unlocks the server.
 */
#pragma once

#include "platform/com/unknown.h"

namespace platform::com {

class IClassFactory : public IUnknown {
public:
    static constexpr Guid iid{0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

    virtual HResult createInstance(IUnknown* outer, const Guid& iid, void** object) = 0;
    virtual HResult lockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

} // namespace platform::com
