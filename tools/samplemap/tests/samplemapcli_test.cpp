/*
 * Runs the brellix-samplemap program as a separate process and judges it by exit status, messages
 * and the files it leaves. The fixture finds the program through BRELLIX_APP_DIR and gives each
 * test a temporary folder of its own. Derived fixtures add table parameters or a tiny mounted file
 * system. Throughout, status 0 stands for success, 1 for an output that cannot be written and 2
 * for a bad command line. The refusal tests also check that what was there before is still there.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include "brellixversion.h"
#include "platform/runtime/tests/namedcase.h"
#include "platform/runtime/tests/qtprinters.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Runs the installed tool itself: repeatability has to hold from one process to the next.
class SampleMapCli : public testing::Test {
protected:
    // A failed assertion in SetUp keeps the test body from running, so a missing program is
    // reported once by its path and not as a string of odd exit codes.
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(mTool)) << mTool.toStdString();
        ASSERT_TRUE(mFolder.isValid());
    }

    // Waits without a time limit. A program that did not start or that crashed gives -1, which
    // none of the expected statuses equals; errors is then left untouched.
    int run(const QStringList& arguments, QByteArray* errors = nullptr) const {
        QProcess process;
        process.start(mTool, arguments);
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        if (errors)
            *errors = process.readAllStandardError();
        return process.exitCode();
    }

    std::filesystem::path path(const QString& name) const { return mFolder.filePath(name).toStdString(); }

    // A file that cannot be opened and an empty one both give an empty array, so callers that
    // compare contents must first make sure there are some.
    QByteArray contents(const QString& name) const {
        QFile file(mFolder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // If the variable is not set, the path becomes /brellix-samplemap, and SetUp checks whether
    // that exists.
    const QString mTool = qEnvironmentVariable("BRELLIX_APP_DIR") + "/brellix-samplemap";
    // Deleted with its contents when the fixture object goes. gtest makes a new object for each
    // test, so no files pass from one test to another.
    QTemporaryDir mFolder;
};

TEST_F(SampleMapCli, MapIsAJpegOfTheMapSize) {
    ASSERT_EQ(run({"map", mFolder.filePath("map.jpg")}), 0);
    QImageReader reader(mFolder.filePath("map.jpg"));
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(640, 702));
}

TEST_F(SampleMapCli, HousesHonourCountAndSeed) {
    ASSERT_EQ(run({"houses", mFolder.filePath("a.csv"), "--count", "25", "--seed", "3"}), 0);
    ASSERT_EQ(run({"houses", mFolder.filePath("b.csv"), "--count", "25", "--seed", "4"}), 0);
    ASSERT_EQ(run({"houses", mFolder.filePath("default.csv")}), 0);
    // One line for the header and one for each house: 25 houses give 26 newlines, and the default
    // of 400 gives 401.
    EXPECT_EQ(contents("a.csv").count('\n'), 26);
    EXPECT_EQ(contents("default.csv").count('\n'), 401);
    EXPECT_NE(contents("a.csv"), contents("b.csv"));
}

// A command line whose second argument, if any, names the output with %1.
struct CommandLineCase : platform::testing::NamedCase {
    QStringList arguments;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from SampleMapCli.
class SampleMapCliRepeats : public SampleMapCli, public testing::WithParamInterface<CommandLineCase> {};

TEST_P(SampleMapCliRepeats, WriteTheSameBytes) {
    const QStringList& arguments = GetParam().arguments;
    QByteArray first;
    // The two runs write to different names, such as first.jpg and second.jpg, so the output's
    // name must not influence its bytes either.
    for (const QString run_ : {"first", "second"}) {
        QStringList withName = arguments;
        withName[1] = mFolder.filePath(arguments[1].arg(run_));
        ASSERT_EQ(run(withName), 0);
        const QByteArray written = contents(arguments[1].arg(run_));
        // Without a minimum size, two empty or unreadable files would count as equal.
        ASSERT_GT(written.size(), 1000);
        if (first.isEmpty())
            first = written;
        else
            EXPECT_EQ(QCryptographicHash::hash(written, QCryptographicHash::Sha256),
                      QCryptographicHash::hash(first, QCryptographicHash::Sha256));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SampleMapCliRepeats,
                         testing::Values(CommandLineCase{"Map", {"map", "%1.jpg"}},
                                         CommandLineCase{"Houses", {"houses", "%1.csv"}},
                                         CommandLineCase{
                                             "HousesWithSeed",
                                             {"houses", "%1.csv", "--count", "1000", "--seed", "9"}}),
                         platform::testing::caseName);

class SampleMapCliRejects : public SampleMapCli, public testing::WithParamInterface<CommandLineCase> {};

TEST_P(SampleMapCliRejects, BadCommandLines) {
    QStringList arguments = GetParam().arguments;
    const QString output = mFolder.filePath(GetParam().name);
    // The cases Nothing and NoOutput have no second argument to fill in.
    if (arguments.size() > 1)
        arguments[1] = arguments[1].arg(output);
    // Status 2 sets a faulty command line apart from an output that cannot be written, which gives
    // 1.
    EXPECT_EQ(run(arguments), 2);
    // The table uses %1 bare, with .jpg and with .txt, so all three names are checked for each
    // case.
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_FALSE(QFile::exists(output + ".jpg"));
    EXPECT_FALSE(QFile::exists(output + ".txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SampleMapCliRejects,
    testing::Values(CommandLineCase{"Nothing", {}}, CommandLineCase{"NoOutput", {"houses"}},
                    CommandLineCase{"UnknownCommand", {"streets", "%1"}},
                    CommandLineCase{"TooManyHouses", {"houses", "%1", "--count", "32768"}},
                    CommandLineCase{"NegativeCount", {"houses", "%1", "--count", "-1"}},
                    CommandLineCase{"MissingValue", {"houses", "%1", "--seed"}},
                    CommandLineCase{"UnknownOption", {"houses", "%1", "--colour", "red"}},
                    CommandLineCase{"OptionsOnMap", {"map", "%1.jpg", "--count", "3"}},
                    CommandLineCase{"MapWithoutASuffix", {"map", "%1"}},
                    CommandLineCase{"MapAsText", {"map", "%1.txt"}}),
    platform::testing::caseName);

// An output that is no regular file: it is refused before anything is drawn, and stays as it was.
struct OutputCase : platform::testing::NamedCase {
    // Creates the obstacle at the given path. A failed ASSERT inside it leaves only this function,
    // not the test; the lstat that follows notices if nothing was made.
    std::function<void(const std::filesystem::path& out)> prepare;
    // The beginning of the explanation that follows the path in the message; the test searches for
    // it, so the rest of the sentence may be left out.
    QByteArray reason;
};

class SampleMapCliRefusesOutput : public SampleMapCli, public testing::WithParamInterface<OutputCase> {};

TEST_P(SampleMapCliRefusesOutput, KeepsWhatIsThere) {
    const std::filesystem::path out = path("out.jpg");
    GetParam().prepare(out);
    struct stat before {};
    // lstat looks at the entry itself. With stat, a link would be followed, and the dangling and
    // looping ones would give an error.
    ASSERT_EQ(::lstat(out.c_str(), &before), 0);
    // QDir::System is needed for pipes, devices and broken links to be listed.
    const QStringList entries =
        QDir(mFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    // Both commands meet the same entry in turn, so the second also depends on the first having
    // left it alone.
    for (const QStringList& arguments : {QStringList{"map", QString::fromStdString(out.string())},
                                         QStringList{"houses", QString::fromStdString(out.string())}}) {
        QByteArray errors;
        EXPECT_EQ(run(arguments, &errors), 1) << arguments.first().toStdString();
        EXPECT_TRUE(errors.contains("brellix-samplemap: cannot write " + QByteArray(out.c_str()) + ": " +
                                    GetParam().reason))
            << errors.toStdString();
        struct stat after {};
        ASSERT_EQ(::lstat(out.c_str(), &after), 0);
        // Same inode, mode and device number: the entry was neither replaced by a new one nor
        // changed in kind or permissions. The unchanged listing below shows that no temporary file
        // stayed behind.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        EXPECT_EQ(QDir(mFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entries);
    }
}

// A character device of the folder's own, with the numbers of the null device: nothing is lost should
// a faulty tool write to it.
void makeDevice(const std::filesystem::path& node) {
    // Creating a device node on Linux takes special privileges; without them the case fails, it is
    // not skipped.
    ASSERT_EQ(::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0) << std::strerror(errno);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SampleMapCliRefusesOutput,
    testing::Values(OutputCase{"NamedPipe",
                               [](const auto& out) { ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0); },
                               "it is a named pipe, not a file; name a new or an existing"},
                    OutputCase{"Device", [](const auto& out) { makeDevice(out); },
                               "it is a device, not a file; name a new or an existing"},
                    OutputCase{"LinkToADevice",
                               [](const auto& out) {
                                   makeDevice(out.parent_path() / "device");
                                   // A relative link target is resolved from the folder holding
                                   // the link, so this leads to the node just made beside it.
                                   std::filesystem::create_symlink("device", out);
                               },
                               "it is a device, not a file"},
                    OutputCase{"Folder", [](const auto& out) { std::filesystem::create_directory(out); },
                               "it is a directory, not a file"},
                    OutputCase{"DanglingLink",
                               [](const auto& out) { std::filesystem::create_symlink("nowhere.jpg", out); },
                               "it is a symbolic link to nowhere.jpg, which does not exist"},
                    OutputCase{"LinkLoop",
                               [](const auto& out) { std::filesystem::create_symlink("out.jpg", out); },
                               "it is a symbolic link that leads round in a loop"}),
    platform::testing::caseName);

// The link must survive as a link while the file behind it gets the new map. Replacing the name
// map.jpg itself would leave the old text in maps/town.jpg.
TEST_F(SampleMapCli, ALinkedOutputReplacesTheFileItLeadsTo) {
    ASSERT_TRUE(QDir(mFolder.path()).mkdir("maps"));
    QFile earlier(mFolder.filePath("maps/town.jpg"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    std::filesystem::create_symlink("maps/town.jpg", path("map.jpg"));
    ASSERT_EQ(run({"map", mFolder.filePath("map.jpg")}), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(path("map.jpg")));
    EXPECT_EQ(QImage(mFolder.filePath("maps/town.jpg")).size(), QSize(640, 702));
}

// A file system of its own, mounted in the test's folder, too small for the map.
class SampleMapCliOnAFullDisk : public SampleMapCli {
protected:
    void SetUp() override {
        // Comes first, since the mount point is created in the folder it checks.
        SampleMapCli::SetUp();
        ASSERT_TRUE(QDir(mFolder.path()).mkdir("small"));
        // Mounting takes privileges that a test run may lack, so a failure here skips the test.
        // The file system holds 64 KiB in memory.
        if (::mount("brellix-test", path("small").c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
        mMounted = true;
    }
    // gtest calls this even when SetUp was cut short, hence the flag. The unmounting has to come
    // before mFolder is destroyed, because a directory that is still a mount point cannot be
    // removed; MNT_DETACH works even if something in it is still open.
    void TearDown() override {
        if (mMounted)
            ::umount2(path("small").c_str(), MNT_DETACH);
    }

    bool mMounted = false;
};

// The earlier file is small enough to fit, but the map is not. The tool must report the system's
// own reason and leave the seven bytes of the old file as they were.
TEST_F(SampleMapCliOnAFullDisk, NamesTheRealErrorAndKeepsThePreviousFile) {
    const QString out = mFolder.filePath("small/map.jpg");
    QFile earlier(out);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    ASSERT_EQ(earlier.write("earlier"), 7);
    earlier.close();
    QByteArray errors;
    EXPECT_EQ(run({"map", out}, &errors), 1);
    EXPECT_TRUE(errors.contains("brellix-samplemap: cannot write " + out.toUtf8() +
                                ": its new contents cannot be written: No space left on device\n"))
        << errors.toStdString();
    EXPECT_EQ(contents("small/map.jpg"), "earlier");
    // The listing includes hidden entries, so a partly written temporary file would be noticed.
    EXPECT_EQ(
        QDir(mFolder.filePath("small")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"map.jpg"});
}

struct FormatCase : platform::testing::NamedCase {
    QString fileName;
    QByteArray format;
};

class SampleMapCliFormats : public SampleMapCli, public testing::WithParamInterface<FormatCase> {};

TEST_P(SampleMapCliFormats, MapIsWrittenInTheFormatItsNameSays) {
    const QString name = GetParam().fileName;
    ASSERT_EQ(run({"map", mFolder.filePath(name)}), 0);
    QImageReader reader(mFolder.filePath(name));
    // Makes the reader ignore the file's suffix; otherwise the format reported might come from the
    // very name under test.
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), GetParam().format);
    EXPECT_EQ(reader.read().size(), QSize(640, 702));
}

// The last case shows that the suffix is matched without regard to case.
INSTANTIATE_TEST_SUITE_P(Table, SampleMapCliFormats,
                         testing::Values(FormatCase{"Png", "map.png", "png"},
                                         FormatCase{"Bmp", "map.bmp", "bmp"},
                                         FormatCase{"Jpeg", "map.jpeg", "jpeg"},
                                         FormatCase{"UpperCaseJpg", "MAP.JPG", "jpeg"}),
                         platform::testing::caseName);

struct OptionCase : platform::testing::NamedCase {
    QString option;
    QByteArray firstLine;
};

class SampleMapCliOptions : public SampleMapCli, public testing::WithParamInterface<OptionCase> {};

// Starts the process directly, because run() hands back only the status and the error output.
TEST_P(SampleMapCliOptions, GoToStandardOutput) {
    QProcess process;
    process.start(mTool, {GetParam().option});
    ASSERT_TRUE(process.waitForFinished(-1));
    EXPECT_EQ(process.exitCode(), 0);
    // Only the first line is pinned, so the rest of the help text can change freely.
    EXPECT_EQ(process.readAllStandardOutput().split('\n').first(), GetParam().firstLine);
    EXPECT_EQ(process.readAllStandardError(), QByteArray());
}

// BRELLIX_VERSION is joined to the text before it by the compiler, so it has to be a string
// literal.
INSTANTIATE_TEST_SUITE_P(Table, SampleMapCliOptions,
                         testing::Values(OptionCase{"Help", "--help", "Usage: brellix-samplemap map OUT.jpg"},
                                         OptionCase{"Version", "--version",
                                                    "brellix-samplemap (Brellix) " BRELLIX_VERSION}),
                         platform::testing::caseName);

} // namespace
