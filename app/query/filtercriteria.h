#pragma once

#include "app/query/filterrules.h"
#include "app/window/frmmain.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace brellix {

// One filter criterion: the house column it tests, its kind, and the controls of the window that set
// it, with the value labels that show it. Only the members of its kind are set.
struct FilterCriterion {
    std::size_t column; // in houseColumns
    CriterionKind kind;
    // AtLeast: the track bar and the label that shows its value.
    pc::TrackBar* FrmMain::*trackBar = nullptr;
    pc::Label* FrmMain::*valueLabel = nullptr;
    // Interval: the range slider, its Changed handler, and the labels of its two ends with their text.
    RangeSliderRef FrmMain::*rangeSlider = nullptr;
    std::function<void(std::int16_t, std::int16_t)> FrmMain::*changed = nullptr;
    pc::Label* FrmMain::*lowLabel = nullptr;
    pc::Label* FrmMain::*highLabel = nullptr;
    std::string (*lowText)(std::int16_t) = nullptr;
    std::string (*highText)(std::int16_t) = nullptr;
    // CodeBoxes: the check box of each code of the column, in the order of its codes, as elements of
    // one control array or as boxes of their own.
    pc::ControlArray<pc::CheckBox> FrmMain::*boxArray = nullptr;
    std::array<pc::CheckBox * FrmMain::*, 3> boxes{};
    // YesNoEither: Yes, No and Doesn't Matter.
    std::array<pc::OptionButton * FrmMain::*, 3> options{};
};

// Every filter criterion of the window, in the order the pass tests them.
std::span<const FilterCriterion> filterCriteria();

// The criterion as the window's controls stand now.
CriterionState stateOf(const FilterCriterion& criterion, const FrmMain& form);

} // namespace brellix
