/*
 * Goes from a class name or identifier to a live object or a type library. Creating an object,
 * reading a type library and checking an identity share one path: the registry gives an entry, the
 * entry gives a file, and the loaded file's exports do the rest. Loaded files sit in one map
 * behind a mutex, so a file is checked and opened on its first successful use and reused
 * afterwards. Errors of the registry and the loader are reworded on the way out, so that the
 * message names the class asked for.
 */
#include "platform/com/componentloader.h"

#include "platform/com/classfactory.h"
#include "platform/com/componenttrust.h"
#include "platform/com/dynamicsymbols.h"
#include "platform/com/typeinfo.h"
#include "platform/runtime/programfolder.h"
#include "platform/runtime/runtimeerror.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace platform::com {

namespace {

// F is deduced from the field passed in, so the symbol takes the signature that ComponentModule
// declares for it. The cast cannot verify that the file's function really has that signature.
template <class F> void resolve(ComponentModule& module, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(module.handle, name));
    if (!function)
        throw RuntimeError(ErrorKind::BadFileFormat,
                           "The file " + module.path + " is no component file: it lacks the export " + name);
}

// Must list the same names that openModule resolves: a name missing here would be noticed only
// after the file has been loaded.
constexpr const char* kExports[] = {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject",
                                    "DllCanUnloadNow",   "DllGetTypeLibrary",   "DllGetVersionInfo"};

// Everything that can be known of the file without running any of its code.
void checkBeforeLoading(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // error is not read: a status that could not be determined has the type none, which exists()
    // takes for a missing file.
    if (!std::filesystem::exists(status))
        throw RuntimeError(ErrorKind::FileNotFound, "The component file " + path + " does not exist");
    if (!std::filesystem::is_regular_file(status))
        throw RuntimeError(ErrorKind::BadFileFormat, "The component file " + path + " is not a regular file");
    // The error kind matters: moduleOf recognises a refused file by ClassNotRegistered and then
    // gives no advice to register it again.
    if (const std::string problem = unsafeToLoad(path); !problem.empty())
        throw RuntimeError(ErrorKind::ClassNotRegistered,
                           "The component file " + path + " is not loaded: " + problem);
    const DynamicSymbols symbols = readDynamicSymbols(path);
    if (!symbols.problem.empty())
        throw RuntimeError(ErrorKind::BadFileFormat,
                           "The file " + path + " cannot be loaded: " + symbols.problem);
    for (const char* name : kExports)
        if (std::find(symbols.functions.begin(), symbols.functions.end(), name) == symbols.functions.end())
            throw RuntimeError(ErrorKind::BadFileFormat,
                               "The file " + path + " is no component file: it lacks the export " + name);
}

// path is canonical: what was checked is what is loaded.
std::unique_ptr<ComponentModule> openModule(const std::string& path) {
    // Has to come before dlopen, which already runs the file's static initialisers.
    checkBeforeLoading(path);
    auto module = std::make_unique<ComponentModule>();
    module->path = path;
    // RTLD_LOCAL: each component keeps its own copy of the platform layers.
    module->handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW binds all functions at once, so a symbol that nobody provides fails here and not at
    // some later call. dlerror describes the latest failure, so no other dl call may come between.
    if (!module->handle)
        throw RuntimeError(ErrorKind::BadFileFormat, "The file " + path + " cannot be loaded: " + dlerror());
    // Once these six calls have passed, no function pointer of the module is null, which is why
    // callers use them without a test.
    resolve(*module, "DllRegisterServer", module->registerServer);
    resolve(*module, "DllUnregisterServer", module->unregisterServer);
    resolve(*module, "DllGetClassObject", module->getClassObject);
    resolve(*module, "DllCanUnloadNow", module->canUnloadNow);
    resolve(*module, "DllGetTypeLibrary", module->typeLibrary);
    resolve(*module, "DllGetVersionInfo", module->versionInfo);
    return module;
}

// What to run so that the class is registered from its own component file: a ProgID names its
// library first ("Pennatrix.rangeSlider" lives in Pennatrix.ocx), and the host's components are
// expected beside its executable. Never the file a registry named, which may be anything at all.
std::string registerHint(std::string_view progId) {
    // For "Pennatrix.rangeSlider" the dot is at 9 and the file becomes "Pennatrix.ocx". A name
    // without a dot, with a leading dot, or in the form of a class identifier tells no library, so
    // the placeholder is shown.
    const std::size_t dot = progId.find('.');
    const bool named = dot != std::string_view::npos && dot > 0 && !Guid::parse(progId);
    const std::string file = named ? std::string(progId.substr(0, dot)) + ".ocx" : "<component file>";
    const std::filesystem::path folder = platform::programFolderIfKnown();
    return "run \"brellix-regsvr " + (folder.empty() ? std::string("<appdir>") : folder.string()) + "/" +
           file + "\"";
}

// Being noreturn, it may end a function that has to return a value, as in moduleOf.
[[noreturn]] void notCreated(std::string_view name, const std::string& why) {
    throw RuntimeError(ErrorKind::ClassNotRegistered,
                       "Class " + std::string(name) + " could not be created: " + why);
}

ClassEntry registeredClass(std::string_view name, const Registry& registry) {
    std::optional<ClassEntry> entry;
    // Only the lookup is inside the try: the throw for a missing entry further down must not be
    // caught and wrapped a second time.
    try {
        entry = findRegisteredClass(name, registry);
    } catch (const RuntimeError& e) {
        notCreated(name, e.what());
    }
    if (entry)
        return *entry;
    throw RuntimeError(ErrorKind::ClassNotRegistered,
                       "Class " + std::string(name) + " is not registered: " + registerHint(name));
}

