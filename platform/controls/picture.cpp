/*
 * Opens a picture file, reports why it cannot be opened, and hands its descriptor to a
 * PictureDecoding, whose result take() returns.
 */
#include "platform/controls/picture.h"

#include "platform/controls/picturedecoder.h"
#include "platform/runtime/filelimit.h"
#include "platform/runtime/regularfile.h"
#include "platform/runtime/runtimeerror.h"

namespace platform::controls {

PictureLoad::PictureLoad(const std::string& path) {
    RegularFile opened(path);
    if (opened.problem() == FileProblem::Missing)
        throw RuntimeError(ErrorKind::FileNotFound,
                           "File not found: the picture \"" + path + "\" does not exist");
    // Tested before the general failure below, so that running out of descriptors is not reported
    // as a missing file.
    if (!opened.isOpen() && isFileLimit(opened.error()))
        throw RuntimeError(ErrorKind::TooManyFiles, "the picture \"" + path + "\" cannot be opened: " +
                                                        describeFileLimit(opened.error()));
    if (!opened.isOpen())
        throw RuntimeError(ErrorKind::FileNotFound,
                           "the picture \"" + path + "\" " + opened.describeProblem());
    mDecoding = std::make_unique<PictureDecoding>(path, opened.fd());
}

// Defined here because the header only declares PictureDecoding, and unique_ptr needs the whole
// type to delete it.
PictureLoad::~PictureLoad() = default;

QImage PictureLoad::take() {
    return mDecoding->result();
}

QImage loadPicture(const std::string& path) {
    // The temporary lives until take() has returned, so the decoding is not ended early.
    return PictureLoad(path).take();
}

} // namespace platform::controls
