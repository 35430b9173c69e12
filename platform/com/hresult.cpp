/*
 * Turns a status code into text for messages: the code in hex, then its meaning in brackets. A
 * code without an entry still shows its number, so nothing is lost for the reader.
 */
#include "platform/com/hresult.h"

#include <cstdio>

namespace platform::com {

namespace {

const char* meaningOf(HResult hr) {
    // Without a default case a compiler can warn when a new enumerator has no text here. A value
    // outside the enumeration, which another module may return, falls through to the last return.
    switch (hr) {
    case HResult::Ok:
        return "success";
    case HResult::False:
        return "success, answered no";
    case HResult::NotImplemented:
        return "not implemented";
    case HResult::NoInterface:
        return "the object has no such interface";
    case HResult::Pointer:
        return "a pointer argument was null";
    case HResult::Fail:
        return "unspecified failure";
    case HResult::ClassNotAvailable:
        return "the file has no class factory for that class";
    case HResult::ClassNotRegistered:
        return "the class is not registered";
    case HResult::NoAggregation:
        return "the class cannot be aggregated";
    case HResult::MemberNotFound:
        return "no such property or method";
    case HResult::TypeMismatch:
        return "type mismatch";
    case HResult::BadParamCount:
        return "wrong number of arguments";
    case HResult::Exception:
        return "the call raised an exception";
    case HResult::Overflow:
        return "overflow";
    case HResult::InvalidArg:
        return "an argument is invalid";
    case HResult::RegistryError:
        return "the component registry could not be read or written";
    }
    return "an unknown status";
}

} // namespace

std::string describe(HResult hr) {
    char code[16];
    // The cast prints a negative status as its 32-bit pattern, so NotImplemented reads 0x80004001.
    // With the terminator that takes 11 of the 16 characters.
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
    return std::string(code) + " (" + meaningOf(hr) + ")";
}

} // namespace platform::com
