#include "app/magnifier/mapkeys.h"

#include "app/magnifier/announcements.h"
#include "app/magnifier/magnifier.h"
#include "app/window/frmmain.h"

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

std::int16_t nearestShownHouse(const FrmMain& form, QPointF point) {
    std::int16_t nearest = 0;
    double best = 0;
    for (int i = 1; i <= form.houseCount(); ++i) {
        const pc::WindowlessSite& glyph = form.houseSymbol(i);
        if (!glyph.isVisible())
            continue;
        const QPointF d = glyph.extent().center() - point;
        const double distance = d.x() * d.x() + d.y() * d.y();
        // Later glyphs stand in front: they win a tie.
        if (nearest == 0 || distance <= best) {
            nearest = std::int16_t(i);
            best = distance;
        }
    }
    return nearest;
}

void picMapKeyDown(FrmMain& form, int key, int shift) {
    const QPointF corner(form.zoomMap->left(), form.zoomMap->top());
    if (const std::optional<QPointF> step = arrowStep(key)) {
        const QPointF to = corner + *step * ((shift & pc::kShiftKey) ? 10 : 1);
        picMapMouseMove(form, pc::kLeftButton, shift, float(to.x()), float(to.y()));
        // Said only when what the magnifier shows changes, not at every step.
        announce(form, magnifierStatus(form));
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        return;
    if (const std::int16_t house = nearestShownHouse(form, corner)) {
        // A press at the glyph's centre, as the map hands a click on it over.
        pc::WindowlessSite& glyph = form.houseSymbol(house);
        const QRect box = glyph.pixelRect();
        pc::Container::pressSite(glyph, pc::kLeftButton, shift,
                                 QPointF(box.width() / 2.0, box.height() / 2.0));
    }
}

} // namespace brellix
