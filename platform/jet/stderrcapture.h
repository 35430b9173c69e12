#pragma once

#include <cstdio>
#include <string>

namespace platform::jet {

// Holds back what mdbtools prints on standard error while it opens a file, so that a damaged file
// gives one clear error instead of a trail of warnings. Single-threaded use only.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Restores standard error and returns what was written meanwhile (trimmed).
    std::string finish();
    // Restores standard error and writes the held-back text to it after all.
    void release();

private:
    int mSavedFd = -1;
    std::FILE* mBuffer = nullptr;
};

// Notes where standard error stands, so that what is written to it from then on can be read back while
// it still goes where standard error goes (in the reading child, the record of the library's last
// words before a crash). Sees nothing unless standard error is a regular file.
class StderrMark {
public:
    StderrMark();
    // What was written to standard error since the mark (trimmed).
    std::string textSince() const;

private:
    long long mOffset = -1;
};

// message followed by mdbtools' own words from detail, without repeats and cut to a few lines: enough
// to tell what is damaged.
std::string withLibraryDetail(std::string message, const std::string& detail);

} // namespace platform::jet
