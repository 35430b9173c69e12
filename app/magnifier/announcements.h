#pragma once

class QString;

namespace brellix {

class FrmMain;

// Says text to a screen reader at once, through the map or the magnifier, whichever has the focus:
// Orca speaks a new description of the focused object, and Qt 6.4 has no other way to reach it
// unasked. That one is then described by what it said last. With the focus elsewhere nothing is said.
void announce(FrmMain& form, const QString& text);

// What the magnifier shows now: how many shown houses lie in it, and the house that Enter on the map
// would show ("3 houses in the magnifier; nearest: condo, $150000").
QString magnifierStatus(const FrmMain& form);

// The details panel in one sentence, each heading with its value in the layout's order; empty while
// it shows no house.
QString detailsSummary(FrmMain& form);

} // namespace brellix
