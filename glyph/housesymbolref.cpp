#include "housesymbolref.h"

#include "housesymbolids.h"
#include "platform/runtime/runtimeerror.h"

#include <array>
#include <cstdio>
#include <string>

namespace brellix::glyph {

using platform::ErrorKind;
using platform::RuntimeError;
using platform::Variant;
using platform::com::DispArg;
using platform::com::DispId;
using platform::com::ExceptionInfo;
using platform::com::HResult;
using platform::com::InvokeKind;

namespace {

const char* propertyName(DispId id) {
    switch (id) {
    case kDispIdSymbolType:
        return "SymbolType";
    case kDispIdPriceLevel:
        return "PriceLevel";
    case kDispIdSymbolSize:
        return "SymbolSize";
    default:
        return "(unknown property)";
    }
}

ErrorKind errorKindOf(HResult hr) {
    switch (hr) {
    case HResult::TypeMismatch:
        return ErrorKind::TypeMismatch;
    case HResult::Overflow:
        return ErrorKind::Overflow;
    case HResult::Pointer:
        return ErrorKind::ObjectRequired;
    default:
        return ErrorKind::InvalidProcedureCall;
    }
}

[[noreturn]] void throwFailure(DispId id, InvokeKind kind, HResult hr, const ExceptionInfo& error) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
    std::string message = std::string(kind == InvokeKind::PropertyPut ? "Setting " : "Reading ") +
                          "houseSymbol." + propertyName(id) + " failed (" + code + ")";
    if (!error.description.empty())
        message += ": " + (error.source.empty() ? "" : error.source + ": ") + error.description;
    throw RuntimeError(errorKindOf(hr), message);
}

void requireObject(const platform::com::IDispatch* glyph, DispId id) {
    if (!glyph)
        throw RuntimeError(ErrorKind::ObjectRequired,
                           std::string("houseSymbol.") + propertyName(id) + ": the glyph object is not set");
}

} // namespace

Variant HouseSymbolRef::get(DispId id) const {
    requireObject(mGlyph, id);
    Variant result;
    ExceptionInfo error;
    const HResult hr = mGlyph->invoke(id, InvokeKind::PropertyGet, {}, &result, &error);
    if (platform::com::failed(hr))
        throwFailure(id, InvokeKind::PropertyGet, hr, error);
    return result;
}

void HouseSymbolRef::put(DispId id, Variant value) const {
    requireObject(mGlyph, id);
    std::array<DispArg, 1> args{DispArg{std::move(value), false}};
    ExceptionInfo error;
    const HResult hr = mGlyph->invoke(id, InvokeKind::PropertyPut, args, nullptr, &error);
    if (platform::com::failed(hr))
        throwFailure(id, InvokeKind::PropertyPut, hr, error);
}

std::int16_t HouseSymbolRef::symbolType() const {
    return get(kDispIdSymbolType).toInt16();
}

void HouseSymbolRef::setSymbolType(std::int16_t type) const {
    put(kDispIdSymbolType, Variant(type));
}

std::int16_t HouseSymbolRef::priceLevel() const {
    return get(kDispIdPriceLevel).toInt16();
}

void HouseSymbolRef::setPriceLevel(std::int16_t level) const {
    put(kDispIdPriceLevel, Variant(level));
}

double HouseSymbolRef::symbolSize() const {
    return get(kDispIdSymbolSize).toDouble();
}

void HouseSymbolRef::setSymbolSize(double size) const {
    put(kDispIdSymbolSize, Variant(size));
}

} // namespace brellix::glyph
