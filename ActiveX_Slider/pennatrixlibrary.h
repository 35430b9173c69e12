#pragma once

#include "platform/com/typeinfo.h"

namespace pennatrixocx {

// The type library the file carries: registration, tools and hosts read names and flags from it.
const platform::com::TypeLibrary& pennatrixLibrary();

} // namespace pennatrixocx
