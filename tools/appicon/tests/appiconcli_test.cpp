// Runs the tool the build uses for the icon theme, at every size that is installed.
#include "cmake/testenv/testfiles.h"
#include "platform/runtime/tests/namedcase.h"

#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testfiles = brellix::testfiles;

namespace {

// The initial -1 is none of the tool's own codes 0, 1 and 2, so a run that never finished normally
// cannot pass for one of them.
struct Result {
    int exitCode = -1;
    std::string errors;
};

// Runs the tool to its end with no time limit. A failed start or a crash gives the default Result.
Result run(const QStringList& arguments) {
    QProcess process;
    process.start(QString::fromUtf8(testfiles::appiconTool), arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardError().toStdString()};
}

// ICON_SIZES has to be a string literal of sizes separated by commas; "16,32" would give 16 and
// 32.
std::vector<int> installedSizes() {
    std::vector<int> sizes;
    for (const QString& size : QStringLiteral(ICON_SIZES).split(','))
        sizes.push_back(size.toInt());
    return sizes;
}

class AppIconSize : public testing::TestWithParam<int> {
protected:
    // GoogleTest builds a new fixture for each size, so each gets its own folder, removed
    // afterwards.
    QTemporaryDir mFolder;
};

// Landmarks of the 32-pixel design, placed in proportion: a drawing that kept 32-pixel coordinates
// or left part of the square unpainted fails at the other sizes.
TEST_P(AppIconSize, DrawsTheHouseOnItsStreets) {
    const int size = GetParam();
    const QString file = mFolder.filePath(QStringLiteral("icon-%1.png").arg(size));
    const Result result = run({QString::number(size), file});
    ASSERT_EQ(result.exitCode, 0) << result.errors;

    QImageReader reader(file);
    // The format is asked of the reader before the image is read.
    EXPECT_EQ(reader.format(), "png");
    const QImage icon = reader.read().convertToFormat(QImage::Format_ARGB32);
    // Stops the test on a wrong size, so the pixel reads below stay inside the image.
    ASSERT_EQ(icon.size(), QSize(size, size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            ASSERT_EQ(qAlpha(icon.pixel(x, y)), 255) << "(" << x << ", " << y << ")";

    // Takes coordinates of the 32-pixel design and scales them to this size, rounding down: (18,
    // 11) reads pixel (36, 22) at size 64, and (23.5, 17.5) reads (11, 8) at size 16.
    const auto at = [&](double x, double y) {
        return QColor(icon.pixel(int(x * size / 32), int(y * size / 32))).name().toStdString();
    };
    EXPECT_EQ(at(18, 11), "#800000") << "roof";
    EXPECT_EQ(at(23.5, 17.5), "#00ff00") << "wall";
    EXPECT_EQ(at(29, 3), "#c0c0c0") << "ground";
    EXPECT_EQ(at(5, 2), "#ffffff") << "street";
}

// The suffix makes names such as "32px". GoogleTest wants them unique, so a size may be listed
// once only.
INSTANTIATE_TEST_SUITE_P(Installed, AppIconSize, testing::ValuesIn(installedSizes()),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "px";
                         });

struct BadCommandLine : platform::testing::NamedCase {
    QStringList arguments;
};

class AppIconRefusal : public testing::TestWithParam<BadCommandLine> {};

TEST_P(AppIconRefusal, PrintsTheUsageWithStatusTwo) {
    const Result result = run(GetParam().arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.errors.find("usage: brellix-appicon SIZE OUT.png"), std::string::npos) << result.errors;
}

// Each case breaks one condition of the argument check. The tool returns before it makes a writer,
// so icon.png is not created.
INSTANTIATE_TEST_SUITE_P(CommandLines, AppIconRefusal,
                         testing::Values(BadCommandLine{"Nothing", {}}, BadCommandLine{"SizeOnly", {"32"}},
                                         BadCommandLine{"SizeZero", {"0", "icon.png"}},
                                         BadCommandLine{"SizeNotANumber", {"large", "icon.png"}},
                                         BadCommandLine{"SizeTooLarge", {"4096", "icon.png"}},
                                         BadCommandLine{"OneArgumentTooMany", {"32", "icon.png", "more"}}),
                         platform::testing::caseName);

// The temporary folder exists but the one inside it does not, so the write fails although the
// arguments are valid. Status 1 sets this apart from a usage error.
TEST(AppIconTool, NamesTheFileItCannotWrite) {
    const QTemporaryDir folder;
    const QString file = folder.filePath("no-such-folder/icon.png");
    const Result result = run({"32", file});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find("cannot write " + file.toStdString()), std::string::npos) << result.errors;
}

} // namespace
