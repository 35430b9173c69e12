#include "platform/jet/jetfile.h"

#include "platform/runtime/runtimeerror.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace platform::jet {
namespace {

constexpr std::string_view jetSignature("\0\1\0\0Standard Jet DB\0", 20);
constexpr std::string_view aceSignature("\0\1\0\0Standard ACE DB\0", 20);
constexpr size_t versionOffset = 0x14;

[[noreturn]] void badFormat(const std::string& path, const std::string& what) {
    throw RuntimeError(ErrorKind::BadFileFormat, "the database " + path + " " + what);
}

} // namespace

void checkJetFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        throw RuntimeError(ErrorKind::FileNotFound, "could not find the database file " + path);
    if (std::filesystem::is_directory(status))
        throw RuntimeError(ErrorKind::FileNotFound, "the database " + path + " is a folder, not a file");

    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw RuntimeError(ErrorKind::FileNotFound,
                           "the database file " + path + " cannot be read: " + std::strerror(errno));
    std::array<char, 0x800> header{};
    in.read(header.data(), header.size());
    const std::string_view start(header.data(), static_cast<size_t>(in.gcount()));

    if (start.substr(0, aceSignature.size()) == aceSignature)
        badFormat(path, "is an Access 2007 or later (ACCDB) file, which the Jet 4.0 provider cannot open");
    if (start.substr(0, jetSignature.size()) != jetSignature)
        badFormat(path, "is not a Jet database (Microsoft Access .mdb file)");
    const auto version =
        static_cast<unsigned char>(start.size() > versionOffset ? start[versionOffset] : 0xff);
    if (version > 1)
        badFormat(path, "has the unknown Jet version " + std::to_string(version) +
                            "; the Jet 4.0 provider opens Jet 3 and Jet 4 files only");
    // Page 2 holds the table catalog's definition; a file shorter than three pages cannot have one.
    const uintmax_t pageSize = version == 0 ? 2048 : 4096;
    if (std::filesystem::file_size(path, error) < 3 * pageSize)
        badFormat(path, "is damaged: it is too short to hold a table catalog");
}

} // namespace platform::jet
