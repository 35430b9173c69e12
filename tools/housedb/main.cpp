#include "housecsv.h"
#include "housedb/jetwriter.h"

#include "app/data/housecheck.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* Usage = "usage: brellix-housedb create OUT.mdb IN.csv\n"
                              "       brellix-housedb check FILE.mdb\n";

// Writes next to the target and renames, so that a failed run leaves no file behind and never a
// half-written database under the target's name.
int create(const fs::path& out, const fs::path& csv) {
    const housedb::TableData houses = housedb::readHousesCsv(csv);
    const fs::path partial =
        out.parent_path() / ("." + out.filename().string() + ".partial-" + std::to_string(::getpid()));
    try {
        housedb::writeDatabase(partial, {houses});
        fs::rename(partial, out);
    } catch (...) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw;
    }
    std::cout << "wrote " << out.string() << ": table Houses, " << houses.rows.size() << " rows\n";
    return 0;
}

// The rules are the loader's own, so that this list and a failing start-up never disagree.
int check(const fs::path& mdb) {
    const std::vector<brellix::RejectedRow> rejected = brellix::findRejectedRows(mdb.string());
    for (const brellix::RejectedRow& r : rejected) {
        std::cout << mdb.string() << ": row " << r.row;
        if (!r.column.empty())
            std::cout << ", column " << r.column << ", value " << r.value;
        std::cout << ": " << r.reason << "\n";
    }
    if (rejected.empty())
        std::cout << mdb.string() << ": every row of Houses loads\n";
    return rejected.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "create" && argc == 4)
            return create(argv[2], argv[3]);
        if (command == "check" && argc == 3)
            return check(argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "brellix-housedb: " << e.what() << "\n";
        return 1;
    }
    std::cerr << Usage;
    return 2;
}
