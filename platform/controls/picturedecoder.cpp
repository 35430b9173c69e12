#include "platform/controls/picturedecoder.h"

#include "platform/controls/picture.h"
#include "platform/runtime/childprocess.h"
#include "platform/runtime/filelimit.h"
#include "platform/runtime/runtimeerror.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace platform::controls {
namespace {

// The decoder runs in a child held to these: a map decodes in a fraction of a second, and a hostile
// file that outlasts the first warning's refusal is stopped here.
const ChildLimits decoderLimits{std::chrono::seconds(10), std::size_t{512} << 20};

// The child's answer: a picture, or a refusal.
constexpr char pictureRecord = 'P';
constexpr char refusalRecord = 'R';

std::string invalidPictureText(const std::string& path, const QString& why) {
    return "Invalid picture: \"" + path + "\" is not a picture that can be read (" + why.toStdString() + ")";
}

[[noreturn]] void invalidPicture(const std::string& path, const QString& why) {
    throw RuntimeError(ErrorKind::BadFileFormat, invalidPictureText(path, why));
}

template <class T> void append(std::string& bytes, T value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T> T take(const std::string& bytes, std::size_t& at) {
    T value{};
    if (at + sizeof value <= bytes.size())
        std::memcpy(&value, bytes.data() + at, sizeof value);
    at += sizeof value;
    return value;
}

std::string refusalOf(const RuntimeError& error) {
    std::string record(1, refusalRecord);
    append(record, std::int32_t(error.kind()));
    return record + error.what();
}

// The JPEG decoder reads a truncated or corrupt file to its end, fills what is missing with gray and
// only warns; a picture that decodes with a warning is damaged. A hostile file warns early and then
// keeps the decoder busy for minutes (a progressive JPEG that repeats a scan), so in the decoding child
// the first warning of the image readers sends the refusal at once and ends the child. Every other
// message is passed on.
class DecoderWarnings {
public:
    DecoderWarnings(const std::string& path, int reply)
        : mPrevious(qInstallMessageHandler(&DecoderWarnings::handle)) {
        sPath = &path;
        sReply = reply;
        sPrevious = mPrevious;
    }
    ~DecoderWarnings() {
        sPath = nullptr;
        qInstallMessageHandler(mPrevious);
    }
    DecoderWarnings(const DecoderWarnings&) = delete;
    DecoderWarnings& operator=(const DecoderWarnings&) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (sPath && type == QtWarningMsg && context.category &&
            QByteArray(context.category).startsWith("qt.gui.imageio")) {
            writeAll(sReply,
                     refusalOf(RuntimeError(ErrorKind::BadFileFormat,
                                            invalidPictureText(*sPath, "it is damaged: " + message))));
            _exit(0);
        }
        if (sPrevious)
            sPrevious(type, context, message);
        else
            qt_message_output(type, context, message);
    }

    static inline const std::string* sPath = nullptr;
    static inline int sReply = -1;
    static inline QtMessageHandler sPrevious = nullptr;
    QtMessageHandler mPrevious;
};

// The header gives the size before a single pixel is decoded; a picture is held at 4 bytes a pixel.
void refuseOversized(const std::string& path, const QSize& size) {
    const qint64 pixels = qint64(size.width()) * size.height();
    if (!size.isValid() || pixels <= maxPicturePixels)
        return;
    const qint64 megabytes = (pixels * 4 + (1 << 20) - 1) >> 20;
    throw RuntimeError(
        ErrorKind::BadFileFormat,
        "Invalid picture: \"" + path + "\" is too large: " + std::to_string(size.width()) + " x " +
            std::to_string(size.height()) + " pixels would take " + std::to_string(megabytes) +
            " MB decoded, and a picture may have at most " + std::to_string(maxPicturePixels) + " pixels (" +
            std::to_string(maxPicturePixels * 4 >> 20) + " MB, for instance 4096 x 2048); scale it down");
}

// An image over room in the size and depth the header tells, for the decoder to write into; null when
// the header does not tell them or they do not fit.
QImage imageOver(uchar* room, std::size_t roomBytes, const QSize& size, QImage::Format format) {
    if (!size.isValid() || size.isEmpty() || format <= QImage::Format_Invalid ||
        format >= QImage::NImageFormats)
        return QImage();
    const qsizetype bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = ((qsizetype(size.width()) * bitsPerPixel + 31) >> 5) << 2;
    if (bytesPerLine <= 0 || std::size_t(bytesPerLine) * std::size_t(size.height()) > roomBytes)
        return QImage();
    return QImage(room, size.width(), size.height(), bytesPerLine, format);
}

QImage decode(const std::string& path, int fd, int reply, uchar* room, std::size_t roomBytes) {
    // The name stays with the file so that the reader takes its suffix as the first guess of the format.
    QFile file(QString::fromStdString(path));
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        invalidPicture(path, file.errorString());
    QImageReader reader(&file);
    refuseOversized(path, reader.size());
    // Should the header not tell the size, the decoder still refuses to allocate more than the limit,
    // at the depth the picture is decoded to first (8 bytes a pixel for 16 bits a channel).
    const int headerBytesPerPixel = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel() / 8;
    reader.setAllocationLimit(int(maxPicturePixels * std::max(4, headerBytesPerPixel) >> 20));
    // A decoder writes into an image of the size and format it decodes to instead of making one, so the
    // pixels are written once, where the parent takes them.
    QImage picture = imageOver(room, roomBytes, reader.size(), reader.imageFormat());
    {
        const DecoderWarnings warnings(path, reply);
        if (!reader.read(&picture))
            picture = QImage();
    }
    // The decoders are plugins, loaded when first asked for: without a file to spare, none loads,
    // and every picture would seem to be of a format nobody reads.
    if (picture.isNull() && reader.error() == QImageReader::UnsupportedFormatError && !canOpenFiles(2) &&
        isFileLimit(errno))
        throw RuntimeError(ErrorKind::TooManyFiles, "the picture \"" + path +
                                                        "\" cannot be read: its decoder cannot be loaded: " +
                                                        describeFileLimit(errno));
    if (picture.isNull())
        invalidPicture(path, reader.errorString());
    return picture;
}

// The decoded pixels come back in memory shared with the child rather than through the pipe, so that
// they are copied once. Room for the largest picture allowed at the widest pixel Qt decodes to (four
// channels of 32-bit floating point); only what is written takes memory.
constexpr std::size_t pixelRoom = std::size_t(maxPicturePixels) * 16;

} // namespace

