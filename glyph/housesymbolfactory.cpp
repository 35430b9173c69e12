#include "glyph/housesymbolfactory.h"

#include "glyph/housesymbolids.h"
#include "glyph/housesymbolref.h"
#include "platform/com/componentloader.h"
#include "platform/com/propertyaccess.h"
#include "platform/com/typeinfo.h"
#include "platform/runtime/runtimeerror.h"

#include <string>

namespace brellix::glyph {

using namespace platform::com;
using platform::ErrorKind;
using platform::RuntimeError;

namespace {

[[noreturn]] void notCreated(const std::string& why) {
    throw RuntimeError(ErrorKind::ClassNotRegistered,
                       "Class " + std::string(kHouseSymbolProgId) + " could not be created: " + why);
}

} // namespace

HouseSymbolFactory::HouseSymbolFactory(const Registry& registry) {
    // One creation the usual way brings the loader's own messages for every failure.
    createInstance<IDispatch>(kHouseSymbolProgId, registry);
    const ClassEntry entry = *findRegisteredClass(kHouseSymbolProgId, registry);
    mLibrary = &loadTypeLibrary(entry.clsid, registry);
    const CoClassInfo* info = mLibrary->classById(entry.clsid);
    if (!info)
        notCreated("its type library does not describe the class " + entry.clsid.toString());
    mEventInterface = info->defaultSource;
    if (failed(
            loadComponent(entry.file).getClassObject(&entry.clsid, &IClassFactory::iid, mFactory.putVoid())))
        notCreated("the file " + entry.file + " has no class factory for it");
    mColumns = mFactory.as<IPropertyColumns>();
    mEventColumns = mFactory.as<IEventColumns>();
}

bool HouseSymbolFactory::adviseTagged(std::span<IDispatch* const> glyphs, std::span<const std::int16_t> tags,
                                      IDispatch* sink) const {
    if (!mEventColumns)
        return false;
    if (succeeded(mEventColumns->adviseTagged(mEventInterface, glyphs, tags, sink)))
        return true;
    // The call stops where it failed: the same call without a sink ends what it began.
    mEventColumns->adviseTagged(mEventInterface, glyphs, tags, nullptr);
    return false;
}

void HouseSymbolFactory::setSymbolSizes(std::span<IDispatch* const> glyphs,
                                        std::span<const double> sizes) const {
    if (glyphs.size() != sizes.size())
        throw RuntimeError(ErrorKind::InvalidProcedureCall, "SymbolSize: " + std::to_string(sizes.size()) +
                                                                " sizes for " +
                                                                std::to_string(glyphs.size()) + " glyphs");
    ExceptionInfo error;
    if (mColumns && succeeded(mColumns->putDoubles(kDispIdSymbolSize, glyphs, sizes, &error)))
        return;
    // Refused, or a glyph of another class among them: each put on its own says which and why. The
    // puts already made are made again with the same value, which changes nothing.
    for (std::size_t k = 0; k < glyphs.size(); ++k)
        HouseSymbolRef(glyphs[k]).setSymbolSize(sizes[k]);
}

void HouseSymbolFactory::setInt16s(DispId id, std::span<IDispatch* const> glyphs,
                                   std::span<const std::int16_t> values) const {
    if (glyphs.size() != values.size())
        throw RuntimeError(ErrorKind::InvalidProcedureCall, std::to_string(values.size()) + " values for " +
                                                                std::to_string(glyphs.size()) + " glyphs");
    ExceptionInfo error;
    if (mColumns && succeeded(mColumns->putInt16s(id, glyphs, values, &error)))
        return;
    // As setSymbolSizes: each put on its own says which glyph refused and why.
    for (std::size_t k = 0; k < glyphs.size(); ++k)
        putProperty(glyphs[k], id, platform::Variant(values[k]));
}

HouseSymbolInstance HouseSymbolFactory::create() const {
    HouseSymbolInstance glyph;
    if (failed(mFactory->createInstance(nullptr, IDispatch::iid, glyph.dispatch.putVoid())))
        notCreated("its class factory refused a new instance");
    glyph.control = glyph.dispatch.as<IWindowlessControl>();
    if (!glyph.control)
        notCreated("the object is no windowless control");
    return glyph;
}

void HouseSymbolFactory::getInt16s(DispId id, std::span<IDispatch* const> glyphs,
                                   std::span<std::int16_t> values) const {
    if (glyphs.size() != values.size())
        throw RuntimeError(ErrorKind::InvalidProcedureCall, std::to_string(values.size()) + " values for " +
                                                                std::to_string(glyphs.size()) + " glyphs");
    if (mColumns && succeeded(mColumns->getInt16s(id, glyphs, values)))
        return;
    // As setInt16s: each get on its own says which glyph refused and why.
    for (std::size_t k = 0; k < glyphs.size(); ++k)
        values[k] = getProperty(glyphs[k], id).toInt16();
}

} // namespace brellix::glyph
