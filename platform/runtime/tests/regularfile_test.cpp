/*
 * Checks how a path is judged before it is read: a regular file, reached directly or through a
 * link, opens, and anything else is refused with a kind and a sentence. Each table row has a maker
 * that builds one situation in a fresh scratch folder; the parameterised test runs the maker,
 * opens the path and compares the outcome with the row. A last test follows the descriptor itself,
 * which the object closes unless it has been released.
 */
#include "platform/runtime/regularfile.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using platform::FileProblem;
using platform::RegularFile;

namespace {

namespace fs = std::filesystem;

// A folder of its own for each case, removed afterwards.
class Scratch {
public:
    // The process id keeps test processes that run side by side apart. Cases within one process
    // share the name, so the folder is emptied first, which also clears what a killed run may have
    // left.
    Scratch()
        : mPath(fs::temp_directory_path() / ("brellix-regularfile-" + std::to_string(getpid()))) {
        fs::remove_all(mPath);
        fs::create_directories(mPath);
    }
    ~Scratch() { fs::remove_all(mPath); }
    std::string file(const char* name) const { return (mPath / name).string(); }

private:
    fs::path mPath;
};

// What one kind of path must be taken for. make puts it at path; the test opens path.
struct PathCase : platform::testing::NamedCase {
    std::function<void(const Scratch& scratch, const std::string& path)> make;
    FileProblem problem;
    // The start of the expected description; only as many characters as stand here are compared,
    // and an empty text compares nothing.
    const char* says;
    const char* at = "it"; // the path, in the scratch folder
};

void writeFile(const std::string& path) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes it, so
    // the seven bytes are in the file before the test opens it.
    std::ofstream(path) << "content";
}

// Binds a local socket at path; the socket file stays when the descriptor is closed.
void bindSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying at most one byte less than the array holds leaves its last zero in place, since copy
    // adds no terminator itself.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    close(fd);
}

// Most rows open "it" itself. UnderAFile opens "plain/it", where "plain" is a regular file used as
// if it were a folder, and this must count as missing too.
const PathCase pathCases[] = {
    {"RegularFile", [](const Scratch&, const std::string& p) { writeFile(p); }, FileProblem::None, ""},
    {"LinkToARegularFile",
     [](const Scratch& s, const std::string& p) {
         writeFile(s.file("target"));
         fs::create_symlink(s.file("target"), p);
     },
     FileProblem::None, ""},
    {"Missing", [](const Scratch&, const std::string&) {}, FileProblem::Missing, "does not exist"},
    {"LinkToNothing", [](const Scratch& s, const std::string& p) { fs::create_symlink(s.file("gone"), p); },
     FileProblem::Missing, "does not exist"},
    {"UnderAFile", [](const Scratch& s, const std::string&) { writeFile(s.file("plain")); },
     FileProblem::Missing, "does not exist", "plain/it"},
    {"Directory", [](const Scratch&, const std::string& p) { fs::create_directory(p); },
     FileProblem::Directory, "is a directory, not a file"},
    // Opening a named pipe for reading waits for a writer: without the check this case never ends.
    {"NamedPipe", [](const Scratch&, const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
     FileProblem::NamedPipe, "is a named pipe, not a file"},
    {"LinkToANamedPipe",
     [](const Scratch& s, const std::string& p) {
         // The assertion needs a function that returns void and leaves only this maker when it
         // fails; the test goes on to its own checks.
         ASSERT_EQ(mkfifo(s.file("pipe").c_str(), 0600), 0);
         fs::create_symlink(s.file("pipe"), p);
     },
     FileProblem::NamedPipe, "is a named pipe, not a file"},
    {"Device", [](const Scratch&, const std::string& p) { fs::create_symlink("/dev/zero", p); },
     FileProblem::Device, "is a device, not a file"},
    {"Socket", [](const Scratch&, const std::string& p) { bindSocket(p); }, FileProblem::Socket,
     "is a socket, not a file"},
    {"SymlinkLoop",
     [](const Scratch& s, const std::string& p) {
         // The first link is made while its target does not exist yet, which symbolic links allow;
         // the second then closes the ring.
         fs::create_symlink(s.file("other"), p);
         fs::create_symlink(p, s.file("other"));
     },
     FileProblem::SymlinkLoop, "is a symbolic link that leads round in a loop"},
};

class RegularFileKind : public testing::TestWithParam<PathCase> {};

TEST_P(RegularFileKind, OpensOnlyARegularFileAndSaysWhatElseItIs) {
    const Scratch scratch;
    const PathCase& c = GetParam();
    const std::string path = scratch.file(c.at);
    c.make(scratch, path);
    const RegularFile file(path);
    EXPECT_EQ(file.problem(), c.problem);
    EXPECT_EQ(file.isOpen(), c.problem == FileProblem::None);
    EXPECT_EQ(file.describeProblem().substr(0, std::string(c.says).size()), c.says) << file.describeProblem();
    if (file.isOpen()) {
        char text[16] = {};
        // Reading exactly the seven bytes of "content" shows that the descriptor is readable and
        // stands at the start of the file. The zeroed buffer ends the string for the next check.
        EXPECT_EQ(read(file.fd(), text, sizeof text), 7);
        EXPECT_EQ(std::string(text), "content");
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, RegularFileKind, testing::ValuesIn(pathCases), platform::testing::caseName);

TEST(RegularFileDescriptor, ClosesItUnlessReleased) {
    const Scratch scratch;
    writeFile(scratch.file("it"));
    int kept = -1;
    int closed = -1;
    {
        RegularFile released(scratch.file("it"));
        const RegularFile owned(scratch.file("it"));
        // From here the descriptor belongs to the test, while the other object still owns its own;
        // the end of this block destroys both objects.
        kept = released.release();
        closed = owned.fd();
        EXPECT_FALSE(released.isOpen());
    }
    struct stat status {};
    EXPECT_EQ(fstat(kept, &status), 0);
    // fstat fails on a closed descriptor. Nothing may be opened between the block and this check,
    // because the system could give the same number out again.
    EXPECT_NE(fstat(closed, &status), 0);
    close(kept);
}

} // namespace