class SharedPixels {
public:
    SharedPixels()
        : mData(mmap(nullptr, pixelRoom, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE,
                     -1, 0)) {}
    ~SharedPixels() {
        if (isMapped())
            munmap(mData, pixelRoom);
    }
    SharedPixels(const SharedPixels&) = delete;
    SharedPixels& operator=(const SharedPixels&) = delete;

    bool isMapped() const { return mData != MAP_FAILED; }
    uchar* data() const { return static_cast<uchar*>(mData); }

    // The first bytes of the pixels as an image's own memory, unmapped with its last copy; the rest of
    // the room is given back now.
    QImage adopt(int width, int height, qsizetype bytesPerLine, QImage::Format format) {
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        const std::size_t kept = (std::size_t(bytesPerLine) * std::size_t(height) + page - 1) / page * page;
        if (kept < pixelRoom)
            munmap(data() + kept, pixelRoom - kept);
        void* const mapped = std::exchange(mData, MAP_FAILED);
        auto* region = new Region{mapped, kept};
        QImage image(static_cast<uchar*>(mapped), width, height, bytesPerLine, format, &unmap, region);
        if (image.isNull())
            unmap(region);
        return image;
    }

private:
    struct Region {
        void* start;
        std::size_t bytes;
    };
    static void unmap(void* info) {
        const auto* region = static_cast<Region*>(info);
        munmap(region->start, region->bytes);
        delete region;
    }

    void* mData;
};

namespace {

// In the child: decodes the picture, puts its pixels into pixels and sends how to read them, or the
// refusal, to reply. Converting is left to the parent: Qt converts a large picture on its thread pool,
// whose threads a forked child does not have.
void decodeInChild(const std::string& path, int fd, int reply, const SharedPixels& pixels) {
    try {
        const QImage picture = decode(path, fd, reply, pixels.data(), pixelRoom);
        if (std::size_t(picture.sizeInBytes()) > pixelRoom)
            invalidPicture(path, "it decodes to more than " + QString::number(pixelRoom >> 20) + " MB");
        if (picture.constBits() != pixels.data())
            std::memcpy(pixels.data(), picture.constBits(), std::size_t(picture.sizeInBytes()));
        std::string record(1, pictureRecord);
        for (const qsizetype value : {qsizetype(picture.format()), qsizetype(picture.width()),
                                      qsizetype(picture.height()), picture.bytesPerLine()})
            append(record, std::int64_t(value));
        const QList<QRgb> colours = picture.colorTable();
        append(record, std::int64_t(colours.size()));
        record.append(reinterpret_cast<const char*>(colours.constData()),
                      std::size_t(colours.size()) * sizeof(QRgb));
        writeAll(reply, record);
    } catch (const RuntimeError& error) {
        writeAll(reply, refusalOf(error));
    }
}

QString childEnd(const ChildOutcome& outcome) {
    using End = ChildOutcome::End;
    switch (outcome.end) {
    case End::Crashed:
        return QStringLiteral("decoding it crashed the picture library: signal %1, %2")
            .arg(outcome.detail)
            .arg(QString::fromLocal8Bit(strsignal(outcome.detail)));
    case End::OutOfMemory:
    case End::TooMuchOutput:
        return QStringLiteral("decoding it took more than %1 MB of memory")
            .arg(decoderLimits.memoryBytes >> 20);
    case End::Silent:
        return QStringLiteral("decoding it did not finish within %1 seconds")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(decoderLimits.quiet).count());
    case End::Unheard:
        return "its decoder cannot be heard: " + QString::fromLocal8Bit(std::strerror(outcome.detail));
    default:
        return QStringLiteral("its decoder stopped with status %1").arg(outcome.detail);
    }
}

