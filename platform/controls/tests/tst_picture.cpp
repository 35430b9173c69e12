/*
 * Checks which paths and pictures loadPicture refuses, and how it words the refusal. Each test
 * makes its path in a fresh temporary directory, and errorOf turns the RuntimeError into a kind
 * and a message, so that a data row need only state how the text goes on after the path. The
 * pictures are generated one-bit PNGs, so even one far above the pixel limit costs little disk
 * space. Pipes, links and /dev/zero tie the first test to a POSIX system.
 */
#include "platform/controls/picture.h"
#include "platform/runtime/runtimeerror.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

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
    // A failed QVERIFY records the failure and leaves only this helper; the calling test still
    // goes on. The file is closed, and so flushed, when it goes out of scope, before loadPicture
    // opens the path.
    QVERIFY(file.open(QIODevice::WriteOnly));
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

} // namespace

class PictureTest : public QObject {
    Q_OBJECT

private slots:
    void whatIsNoFileIsSaid_data();
    void whatIsNoFileIsSaid();
    void sizeIsBoundedBeforeDecoding_data();
    void sizeIsBoundedBeforeDecoding();
};

void PictureTest::whatIsNoFileIsSaid_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    // Opening a named pipe waits for a writer: without the check the pipe's row never ends.
    QTest::newRow("named pipe") << "pipe"
                                << "is a named pipe, not a file";
    QTest::newRow("directory") << "directory"
                               << "is a directory, not a file";
    QTest::newRow("device") << "device"
                            << "is a device, not a file";
    QTest::newRow("symbolic link loop") << "loop"
                                        << "is a symbolic link that leads round in a loop";
}

void PictureTest::whatIsNoFileIsSaid() {
    QFETCH(QString, kind);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString path = dir.filePath("zudurezmap640.jpg");
    const std::string p = path.toStdString();
    if (kind == "pipe")
        QCOMPARE(mkfifo(p.c_str(), 0600), 0);
    if (kind == "directory")
        std::filesystem::create_directory(p);
    // A link stands in for the device, so this row also shows that links are followed: the message
    // must speak of the device, not of a link.
    if (kind == "device")
        std::filesystem::create_symlink("/dev/zero", p);
    if (kind == "loop") {
        // Two links that name each other, so neither resolves to a file. The first may be made
        // before its target exists.
        std::filesystem::create_symlink(p + ".other", p);
        std::filesystem::create_symlink(p, p + ".other");
    }
    const auto [errorKind, message] = errorOf(path);
    // The four rows share one error kind; only the message tells them apart.
    QCOMPARE(errorKind, int(ErrorKind::FileNotFound));
    QVERIFY2(message.startsWith("the picture \"" + path + "\" " + says), qPrintable(message));
}

void PictureTest::sizeIsBoundedBeforeDecoding_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("says"); // empty: the picture loads
    QTest::newRow("the street map") << 640 << 702 << QString();
    // 4096 x 2048 is exactly 8388608 pixels: the limit itself still loads.
    QTest::newRow("at the limit") << 4096 << 2048 << QString();
    // 4096 x 2049 is 8392704 pixels; at four bytes each that is 33570816 bytes, just over 32 MB,
    // and the message is to round it up to 33.
    QTest::newRow("one row past it")
        << 4096 << 2049
        << "is too large: 4096 x 2049 pixels would take 33 MB decoded, and a picture may have at most "
           "8388608 pixels (32 MB, for instance 4096 x 2048); scale it down";
    QTest::newRow("5700 x 5700") << 5700 << 5700
                                 << "is too large: 5700 x 5700 pixels would take 124 MB decoded";
}

void PictureTest::sizeIsBoundedBeforeDecoding() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, says);
    // The rows are worked out for this limit, so a change of maxPicturePixels fails here first and
    // asks for new rows.
    QVERIFY(qint64(4096) * 2048 == maxPicturePixels);
    QTemporaryDir dir;
    const QString path = dir.filePath("zudurezmap640.jpg");
    // The bytes are PNG though the name ends in .jpg, so the rows that load also need the format
    // to be taken from the content.
    writeFile(path, plainPng(width, height));
    if (says.isEmpty()) {
        QCOMPARE(loadPicture(path.toStdString()).size(), QSize(width, height));
        return;
    }
    const auto [errorKind, message] = errorOf(path);
    QCOMPARE(errorKind, int(ErrorKind::BadFileFormat));
    QVERIFY2(message.startsWith("Invalid picture: \"" + path + "\" " + says), qPrintable(message));
}

QTEST_MAIN(PictureTest)
#include "tst_picture.moc"
