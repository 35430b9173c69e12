#pragma once

#include <QFont>

namespace brellix {

// The window's text face: an 8.25-point sans-serif face narrow enough for the layout's boxes,
// standing in for the classic dialog font.
QFont dialogFont();

} // namespace brellix
