#include "platform/runtime/childprocess.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using platform::ChildOutcome;
using platform::RunningChild;
using platform::startChildProcess;
using platform::writeAll;

// A pipe of the test's own, closed at the end.
struct TestPipe {
    int fds[2] = {-1, -1};
    TestPipe() { EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0); }
    ~TestPipe() {
        for (int fd : fds)
            if (fd >= 0)
                close(fd);
    }
    int readEnd() const { return fds[0]; }
    int writeEnd() const { return fds[1]; }
};

// The first child waits for a byte that the test sends only once the second has finished: both run at
// once, and each hands back its own output whatever the order they are finished in.
TEST(StartChildProcess, ChildrenRunAtOnceAndFinishInAnyOrder) {
    TestPipe go;
    RunningChild waiting = startChildProcess([&](int fd) {
        char byte = 0;
        if (read(go.readEnd(), &byte, 1) == 1)
            writeAll(fd, std::string("first after ") + byte);
    });
    RunningChild second = startChildProcess([](int fd) { writeAll(fd, "second"); });
    const ChildOutcome secondOutcome = second.finish();
    EXPECT_EQ(secondOutcome.end, ChildOutcome::End::Finished);
    EXPECT_EQ(secondOutcome.output, "second");
    ASSERT_TRUE(writeAll(go.writeEnd(), "!"));
    const ChildOutcome firstOutcome = waiting.finish();
    EXPECT_EQ(firstOutcome.end, ChildOutcome::End::Finished);
    EXPECT_EQ(firstOutcome.output, "first after !");
}

// A child never finished is ended and waited for when its handle goes: no process is left behind.
TEST(StartChildProcess, AnUnfinishedChildEndsWithItsHandle) {
    TestPipe told;
    TestPipe never;
    pid_t pid = 0;
    {
        RunningChild child = startChildProcess([&](int) {
            const pid_t self = getpid();
            writeAll(told.writeEnd(), std::string(reinterpret_cast<const char*>(&self), sizeof self));
            char byte = 0;
            while (read(never.readEnd(), &byte, 1) < 0 && errno == EINTR) {
            }
        });
        ASSERT_EQ(read(told.readEnd(), &pid, sizeof pid), ssize_t(sizeof pid));
        EXPECT_EQ(kill(pid, 0), 0);
    }
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

// The room made before the first byte changes nothing in what comes back: less than the child writes,
// as much, far more, more than the child may take, and an output that passes several pipe-fulls.
struct RoomCase : platform::testing::NamedCase {
    std::size_t written;
    std::size_t room;
};

using OutputRoom = testing::TestWithParam<RoomCase>;

TEST_P(OutputRoom, EveryByteComesBackInOrder) {
    const RoomCase& c = GetParam();
    std::string sent(c.written, '\0');
    for (std::size_t i = 0; i < sent.size(); ++i)
        sent[i] = char((i * 131 + i / 251) & 0xff);
    platform::ChildLimits limits;
    limits.memoryBytes = std::size_t{64} << 20;
    const ChildOutcome outcome =
        platform::runInChildProcess([&](int fd) { writeAll(fd, sent); }, limits, c.room);
    EXPECT_EQ(outcome.end, ChildOutcome::End::Finished);
    ASSERT_EQ(outcome.output.size(), sent.size());
    EXPECT_TRUE(outcome.output == sent);
}

INSTANTIATE_TEST_SUITE_P(Table, OutputRoom,
                         testing::Values(RoomCase{{"NoRoom"}, 300000, 0},
                                         RoomCase{{"LessThanWritten"}, 300000, 1000},
                                         RoomCase{{"AsMuchAsWritten"}, 300000, 300000},
                                         RoomCase{{"FarMore"}, 300000, std::size_t{8} << 20},
                                         RoomCase{{"MoreThanTheLimit"}, 300000, std::size_t{1} << 40},
                                         RoomCase{{"NothingWritten"}, 0, 4096}),
                         platform::testing::caseName);

} // namespace
