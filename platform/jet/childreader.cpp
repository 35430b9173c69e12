/*
 * Turns the end of a reading child into its output or into an error naming the database. A pipe or
 * process that could not be made is reported as "cannot be read", since the child never got to the
 * file; the other failures are reported as damage, with a description of how the child ended.
 */
#include "platform/jet/childreader.h"

#include "platform/jet/stderrcapture.h"
#include "platform/runtime/filelimit.h"
#include "platform/runtime/runtimeerror.h"

#include <cstring>

namespace platform::jet {
namespace {

using End = ChildOutcome::End;

// Whole units of 1048576 bytes, rounded down: 1572864 bytes give "1 MB".
std::string megabytes(std::size_t bytes) {
    return std::to_string(bytes >> 20) + " MB";
}

// The meaning of detail depends on end: a signal number for Crashed, an errno value for Unheard,
// an exit status for Failed.
std::string describeEnd(const ChildOutcome& outcome, const ChildLimits& limits) {
    switch (outcome.end) {
    case End::Crashed:
        return "reading it crashed the database library (signal " + std::to_string(outcome.detail) + ", " +
               strsignal(outcome.detail) + ")";
    case End::OutOfMemory:
        return "reading it took more than " + megabytes(limits.memoryBytes) + " of memory";
    case End::TooMuchOutput:
        return "reading it did not come to an end (more than " + megabytes(limits.memoryBytes) + " of rows)";
    case End::Silent:
        return "reading it did not finish (no progress for " +
               std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limits.quiet).count()) +
               " seconds)";
    case End::Unheard:
        return std::string("its reader cannot be heard (") + std::strerror(outcome.detail) + ")";
    case End::Failed:
    default:
        return "its reader stopped with status " + std::to_string(outcome.detail);
    }
}

} // namespace

std::string readInChildProcess(const std::string& path, const std::function<void(int fd)>& produce,
                               const ChildLimits& limits, std::size_t expectedBytes) {
    ChildOutcome outcome = runInChildProcess(produce, limits, expectedBytes);
    // output is a member of a local, which a plain return would copy; the move spares copying all
    // the rows.
    if (outcome.end == End::Finished)
        return std::move(outcome.output);
    // This test must come before the general one below, which matches the same two ends and would
    // hide the file limit behind BadFileFormat.
    if ((outcome.end == End::NoPipe || outcome.end == End::NoProcess) && isFileLimit(outcome.detail))
        throw RuntimeError(ErrorKind::TooManyFiles,
                           "the database " + path + " cannot be read: " + describeFileLimit(outcome.detail));
    if (outcome.end == End::NoPipe || outcome.end == End::NoProcess)
        throw RuntimeError(ErrorKind::BadFileFormat,
                           "the database " + path + " cannot be read: " +
                               (outcome.end == End::NoPipe ? "no pipe (" : "no process (") +
                               std::strerror(outcome.detail) + ")");
    throw RuntimeError(ErrorKind::BadFileFormat,
                       "the database " + path + " is damaged: " +
                           withLibraryDetail(describeEnd(outcome, limits), outcome.chatter));
}

} // namespace platform::jet
