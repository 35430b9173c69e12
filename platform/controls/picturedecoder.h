#pragma once

#include <QImage>

#include <string>

namespace platform::controls {

// Decodes the picture file open at fd (named path, whose suffix is the format's first guess) as 32-bit
// RGB. Decoders are outside code working on outside input, so the decoding runs in a child process
// held to limits: a crash, a hang or a run-away with memory there, a header of more than
// maxPicturePixels, a decoder's warning, or a file no decoder reads throws RuntimeError(BadFileFormat)
// naming the file; too few files left to open (for the child, or to load the decoder) throws
// RuntimeError(TooManyFiles).
QImage decodePicture(const std::string& path, int fd);

} // namespace platform::controls
