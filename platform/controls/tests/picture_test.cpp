#include "platform/controls/picture.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"
#include "platform/runtime/tests/qtprinters.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using platform::ErrorKind;
using platform::RuntimeError;
using platform::controls::loadPicture;
using platform::controls::maxPicturePixels;

namespace {

// A PNG of one colour at one bit a pixel: a few kilobytes on disk, however many pixels it has.
QByteArray plainPng(int width, int height) {
    QImage picture(width, height, QImage::Format_Mono);
    picture.fill(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The message of the error loadPicture raised, and its kind; a failure when it raised none.
std::pair<int, QString> errorOf(const QString& path) {
    try {
        loadPicture(path.toStdString());
    } catch (const RuntimeError& error) {
        return {int(error.kind()), QString::fromStdString(error.what())};
    }
    return {-1, QStringLiteral("no error")};
}

struct NoFileCase : platform::testing::NamedCase {
    const char* kind;
    const char* says;
};

using WhatIsNoFile = testing::TestWithParam<NoFileCase>;

TEST_P(WhatIsNoFile, IsSaid) {
    const NoFileCase& c = GetParam();
    const std::string kind = c.kind;
    QTemporaryDir dir;
    const QString path = dir.filePath("zudurezmap640.jpg");
    const std::string p = path.toStdString();
    if (kind == "pipe") {
        ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
    }
    if (kind == "directory")
        std::filesystem::create_directory(p);
    if (kind == "device")
        std::filesystem::create_symlink("/dev/zero", p);
    if (kind == "loop") {
        std::filesystem::create_symlink(p + ".other", p);
        std::filesystem::create_symlink(p, p + ".other");
    }
    const auto [errorKind, message] = errorOf(path);
    EXPECT_EQ(errorKind, int(ErrorKind::FileNotFound));
    EXPECT_TRUE(message.startsWith("the picture \"" + path + "\" " + c.says)) << message.toStdString();
}

// Opening a named pipe waits for a writer: without the check the pipe's row never ends.
INSTANTIATE_TEST_SUITE_P(Table, WhatIsNoFile,
                         testing::Values(NoFileCase{"NamedPipe", "pipe", "is a named pipe, not a file"},
                                         NoFileCase{"Directory", "directory", "is a directory, not a file"},
                                         NoFileCase{"Device", "device", "is a device, not a file"},
                                         NoFileCase{"SymbolicLinkLoop", "loop",
                                                    "is a symbolic link that leads round in a loop"}),
                         platform::testing::caseName);

struct SizeCase : platform::testing::NamedCase {
    int width;
    int height;
    const char* says; // empty: the picture loads
};

using PictureSize = testing::TestWithParam<SizeCase>;

TEST_P(PictureSize, IsBoundedBeforeDecoding) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(qint64(4096) * 2048, maxPicturePixels);
    QTemporaryDir dir;
    const QString path = dir.filePath("zudurezmap640.jpg");
    writeFile(path, plainPng(c.width, c.height));
    if (QString(c.says).isEmpty()) {
        EXPECT_EQ(loadPicture(path.toStdString()).size(), QSize(c.width, c.height));
        return;
    }
    const auto [errorKind, message] = errorOf(path);
    EXPECT_EQ(errorKind, int(ErrorKind::BadFileFormat));
    EXPECT_TRUE(message.startsWith("Invalid picture: \"" + path + "\" " + c.says)) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, PictureSize,
    testing::Values(
        SizeCase{"TheStreetMap", 640, 702, ""}, SizeCase{"AtTheLimit", 4096, 2048, ""},
        SizeCase{"OneRowPastIt", 4096, 2049,
                 "is too large: 4096 x 2049 pixels would take 33 MB decoded, and a picture may have at "
                 "most 8388608 pixels (32 MB, for instance 4096 x 2048); scale it down"},
        SizeCase{"5700x5700", 5700, 5700, "is too large: 5700 x 5700 pixels would take 124 MB decoded"}),
    platform::testing::caseName);

} // namespace
