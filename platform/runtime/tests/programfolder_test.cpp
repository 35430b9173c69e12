/*
 * Checks that the program's folder is found from the executable, not from the current folder, and
 * that an unreadable link ends in an error whose kind and whole text are fixed.
 */
#include "cmake/testenv/testfiles.h"
#include "platform/runtime/programfolder.h"
#include "platform/runtime/runtimeerror.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace testfiles = brellix::testfiles;

using platform::ErrorKind;
using platform::RuntimeError;

namespace {

namespace fs = std::filesystem;

// Changes the current folder for the life of the object.
class InFolder {
public:
    explicit InFolder(const fs::path& folder)
        : mPrevious(fs::current_path()) {
        // If this throws, the constructor has not finished, so the destructor never runs; the
        // folder has not changed either.
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(mPrevious); }

private:
    fs::path mPrevious;
};

TEST(ProgramFolder, IsTheExecutablesFolderWhateverTheCurrentFolder) {
    // The guard needs a name: an unnamed temporary would restore the folder at the end of this
    // statement, before the checks run.
    const InFolder elsewhere(fs::temp_directory_path());
    EXPECT_EQ(platform::programFolder(), fs::path(testfiles::testProgramFolder));
    EXPECT_EQ(platform::programFolderIfKnown(), fs::path(testfiles::testProgramFolder));
}

TEST(ProgramFolder, AnUnreadableLinkStopsWithItsReason) {
    const std::string link = "/proc/self/no-such-link";
    try {
        platform::programFolderOf(link);
        FAIL() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::FileNotFound);
        EXPECT_EQ(std::string(error.what()),
                  "the folder of this program cannot be found (reading " + link +
                      ": No such file or directory), and the program reads its data files from that "
                      "folder only");
    }
}

} // namespace
