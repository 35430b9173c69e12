#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

enum class ErrorKind {
    Overflow,
    TypeMismatch,
    InvalidUseOfNull,
    FileNotFound,
    SubscriptOutOfRange,
    BadFileFormat,
    ObjectRequired,
    ClassNotRegistered,
    InvalidProcedureCall,
    TooManyFiles
};

// The classic run-time error number of a kind (6 for Overflow, 13 for TypeMismatch, ...).
int errorNumber(ErrorKind kind) noexcept;

// The standard short name of a kind, e.g. "Overflow", "Type mismatch", "File not found".
std::string_view errorTitle(ErrorKind kind) noexcept;

// A typed run-time error; its message names the value, file or thing that failed.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(ErrorKind kind, std::string message);

    ErrorKind kind() const noexcept { return mKind; }
    int number() const noexcept { return errorNumber(mKind); }

private:
    ErrorKind mKind;
};

} // namespace platform