// The picture, read from pixels as the child's record says, or the refusal the child sent.
QImage received(const std::string& path, const std::string& bytes, SharedPixels& pixels) {
    std::size_t at = 1;
    if (!bytes.empty() && bytes[0] == refusalRecord) {
        const auto kind = ErrorKind(take<std::int32_t>(bytes, at));
        throw RuntimeError(kind, bytes.substr(std::min(at, bytes.size())));
    }
    const auto format = take<std::int64_t>(bytes, at);
    const auto width = take<std::int64_t>(bytes, at);
    const auto height = take<std::int64_t>(bytes, at);
    const auto bytesPerLine = take<std::int64_t>(bytes, at);
    const auto colourCount = take<std::int64_t>(bytes, at);
    const std::size_t colourBytes = std::size_t(colourCount) * sizeof(QRgb);
    const bool sane = !bytes.empty() && bytes[0] == pictureRecord && format > QImage::Format_Invalid &&
                      format < QImage::NImageFormats && width > 0 && height > 0 &&
                      width * height <= maxPicturePixels && bytesPerLine > 0 &&
                      std::size_t(bytesPerLine) * std::size_t(height) <= pixelRoom && colourCount >= 0 &&
                      colourCount <= 256 && bytes.size() == at + colourBytes;
    // Pixels already at 32-bit RGB become the picture itself; any others are a view, and the parent
    // keeps the converted copy.
    const auto pixelFormat = QImage::Format(format);
    QImage view;
    if (sane && pixelFormat == QImage::Format_RGB32)
        view = pixels.adopt(int(width), int(height), qsizetype(bytesPerLine), pixelFormat);
    else if (sane)
        view = QImage(pixels.data(), int(width), int(height), qsizetype(bytesPerLine), pixelFormat);
    if (view.isNull())
        invalidPicture(path, "its decoder gave no picture");
    if (colourCount > 0) {
        QList<QRgb> colours(colourCount);
        std::memcpy(colours.data(), bytes.data() + at, colourBytes);
        view.setColorTable(colours);
    }
    return view.format() == QImage::Format_RGB32 ? view : view.convertToFormat(QImage::Format_RGB32);
}

} // namespace

PictureDecoding::PictureDecoding(const std::string& path, int fd)
    : mPath(path)
    , mPixels(std::make_unique<SharedPixels>()) {
    if (!mPixels->isMapped())
        throw RuntimeError(ErrorKind::BadFileFormat, "the picture \"" + path +
                                                         "\" cannot be read: no memory to receive it (" +
                                                         std::strerror(errno) + ")");
    SharedPixels& pixels = *mPixels;
    mChild.emplace(startChildProcess(
        [path, fd, &pixels](int reply) { decodeInChild(path, fd, reply, pixels); }, decoderLimits));
}

PictureDecoding::~PictureDecoding() = default;

QImage PictureDecoding::result() {
    const ChildOutcome outcome = mChild->finish();
    const bool started =
        outcome.end != ChildOutcome::End::NoPipe && outcome.end != ChildOutcome::End::NoProcess;
    if (!started && isFileLimit(outcome.detail))
        throw RuntimeError(ErrorKind::TooManyFiles, "the picture \"" + mPath + "\" cannot be read: " +
                                                        describeFileLimit(outcome.detail));
    if (!started)
        throw RuntimeError(ErrorKind::BadFileFormat,
                           "the picture \"" + mPath + "\" cannot be read: " +
                               (outcome.end == ChildOutcome::End::NoPipe ? "no pipe (" : "no process (") +
                               std::strerror(outcome.detail) + ")");
    if (outcome.end != ChildOutcome::End::Finished)
        invalidPicture(mPath, childEnd(outcome));
    return received(mPath, outcome.output, *mPixels);
}

QImage decodePicture(const std::string& path, int fd) {
    return PictureDecoding(path, fd).result();
}

} // namespace platform::controls