// The loaded file of a registered class; a failure says which class could not be created.
const ComponentModule& moduleOf(std::string_view name, const ClassEntry& entry) {
    // A relative path would be taken from the current folder, which is nobody's component folder.
    if (!std::filesystem::path(entry.file).is_absolute())
        notCreated(name, "the registry gives its file as \"" + entry.file +
                             "\", which is no absolute path; " + registerHint(entry.progId));
    // Each branch of the handler ends in notCreated, so callers see ClassNotRegistered whatever
    // kind the loader threw, with its text kept in the message.
    try {
        return loadComponent(entry.file);
    } catch (const RuntimeError& e) {
        // An unsafe file already says what to do about it; registering it again would not help.
        if (e.kind() == ErrorKind::ClassNotRegistered)
            notCreated(name, e.what());
        // The hint uses entry.progId and not name, because name may be a class identifier, from
        // which no file name can be derived.
        if (e.kind() == ErrorKind::FileNotFound)
            notCreated(name, std::string(e.what()) + ", though the registry names it; " +
                                 registerHint(entry.progId));
        notCreated(name, std::string(e.what()) +
                             "; the registry names this file for the class, so it names the " +
                             "wrong file: " + registerHint(entry.progId));
    }
}

} // namespace

const ComponentModule& loadComponent(const std::string& path) {
    // The lock is held while a file is opened, so two threads asking for the same file cannot both
    // load it. Entries are not removed, and each module has its own allocation, so the returned
    // reference stays valid while the map grows.
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<ComponentModule>> modules;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    // The real file behind any symbolic links, so that its own folders are the ones checked.
    const std::filesystem::path real = std::filesystem::canonical(absolute, error);
    // error now holds the outcome of canonical, which fails for a missing file. The absolute path
    // then serves as the key, and openModule reports the problem under that name. Otherwise two
    // links to one file give the same key and share a module.
    const std::string key = (error ? absolute : real).string();
    const std::lock_guard lock(guard);
    // If openModule throws, the slot stays in the map as null, so the next call tries again, for
    // example after the file's permissions were corrected.
    auto& slot = modules[key];
    if (!slot)
        slot = openModule(key);
    return *slot;
}

std::optional<ClassEntry> findRegisteredClass(std::string_view name, const Registry& registry) {
    // Text that parses as an identifier is looked up as one; anything else counts as a ProgID.
    if (std::optional<Guid> clsid = Guid::parse(name))
        return registry.findClass(*clsid);
    return registry.findClassByProgId(name);
}

void createInstance(std::string_view name, const Guid& iid, void** object, const Registry& registry) {
    *object = nullptr;
    const ClassEntry entry = registeredClass(name, registry);
    const ComponentModule* module = &moduleOf(name, entry);
    // Releases the factory on every way out, including the throws below.
    ComPtr<IClassFactory> factory;
    const HResult got = module->getClassObject(&entry.clsid, &IClassFactory::iid, factory.putVoid());
    // Success without a pointer is refused as well, so the call below cannot go through a null
    // factory.
    if (failed(got) || !factory)
        notCreated(name, "the file " + entry.file + " has no class factory for " + entry.clsid.toString() +
                             " (" + describe(got) + "); " + registerHint(entry.progId));
    const HResult created = factory->createInstance(nullptr, iid, object);
    if (failed(created) || !*object)
        notCreated(name, "its class factory in " + entry.file + " refused the interface " + iid.toString() +
                             " (" + describe(created) + ")");
}

// The reference points to data owned by the component file and stays usable because loaded files
// are not closed.
const TypeLibrary& loadTypeLibrary(const Guid& clsid, const Registry& registry) {
    const ClassEntry entry = registeredClass(clsid.toString(), registry);
    const TypeLibrary* library = moduleOf(clsid.toString(), entry).typeLibrary();
    if (!library)
        notCreated(clsid.toString(), "the file " + entry.file + " carries no type library");
    return *library;
}

void checkClassIdentity(const ClassIdentity& identity, const Registry& registry) {
    const ClassEntry entry = registeredClass(identity.progId, registry);
    const std::string hint = registerHint(identity.progId);
    // Compared before moduleOf, so a file registered for another class is not loaded just to be
    // rejected.
    if (entry.clsid != identity.clsid)
        notCreated(identity.progId, "the registry gives it the class identifier " + entry.clsid.toString() +
                                        ", but " + identity.clsid.toString() +
                                        " is expected: another class is registered under its name; " + hint);
    const TypeLibrary* library = moduleOf(identity.progId, entry).typeLibrary();
    // A file without a type library and a library without this class both end up as null and share
    // one message.
    const CoClassInfo* info = library ? library->classById(entry.clsid) : nullptr;
    if (!info)
        notCreated(identity.progId,
                   "the type library of " + entry.file + " does not describe " + entry.clsid.toString());
    const auto expect = [&](const char* what, const Guid& found, const Guid& expected) {
        if (found != expected)
            notCreated(identity.progId, "the type library of " + entry.file + " gives it the " + what + " " +
                                            found.toString() + ", but " + expected.toString() +
                                            " is expected: it is another version or another class; " + hint);
    };
    // The first mismatch throws, so when both interfaces differ only the default interface is
    // reported.
    expect("default interface", info->defaultInterface, identity.defaultInterface);
    expect("event interface", info->defaultSource, identity.defaultSource);
}

} // namespace platform::com
