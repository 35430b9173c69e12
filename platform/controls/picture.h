#pragma once

#include <QImage>

#include <memory>
#include <string>

namespace platform::controls {

// The most pixels a picture may have: 32 MB held at 4 bytes a pixel, for instance 4096 x 2048. Far
// beyond any street map the window shows, and low enough that a picture of this size, with the copy the
// magnifier enlarges from it, keeps the program's memory bounded.
constexpr qint64 maxPicturePixels = qint64{8} << 20;

// Loads a picture file (JPEG, also PNG, BMP, GIF) as 32-bit RGB. Throws RuntimeError naming the file:
// FileNotFound when there is no regular file at the path (missing, a directory, a named pipe, a
// device), BadFileFormat when it does not decode or its header gives more than maxPicturePixels.
QImage loadPicture(const std::string& path);

class PictureDecoding;

// loadPicture in two halves, so that the caller does other work while the picture decodes in its
// child: the constructor opens the file and starts the decoding, throwing for a file that cannot be
// opened; take() waits and gives the picture or throws as loadPicture does. Destroyed before take(),
// it ends the decoding.
class PictureLoad {
public:
    explicit PictureLoad(const std::string& path);
    ~PictureLoad();
    PictureLoad(const PictureLoad&) = delete;
    PictureLoad& operator=(const PictureLoad&) = delete;

    // Once.
    QImage take();

private:
    std::unique_ptr<PictureDecoding> mDecoding;
};

} // namespace platform::controls
