#pragma once

#include <cstdint>
#include <string>

namespace platform::com {

// Status codes cross component boundaries instead of exceptions: the two sides are separate modules.
enum class HResult : std::int32_t {
    Ok = 0,
    False = 1,
    NotImplemented = static_cast<std::int32_t>(0x80004001),
    NoInterface = static_cast<std::int32_t>(0x80004002),
    Pointer = static_cast<std::int32_t>(0x80004003),
    Fail = static_cast<std::int32_t>(0x80004005),
    ClassNotAvailable = static_cast<std::int32_t>(0x80040111),
    ClassNotRegistered = static_cast<std::int32_t>(0x80040154),
    NoAggregation = static_cast<std::int32_t>(0x80040110),
    MemberNotFound = static_cast<std::int32_t>(0x80020003),
    TypeMismatch = static_cast<std::int32_t>(0x80020005),
    BadParamCount = static_cast<std::int32_t>(0x8002000E),
    Exception = static_cast<std::int32_t>(0x80020009),
    Overflow = static_cast<std::int32_t>(0x8002000A),
    InvalidArg = static_cast<std::int32_t>(0x80070057),
    RegistryError = static_cast<std::int32_t>(0x80040153),
};

constexpr bool succeeded(HResult hr) {
    return static_cast<std::int32_t>(hr) >= 0;
}
constexpr bool failed(HResult hr) {
    return static_cast<std::int32_t>(hr) < 0;
}

// The code and what it means, as "0x80040153 (the component registry could not be read or written)".
std::string describe(HResult hr);

} // namespace platform::com
