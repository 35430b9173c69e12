/*
 * Measures how long loadHouses takes on a table of 32767 rows, with the database written once per
 * process and its folder removed at the end.
 */
#include "app/data/houseloader.h"
#include "tools/housedb/jetwriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The largest table the loader accepts, written once for all repetitions.
const std::string& largestDatabase() {
    // Initialised on the first call, which loadLargestTable makes before its timed loop, so that
    // writing the file is not measured.
    static const std::string path = [] {
        const auto folder =
            std::filesystem::temp_directory_path() / ("brellix-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string file = (folder / "housedata.mdb").string();
        housedb::writeDatabase(file, {housedb::sampleHousesTable(32767)});
        return file;
    }();
    return path;
}

void loadLargestTable(benchmark::State& state) {
    const std::string& path = largestDatabase();
    for (auto _ : state) {
        // A new table in each iteration makes every load pay for growing the vector.
        brellix::HouseTable table;
        brellix::loadHouses(path, table);
        benchmark::DoNotOptimize(table.houses.data());
    }
    state.SetItemsProcessed(state.iterations() * 32767);
}

BENCHMARK(loadLargestTable)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove_all(std::filesystem::path(largestDatabase()).parent_path());
    return 0;
}
