#include "glyph/housesymbolfactory.h"

#include "glyph/housesymbolids.h"
#include "platform/com/componentloader.h"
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

} // namespace brellix::glyph
