#pragma once

#include <string>

namespace platform {

// The hidden file ".<name>.partial-<pid>" in which a file is written before it is renamed over
// <name>. Its writer holds an exclusive flock on it for as long as it runs, so that a file of that
// form nobody holds was left by a writer that was killed, whatever its process number was.

// The hidden name for target file name in this process.
std::string partialNameFor(const std::string& name);

// Creates partial (as partialNameFor gives it) in the open folder directory, exclusively, with mode
// 0600, and locks it; the descriptor, or -1 with errno set. One of that name nobody holds is removed
// first.
int createLockedPartial(int directory, const std::string& partial);

// Removes every partial of name in the open folder directory that no running writer holds. What
// cannot be looked at or removed is left alone: it is litter, never a reason to fail.
void removeAbandonedPartials(int directory, const std::string& name);

} // namespace platform
