/*
 * Finds the nearest shown glyph by one pass over the houses in index order.
 */
#include "app/magnifier/nearesthouse.h"

#include "app/window/frmmain.h"

namespace brellix {

std::int16_t nearestShownHouse(const FrmMain& form, QPointF point) {
    std::int16_t nearest = 0;
    double best = 0;
    for (int i = 1; i <= form.houseCount(); ++i) {
        const pc::WindowlessSite& glyph = form.houseSymbol(i);
        if (!glyph.isVisible())
            continue;
        const QPointF d = glyph.extent().center() - point;
        // The squared distance orders glyphs as the distance itself would, so no root is taken.
        const double distance = d.x() * d.x() + d.y() * d.y();
        // Later glyphs stand in front: they win a tie.
        if (nearest == 0 || distance <= best) {
            nearest = std::int16_t(i);
            best = distance;
        }
    }
    return nearest;
}

} // namespace brellix
