#pragma once

#include <string>

namespace platform::jet {

// Checks, before mdbtools sees it, that the file exists and starts like a Jet 3 or Jet 4 database.
// mdbtools itself takes any file, an empty one included, for a Jet 3 database.
// Throws RuntimeError: FileNotFound, or BadFileFormat for anything that is not such a database.
void checkJetFile(const std::string& path);

} // namespace platform::jet
