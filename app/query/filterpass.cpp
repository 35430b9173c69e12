#include "app/query/filterpass.h"

#include "app/data/hiddenhouses.h"
#include "app/query/filterrules.h"
#include "app/query/pricetext.h"
#include "app/window/frmmain.h"
#include "app/window/guardedconnect.h"

namespace brellix {

namespace {

bool admits(const pc::CheckBox& box) {
    return box.value() != pc::CheckBox::kUnchecked;
}

void setLabel(pc::Label* label, const std::string& text) {
    label->setCaption(QString::fromStdString(text));
}

} // namespace

FilterControlsState readFilterControls(const FrmMain& f) {
    FilterControlsState c;
    c.leastYearBuilt = f.sliderYearBuilt->value();
    c.leastHalfBaths = f.sliderHalfBaths->value();
    c.leastFullBaths = f.sliderFullBaths->value();
    c.leastBedrooms = f.sliderBedrooms->value();
    c.floorAreaLeft = f.sliderFloorArea.rangeLeft();
    c.floorAreaRight = f.sliderFloorArea.rangeRight();
    c.priceLeft = f.sliderPrice.rangeLeft();
    c.priceRight = f.sliderPrice.rangeRight();
    c.admitHouse = admits(f.chkStyle(0));
    c.admitMobile = admits(f.chkStyle(1));
    c.admitCondo = admits(f.chkStyle(2));
    c.admitTiny = admits(*f.chkTiny);
    c.admitStandard = admits(*f.chkStdard);
    c.admitLarge = admits(*f.chkLarge);
    c.garageYes = f.optGarageYes->value();
    c.garageNo = f.optGarageNo->value();
    c.viewYes = f.optViewYes->value();
    c.viewNo = f.optViewNo->value();
    return c;
}

namespace {

// What a screen reader hears of the map: the houses a sighted user sees, and those that match but lie
// out of sight. Qt announces every setting of the description, the same text too, so it is set only
// when it changes: a drag would otherwise repeat it at every step.
void describeMap(FrmMain& form, int shown, std::int16_t count, int outOfSight = 0) {
    QString text = QStringLiteral("%1 of %2 houses shown").arg(shown - outOfSight).arg(count);
    if (outOfSight > 0)
        text += QStringLiteral(", %1 more out of sight under the Details panel or beyond the map's edge")
                    .arg(outOfSight);
    if (form.picMap->accessibleDescription() != text)
        form.picMap->setAccessibleDescription(text);
}

} // namespace

void applyFilters(FrmMain& form) {
    const FilterBounds bounds = boundsOf(readFilterControls(form));
    const std::int16_t count = form.houseCount();
    if (count <= 0)
        return describeMap(form, 0, 0);
    // Every house is tested afresh and both its glyphs written; the results live only in this pass.
    std::vector<std::uint8_t> visible(std::size_t(count), 0);
    const int shown = matchHouses(form.data.filterFields, 1, count, bounds, visible.data());
    form.houseSymbol.setVisibleRun(1, visible);
    form.zoomSymbol.setVisibleRun(1, visible);
    describeMap(form, shown, count, countOutOfSight(form.houses(), 1, visible));
}

void connectFilterHandlers(FrmMain& form) {
    FrmMain* f = &form;
    const auto trackBar = [f](pc::TrackBar* bar, pc::Label* label) {
        onEvent(bar, &pc::TrackBar::clickEvent, [f, bar, label] {
            label->setCaption(QString::number(bar->value()));
            applyFilters(*f);
        });
    };
    trackBar(form.sliderBedrooms, form.lblBedrooms);
    trackBar(form.sliderFullBaths, form.lblFullBaths);
    trackBar(form.sliderHalfBaths, form.lblHalfBaths);
    trackBar(form.sliderYearBuilt, form.lblYearBuilt);

    form.sliderFloorAreaChanged = [f](std::int16_t, std::int16_t) {
        setLabel(f->lblFloorAreaLow, std::to_string(f->sliderFloorArea.rangeLeft()));
        setLabel(f->lblFloorAreaHigh, std::to_string(f->sliderFloorArea.rangeRight()));
        applyFilters(*f);
    };
    form.sliderPriceChanged = [f](std::int16_t left, std::int16_t right) {
        setLabel(f->lblPriceLow, lowerPriceText(left));
        setLabel(f->lblPriceHigh, upperPriceText(right));
        applyFilters(*f);
    };

    form.chkStyle.onEvent(&pc::CheckBox::clickEvent, [f](std::int16_t) { applyFilters(*f); });
    for (pc::CheckBox* box : {form.chkTiny, form.chkStdard, form.chkLarge})
        onEvent(box, &pc::CheckBox::clickEvent, [f] { applyFilters(*f); });
    for (pc::OptionButton* option : {form.optGarageYes, form.optGarageNo, form.optGarageEither,
                                     form.optViewYes, form.optViewNo, form.optViewEither})
        onEvent(option, &pc::OptionButton::clickEvent, [f] { applyFilters(*f); });
}

} // namespace brellix
