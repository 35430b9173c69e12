#include "app/magnifier/detailspanel.h"

#include "app/magnifier/announcements.h"
#include "app/magnifier/detailstext.h"
#include "app/window/frmmain.h"
#include "glyph/housesymbolref.h"
#include "platform/runtime/runtimeerror.h"

namespace brellix {

namespace {

const HouseRecord& houseAt(const FrmMain& form, std::int16_t index) {
    if (index < 1 || index > form.houseCount())
        throw platform::RuntimeError(platform::ErrorKind::SubscriptOutOfRange,
                                     "Subscript out of range: there is no house " + std::to_string(index) +
                                         " (houses run from 1 to " + std::to_string(form.houseCount()) + ")");
    return form.houses()[std::size_t(index)];
}

} // namespace

void showHouseDetails(FrmMain& form, std::int16_t index) {
    const HouseRecord& house = houseAt(form, index);
    for (int k = 0; k < kDetailsCount; ++k)
        form.lblDetailsHead(k).setEnabled(true);
    const glyph::HouseSymbolRef mapGlyph(form.houseSymbol(index).dispatch());
    const glyph::HouseSymbolRef details(form.houseDetails->dispatch());
    details.setSymbolSize(mapGlyph.symbolSize());
    details.setSymbolType(mapGlyph.symbolType());
    details.setPriceLevel(mapGlyph.priceLevel());
    setDetailsGlyphVisible(form, true);

    for (int k = 0; k < kDetailsCount; ++k)
        setDetailsValue(form, k, QString::fromStdString(detailsText(*houseColumnsInDetailsOrder[k], house)));
    // The glyph's tab stop reads the whole panel; shown by a key or a click on the map or in the
    // magnifier, the panel is said at once.
    const QString summary = detailsSummary(form);
    if (form.houseDetailsFocus->accessibleDescription() != summary)
        form.houseDetailsFocus->setAccessibleDescription(summary);
    announce(form, summary);
}

void setDetailsValue(FrmMain& form, int k, const QString& text) {
    pc::Label& value = form.lblDetails(k);
    value.setCaption(text);
    const QString heading = form.lblDetailsHead(k).caption();
    // An empty value says nothing: its heading, read on its own, says it already.
    value.setAccessibleName(text.isEmpty() ? QString() : heading + QLatin1Char(' ') + text);
    // A heading labels its value, so that the panel is read once, whole and in order, from the details
    // glyph rather than label by label; an empty value is labelled by nothing, or it would read its
    // heading.
    form.lblDetailsHead(k).setBuddy(text.isEmpty() ? nullptr : &value);
}

void setDetailsGlyphVisible(FrmMain& form, bool visible) {
    form.houseDetails->setVisible(visible);
    form.houseDetailsFocus->follow();
}

void connectDetailsHandlers(FrmMain& form) {
    FrmMain* f = &form;
    form.houseSymbolDetailsRequested = [f](std::int16_t index) { showHouseDetails(*f, index); };
    // A request from the magnifier shows the same house, read from its map glyph.
    form.zoomSymbolDetailsRequested = [f](std::int16_t index) { showHouseDetails(*f, index); };
}

} // namespace brellix
