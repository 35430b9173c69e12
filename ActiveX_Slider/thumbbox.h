#pragma once

#include "platform/controls/picturebox.h"

namespace pennatrixocx {

// A thumb of the range slider: a picture box of a class of its own, so that a screen reader is given
// a slider for it and not a picture.
class ThumbBox : public platform::controls::PictureBox {
    Q_OBJECT

public:
    explicit ThumbBox(QWidget* parent)
        : PictureBox(parent) {}
};

} // namespace pennatrixocx
