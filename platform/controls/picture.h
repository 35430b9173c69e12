#pragma once

#include <QImage>

#include <string>

namespace platform::controls {

// Loads a picture file (JPEG, also PNG, BMP, GIF); throws RuntimeError FileNotFound when the file is
// missing and BadFileFormat when it does not decode, both naming the file.
QImage loadPicture(const std::string& path);

} // namespace platform::controls
