#include "platform/jet/childreader.h"
#include "platform/runtime/runtimeerror.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>

using platform::ErrorKind;
using platform::RuntimeError;
using platform::jet::readInChildProcess;
using platform::jet::writeAll;

namespace {

const std::string kPath = "/data/housedata.mdb";

// How a reading child ends, and what the parent must make of it (with a silence of 0.2 seconds and
// 64 MB of memory allowed).
struct ChildCase {
    const char* name;
    std::function<void(int fd)> produce;
    const char* says; // after "the database /data/housedata.mdb is damaged: "
};

void PrintTo(const ChildCase& c, std::ostream* out) {
    *out << c.name;
}

const ChildCase childCases[] = {
    {"Crashes", [](int) { std::raise(SIGSEGV); }, "reading it crashed the database library (signal 11"},
    {"CrashesAfterSomeRows",
     [](int fd) {
         writeAll(fd, "half a table");
         std::raise(SIGBUS);
     },
     "reading it crashed the database library (signal 7"},
    {"ExitsOnItsOwn", [](int) { _exit(1); }, "its reader stopped with status 1"},
    {"Throws", [](int) { throw std::bad_alloc(); }, "its reader stopped with status 3"},
    {"HangsSilently", [](int) { pause(); }, "reading it did not finish"},
    {"RunsAwayWithMemory",
     [](int) {
         for (int chunk = 0; chunk < 256; ++chunk)
             std::memset(new char[16 << 20], 1, 16 << 20);
         pause();
     },
     "reading it took more than 64 MB of memory"},
    {"LastWordsGoIntoTheError",
     [](int) {
         std::fputs("offset 28672 is beyond EOF\n", stderr);
         std::fflush(stderr);
         std::abort();
     },
     "reading it crashed the database library (signal 6, Aborted) (mdbtools: offset 28672 is beyond EOF)"},
};

class ChildReader : public testing::TestWithParam<ChildCase> {};

TEST_P(ChildReader, TurnsAFailedChildIntoADamagedFile) {
    try {
        readInChildProcess(kPath, GetParam().produce,
                           {std::chrono::milliseconds(200), std::size_t{64} << 20});
        FAIL() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::BadFileFormat);
        const std::string expected = "the database " + kPath + " is damaged: " + GetParam().says;
        EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Jet, ChildReader, testing::ValuesIn(childCases),
                         [](const testing::TestParamInfo<ChildCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ChildReaderOutput, IsEveryByteTheChildWrote) {
    std::string table;
    for (int i = 0; i < 200000; ++i)
        table += char('a' + i % 26);
    EXPECT_EQ(readInChildProcess(kPath, [&](int fd) { writeAll(fd, table); }), table);
    EXPECT_EQ(readInChildProcess(kPath, [](int) {}), "");
}

} // namespace
