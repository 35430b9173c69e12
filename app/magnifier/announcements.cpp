/*
 * Puts the state of the magnifier and of the details panel into sentences and hands a sentence to
 * whichever of the map and the magnifier has the focus. A status joins the count of glyphs inside
 * the magnifier to the nearest house, so a change in either one makes the text new and lets it be
 * spoken. The details summary is read back from the panel's labels, so they must be filled before
 * it is asked for.
 */
#include "app/magnifier/announcements.h"

#include "app/magnifier/detailstext.h"
#include "app/magnifier/nearesthouse.h"
#include "app/window/frmmain.h"
#include "platform/controls/atspibridgefront.h"

#include <QStringList>

namespace brellix {

namespace {

// A code other than exactly "H" or "C" takes the last name, a lower-case "h" too.
QString styleWord(const std::string& style) {
    if (style == "H")
        return QStringLiteral("house");
    if (style == "C")
        return QStringLiteral("condo");
    return QStringLiteral("mobile home");
}

// Glyphs in the part of the magnifier that the map does not clip, in the magnifier's pixels.
int housesInMagnifier(const FrmMain& form) {
    const QRect inside = form.zoomMap->contentsRect() &
                         QRect(form.zoomMap->mapFrom(form.picMap, QPoint(0, 0)), form.picMap->size());
    int count = 0;
    for (int i = 1; i <= form.houseCount(); ++i) {
        const pc::WindowlessSite& glyph = form.zoomSymbol(i);
        // One shared pixel is enough: a glyph cut by the magnifier's edge still counts.
        if (glyph.isVisible() && glyph.pixelRect().intersects(inside))
            ++count;
    }
    return count;
}

} // namespace

void announce(FrmMain& form, const QString& text) {
    for (QWidget* speaker : {static_cast<QWidget*>(form.picMap), static_cast<QWidget*>(form.zoomMap)}) {
        if (!speaker->hasFocus())
            continue;
        // Qt tells every setting, the same text too; Orca speaks only a new one.
        if (speaker->accessibleDescription() != text) {
            speaker->setAccessibleDescription(text);
            pc::sendDescriptionChange(speaker);
        }
        return;
    }
}

QString magnifierStatus(const FrmMain& form) {
    const int count = housesInMagnifier(form);
    QString text = count == 0   ? QStringLiteral("No houses in the magnifier")
                   : count == 1 ? QStringLiteral("1 house in the magnifier")
                                : QStringLiteral("%1 houses in the magnifier").arg(count);
    const QPointF corner(form.zoomMap->left(), form.zoomMap->top());
    // The nearest house is sought over the whole map, so one can be named even when the count is
    // 0. A result of 0 ends the text after the count.
    if (const std::int16_t nearest = nearestShownHouse(form, corner)) {
        const HouseRecord& house = form.houses()[std::size_t(nearest)];
        text += QStringLiteral("; nearest: %1, %2")
                    .arg(styleWord(house.Style), QString::fromStdString(priceText(house.AskingPrice)));
    }
    return text;
}

QString detailsSummary(FrmMain& form) {
    QStringList parts;
    for (int k = 0; k < 10; ++k) {
        const QString value = form.lblDetails(k).caption();
        if (!value.isEmpty())
            parts << form.lblDetailsHead(k).caption() + QLatin1Char(' ') + value;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace brellix
