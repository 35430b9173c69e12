#pragma once

#include <QIcon>
#include <QImage>

namespace brellix {

// The program's own icon: a green house on a street grid, drawn at 32 × 32 and 16 × 16
// in the 16 colours of the classic palette.
QImage appIconImage(int size);
QIcon appIcon();

} // namespace brellix
