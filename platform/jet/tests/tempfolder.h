#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace jettest {

// A folder of its own for each test, removed afterwards.
class TempFolder {
public:
    // Named after the running test, or after purpose when there is none (a suite's shared fixture).
    explicit TempFolder(const std::string& purpose = "") {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("brellix-") + std::to_string(getpid()) + "-" +
                           (info ? std::string(info->test_suite_name()) + "-" + info->name() : "") + purpose;
        for (char& c : name)
            if (c == '/')
                c = '_';
        mPath = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder() { std::filesystem::remove_all(mPath); }

    const std::filesystem::path& path() const { return mPath; }
    std::string file(const std::string& name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
};

// The folder of real third-party databases, or empty when it is absent. BRELLIX_SHARED_DATA names it;
// the test environment sets it to the folder beside the source tree unless the caller did.
inline std::filesystem::path sharedDataFolder() {
    const char* variable = std::getenv("BRELLIX_SHARED_DATA");
    if (!variable || !*variable || !std::filesystem::is_directory(variable))
        return {};
    return variable;
}

} // namespace jettest
