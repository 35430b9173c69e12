/*
 * Lets the keyboard do what the mouse does on the map, through the same paths: an arrow key
 * becomes a left-button move, and Enter or Space a press on a glyph. No position is kept here; the
 * magnifier's corner is read afresh at each key.
 */
#include "app/magnifier/mapkeys.h"

#include "app/magnifier/announcements.h"
#include "app/magnifier/magnifier.h"
#include "app/magnifier/nearesthouse.h"
#include "app/window/frmmain.h"
#include "app/window/guardedconnect.h"

#include <QPointF>

#include <optional>

namespace brellix {

namespace {

std::optional<QPointF> arrowStep(int key) {
    switch (key) {
    case Qt::Key_Left:
        return QPointF(-1, 0);
    case Qt::Key_Right:
        return QPointF(1, 0);
    case Qt::Key_Up:
        return QPointF(0, -1);
    case Qt::Key_Down:
        return QPointF(0, 1);
    default:
        return std::nullopt;
    }
}

} // namespace

void picMapKeyDown(FrmMain& form, int key, int shift) {
    const QPointF corner(form.zoomMap->left(), form.zoomMap->top());
    if (const std::optional<QPointF> step = arrowStep(key)) {
        // From (100, 50) Shift+Right asks for (110, 50). The map's edges do not stop the step;
        // picMapMouseMove holds it to the 16-bit range.
        const QPointF to = corner + *step * ((shift & pc::kShiftKey) ? 10 : 1);
        picMapMouseMove(form, pc::kLeftButton, shift, float(to.x()), float(to.y()));
        // Said only when what the magnifier shows changes, not at every step.
        announce(form, magnifierStatus(form));
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        return;
    // With no glyph shown the result is 0 and the key does nothing.
    if (const std::int16_t house = nearestShownHouse(form, corner)) {
        // A press at the glyph's centre, as the map hands a click on it over.
        pc::WindowlessSite& glyph = form.houseSymbol(house);
        // Only the size of the box is used, as the press position is relative to the glyph's own
        // corner.
        const QRect box = glyph.pixelRect();
        pc::Container::pressSite(glyph, pc::kLeftButton, shift,
                                 QPointF(box.width() / 2.0, box.height() / 2.0));
    }
}

void connectMapKeys(FrmMain& form) {
    FrmMain* f = &form;
    onEvent(form.picMap, &pc::PictureBox::keyDown,
            [f](int key, int shift) { picMapKeyDown(*f, key, shift); });
}

} // namespace brellix
