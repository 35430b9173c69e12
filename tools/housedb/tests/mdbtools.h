#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace housedb::test {

struct CommandResult {
    int status = -1;
    std::string out; // standard output
    std::string err; // standard error
};

// Runs a shell command line; arguments must already be quoted.
CommandResult run(const std::string& commandLine);

std::string quoted(const std::filesystem::path& path);

// True when the program is found on PATH.
bool onPath(const std::string& program);

// A fresh empty folder for one test, removed with the object.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return mPath; }
    std::filesystem::path operator/(const std::string& name) const { return mPath / name; }
    std::vector<std::string> entries() const;

private:
    std::filesystem::path mPath;
};

void writeText(const std::filesystem::path& file, const std::string& text);

// Per row of the table, the null flag libmdb gives each column (for Yes/No: the value is No).
std::vector<std::vector<bool>> nullFlags(const std::filesystem::path& mdb, const std::string& table);

// The kind of usage map (0 inline, 1 reference) of the table as libmdb reads it.
int usageMapKind(const std::filesystem::path& mdb, const std::string& table);

} // namespace housedb::test
