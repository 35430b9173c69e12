#pragma once

#include "platform/com/guid.h"
#include "platform/com/registryfile.h"

#include <cstdint>
#include <filesystem>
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
// registration for the user overrides the machine's. findClass and findTypeLibrary read no document
// below the one that answers, so a damaged machine-wide registry fails only the lookups that reach
// it; the lists, and findClassByProgId, read every document. Every change goes to the per-user document only,
// as a locked read-modify-write that replaces the file atomically; lookups read the documents afresh
// at each call. Failures to read or write throw platform::RuntimeError naming the file and the reason.
class Registry {
public:
    // $XDG_DATA_HOME/brellix/registry, or ~/.local/share/brellix/registry when XDG_DATA_HOME is unset
    // or relative; read at each call so that tests can point XDG_DATA_HOME elsewhere. Throws
    // RuntimeError(FileNotFound) when neither names an absolute folder.
    static std::filesystem::path defaultFile();

    // defaultFile() over machineRegistryFiles() of the running program's folder.
    Registry();
    // file alone, with no machine-wide registry beneath it.
    explicit Registry(std::filesystem::path file);
    Registry(std::filesystem::path file, const std::vector<std::filesystem::path>& machineWideFiles);

    const std::filesystem::path& file() const { return mFile.path(); }

    // Says, by throwing, why a change of the registry would fail; does nothing when it would not.
    void checkWritable() const;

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
    // The entries of one section ("classes", "typelibs") of each document, the per-user one first.
    std::vector<QJsonObject> sections(const char* name) const;
    // The entry key of a section in the uppermost document that has it, reading the documents in turn.
    std::optional<QJsonObject> uppermostEntry(const char* section, const QString& key) const;

    RegistryFile mFile;
    std::vector<RegistryFile> mMachineWide;
};

} // namespace platform::com
