// Many processes change and read one registry at the same moment; afterwards every registration is
// there and every unregistration has happened. Unlocked read-modify-write loses entries here in most
// rounds, so the rounds are repeated a bounded number of times: one lost entry fails the test.
#include "platform/com/registry.h"
#include "platform/runtime/runtimeerror.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

using namespace platform::com;

namespace {

constexpr int kRounds = 12;
constexpr int kWriters = 6;
constexpr int kEntriesPerWriter = 4;
constexpr int kReaders = 2;
constexpr int kReadsPerReader = 40;

Guid classId(int writer, int entry) {
    return Guid{0x5EC0'0000u + static_cast<std::uint32_t>(writer * 100 + entry), 0x1234, 0x4567, {}};
}

ClassEntry entryOf(const Guid& clsid) {
    return {clsid, "Race." + clsid.toString(), "/opt/race/" + clsid.toString() + ".ocx", false, Guid{}, 1, 0,
            0x409};
}

const Guid kStable = classId(99, 0);

// The child's work; its exit status says whether all of it went right.
int writer(Registry registry, int w) {
    for (int k = 0; k < kEntriesPerWriter; ++k)
        registry.registerClass(entryOf(classId(w, k)));
    return registry.unregisterClass(classId(w, 99)) ? 0 : 1;
}

// A reader must never see half a document, nor miss the entry that nobody touches.
int reader(const Registry& registry) {
    for (int i = 0; i < kReadsPerReader; ++i)
        if (registry.findClass(kStable) != entryOf(kStable))
            return 1;
    return 0;
}

// Forks a child that waits until the parent closes the writing end of start, then runs work and
// ends with its status.
template <class F> pid_t startChild(const int (&start)[2], F work) {
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    close(start[1]);
    char go;
    while (read(start[0], &go, 1) < 0 && errno == EINTR) {
    }
    int status = 2;
    try {
        status = work();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "child %d: %s\n", getpid(), e.what());
        status = 3;
    }
    _exit(status);
}

int exitStatus(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(RegistryRace, ConcurrentChangesAndReadsLoseNothing) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QTemporaryDir home;
        Registry registry(home.path().toStdString() + "/brellix/registry");
        registry.registerClass(entryOf(kStable));
        for (int w = 0; w < kWriters; ++w)
            registry.registerClass(entryOf(classId(w, 99)));

        int start[2];
        ASSERT_EQ(pipe(start), 0);
        std::vector<pid_t> children;
        for (int w = 0; w < kWriters; ++w)
            children.push_back(startChild(start, [&registry, w] { return writer(registry, w); }));
        for (int r = 0; r < kReaders; ++r)
            children.push_back(startChild(start, [&registry] { return reader(registry); }));
        close(start[0]);
        close(start[1]); // every child starts now
        for (pid_t child : children)
            EXPECT_EQ(exitStatus(child), 0) << "child " << child;

        std::set<Guid> expected = {kStable};
        for (int w = 0; w < kWriters; ++w)
            for (int k = 0; k < kEntriesPerWriter; ++k)
                expected.insert(classId(w, k));
        std::set<Guid> found;
        for (const ClassEntry& entry : registry.classes())
            found.insert(entry.clsid);
        ASSERT_EQ(found, expected);
    }
}

} // namespace
