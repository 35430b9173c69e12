#pragma once

#include "platform/com/dispatch.h"

namespace platform::com {

// Late-bound property access for hosts. On the success path nothing is looked up by name and a
// scalar value allocates nothing; a failure throws RuntimeError naming the member and the reason.
Variant getProperty(IDispatch* object, DispId id);
void putProperty(IDispatch* object, DispId id, const Variant& value);

// Throws the RuntimeError for a failed invocation of member id on object (used by the two above).
[[noreturn]] void throwInvokeError(IDispatch* object, DispId id, InvokeKind kind, HResult result,
                                   const ExceptionInfo& error);

} // namespace platform::com
