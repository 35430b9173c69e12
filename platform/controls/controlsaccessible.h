#pragma once

namespace platform::controls {

// What a screen reader is told of the controls that Qt does not know: a form is a window, a frame is
// a group named by its caption (or by its accessible name, for a borderless frame that its row's label
// titles) and a silent filler without either, a picture box and a windowless site's focus stop are
// graphics named and described as their window names and describes them. None of them tells of a
// child widget that is hidden. Installed once, by the first form.
void installControlsAccessibility();

} // namespace platform::controls
