#pragma once

#include <string>

namespace platform::jet {

// Checks, before mdbtools sees it, that the path names a regular file that starts like a Jet 3 or Jet 4
// database. mdbtools itself takes any file, an empty one included, for a Jet 3 database, and would wait
// for ever on a named pipe. Throws RuntimeError: FileNotFound when there is no file (missing, or a
// directory, named pipe, device, symbolic link loop, each said as such), or BadFileFormat for a file
// that is not such a database.
void checkJetFile(const std::string& path);

} // namespace platform::jet
