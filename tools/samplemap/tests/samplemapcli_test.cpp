#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include "brellixversion.h"
#include "platform/runtime/tests/namedcase.h"
#include "platform/runtime/tests/qtprinters.h"

#include <gtest/gtest.h>

namespace {

// Runs the installed tool itself: repeatability has to hold from one process to the next.
class SampleMapCli : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(mTool)) << mTool.toStdString();
        ASSERT_TRUE(mFolder.isValid());
    }

    int run(const QStringList& arguments) const {
        QProcess process;
        process.start(mTool, arguments);
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        return process.exitCode();
    }

    QByteArray contents(const QString& name) const {
        QFile file(mFolder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    const QString mTool = qEnvironmentVariable("BRELLIX_APP_DIR") + "/brellix-samplemap";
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
    EXPECT_EQ(contents("a.csv").count('\n'), 26);
    EXPECT_EQ(contents("default.csv").count('\n'), 401);
    EXPECT_NE(contents("a.csv"), contents("b.csv"));
}

// A command line whose second argument, if any, names the output with %1.
struct CommandLineCase : platform::testing::NamedCase {
    QStringList arguments;
};

class SampleMapCliRepeats : public SampleMapCli, public testing::WithParamInterface<CommandLineCase> {};

TEST_P(SampleMapCliRepeats, WriteTheSameBytes) {
    const QStringList& arguments = GetParam().arguments;
    QByteArray first;
    for (const QString run_ : {"first", "second"}) {
        QStringList withName = arguments;
        withName[1] = mFolder.filePath(arguments[1].arg(run_));
        ASSERT_EQ(run(withName), 0);
        const QByteArray written = contents(arguments[1].arg(run_));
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
    if (arguments.size() > 1)
        arguments[1] = arguments[1].arg(output);
    EXPECT_EQ(run(arguments), 2);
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

struct FormatCase : platform::testing::NamedCase {
    QString fileName;
    QByteArray format;
};

class SampleMapCliFormats : public SampleMapCli, public testing::WithParamInterface<FormatCase> {};

TEST_P(SampleMapCliFormats, MapIsWrittenInTheFormatItsNameSays) {
    const QString name = GetParam().fileName;
    ASSERT_EQ(run({"map", mFolder.filePath(name)}), 0);
    QImageReader reader(mFolder.filePath(name));
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), GetParam().format);
    EXPECT_EQ(reader.read().size(), QSize(640, 702));
}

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

TEST_P(SampleMapCliOptions, GoToStandardOutput) {
    QProcess process;
    process.start(mTool, {GetParam().option});
    ASSERT_TRUE(process.waitForFinished(-1));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardOutput().split('\n').first(), GetParam().firstLine);
    EXPECT_EQ(process.readAllStandardError(), QByteArray());
}

INSTANTIATE_TEST_SUITE_P(Table, SampleMapCliOptions,
                         testing::Values(OptionCase{"Help", "--help", "Usage: brellix-samplemap map OUT.jpg"},
                                         OptionCase{"Version", "--version",
                                                    "brellix-samplemap (Brellix) " BRELLIX_VERSION}),
                         platform::testing::caseName);

} // namespace
