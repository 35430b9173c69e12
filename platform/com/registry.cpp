#include "platform/com/registry.h"

#include "platform/com/machineregistry.h"
#include "platform/runtime/programfolder.h"
#include "platform/runtime/runtimeerror.h"

#include <QJsonObject>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace platform::com {

namespace {

constexpr auto kClasses = "classes";
constexpr auto kTypeLibraries = "typelibs";

QString text(const std::string& s) {
    return QString::fromStdString(s);
}
QString text(const Guid& g) {
    return QString::fromStdString(g.toString());
}

QString versionText(std::uint16_t major, std::uint16_t minor) {
    return QStringLiteral("%1.%2").arg(major).arg(minor);
}

void readVersion(const QJsonObject& o, std::uint16_t& major, std::uint16_t& minor) {
    const QStringList parts = o.value("Version").toString().split('.');
    major = static_cast<std::uint16_t>(parts.value(0).toUInt());
    minor = static_cast<std::uint16_t>(parts.value(1).toUInt());
}

// ProgIDs compare as class names do, whatever their case.
bool sameProgId(std::string_view a, std::string_view b) {
    const auto qs = [](std::string_view s) {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    };
    return qs(a).compare(qs(b), Qt::CaseInsensitive) == 0;
}

Guid guidOf(const QString& s) {
    return Guid::parse(s.toStdString()).value_or(Guid{});
}

QJsonObject toJson(const ClassEntry& e) {
    return {{"ProgID", text(e.progId)},
            {"File", text(e.file)},
            {"Control", e.control},
            {"TypeLib", text(e.typeLibrary)},
            {"Version", versionText(e.majorVersion, e.minorVersion)},
            {"LCID", static_cast<qint64>(e.lcid)}};
}

ClassEntry classFromJson(const QString& key, const QJsonObject& o) {
    ClassEntry e;
    e.clsid = guidOf(key);
    e.progId = o.value("ProgID").toString().toStdString();
    e.file = o.value("File").toString().toStdString();
    e.control = o.value("Control").toBool();
    e.typeLibrary = guidOf(o.value("TypeLib").toString());
    readVersion(o, e.majorVersion, e.minorVersion);
    e.lcid = static_cast<std::uint32_t>(o.value("LCID").toInteger());
    return e;
}

QJsonObject toJson(const TypeLibraryEntry& e) {
    return {{"Name", text(e.name)},
            {"Version", versionText(e.majorVersion, e.minorVersion)},
            {"LCID", static_cast<qint64>(e.lcid)},
            {"File", text(e.file)}};
}

TypeLibraryEntry typeLibraryFromJson(const QString& key, const QJsonObject& o) {
    TypeLibraryEntry e;
    e.libId = guidOf(key);
    e.name = o.value("Name").toString().toStdString();
    readVersion(o, e.majorVersion, e.minorVersion);
    e.lcid = static_cast<std::uint32_t>(o.value("LCID").toInteger());
    e.file = o.value("File").toString().toStdString();
    return e;
}

// Removes key from the section; true when it was there.
bool removeEntry(QJsonObject& root, const char* section, const QString& key) {
    QJsonObject entries = root.value(section).toObject();
    if (!entries.contains(key))
        return false;
    entries.remove(key);
    root[section] = entries;
    return true;
}

} // namespace

std::ostream& operator<<(std::ostream& out, const ClassEntry& e) {
    return out << e.progId << " " << e.clsid << (e.control ? " control" : "") << " in " << e.file
               << ", library " << e.typeLibrary << " " << e.majorVersion << "." << e.minorVersion << " lcid "
               << e.lcid;
}

std::ostream& operator<<(std::ostream& out, const TypeLibraryEntry& e) {
    return out << e.name << " " << e.libId << " " << e.majorVersion << "." << e.minorVersion << " lcid "
               << e.lcid << " in " << e.file;
}

namespace {

// Why a variable names no usable base folder, or nothing when it does.
std::optional<std::string> unusableBase(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value)
        return std::string(variable) + " is not set";
    if (!std::filesystem::path(value).is_absolute())
        return std::string(variable) + " (\"" + value + "\") is not an absolute path";
    return std::nullopt;
}

} // namespace

