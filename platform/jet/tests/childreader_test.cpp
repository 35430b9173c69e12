#include "platform/jet/childreader.h"
#include "platform/runtime/runtimeerror.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::ErrorKind;
using platform::RuntimeError;
using platform::jet::readInChildProcess;
using platform::jet::writeAll;

namespace {

const std::string kPath = "/data/housedata.mdb";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool underAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool underAddressSanitizer = false;
#endif

// How a reading child ends, and what the parent must make of it (with 64 MB of memory allowed).
struct ChildCase {
    const char* name;
    std::function<void(int fd)> produce;
    const char* says; // after "the database /data/housedata.mdb is damaged: "
    // The silence allowed: short only where the silence is what ends the child, so that a child slow
    // to start on a busy machine is never taken for one that hangs.
    std::chrono::milliseconds quiet = std::chrono::hours(1);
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
    {"HangsSilently", [](int) { pause(); }, "reading it did not finish", std::chrono::milliseconds(200)},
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
        readInChildProcess(kPath, GetParam().produce, {GetParam().quiet, std::size_t{64} << 20});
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

// A child refused memory at its ceiling, however it ends, with 64 MB allowed. No silence limit that
// could end the case first: a sanitizer's report of the refusal takes a while to write.
const ChildCase ceilingCases[] = {
    // glib aborts when malloc returns nothing.
    {"AbortsWhenRefusedMemory",
     [](int) {
         while (void* block = std::malloc(1 << 20))
             std::memset(block, 1, 1 << 20);
         std::abort();
     },
     "reading it took more than 64 MB of memory"},
    {"ThrowsWhenRefusedMemory",
     [](int) {
         for (;;)
             std::memset(new char[1 << 20], 1, 1 << 20);
     },
     "reading it took more than 64 MB of memory"},
};

class ChildAtItsCeiling : public testing::TestWithParam<ChildCase> {};

TEST_P(ChildAtItsCeiling, IsSaidToHaveTakenTooMuchMemory) {
    try {
        readInChildProcess(kPath, GetParam().produce, {std::chrono::hours(1), std::size_t{64} << 20});
        FAIL() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::BadFileFormat);
        const std::string expected = "the database " + kPath + " is damaged: " + GetParam().says;
        EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Jet, ChildAtItsCeiling, testing::ValuesIn(ceilingCases),
                         [](const testing::TestParamInfo<ChildCase>& info) {
                             return std::string(info.param.name);
                         });

// Untouched address space costs no resident memory, so only a limit the kernel holds can refuse it; it
// must be in place before produce runs.
TEST(ChildReaderLimits, AddressSpaceIsBoundedBeforeTheChildReads) {
    if (underAddressSanitizer)
        GTEST_SKIP() << "under the address sanitizer the child sets no ceiling: the sanitizer's allocator "
                        "reserves its space up front and needs more to report a refusal";
    const std::string said =
        readInChildProcess(kPath,
                           [](int fd) {
                               void* block = mmap(nullptr, std::size_t{256} << 20, PROT_READ | PROT_WRITE,
                                                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
                               writeAll(fd, block == MAP_FAILED ? "refused" : "granted");
                           },
                           {std::chrono::seconds(30), std::size_t{64} << 20});
    EXPECT_EQ(said, "refused");
}

// The program killed while its reader works: the reader must go too, not run on with no one to limit
// it. The reader tells its pid, the parent is killed, and the test waits until the reader has ended.
TEST(ChildReaderLifetime, TheReaderEndsWhenItsParentIsKilled) {
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    const pid_t parent = fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
        close(told[0]);
        try {
            readInChildProcess(kPath,
                               [&](int) {
                                   const pid_t self = getpid();
                                   writeAll(told[1],
                                            std::string(reinterpret_cast<const char*>(&self), sizeof self));
                                   pause();
                               },
                               {std::chrono::hours(1), std::size_t{64} << 20});
        } catch (...) {
        }
        _exit(0);
    }
    close(told[1]);
    pid_t reader = 0;
    const ssize_t got = read(told[0], &reader, sizeof reader);
    close(told[0]);
    ASSERT_EQ(got, ssize_t(sizeof reader));
    const int readerEnd = static_cast<int>(syscall(SYS_pidfd_open, reader, 0));
    ASSERT_GE(readerEnd, 0) << std::strerror(errno);
    kill(parent, SIGKILL);
    waitpid(parent, nullptr, 0);
    // Readable once the reader has ended; the bound only keeps a failing run from waiting for ever.
    pollfd ended{readerEnd, POLLIN, 0};
    const int ready = poll(&ended, 1, 30000);
    EXPECT_EQ(ready, 1) << "the reader " << reader << " outlived its parent";
    if (ready != 1)
        kill(reader, SIGKILL);
    close(readerEnd);
}

TEST(ChildReaderOutput, IsEveryByteTheChildWrote) {
    std::string table;
    for (int i = 0; i < 200000; ++i)
        table += char('a' + i % 26);
    EXPECT_EQ(readInChildProcess(kPath, [&](int fd) { writeAll(fd, table); }), table);
    EXPECT_EQ(readInChildProcess(kPath, [](int) {}), "");
}

} // namespace
