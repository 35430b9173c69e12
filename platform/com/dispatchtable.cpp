/*
 * Turns a TypeInfo into answers for late-bound callers: a name is searched among gets, then puts,
 * then methods, and a put's argument becomes a 16-bit integer. A failed conversion leaves as a
 * status code, with the text in error when the caller passed one.
 */
#include "platform/com/dispatchtable.h"

#include "platform/runtime/runtimeerror.h"

namespace platform::com {

DispId DispatchTable::idOfName(std::string_view name) const {
    for (MemberKind kind : {MemberKind::PropertyGet, MemberKind::PropertyPut, MemberKind::Method})
        if (const MemberInfo* member = mInfo->findByName(name, kind))
            return member->id;
    return kDispIdUnknown;
}

HResult DispatchTable::int16Argument(DispId id, std::span<DispArg> args, std::int16_t& value,
                                     ExceptionInfo* error) const {
    // Tested first because args[0] is read below.
    if (args.size() != 1)
        return HResult::BadParamCount;
    try {
        value = args[0].value.toInt16();
        return HResult::Ok;
    } catch (const RuntimeError& e) {
        if (error) {
            const MemberInfo* member = mInfo->find(id, MemberKind::PropertyPut);
            // An id without a put member is shown as its decimal number.
            error->source = mInfo->name + "." + (member ? member->name : std::to_string(id));
            error->description = e.what();
        }
        return e.kind() == ErrorKind::Overflow ? HResult::Overflow : HResult::TypeMismatch;
    }
}

} // namespace platform::com
