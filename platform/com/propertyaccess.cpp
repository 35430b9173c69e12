/*
 * Gets and puts properties through IDispatch and turns failed statuses into RuntimeError. Both
 * calls go straight to invoke with the id; only after a failure does throwInvokeError ask the
 * object's type information for a name to put in the message. A null object takes the same failure
 * path.
 */
#include "platform/com/propertyaccess.h"

#include "platform/com/typeinfo.h"
#include "platform/runtime/runtimeerror.h"

#include <cstdio>

namespace platform::com {

namespace {

ErrorKind errorKindOf(HResult result) {
    switch (result) {
    case HResult::Overflow:
        return ErrorKind::Overflow;
    case HResult::TypeMismatch:
        return ErrorKind::TypeMismatch;
    case HResult::MemberNotFound:
        return ErrorKind::ObjectRequired;
    // Statuses without a kind of their own, such as BadParamCount, end here; the message still
    // carries the code.
    default:
        return ErrorKind::InvalidProcedureCall;
    }
}

std::string memberName(IDispatch* object, DispId id, InvokeKind kind) {
    // Get and put of a property are separate members under one id, so the kind decides which is
    // looked up.
    const MemberKind wanted =
        kind == InvokeKind::PropertyPut ? MemberKind::PropertyPut : MemberKind::PropertyGet;
    const TypeInfo* info = object ? object->typeInfo() : nullptr;
    const MemberInfo* member = info ? info->find(id, wanted) : nullptr;
    char idText[16];
    std::snprintf(idText, sizeof idText, "0x%08X", static_cast<unsigned>(id));
    // Without a matching member the id stands in for the name, as in "member 0x00000007 of Name",
    // or without "of Name" when there is no type information.
    if (!member)
        return std::string("member ") + idText + (info ? " of " + info->name : std::string());
    return info->name + "." + member->name;
}

} // namespace

void throwInvokeError(IDispatch* object, DispId id, InvokeKind kind, HResult result,
                      const ExceptionInfo& error) {
    std::string message =
        (kind == InvokeKind::PropertyPut ? "Setting " : "Reading ") + memberName(object, id, kind);
    // Thrown before the status is added, since no call was made and the code would say nothing
    // about the object.
    if (!object)
        throw RuntimeError(ErrorKind::ObjectRequired, message + " failed: there is no object");
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
    message += " failed (" + std::string(code) + ")";
    if (!error.description.empty())
        message += ": " + error.description;
    throw RuntimeError(errorKindOf(result), message);
}

Variant getProperty(IDispatch* object, DispId id) {
    Variant result;
    ExceptionInfo error;
    // Pointer only leads a null object into the failure branch below.
    const HResult hr =
        object ? object->invoke(id, InvokeKind::PropertyGet, {}, &result, &error) : HResult::Pointer;
    if (failed(hr))
        throwInvokeError(object, id, InvokeKind::PropertyGet, hr, error);
    return result;
}

void putProperty(IDispatch* object, DispId id, const Variant& value) {
    // The argument holds its own copy, so the callee never gets at the caller's const value.
    DispArg arg{value, false};
    ExceptionInfo error;
    const HResult hr =
        object ? object->invoke(id, InvokeKind::PropertyPut, std::span<DispArg>(&arg, 1), nullptr, &error)
               : HResult::Pointer;
    if (failed(hr))
        throwInvokeError(object, id, InvokeKind::PropertyPut, hr, error);
}

} // namespace platform::com
