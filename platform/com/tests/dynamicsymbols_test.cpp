// The exports of a file, read without loading it: real files, and the same files cut or damaged.
#include "cmake/testenv/testfiles.h"
#include "platform/com/dynamicsymbols.h"
#include "platform/runtime/tests/namedcase.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <elf.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace testfiles = brellix::testfiles;

using namespace platform::com;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string bytesOf(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Copies the bytes because a position in a string need not be aligned for T. Callers name T so
// that the width is that of the ELF field: put<Elf64_Half> writes two bytes even when given an int
// constant. The offset is not checked and must leave room for the value.
template <class T> void put(std::string& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The bytes must hold at least a whole header, so this is for the intact fixture and not for the
// cut ones.
Elf64_Ehdr headerOf(const std::string& bytes) {
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    return header;
}

// The offset of the dynamic symbol table's section header.
std::size_t dynsymHeaderAt(const std::string& bytes) {
    const Elf64_Ehdr header = headerOf(bytes);
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        // Section headers lie one after another, 64 bytes each: with the table at 10000, header 3
        // starts at 10192.
        const std::size_t at = header.e_shoff + i * sizeof(Elf64_Shdr);
        Elf64_Shdr section;
        std::memcpy(&section, bytes.data() + at, sizeof section);
        if (section.sh_type == SHT_DYNSYM)
            return at;
    }
    // The ASSERT macros cannot be used in a function that returns a value, so the failure is
    // recorded and 0 returned.
    ADD_FAILURE() << "no dynamic symbol table in the fixture";
    return 0;
}

// The contents come from a function, so the fixture is read when a case runs and not when the list
// of cases is built.
struct Damage : platform::testing::NamedCase {
    std::function<std::string()> bytes; // the file's contents
    const char* problem;
};

class DamagedFile : public testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, SaysWhatIsWrongWithoutReadingPastIt) {
    const QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/file.ocx";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(path, std::ios::binary) << GetParam().bytes();
    const DynamicSymbols symbols = readDynamicSymbols(path);
    EXPECT_THAT(symbols.problem, HasSubstr(GetParam().problem));
    // A damaged file must yield no functions, not even those read before the damage was found.
    EXPECT_TRUE(symbols.functions.empty());
}

// Reads the component afresh at each call, so a case can alter its copy without affecting the
// others.
const auto tally = [] { return bytesOf(testfiles::tallyComponent); };

// The cases follow the order in which a file is understood: header, kind of file, section table,
// symbol table. A cut at 20 bytes ends inside the 64-byte header, while 4096 bytes keep the header
// whole but lose the section table it points to.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    testing::Values(Damage{"empty", [] { return std::string(); }, "it is no shared library (no ELF header)"},
                    Damage{"text", [] { return std::string("not a shared object\n"); },
                           "it is no shared library (no ELF header)"},
                    Damage{"cutInItsHeader", [] { return tally().substr(0, 20); },
                           "it is damaged: it ends inside its ELF header"},
                    Damage{"cutBeforeItsSections", [] { return tally().substr(0, 4096); },
                           "it is damaged: its section table lies beyond its end"},
                    Damage{"thirtyTwoBit",
                           [] {
                               std::string b = tally();
                               b[EI_CLASS] = ELFCLASS32;
                               return b;
                           },
                           "it is a shared library for 32-bit systems"},
                    Damage{"relocatableObject",
                           [] {
                               std::string b = tally();
                               put<Elf64_Half>(b, offsetof(Elf64_Ehdr, e_type), ET_REL);
                               return b;
                           },
                           "it is an ELF file but no shared library"},
                    Damage{"sectionTableOffsetOverflows",
                           [] {
                               std::string b = tally();
                               // This is 2^64 - 17, so adding the size of the table wraps around:
                               // a single 64-byte header would end at 47, which looks like a place
                               // inside the file. The bounds check must not be fooled by that sum.
                               put<Elf64_Off>(b, offsetof(Elf64_Ehdr, e_shoff), ~Elf64_Off{0} - 16);
                               return b;
                           },
                           "its section table lies beyond its end"},
                    Damage{"noSections",
                           [] {
                               std::string b = tally();
                               put<Elf64_Half>(b, offsetof(Elf64_Ehdr, e_shnum), 0);
                               return b;
                           },
                           "it has no section table"},
                    Damage{"symbolTableTooLong",
                           [] {
                               std::string b = tally();
                               // The table still starts inside the file, but a size of 2^40 bytes
                               // puts its end far outside, so checking the start alone is not
                               // enough.
                               put<Elf64_Xword>(b, dynsymHeaderAt(b) + offsetof(Elf64_Shdr, sh_size),
                                                Elf64_Xword{1} << 40);
                               return b;
                           },
                           "its dynamic symbol table lies beyond its end"},
                    Damage{"symbolNamesElsewhere",
                           [] {
                               std::string b = tally();
                               // sh_link holds the index of the section with the symbols' names,
                               // so it has to be checked against the number of sections before it
                               // is followed.
                               put<Elf64_Word>(b, dynsymHeaderAt(b) + offsetof(Elf64_Shdr, sh_link), 60000);
                               return b;
                           },
                           "its dynamic symbol table is malformed"}),
    platform::testing::caseName);

// Imported and defined functions stand in the same dynamic symbol table, so the reader has to tell
// them apart.
TEST(DynamicSymbols, AComponentDefinesEveryExport) {
    const DynamicSymbols symbols = readDynamicSymbols(testfiles::tallyComponent);
    EXPECT_EQ(symbols.problem, "");
    for (const char* name : {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject",
                             "DllCanUnloadNow", "DllGetTypeLibrary", "DllGetVersionInfo"})
        EXPECT_THAT(symbols.functions, Contains(name));
    EXPECT_THAT(symbols.functions, Not(Contains("dladdr"))) << "what it only imports is no export";
}

// A library without the component exports is still read without a problem; whoever needs those
// exports has to look for them in the list.
TEST(DynamicSymbols, ALibraryWithoutThemDefinesItsOwnFunctionsOnly) {
    const DynamicSymbols symbols = readDynamicSymbols(testfiles::noExportsLibrary);
    EXPECT_EQ(symbols.problem, "");
    EXPECT_THAT(symbols.functions, Contains("brellixNotAComponent"));
    EXPECT_THAT(symbols.functions, Not(Contains("DllRegisterServer")));
}

TEST(DynamicSymbols, ANamedPipeOrAFolderIsNoFileAndDoesNotBlock) {
    const QTemporaryDir dir;
    const std::string pipe = dir.path().toStdString() + "/pipe.ocx";
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a reader
    // that simply opened the path would hang the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(readDynamicSymbols(pipe).problem, "it is not a regular file");
    EXPECT_EQ(readDynamicSymbols(dir.path().toStdString()).problem, "it is not a regular file");
    EXPECT_THAT(readDynamicSymbols(dir.path().toStdString() + "/none.ocx").problem,
                HasSubstr("it cannot be opened (No such file or directory)"));
}

} // namespace
