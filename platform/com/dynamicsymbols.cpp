/*
 * Lists the functions an ELF file exports by reading the file as plain data. The path runs from
 * opening the file through the ELF header and the section table to the dynamic symbol table and
 * the string table linked to it. Each step checks offsets and sizes against the file size before
 * it reads, since the later steps index with values taken from the earlier ones. The first failure
 * ends the reading with an empty function list and a sentence fragment that begins with "it".
 */
#include "platform/com/dynamicsymbols.h"

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::com {

namespace {

using Header = ElfW(Ehdr);
using Section = ElfW(Shdr);
using Symbol = ElfW(Sym);

constexpr unsigned char kNativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kNativeOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
// Far above any real component's table; a bound, so a damaged header cannot ask for gigabytes.
constexpr std::uint64_t kMostTableBytes = std::uint64_t{64} << 20;

// Owns the descriptor, so each early return of the reader closes it. Pass it by reference: a copy
// would close the same descriptor a second time. The size must be set before holds, read or
// readTable can succeed for any bytes.
struct File {
    int fd = -1;
    std::uint64_t size = 0;
    ~File() {
        if (fd >= 0)
            ::close(fd);
    }

    bool holds(std::uint64_t offset, std::uint64_t length) const {
        // Subtracts instead of adding, because offset + length could wrap around and look small.
        // With size 100 and offset 90, a length of 10 passes and 11 fails.
        return offset <= size && length <= size - offset;
    }

    // The bytes [offset, offset + length), or false when they are not all in the file.
    bool read(std::uint64_t offset, std::uint64_t length, void* into) const {
        if (!holds(offset, length))
            return false;
        auto* bytes = static_cast<char*>(into);
        // pread may deliver fewer bytes than asked, so the loop goes on from where the last call
        // ended.
        for (std::uint64_t done = 0; done < length;) {
            const ssize_t n = ::pread(fd, bytes + done, length - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            // Zero means the end of the file was met early, as when the file shrank after its size
            // was taken.
            if (n <= 0)
                return false;
            done += static_cast<std::uint64_t>(n);
        }
        return true;
    }

    bool readTable(const Section& section, std::string& into) const {
        // Checked before anything is allocated: a damaged size must not cost memory.
        if (section.sh_size > kMostTableBytes || !holds(section.sh_offset, section.sh_size))
            return false;
        into.resize(section.sh_size);
        return read(section.sh_offset, section.sh_size, into.data());
    }
};

// Returns an empty string for a usable header. The magic bytes come first, as the other fields
// mean nothing without them; class and byte order come before the multi-byte fields, which are
// read in native layout.
std::string headerProblem(const Header& header) {
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return "it is no shared library (no ELF header)";
    if (header.e_ident[EI_CLASS] != kNativeClass)
        return std::string("it is a shared library for ") +
               (header.e_ident[EI_CLASS] == ELFCLASS32 ? "32" : "another number of") + "-bit systems";
    if (header.e_ident[EI_DATA] != kNativeOrder)
        return "it is a shared library for another byte order";
    if (header.e_type != ET_DYN)
        return "it is an ELF file but no shared library";
    // The section table is read straight into an array of Section, so its entries must have
    // exactly that size.
    if (header.e_shentsize != sizeof(Section))
        return "its ELF header is damaged (section header size " + std::to_string(header.e_shentsize) + ")";
    return {};
}

bool isExportedFunction(const Symbol& symbol) {
    const unsigned binding = ELF64_ST_BIND(symbol.st_info);
    const unsigned visibility = ELF64_ST_VISIBILITY(symbol.st_other);
    // An undefined section index marks a symbol the file imports, not one it offers.
    return symbol.st_shndx != SHN_UNDEF && ELF64_ST_TYPE(symbol.st_info) == STT_FUNC &&
           (binding == STB_GLOBAL || binding == STB_WEAK) &&
           (visibility == STV_DEFAULT || visibility == STV_PROTECTED);
}

DynamicSymbols readTables(const File& file, const Header& header) {
    DynamicSymbols result;
    const std::uint64_t count = header.e_shnum;
    // The byte bound comes before the vector is allocated.
    if (count == 0 || count * sizeof(Section) > kMostTableBytes)
        return {{}, "it has no section table, so its exports cannot be read"};
    if (!file.holds(header.e_shoff, count * sizeof(Section)))
        return {{}, "it is damaged: its section table lies beyond its end"};
    std::vector<Section> sections(count);
    if (!file.read(header.e_shoff, count * sizeof(Section), sections.data()))
        return {{}, "it is damaged: its section table cannot be read"};
    // The first dynamic symbol table decides the result; later sections are not looked at.
    for (const Section& table : sections) {
        if (table.sh_type != SHT_DYNSYM)
            continue;
        // sh_link is the index of the section holding the names, so it must be below count before
        // sections is indexed with it.
        if (table.sh_link >= count || table.sh_entsize != sizeof(Symbol))
            return {{}, "it is damaged: its dynamic symbol table is malformed"};
        std::string symbols;
        std::string names;
        if (!file.readTable(table, symbols) || !file.readTable(sections[table.sh_link], names))
            return {{}, "it is damaged: its dynamic symbol table lies beyond its end"};
        // The condition leaves out an incomplete entry at the end: with 24-byte entries and 50
        // bytes, those at 0 and 24 are read and the loop stops at 48.
        for (std::size_t at = 0; at + sizeof(Symbol) <= symbols.size(); at += sizeof(Symbol)) {
            Symbol symbol;
            // Copied out because the string's bytes need not be aligned for a Symbol.
            std::memcpy(&symbol, symbols.data() + at, sizeof symbol);
            if (!isExportedFunction(symbol) || symbol.st_name >= names.size())
                continue;
            // A name without a terminator inside the table is skipped, and the remaining symbols
            // are still read.
            const std::size_t end = names.find('\0', symbol.st_name);
            if (end != std::string::npos)
                result.functions.push_back(names.substr(symbol.st_name, end - symbol.st_name));
        }
        return result;
    }
    return {{}, "it has no dynamic symbol table"};
}

} // namespace

DynamicSymbols readDynamicSymbols(const std::string& path) {
    File file;
    // Non-blocking: a named pipe put in the file's place must not stop the caller.
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    // fstat runs only on an open descriptor, so errno belongs to whichever call failed.
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0)
        return {{}, std::string("it cannot be opened (") + std::strerror(errno) + ")"};
    if (!S_ISREG(info.st_mode))
        return {{}, "it is not a regular file"};
    file.size = static_cast<std::uint64_t>(info.st_size);
    Header header{};
    if (!file.read(0, sizeof header, &header)) {
        // The file is shorter than a header, so only the magic bytes are tried again, to choose
        // the message: 20 bytes that start with them count as a damaged library, 3 bytes as none.
        const bool elf = file.read(0, SELFMAG, &header) && std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0;
        return {{},
                elf ? "it is damaged: it ends inside its ELF header"
                    : "it is no shared library (no ELF header)"};
    }
    if (std::string problem = headerProblem(header); !problem.empty())
        return {{}, problem};
    return readTables(file, header);
}

} // namespace platform::com
