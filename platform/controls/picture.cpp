#include "platform/controls/picture.h"

#include "platform/runtime/runtimeerror.h"

#include <QFileInfo>
#include <QImageReader>

namespace platform::controls {

QImage loadPicture(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile())
        throw RuntimeError(ErrorKind::FileNotFound,
                           "File not found: the picture \"" + path + "\" does not exist");
    QImageReader reader(file);
    QImage picture = reader.read();
    if (picture.isNull())
        throw RuntimeError(ErrorKind::BadFileFormat, "Invalid picture: \"" + path +
                                                         "\" is not a picture that can be read (" +
                                                         reader.errorString().toStdString() + ")");
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace platform::controls
