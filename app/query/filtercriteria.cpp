/*
 * Ties each filtered house column to the window controls that set it and reads those controls into
 * a plain CriterionState. The table holds pointers to members of FrmMain, not controls, so one
 * constant table serves whichever form is passed in. The filter pass walks it through
 * filterCriteria, calls stateOf for each entry and narrows one set of bounds with the results.
 */
#include "app/query/filtercriteria.h"

#include "app/query/pricetext.h"

#include <algorithm>
#include <cstring>

namespace brellix {

namespace {

using K = CriterionKind;

// std::to_string is overloaded and has no int16_t form, so lowText and highText need a function of
// exactly this signature.
std::string plainText(std::int16_t value) {
    return std::to_string(value);
}

// The kind decides which pointers get dereferenced without a null check, so an entry must set all
// those of its kind. Interval handlers keep a reference to their entry, which therefore has to
// outlive them.
const FilterCriterion kCriteria[] = {
    {.column = columnIndexOf("YearBuilt"),
     .kind = K::AtLeast,
     .trackBar = &FrmMain::sliderYearBuilt,
     .valueLabel = &FrmMain::lblYearBuilt},
    {.column = columnIndexOf("HalfBath"),
     .kind = K::AtLeast,
     .trackBar = &FrmMain::sliderHalfBaths,
     .valueLabel = &FrmMain::lblHalfBaths},
    {.column = columnIndexOf("FullBath"),
     .kind = K::AtLeast,
     .trackBar = &FrmMain::sliderFullBaths,
     .valueLabel = &FrmMain::lblFullBaths},
    {.column = columnIndexOf("Bedrooms"),
     .kind = K::AtLeast,
     .trackBar = &FrmMain::sliderBedrooms,
     .valueLabel = &FrmMain::lblBedrooms},
    {.column = columnIndexOf("FloorArea"),
     .kind = K::Interval,
     .rangeSlider = &FrmMain::sliderFloorArea,
     .changed = &FrmMain::sliderFloorAreaChanged,
     .lowLabel = &FrmMain::lblFloorAreaLow,
     .highLabel = &FrmMain::lblFloorAreaHigh,
     .lowText = plainText,
     .highText = plainText},
    {.column = columnIndexOf("AskingPrice"),
     .kind = K::Interval,
     .rangeSlider = &FrmMain::sliderPrice,
     .changed = &FrmMain::sliderPriceChanged,
     .lowLabel = &FrmMain::lblPriceLow,
     .highLabel = &FrmMain::lblPriceHigh,
     .lowText = lowerPriceText,
     .highText = upperPriceText},
    {.column = columnIndexOf("Style"), .kind = K::CodeBoxes, .boxArray = &FrmMain::chkStyle},
    {.column = columnIndexOf("LotSize"),
     .kind = K::CodeBoxes,
     .boxes = {&FrmMain::chkTiny, &FrmMain::chkStdard, &FrmMain::chkLarge}},
    {.column = columnIndexOf("Garage"),
     .kind = K::YesNoEither,
     .options = {&FrmMain::optGarageYes, &FrmMain::optGarageNo, &FrmMain::optGarageEither}},
    {.column = columnIndexOf("View"),
     .kind = K::YesNoEither,
     .options = {&FrmMain::optViewYes, &FrmMain::optViewNo, &FrmMain::optViewEither}},
};

// A check box admits its code unless it is unchecked; grayed admits too.
bool admits(const pc::CheckBox& box) {
    return box.value() != pc::CheckBox::kUnchecked;
}

} // namespace

std::span<const FilterCriterion> filterCriteria() {
    return kCriteria;
}

CriterionState stateOf(const FilterCriterion& c, const FrmMain& form) {
    CriterionState state{.column = c.column, .kind = c.kind};
    switch (c.kind) {
    case K::AtLeast:
        state.least = (form.*c.trackBar)->value();
        break;
    case K::Interval:
        // The ends are passed on as they stand; a left above the right makes an interval that no
        // house passes.
        state.left = (form.*c.rangeSlider).rangeLeft();
        state.right = (form.*c.rangeSlider).rangeRight();
        break;
    case K::CodeBoxes:
        // Box k stands for code k of the column. Where separate boxes are used, each index below
        // this limit needs one, since an unset entry is null.
        for (std::size_t k = 0;
             k < std::min(state.admitted.size(), std::strlen(houseColumns[c.column].codes)); ++k)
            state.admitted[k] = admits(c.boxArray ? (form.*c.boxArray)(int(k)) : *(form.*c.boxes[k]));
        break;
    case K::YesNoEither:
        // The third option is not read: with neither Yes nor No set, the criterion hides nothing.
        state.yes = (form.*c.options[0])->value();
        state.no = (form.*c.options[1])->value();
        break;
    }
    return state;
}

} // namespace brellix
