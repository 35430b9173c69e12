/*
 * Collects what is written to standard error, in two ways. StderrCapture points the descriptor at
 * a temporary file until finish() or release() puts it back; StderrMark leaves it alone and reads
 * the file behind it from a noted offset. withLibraryDetail() shortens such text to fit into an
 * error message.
 */
#include "platform/jet/stderrcapture.h"

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace platform::jet {

StderrCapture::StderrCapture() {
    // Text still buffered from before must go to the old target, not into the capture.
    std::fflush(stderr);
    mBuffer = std::tmpfile();
    if (!mBuffer)
        return;
    mSavedFd = dup(STDERR_FILENO);
    // On failure mBuffer ends up null, which makes finish() and release() do nothing and lets
    // standard error go where it went before.
    if (mSavedFd < 0 || dup2(fileno(mBuffer), STDERR_FILENO) < 0) {
        if (mSavedFd >= 0)
            close(mSavedFd);
        mSavedFd = -1;
        std::fclose(mBuffer);
        mBuffer = nullptr;
    }
}

StderrCapture::~StderrCapture() {
    release();
}

std::string StderrCapture::finish() {
    if (!mBuffer)
        return {};
    std::fflush(stderr);
    dup2(mSavedFd, STDERR_FILENO);
    close(mSavedFd);
    mSavedFd = -1;
    std::string text;
    // The duplicated descriptor shares its file position with mBuffer, so after the writes it
    // stands at the end.
    std::rewind(mBuffer);
    char chunk[512];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, mBuffer)) > 0)
        text.append(chunk, count);
    std::fclose(mBuffer);
    mBuffer = nullptr;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

void StderrCapture::release() {
    if (!mBuffer)
        return;
    const std::string text = finish();
    if (!text.empty())
        std::fprintf(stderr, "%s\n", text.c_str());
}

StderrMark::StderrMark() {
    std::fflush(stderr);
    mOffset = lseek(STDERR_FILENO, 0, SEEK_END);
}

std::string StderrMark::textSince() const {
    std::string text;
    if (mOffset < 0)
        return text;
    std::fflush(stderr);
    char chunk[512];
    // pread leaves the shared file position alone, so reading back does not move the place where
    // the next write goes.
    for (off_t at = mOffset;;) {
        const ssize_t n = pread(STDERR_FILENO, chunk, sizeof chunk, at);
        if (n <= 0)
            break;
        text.append(chunk, static_cast<size_t>(n));
        at += n;
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string withLibraryDetail(std::string message, const std::string& detail) {
    std::vector<std::string> lines;
    size_t omitted = 0;
    for (size_t start = 0; start < detail.size();) {
        // Without a last newline find gives npos, which min turns into the end of the text.
        const size_t end = std::min(detail.find('\n', start), detail.size());
        std::string line = detail.substr(start, end - start);
        start = end + 1;
        if (line.empty() || std::find(lines.begin(), lines.end(), line) != lines.end())
            continue;
        // Five different lines a to e give "(mdbtools: a; b; c; and 2 more)".
        if (lines.size() < 3)
            lines.push_back(std::move(line));
        else
            ++omitted;
    }
    if (lines.empty())
        return message;
    message += " (mdbtools: ";
    for (size_t i = 0; i < lines.size(); ++i)
        message += (i ? "; " : "") + lines[i];
    if (omitted)
        message += "; and " + std::to_string(omitted) + " more";
    return message + ")";
}

} // namespace platform::jet
