#pragma once

#include "platform/com/guid.h"
#include "platform/com/registryfile.h"
#include "platform/runtime/runtimeerror.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace platform::com {

// One registered class: where its component file is and which type library describes it.
struct ClassEntry {
    Guid clsid;
    std::string progId; // e.g. "Pennatrix.rangeSlider"
    std::string file;   // absolute path of the component file
    bool control = false;
    Guid typeLibrary;
    std::uint16_t majorVersion = 1;
    std::uint16_t minorVersion = 0;
    std::uint32_t lcid = 0x409;

    friend bool operator==(const ClassEntry&, const ClassEntry&) = default;
};

struct TypeLibraryEntry {
    Guid libId;
    std::string name;
    std::uint16_t majorVersion = 1;
    std::uint16_t minorVersion = 0;
    std::uint32_t lcid = 0x409;
    std::string file;

    friend bool operator==(const TypeLibraryEntry&, const TypeLibraryEntry&) = default;
};

// Readable test failures.
std::ostream& operator<<(std::ostream& out, const ClassEntry& entry);
std::ostream& operator<<(std::ostream& out, const TypeLibraryEntry& entry);

// The per-user registry of components, one document (see RegistryFile), over the machine-wide
// registries: a lookup tries the per-user document first, then each machine-wide one in order, so a
// registration for the user overrides the machine's.
//
// Each document is judged on its own. A lookup passes over a document that cannot be read (damaged,
// too large, untrusted) and over an entry whose component file is gone, and answers with the next
// one that has the class; only when none does is the gone entry returned (so that its loading names
// it), or, when a document could not be read, RuntimeError thrown naming each such document, what is
// wrong with it and how to mend it. The lists read every document and throw on the first that cannot
// be read. Every change goes to the per-user document only, as a locked read-modify-write that
// replaces the file atomically; lookups read the documents afresh at each call.
//
// A machine-wide document names its component files relative to its own folder, so that an
// installation still works when moved and a copy of one loads its own files; a lookup returns them
// as absolute paths.
class Registry {
public:
    // How a document names its component files.
    enum class Paths { Absolute, RelativeToItself };

    // $XDG_DATA_HOME/brellix/registry, or ~/.local/share/brellix/registry when XDG_DATA_HOME is unset
    // or relative; read at each call so that tests can point XDG_DATA_HOME elsewhere. Throws
    // RuntimeError(FileNotFound) when neither names an absolute folder.
    static std::filesystem::path defaultFile();

    // defaultFile() over machineRegistryFiles() of the running program's folder. When defaultFile()
    // has no folder to give, the per-user layer is one that cannot be read: lookups that another
    // layer answers still work, and every change throws defaultFile()'s error.
    Registry();
    // file alone, with no registry beneath it; with Paths::RelativeToItself, as a machine-wide one:
    // what is registered in it is recorded relative to its folder.
    explicit Registry(std::filesystem::path file, Paths paths = Paths::Absolute);
    Registry(std::filesystem::path file, const std::vector<std::filesystem::path>& machineWideFiles);

    const std::filesystem::path& file() const { return mLayers.front().file.path(); }

    // Says, by throwing, why a change of the registry would fail; does nothing when it would not.
    // waitNotice: see RegistryFile::checkWritable.
    void
    checkWritable(const std::function<void(const std::filesystem::path& lockFile)>& waitNotice = {}) const;

    // Replaces an entry with the same class identifier and any other entry with the same ProgID.
    void registerClass(const ClassEntry& entry);
    // False when the class was not registered.
    bool unregisterClass(const Guid& clsid);
    void registerTypeLibrary(const TypeLibraryEntry& entry);
    bool unregisterTypeLibrary(const Guid& libId);

    std::optional<ClassEntry> findClass(const Guid& clsid) const;
    // Case-insensitive, as class names are.
    std::optional<ClassEntry> findClassByProgId(std::string_view progId) const;
    std::optional<TypeLibraryEntry> findTypeLibrary(const Guid& libId) const;

    std::vector<ClassEntry> classes() const;
    std::vector<TypeLibraryEntry> typeLibraries() const;

private:
    struct Layer {
        RegistryFile file;
        Paths paths;
        std::optional<RuntimeError> unusable; // why there is no file to read
    };

    // The entries of one section ("classes", "typelibs") of each document, the per-user one first.
    std::vector<std::pair<const Layer*, QJsonObject>> sections(const char* name) const;
    // The entry pick finds in the uppermost document that has one whose file is not gone (see above).
    template <class Entry, class Pick>
    std::optional<Entry> firstLiveEntry(const char* section, const std::string& what, Pick pick) const;
    // The per-user document, for a change; throws when there is none.
    const RegistryFile& writable() const;
    // The file of an entry as the program uses it: absolute.
    static std::string resolved(const Layer& layer, const QString& file);
    // The file of an entry as the writable document records it.
    std::string recorded(const std::string& file) const;

    std::vector<Layer> mLayers; // the writable per-user document first
};

} // namespace platform::com
