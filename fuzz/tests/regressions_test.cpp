#include "cmake/testenv/testfiles.h"
#include "fuzz/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace testfiles = brellix::testfiles;

namespace {

namespace fs = std::filesystem;
using brellix::fuzz::Outcome;

// One saved input: a seed of the corpus or an input that once broke the reader.
struct SavedInput {
    std::string target;
    fs::path file;
};

void PrintTo(const SavedInput& input, std::ostream* out) {
    *out << input.file.string();
}

std::vector<SavedInput> savedInputs() {
    std::vector<SavedInput> inputs;
    for (const char* kind : {"corpus", "regressions"})
        for (const char* target : {"housedatabase", "mappicture", "housescsv"}) {
            const fs::path folder = fs::path(testfiles::fuzzFolder) / kind / target;
            if (!fs::is_directory(folder))
                continue;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                if (entry.is_regular_file())
                    inputs.push_back({target, entry.path()});
        }
    std::sort(inputs.begin(), inputs.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    return inputs;
}

Outcome replay(const SavedInput& input) {
    std::ifstream in(input.file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (input.target == "housedatabase")
        return brellix::fuzz::houseDatabase(data, bytes.size());
    if (input.target == "mappicture")
        return brellix::fuzz::mapPicture(data, bytes.size());
    return brellix::fuzz::housesCsv(data, bytes.size());
}

class SavedInputTest : public testing::TestWithParam<SavedInput> {};

// The harness aborts on a crash or a broken promise; here every input must come back as accepted or
// refused. A seed named "valid-*" is a good file and must be accepted; every regression input is
// damaged and must be refused, a database that crashed the database library as damaged.
TEST_P(SavedInputTest, IsAcceptedOrRefusedWithItsOwnError) {
    const SavedInput& input = GetParam();
    const Outcome outcome = replay(input);
    const std::string name = input.file.filename().string();
    if (name.rfind("valid-", 0) == 0) {
        EXPECT_TRUE(outcome.accepted) << outcome.error;
    }
    if (input.file.parent_path().parent_path().filename() == "regressions") {
        EXPECT_FALSE(outcome.accepted);
        if (input.target == "housedatabase" && name.rfind("crash-", 0) == 0) {
            EXPECT_NE(outcome.error.find("housedata.mdb is damaged"), std::string::npos) << outcome.error;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, SavedInputTest, testing::ValuesIn(savedInputs()),
                         [](const testing::TestParamInfo<SavedInput>& info) {
                             std::string name = info.param.target + "_" + info.param.file.filename().string();
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

} // namespace
