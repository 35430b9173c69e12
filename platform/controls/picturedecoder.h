#pragma once

#include "platform/runtime/childprocess.h"

#include <QImage>

#include <memory>
#include <optional>
#include <string>

namespace platform::controls {

// Decodes the picture file open at fd (named path, whose suffix is the format's first guess) as 32-bit
// RGB. Decoders are outside code working on outside input, so the decoding runs in a child process
// held to limits: a crash, a hang or a run-away with memory there, a header of more than
// maxPicturePixels, a decoder's warning, or a file no decoder reads throws RuntimeError(BadFileFormat)
// naming the file; too few files left to open (for the child, or to load the decoder) throws
// RuntimeError(TooManyFiles).
QImage decodePicture(const std::string& path, int fd);

class SharedPixels;

// decodePicture in two halves, so that the caller does other work while the child decodes: the
// constructor starts the child (the file at fd may be closed once it returns), result() waits for it
// and gives the picture or throws as decodePicture does. Destroyed before result(), it ends the child.
class PictureDecoding {
public:
    PictureDecoding(const std::string& path, int fd);
    ~PictureDecoding();
    PictureDecoding(const PictureDecoding&) = delete;
    PictureDecoding& operator=(const PictureDecoding&) = delete;

    // Once.
    QImage result();

private:
    std::string mPath;
    std::unique_ptr<SharedPixels> mPixels;
    std::optional<RunningChild> mChild;
};

} // namespace platform::controls
