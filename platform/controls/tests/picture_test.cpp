/*
 * Calls loadPicture on paths prepared in a temporary directory and checks either the image it
 * returns or the RuntimeError it raises. The tables describe what lies at the path; the test makes
 * it, and errorOf or a catch in the test keeps the error for comparison. The name ends in .jpg
 * even where the bytes are PNG, BMP or PPM, so these tests pass only if the name does not decide
 * the format. Two tests limit what a load may use: processor time on a costly JPEG, and file
 * descriptors.
 */
#include "platform/controls/picture.h"
#include "platform/controls/tests/hostilejpeg.h"
#include "platform/runtime/childprocess.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/filelimitscope.h"
#include "platform/runtime/tests/namedcase.h"
#include "platform/runtime/tests/qtprinters.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

using platform::ErrorKind;
using platform::RuntimeError;
using platform::controls::loadPicture;
using platform::controls::maxPicturePixels;

namespace {

// A PNG of one colour at one bit a pixel: a few kilobytes on disk, however many pixels it has.
QByteArray plainPng(int width, int height) {
    // At one bit a pixel, 4096 x 2048 takes 1 MB here, against 32 MB at 32 bits, so the rows past
    // the limit stay cheap to make.
    QImage picture(width, height, QImage::Format_Mono);
    // A new QImage holds uninitialised memory; one value throughout is what lets the PNG shrink to
    // so little.
    picture.fill(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A failed ASSERT_TRUE leaves this function but not the test that called it. The file is closed,
// and its buffer flushed, when it goes out of scope, so the caller can load the path at once.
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
        // The kind travels as an int so that -1 below can stand for "nothing was raised". An
        // exception of another type is not caught here and fails the test.
        return {int(error.kind()), QString::fromStdString(error.what())};
    }
    return {-1, QStringLiteral("no error")};
}

// The kind chooses what the test puts at the path; says is how the message must go on after the
// quoted path.
struct NoFileCase : platform::testing::NamedCase {
    const char* kind;
    const char* says;
};

using WhatIsNoFile = testing::TestWithParam<NoFileCase>;

TEST_P(WhatIsNoFile, IsSaid) {
    const NoFileCase& c = GetParam();
    // A std::string, so that the comparisons below look at the characters and not at the pointers.
    const std::string kind = c.kind;
    QTemporaryDir dir;
    const QString path = dir.filePath("zudurezmap640.jpg");
    const std::string p = path.toStdString();
    if (kind == "pipe") {
        ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
    }
    if (kind == "directory")
        std::filesystem::create_directory(p);
    // Making a device node takes privileges, a link to one does not. The row expects the word
    // "device", so the loader has to judge what the link leads to.
    if (kind == "device")
        std::filesystem::create_symlink("/dev/zero", p);
    // Two links that name each other: following either one comes back to where it began, so no
    // file is ever reached.
    if (kind == "loop") {
        std::filesystem::create_symlink(p + ".other", p);
        std::filesystem::create_symlink(p, p + ".other");
    }
    const auto [errorKind, message] = errorOf(path);
    EXPECT_EQ(errorKind, int(ErrorKind::FileNotFound));
    // Just the start of the message is compared, so text after the reason may change without
    // breaking the row.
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
    // Pins the limit to 8388608 pixels, the figure that the OneRowPastIt message spells out; a
    // change of the constant has to change that row too.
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

// The sizes in the messages count 4 bytes a pixel and round up: 4096 x 2049 takes 33570816 bytes,
// just over 32 MB, and is given as 33; 5700 x 5700 takes 129960000 bytes, about 123.9 MB, and is
// given as 124. AtTheLimit shows that the limit itself is still allowed.
INSTANTIATE_TEST_SUITE_P(
    Table, PictureSize,
    testing::Values(
        SizeCase{"TheStreetMap", 640, 702, ""}, SizeCase{"AtTheLimit", 4096, 2048, ""},
        SizeCase{"OneRowPastIt", 4096, 2049,
                 "is too large: 4096 x 2049 pixels would take 33 MB decoded, and a picture may have at "
                 "most 8388608 pixels (32 MB, for instance 4096 x 2048); scale it down"},
        SizeCase{"5700x5700", 5700, 5700, "is too large: 5700 x 5700 pixels would take 124 MB decoded"}),
    platform::testing::caseName);

// The processor time of this process and of the children it waited for, in seconds.
double processorSeconds() {
    double seconds = 0;
    // Both are summed so that decoding counts whether it runs in this process or in a child. A
    // child's time is added once it has ended and been waited for.
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        seconds += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return seconds;
}

// Decoded to its end, this file keeps a processor busy for about a minute before the decoder names
// what is wrong with it; the work, not the wall clock, is bounded.
TEST(HostilePicture, AProgressiveJpegThatRepeatsAScanIsRefusedAtTheFirstRepeat) {
    const QByteArray hostile = controlstest::progressiveJpegRepeatingItsLastScan({2048, 2048}, 10000);
    // The file must be small, so that the cost measured below comes from decoding it and not from
    // reading it.
    ASSERT_LT(hostile.size(), 200 * 1024);
    QTemporaryDir dir;
    const QString path = dir.filePath("zudurezmap640.jpg");
    writeFile(path, hostile);
    // The counters run from the start of the process, so the difference of two readings leaves out
    // what earlier tests used.
    const double before = processorSeconds();
    const auto [errorKind, message] = errorOf(path);
    EXPECT_LT(processorSeconds() - before, 5.0);
    EXPECT_EQ(errorKind, int(ErrorKind::BadFileFormat));
    // The whole message is compared: the refusal has to come from the order of the scans, not from
    // a size check or a time limit.
    EXPECT_EQ(message, "Invalid picture: \"" + path +
                           "\" is not a picture that can be read (it is damaged: Inconsistent progression "
                           "sequence for component 0 coefficient 1)");
}

// A sound file loads as the image reader decodes it, at 32 bits a pixel.
struct SoundCase : platform::testing::NamedCase {
    // The pixel format handed to the writer, which sets what kind of file comes out: gray, 16 bits
    // a channel and so on.
    QImage::Format format;
    const char* fileFormat;
    int width;
    int height;
    bool progressive = false;
};

using SoundPicture = testing::TestWithParam<SoundCase>;

TEST_P(SoundPicture, LoadsAsTheReaderDecodesIt) {
    const SoundCase& c = GetParam();
    // Drawn with 16 bits a channel, so that the formats with fewer bits have something to round.
    // The factors keep the largest row in range: 4095 * 16 = 65520 and 2047 * 32 = 65504, both
    // below 65536.
    QImage drawn(c.width, c.height, QImage::Format_RGBA64);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            drawn.setPixelColor(
                x, y,
                QColor(QRgba64::fromRgba64(quint16(x * 16), quint16(y * 32), quint16((x ^ y) * 8), 0xffff)));
    const QImage picture = drawn.convertToFormat(c.format);
    QTemporaryDir dir;
    const QString path = dir.filePath("zudurezmap640.jpg");
    // The format is given explicitly and wins over the .jpg suffix.
    QImageWriter writer(path, c.fileFormat);
    writer.setProgressiveScanWrite(c.progressive);
    ASSERT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
    QImageReader reader(path);
    // The yardstick is the reader's own result, not the drawn picture, because JPEG changes pixels
    // and some formats drop bits.
    const QImage expected = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << reader.errorString().toStdString();
    const QImage loaded = loadPicture(path.toStdString());
    EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
    EXPECT_EQ(loaded.size(), QSize(c.width, c.height));
    EXPECT_TRUE(loaded == expected);
}

// The last row has 8 bytes a pixel, 64 MB once decoded, but exactly the permitted number of
// pixels: the limit counts pixels, not the bytes of the source format.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundPicture,
    testing::Values(SoundCase{"BaselineJpeg", QImage::Format_RGB32, "jpeg", 640, 702},
                    SoundCase{"ProgressiveJpeg", QImage::Format_RGB32, "jpeg", 640, 702, true},
                    SoundCase{"GrayJpeg", QImage::Format_Grayscale8, "jpeg", 333, 101},
                    SoundCase{"Png", QImage::Format_ARGB32, "png", 333, 101},
                    SoundCase{"Bmp", QImage::Format_RGB888, "bmp", 64, 48},
                    SoundCase{"Ppm", QImage::Format_Indexed8, "ppm", 50, 70},
                    SoundCase{"SixteenBitPngAtTheLimit", QImage::Format_RGBA64, "png", 4096, 2048}),
    platform::testing::caseName);

// A JPEG written by a child process: this process never loads the JPEG plugin itself, so that the
// decoding child has to, as at start-up.
QByteArray jpegWrittenElsewhere() {
    // The lambda runs in the child; the bytes it writes to fd come back as written.output.
    const platform::ChildOutcome written = platform::runInChildProcess([](int fd) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(10, 200, 30));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG");
        platform::writeAll(fd, bytes.toStdString());
    });
    return QByteArray::fromStdString(written.output);
}