std::filesystem::path Registry::defaultFile() {
    // A relative XDG_DATA_HOME is ignored, and nothing falls back on the current folder.
    const std::optional<std::string> noDataHome = unusableBase("XDG_DATA_HOME");
    std::filesystem::path base;
    if (!noDataHome)
        base = std::getenv("XDG_DATA_HOME");
    else if (const std::optional<std::string> noHome = unusableBase("HOME"))
        throw RuntimeError(ErrorKind::FileNotFound,
                           "There is no folder for the component registry: " + *noDataHome + " and " +
                               *noHome +
                               "; set HOME to your home folder, or XDG_DATA_HOME to an absolute folder");
    else
        base = std::filesystem::path(std::getenv("HOME")) / ".local" / "share";
    return base / "brellix" / "registry";
}

// An unknown program folder leaves the data folders' registries to search.
Registry::Registry() {
    std::filesystem::path file;
    std::optional<RuntimeError> unusable;
    try {
        file = defaultFile();
    } catch (const RuntimeError& e) {
        unusable = e;
    }
    mLayers.push_back({RegistryFile(file), Paths::Absolute, unusable});
    for (const std::filesystem::path& machineWide : machineRegistryFiles(platform::programFolderIfKnown()))
        mLayers.push_back({RegistryFile(machineWide), Paths::RelativeToItself, std::nullopt});
}

Registry::Registry(std::filesystem::path file, Paths paths)
    : mLayers{{RegistryFile(std::move(file)), paths, std::nullopt}} {}

Registry::Registry(std::filesystem::path file, const std::vector<std::filesystem::path>& machineWideFiles)
    : Registry(std::move(file)) {
    for (const std::filesystem::path& machineWide : machineWideFiles)
        mLayers.push_back({RegistryFile(machineWide), Paths::RelativeToItself, std::nullopt});
}

const RegistryFile& Registry::writable() const {
    if (mLayers.front().unusable)
        throw *mLayers.front().unusable;
    return mLayers.front().file;
}

std::string Registry::resolved(const Layer& layer, const QString& file) {
    const std::filesystem::path path = file.toStdString();
    if (layer.paths == Paths::Absolute || path.empty() || path.is_absolute())
        return path.string();
    return (layer.file.path().parent_path() / path).lexically_normal().string();
}

std::string Registry::recorded(const std::string& file) const {
    const std::filesystem::path path = file;
    if (mLayers.front().paths == Paths::Absolute || !path.is_absolute())
        return file;
    return path.lexically_relative(mLayers.front().file.path().parent_path()).string();
}

std::vector<std::pair<const Registry::Layer*, QJsonObject>> Registry::sections(const char* name) const {
    std::vector<std::pair<const Layer*, QJsonObject>> result;
    for (const Layer& layer : mLayers) {
        if (layer.unusable)
            throw *layer.unusable;
        result.emplace_back(&layer, layer.file.read().value(name).toObject());
    }
    return result;
}

