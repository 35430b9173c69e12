#include "app/query/filterpass.h"

#include "app/data/hiddenhouses.h"
#include "app/query/filtercriteria.h"
#include "app/query/filterrules.h"
#include "app/window/frmmain.h"
#include "app/window/guardedconnect.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace brellix {

namespace {

void setLabel(pc::Label* label, const std::string& text) {
    label->setCaption(QString::fromStdString(text));
}

// What a screen reader hears of the map: the houses a sighted user sees, and those that match but lie
// out of sight. Qt announces every setting of the description, the same text too, so it is set only
// when it changes: a drag would otherwise repeat it at every step.
void describeMap(FrmMain& form, int shown, std::int16_t count, int outOfSight = 0) {
    // Spelled on the stack and compared there: a pass at every step of a drag makes no string while
    // the counts stay.
    std::array<char, 160> text;
    char* const limit = text.data() + text.size();
    char* end = text.data();
    const auto put = [&end, limit](std::string_view part) {
        end = std::copy_n(part.data(), std::min(part.size(), std::size_t(limit - end)), end);
    };
    const auto number = [&end, limit](int value) { end = std::to_chars(end, limit, value).ptr; };
    number(shown - outOfSight);
    put(" of ");
    number(count);
    put(" houses shown");
    if (outOfSight > 0) {
        put(", ");
        number(outOfSight);
        put(" more out of sight under the Details panel or beyond the map's edge");
    }
    const QLatin1String spoken(text.data(), end);
    if (form.picMap->accessibleDescription() != spoken)
        form.picMap->setAccessibleDescription(spoken);
}

// A criterion's handlers: its labels brought up to date, then the pass.
void connectCriterion(FrmMain& form, const FilterCriterion& c) {
    FrmMain* f = &form;
    switch (c.kind) {
    case CriterionKind::AtLeast: {
        pc::TrackBar* bar = form.*c.trackBar;
        pc::Label* label = form.*c.valueLabel;
        onEvent(bar, &pc::TrackBar::clickEvent, [f, bar, label] {
            label->setCaption(QString::number(bar->value()));
            applyFilters(*f);
        });
        return;
    }
    case CriterionKind::Interval:
        form.*c.changed = [f, &c](std::int16_t, std::int16_t) {
            setLabel(f->*c.lowLabel, c.lowText((f->*c.rangeSlider).rangeLeft()));
            setLabel(f->*c.highLabel, c.highText((f->*c.rangeSlider).rangeRight()));
            applyFilters(*f);
        };
        return;
    case CriterionKind::CodeBoxes:
        if (c.boxArray)
            (form.*c.boxArray).onEvent(&pc::CheckBox::clickEvent, [f](std::int16_t) { applyFilters(*f); });
        for (pc::CheckBox* FrmMain::*box : c.boxes)
            if (box)
                onEvent(form.*box, &pc::CheckBox::clickEvent, [f] { applyFilters(*f); });
        return;
    case CriterionKind::YesNoEither:
        for (pc::OptionButton* FrmMain::*option : c.options)
            onEvent(form.*option, &pc::OptionButton::clickEvent, [f] { applyFilters(*f); });
        return;
    }
}

} // namespace

FilterBounds boundsOfControls(const FrmMain& form) {
    FilterBounds bounds;
    for (const FilterCriterion& criterion : filterCriteria())
        narrow(bounds, stateOf(criterion, form));
    return bounds;
}

void applyFilters(FrmMain& form) {
    const FilterBounds bounds = boundsOfControls(form);
    const std::int16_t count = form.houseCount();
    if (count <= 0)
        return describeMap(form, 0, 0);
    // Every house is tested afresh into the map glyphs' flags, which the magnifier glyphs share: one
    // run written, its count kept as it goes. The results live only in this pass.
    const std::span<std::uint8_t> onMap = form.houseSymbol.visibleRun(1, std::size_t(count));
    if (!onMap.empty()) {
        const VisibleMatch match = matchHousesInto(form.data.filterFields, 1, count, bounds, onMap.data());
        form.houseSymbol.visibleRunWritten(match.changed);
        if (!form.zoomSymbol.followVisibleRun(1, onMap.size(), form.houseSymbol))
            form.zoomSymbol.setVisibleRun(1, onMap);
        return describeMap(form, match.passed, count, countOutOfSight(form.data.outOfSight, 1, onMap));
    }
    std::vector<std::uint8_t> visible(std::size_t(count), 0);
    const int shown = matchHouses(form.data.filterFields, 1, count, bounds, visible.data());
    form.houseSymbol.setVisibleRun(1, visible);
    form.zoomSymbol.setVisibleRun(1, visible);
    describeMap(form, shown, count, countOutOfSight(form.data.outOfSight, 1, visible));
}

void connectFilterHandlers(FrmMain& form) {
    for (const FilterCriterion& criterion : filterCriteria())
        connectCriterion(form, criterion);
}

} // namespace brellix