// With few files left to open, a good JPEG loads, or the limit is named; it is never called a
// format that cannot be read. Each row leaves the loader that many descriptors more.
using PictureUnderAFileLimit = testing::TestWithParam<platform::testing::FreeFilesCase>;

TEST_P(PictureUnderAFileLimit, LoadsOrTheLimitIsNamed) {
    if (platform::testing::kSanitizersNeedFiles)
        GTEST_SKIP() << "the sanitizers need files of their own to open";
    const QByteArray jpeg = jpegWrittenElsewhere();
    // FF D8 opens a JPEG. If the child wrote nothing, the test stops here rather than blaming the
    // loader.
    ASSERT_TRUE(jpeg.startsWith("\xff\xd8"));
    QTemporaryDir dir;
    const QString path = dir.filePath("zudurezmap640.jpg");
    writeFile(path, jpeg);
    QImage loaded;
    std::optional<RuntimeError> error;
    {
        // The limit object lives for this block alone. The JPEG is written before it and the
        // outcome is copied out, so the checks below run after it is gone.
        const platform::testing::FileLimitScope limit(GetParam().free);
        try {
            loaded = loadPicture(path.toStdString());
        } catch (const RuntimeError& e) {
            error = e;
        }
    }
    if (!error) {
        EXPECT_EQ(loaded.size(), QSize(64, 48));
        return;
    }
    // A load that succeeds passes in any row. A row with loads set must not fail; the others may,
    // provided that the error names the limit.
    EXPECT_FALSE(GetParam().loads) << error->what();
    EXPECT_EQ(error->kind(), ErrorKind::TooManyFiles) << error->what();
    EXPECT_NE(std::string(error->what()).find("Too many open files"), std::string::npos) << error->what();
}

INSTANTIATE_TEST_SUITE_P(Table, PictureUnderAFileLimit, testing::ValuesIn(platform::testing::kFreeFilesCases),
                         platform::testing::caseName);

} // namespace
