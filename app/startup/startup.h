#pragma once

#include <filesystem>

namespace brellix {

class FrmMain;

// The window's Load handler: shows the map, reads every house of housedata.mdb in the application
// folder while creating its two glyphs, and puts every control into its initial state.
// Throws RuntimeError at the first step that fails.
void loadFrmMain(FrmMain& form, const std::filesystem::path& applicationFolder);

// The Click handler of Exit: unloads the map glyphs and ends the program.
void cmdExitClick(FrmMain& form);

// Connects every handler of the window: filters, sizes, magnifier, details and Exit.
void connectHandlers(FrmMain& form);

} // namespace brellix
