#include "platform/controls/picture.h"

#include "platform/runtime/runtimeerror.h"

#include <QFileInfo>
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

} // namespace

QImage loadPicture(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile())
        throw RuntimeError(ErrorKind::FileNotFound,
                           "File not found: the picture \"" + path + "\" does not exist");
    QImageReader reader(file);
    QImage picture;
    QString warning;
    {
        const DecoderWarnings warnings;
        picture = reader.read();
        warning = warnings.first();
    }
    if (picture.isNull())
        invalidPicture(path, reader.errorString());
    if (!warning.isEmpty())
        invalidPicture(path, "it is damaged: " + warning);
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace platform::controls
