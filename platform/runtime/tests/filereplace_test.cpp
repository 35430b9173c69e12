#include "platform/runtime/filereplace.h"
#include "platform/runtime/partialfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FileReplaceTest : public ::testing::Test {
protected:
    FileReplaceTest()
        : mFolder(fs::temp_directory_path() / ("brellix-filereplace-" + std::to_string(getpid()))) {
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
    }
    ~FileReplaceTest() override { fs::remove_all(mFolder); }

    fs::path target() const { return mFolder / "out.bin"; }
    static std::string contents(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void replace(const fs::path& file, const std::string& text, mode_t mode) {
        platform::replaceFile(file, std::as_bytes(std::span(text.data(), text.size())), mode);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(mFolder))
            found.push_back(entry.path().filename().string());
        return found;
    }

private:
    fs::path mFolder;
};

TEST_F(FileReplaceTest, WritesANewFileWithTheGivenPermissions) {
    replace(target(), "first", 0640);
    EXPECT_EQ(contents(target()), "first");
    struct stat info {};
    ASSERT_EQ(::stat(target().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(names(), std::vector<std::string>{"out.bin"}) << "nothing but the file is left";
}

TEST_F(FileReplaceTest, ReplacesTheWholeFileAndLeavesNothingBesideIt) {
    replace(target(), "a longer first version", 0644);
    replace(target(), "short", 0644);
    EXPECT_EQ(contents(target()), "short");
    EXPECT_EQ(names(), std::vector<std::string>{"out.bin"});
}

// A write that fails part way (here the file-size limit, in a child so the limit stays there) leaves
// the old file byte for byte and no temporary file.
TEST_F(FileReplaceTest, AFailedWriteKeepsTheOldFile) {
    replace(target(), "the old file", 0644);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            replace(target(), std::string(100000, 'x'), 0644);
        } catch (const platform::ReplaceError& e) {
            _exit(e.error() == EFBIG && e.step().find("cannot be written") != std::string::npos ? 0 : 2);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write did not fail; 2: it failed for another reason";
    EXPECT_EQ(contents(target()), "the old file");
    EXPECT_EQ(names(), std::vector<std::string>{"out.bin"});
}

// A process killed half way leaves its hidden file; a later process that gets the same number
// replaces it instead of failing on it ever after.
TEST_F(FileReplaceTest, AHiddenFileLeftByAKilledProcessOfTheSameNumberIsReplaced) {
    const fs::path stale = target().parent_path() / (".out.bin.partial-" + std::to_string(getpid()));
    std::ofstream(stale) << "half of an earlier write";
    replace(target(), "the new file", 0644);
    EXPECT_EQ(contents(target()), "the new file");
    EXPECT_EQ(names(), std::vector<std::string>{"out.bin"});
}

// Where the file system has no nameless files, a writer killed half way leaves its hidden file under
// its own number; the next replacement, in a process of another number, removes it.
TEST_F(FileReplaceTest, AHiddenFileOfAKilledWriterOfAnotherNumberIsRemovedByTheNextReplacement) {
    replace(target(), "the old file", 0644);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int folder = ::open(target().parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        const int fd = platform::createLockedPartial(folder, platform::partialNameFor("out.bin"));
        if (fd < 0 || ::write(fd, "half", 4) != 4)
            _exit(1);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not make its hidden file";
    const std::string left = ".out.bin.partial-" + std::to_string(child);
    ASSERT_EQ(names().size(), 2u);
    ASSERT_TRUE(fs::exists(target().parent_path() / left));

    replace(target(), "the new file", 0644);
    EXPECT_EQ(contents(target()), "the new file");
    EXPECT_EQ(names(), std::vector<std::string>{"out.bin"});
}

// A hidden file some writer still holds is its to finish, and names of any other form are no hidden
// file of this target at all.
TEST_F(FileReplaceTest, HiddenFilesStillHeldAndOtherNamesAreLeftAlone) {
    const fs::path folder = target().parent_path();
    const std::vector<std::string> others = {".out.bin.partial-123x", ".other.bin.partial-5",
                                             "out.bin.partial-5", ".out.bin.partial-"};
    for (const std::string& name : others)
        std::ofstream(folder / name) << "not ours";
    const std::string held = ".out.bin.partial-4242";
    std::ofstream(folder / held) << "being written";
    const int fd = ::open((folder / held).c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    replace(target(), "the new file", 0644);
    ::close(fd);
    std::vector<std::string> expected = others;
    expected.push_back(held);
    expected.push_back("out.bin");
    std::vector<std::string> found = names();
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}

// The lock taken at creation is what tells a writer at work from a killed one.
TEST_F(FileReplaceTest, ACreatedHiddenFileIsKeptWhileItsWriterHoldsIt) {
    const int folder = ::open(target().parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    const std::string partial = platform::partialNameFor("out.bin");
    const int fd = platform::createLockedPartial(folder, partial);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    platform::removeAbandonedPartials(folder, "out.bin");
    EXPECT_EQ(names(), std::vector<std::string>{partial});
    ::close(fd);
    platform::removeAbandonedPartials(folder, "out.bin");
    EXPECT_EQ(names(), std::vector<std::string>{});
    ::close(folder);
}

TEST_F(FileReplaceTest, AMissingFolderNamesTheFolderAndTheReason) {
    const fs::path missing = target().parent_path() / "no-such-folder" / "out.bin";
    try {
        replace(missing, "x", 0644);
        FAIL() << "a file in a missing folder was reported written";
    } catch (const platform::ReplaceError& e) {
        EXPECT_EQ(e.error(), ENOENT);
        EXPECT_EQ(std::string(e.what()), "its folder " + missing.parent_path().string() +
                                             " cannot be opened: No such file or directory");
    }
    EXPECT_FALSE(fs::exists(missing.parent_path()));
}

} // namespace
