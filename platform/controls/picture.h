#pragma once

#include <QImage>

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

} // namespace platform::controls
