/*
 * Maps each ErrorKind to its number and its title, and builds the exception that carries a kind.
 * The two switches are separate tables, so a new kind needs a case in both.
 */
#include "platform/runtime/runtimeerror.h"

namespace platform {

int errorNumber(ErrorKind kind) noexcept {
    switch (kind) {
    case ErrorKind::Overflow:
        return 6;
    case ErrorKind::TypeMismatch:
        return 13;
    case ErrorKind::InvalidUseOfNull:
        return 94;
    case ErrorKind::FileNotFound:
        return 53;
    case ErrorKind::SubscriptOutOfRange:
        return 9;
    case ErrorKind::BadFileFormat:
        return 321;
    case ErrorKind::ObjectRequired:
        return 424;
    case ErrorKind::ClassNotRegistered:
        return 429;
    case ErrorKind::InvalidProcedureCall:
        return 5;
    case ErrorKind::TooManyFiles:
        return 67;
    }
    // Reached only by a value that is no enumerator. The switch has no default, which lets
    // compilers warn when a kind has no case.
    return 5;
}

std::string_view errorTitle(ErrorKind kind) noexcept {
    switch (kind) {
    case ErrorKind::Overflow:
        return "Overflow";
    case ErrorKind::TypeMismatch:
        return "Type mismatch";
    case ErrorKind::InvalidUseOfNull:
        return "Invalid use of Null";
    case ErrorKind::FileNotFound:
        return "File not found";
    case ErrorKind::SubscriptOutOfRange:
        return "Subscript out of range";
    case ErrorKind::BadFileFormat:
        return "Invalid file format";
    case ErrorKind::ObjectRequired:
        return "Object required";
    case ErrorKind::ClassNotRegistered:
        return "ActiveX component can't create object";
    case ErrorKind::InvalidProcedureCall:
        return "Invalid procedure call or argument";
    case ErrorKind::TooManyFiles:
        return "Too many files";
    }
    // The same fallback as in errorNumber, so number and title still agree: 5 is
    // InvalidProcedureCall.
    return "Invalid procedure call or argument";
}

// The base class keeps the message for what(). Only the kind is stored here, and number() works
// its result out from that.
RuntimeError::RuntimeError(ErrorKind kind, std::string message)
    : std::runtime_error(std::move(message))
    , mKind(kind) {}

} // namespace platform
