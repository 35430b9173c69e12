#include "platform/com/registry.h"

#include "platform/runtime/runtimeerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <cstdlib>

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

std::string pathText(const std::filesystem::path& file) {
    return file.string();
}

QJsonObject readDocument(const std::filesystem::path& file) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.exists())
        return {};
    if (!in.open(QIODevice::ReadOnly))
        throw RuntimeError(ErrorKind::FileNotFound, "Cannot read the component registry " + pathText(file) +
                                                        ": " + in.errorString().toStdString());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll(), &parseError);
    if (!document.isObject())
        throw RuntimeError(ErrorKind::BadFileFormat, "The component registry " + pathText(file) +
                                                         " is damaged (" +
                                                         parseError.errorString().toStdString() +
                                                         "); delete it and register the components again");
    return document.object();
}

void writeDocument(const std::filesystem::path& file, const QJsonObject& root) {
    const QString name = QString::fromStdString(file.string());
    QDir().mkpath(QFileInfo(name).absolutePath());
    QSaveFile out(name);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(root).toJson()) < 0 || !out.commit())
        throw RuntimeError(ErrorKind::FileNotFound, "Cannot write the component registry " + pathText(file) +
                                                        ": " + out.errorString().toStdString());
}

QString versionText(std::uint16_t major, std::uint16_t minor) {
    return QStringLiteral("%1.%2").arg(major).arg(minor);
}

void readVersion(const QJsonObject& o, std::uint16_t& major, std::uint16_t& minor) {
    const QStringList parts = o.value("Version").toString().split('.');
    major = static_cast<std::uint16_t>(parts.value(0).toUInt());
    minor = static_cast<std::uint16_t>(parts.value(1).toUInt());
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

std::filesystem::path Registry::defaultFile() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"))
        base = std::filesystem::path(home) / ".local" / "share";
    return base / "brellix" / "registry";
}

Registry::Registry()
    : mFile(defaultFile()) {}

Registry::Registry(std::filesystem::path file)
    : mFile(std::move(file)) {}

void Registry::registerClass(const ClassEntry& entry) {
    QJsonObject root = readDocument(mFile);
    QJsonObject entries = root.value(kClasses).toObject();
    for (const ClassEntry& other : classes())
        if (other.clsid != entry.clsid &&
            QString::fromStdString(other.progId).compare(text(entry.progId), Qt::CaseInsensitive) == 0)
            entries.remove(text(other.clsid));
    entries[text(entry.clsid)] = toJson(entry);
    root[kClasses] = entries;
    writeDocument(mFile, root);
}

bool Registry::unregisterClass(const Guid& clsid) {
    QJsonObject root = readDocument(mFile);
    if (!removeEntry(root, kClasses, text(clsid)))
        return false;
    writeDocument(mFile, root);
    return true;
}

void Registry::registerTypeLibrary(const TypeLibraryEntry& entry) {
    QJsonObject root = readDocument(mFile);
    QJsonObject entries = root.value(kTypeLibraries).toObject();
    entries[text(entry.libId)] = toJson(entry);
    root[kTypeLibraries] = entries;
    writeDocument(mFile, root);
}

bool Registry::unregisterTypeLibrary(const Guid& libId) {
    QJsonObject root = readDocument(mFile);
    if (!removeEntry(root, kTypeLibraries, text(libId)))
        return false;
    writeDocument(mFile, root);
    return true;
}

std::optional<ClassEntry> Registry::findClass(const Guid& clsid) const {
    const QJsonObject entries = readDocument(mFile).value(kClasses).toObject();
    const QString key = text(clsid);
    if (!entries.contains(key))
        return std::nullopt;
    return classFromJson(key, entries.value(key).toObject());
}

std::optional<ClassEntry> Registry::findClassByProgId(std::string_view progId) const {
    const QString wanted = QString::fromUtf8(progId.data(), static_cast<qsizetype>(progId.size()));
    for (const ClassEntry& entry : classes())
        if (QString::fromStdString(entry.progId).compare(wanted, Qt::CaseInsensitive) == 0)
            return entry;
    return std::nullopt;
}

std::optional<TypeLibraryEntry> Registry::findTypeLibrary(const Guid& libId) const {
    const QJsonObject entries = readDocument(mFile).value(kTypeLibraries).toObject();
    const QString key = text(libId);
    if (!entries.contains(key))
        return std::nullopt;
    return typeLibraryFromJson(key, entries.value(key).toObject());
}

std::vector<ClassEntry> Registry::classes() const {
    const QJsonObject entries = readDocument(mFile).value(kClasses).toObject();
    std::vector<ClassEntry> result;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        result.push_back(classFromJson(it.key(), it.value().toObject()));
    return result;
}

std::vector<TypeLibraryEntry> Registry::typeLibraries() const {
    const QJsonObject entries = readDocument(mFile).value(kTypeLibraries).toObject();
    std::vector<TypeLibraryEntry> result;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        result.push_back(typeLibraryFromJson(it.key(), it.value().toObject()));
    return result;
}

} // namespace platform::com
