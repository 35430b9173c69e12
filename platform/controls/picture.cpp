#include "platform/controls/picture.h"

#include "platform/runtime/regularfile.h"
#include "platform/runtime/runtimeerror.h"

#include <QFile>
#include <QImageReader>

namespace platform::controls {
namespace {

// The JPEG decoder reads a truncated or corrupt file to its end, fills what is missing with gray and
// only warns; a picture that decoded with a warning is damaged. Collects the image readers' warnings
// while it lives and passes every other message on. Single-threaded use only.
class DecoderWarnings {
public:
    DecoderWarnings()
        : mPrevious(qInstallMessageHandler(&DecoderWarnings::handle)) {
        sActive = this;
    }
    ~DecoderWarnings() {
        sActive = nullptr;
        qInstallMessageHandler(mPrevious);
    }
    DecoderWarnings(const DecoderWarnings&) = delete;
    DecoderWarnings& operator=(const DecoderWarnings&) = delete;

    const QString& first() const { return mFirst; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        DecoderWarnings* self = sActive;
        if (self && type == QtWarningMsg && context.category &&
            QByteArray(context.category).startsWith("qt.gui.imageio")) {
            if (self->mFirst.isEmpty())
                self->mFirst = message;
            return;
        }
        if (self && self->mPrevious)
            self->mPrevious(type, context, message);
        else if (self)
            qt_message_output(type, context, message);
    }

    static inline DecoderWarnings* sActive = nullptr;
    QtMessageHandler mPrevious;
    QString mFirst;
};

[[noreturn]] void invalidPicture(const std::string& path, const QString& why) {
    throw RuntimeError(ErrorKind::BadFileFormat, "Invalid picture: \"" + path +
                                                     "\" is not a picture that can be read (" +
                                                     why.toStdString() + ")");
}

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

} // namespace

QImage loadPicture(const std::string& path) {
    RegularFile opened(path);
    if (opened.problem() == FileProblem::Missing)
        throw RuntimeError(ErrorKind::FileNotFound,
                           "File not found: the picture \"" + path + "\" does not exist");
    if (!opened.isOpen())
        throw RuntimeError(ErrorKind::FileNotFound,
                           "the picture \"" + path + "\" " + opened.describeProblem());
    // The name stays with the file so that the reader takes its suffix as the first guess of the format.
    QFile file(QString::fromStdString(path));
    if (!file.open(opened.fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        invalidPicture(path, file.errorString());
    opened.release();
    QImageReader reader(&file);
    refuseOversized(path, reader.size());
    // Should the header not tell the size, the decoder still refuses to allocate more than the limit.
    reader.setAllocationLimit(int(maxPicturePixels * 4 / (1024 * 1024)));
    QImage picture;
    QString warning;
    {
        const DecoderWarnings warnings;
        picture = reader.read();
        warning = warnings.first();
    }
    if (picture.isNull())
        invalidPicture(path, warning.isEmpty() ? reader.errorString() : warning);
    if (!warning.isEmpty())
        invalidPicture(path, "it is damaged: " + warning);
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace platform::controls