namespace {

// True only when the file is known to be missing: any other doubt is left to loading, which names it.
bool fileIsGone(const std::string& file) {
    if (file.empty() || !std::filesystem::path(file).is_absolute())
        return false;
    std::error_code error;
    (void)std::filesystem::status(file, error);
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

[[noreturn]] void noReadableRegistryHas(const std::string& what, const std::vector<RuntimeError>& problems) {
    std::string message;
    for (const RuntimeError& problem : problems)
        message += problem.what() + std::string("; ");
    throw RuntimeError(problems.front().kind(), message + "and no other component registry has " + what);
}

} // namespace

template <class Entry, class Pick>
std::optional<Entry> Registry::firstLiveEntry(const char* section, const std::string& what, Pick pick) const {
    std::optional<Entry> gone;
    std::vector<RuntimeError> problems;
    for (const Layer& layer : mLayers) {
        QJsonObject entries;
        try {
            if (layer.unusable)
                throw *layer.unusable;
            entries = layer.file.read().value(section).toObject();
        } catch (const RuntimeError& e) {
            problems.push_back(e);
            continue;
        }
        std::optional<Entry> entry = pick(layer, entries);
        if (!entry)
            continue;
        if (!fileIsGone(entry->file))
            return entry;
        if (!gone)
            gone = std::move(entry);
    }
    if (!problems.empty())
        noReadableRegistryHas(what, problems);
    return gone;
}

void Registry::checkWritable(const std::function<void(const std::filesystem::path&)>& waitNotice) const {
    writable().checkWritable(waitNotice);
}

void Registry::registerClass(const ClassEntry& entry) {
    ClassEntry stored = entry;
    stored.file = recorded(entry.file);
    writable().update([&](QJsonObject& root) {
        QJsonObject entries = root.value(kClasses).toObject();
        for (auto it = entries.begin(); it != entries.end();)
            if (it.key() != text(stored.clsid) &&
                sameProgId(it.value().toObject().value("ProgID").toString().toStdString(), stored.progId))
                it = entries.erase(it);
            else
                ++it;
        entries[text(stored.clsid)] = toJson(stored);
        root[kClasses] = entries;
        return true;
    });
}

bool Registry::unregisterClass(const Guid& clsid) {
    bool removed = false;
    writable().update([&](QJsonObject& root) { return removed = removeEntry(root, kClasses, text(clsid)); });
    return removed;
}

void Registry::registerTypeLibrary(const TypeLibraryEntry& entry) {
    TypeLibraryEntry stored = entry;
    stored.file = recorded(entry.file);
    writable().update([&](QJsonObject& root) {
        QJsonObject entries = root.value(kTypeLibraries).toObject();
        entries[text(stored.libId)] = toJson(stored);
        root[kTypeLibraries] = entries;
        return true;
    });
}

bool Registry::unregisterTypeLibrary(const Guid& libId) {
    bool removed = false;
    writable().update(
        [&](QJsonObject& root) { return removed = removeEntry(root, kTypeLibraries, text(libId)); });
    return removed;
}

std::optional<ClassEntry> Registry::findClass(const Guid& clsid) const {
    const QString key = text(clsid);
    return firstLiveEntry<ClassEntry>(
        kClasses, "the class " + clsid.toString(),
        [&](const Layer& layer, const QJsonObject& entries) -> std::optional<ClassEntry> {
            if (!entries.contains(key))
                return std::nullopt;
            ClassEntry entry = classFromJson(key, entries.value(key).toObject());
            entry.file = resolved(layer, text(entry.file));
            return entry;
        });
}

std::optional<ClassEntry> Registry::findClassByProgId(std::string_view progId) const {
    return firstLiveEntry<ClassEntry>(
        kClasses, "the class " + std::string(progId),
        [&](const Layer& layer, const QJsonObject& entries) -> std::optional<ClassEntry> {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                ClassEntry entry = classFromJson(it.key(), it.value().toObject());
                if (sameProgId(entry.progId, progId)) {
                    entry.file = resolved(layer, text(entry.file));
                    return entry;
                }
            }
            return std::nullopt;
        });
}

std::optional<TypeLibraryEntry> Registry::findTypeLibrary(const Guid& libId) const {
    const QString key = text(libId);
    return firstLiveEntry<TypeLibraryEntry>(
        kTypeLibraries, "the type library " + libId.toString(),
        [&](const Layer& layer, const QJsonObject& entries) -> std::optional<TypeLibraryEntry> {
            if (!entries.contains(key))
                return std::nullopt;
            TypeLibraryEntry entry = typeLibraryFromJson(key, entries.value(key).toObject());
            entry.file = resolved(layer, text(entry.file));
            return entry;
        });
}

// A class of a lower registry is hidden by one above it with the same identifier or the same ProgID.
std::vector<ClassEntry> Registry::classes() const {
    std::vector<ClassEntry> result;
    for (const auto& [layer, entries] : sections(kClasses)) {
        const std::size_t above = result.size();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            ClassEntry entry = classFromJson(it.key(), it.value().toObject());
            entry.file = resolved(*layer, text(entry.file));
            const auto hides = [&entry](const ClassEntry& upper) {
                return upper.clsid == entry.clsid || sameProgId(upper.progId, entry.progId);
            };
            if (std::none_of(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(above), hides))
                result.push_back(std::move(entry));
        }
    }
    return result;
}

std::vector<TypeLibraryEntry> Registry::typeLibraries() const {
    std::vector<TypeLibraryEntry> result;
    for (const auto& [layer, entries] : sections(kTypeLibraries)) {
        const std::size_t above = result.size();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            TypeLibraryEntry entry = typeLibraryFromJson(it.key(), it.value().toObject());
            entry.file = resolved(*layer, text(entry.file));
            const auto hides = [&entry](const TypeLibraryEntry& upper) { return upper.libId == entry.libId; };
            if (std::none_of(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(above), hides))
                result.push_back(std::move(entry));
        }
    }
    return result;
}

} // namespace platform::com
