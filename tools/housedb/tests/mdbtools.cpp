/*
 * Helpers for the database tests: they run shell commands with captured output, manage scratch
 * folders and read tables through libmdb. A command's two outputs go to files in a scratch folder
 * of their own and are read back before it is removed. The libmdb readers share openTable, which
 * throws when the file or table cannot be opened.
 */
#include "tools/housedb/tests/mdbtools.h"

#include <mdbtools.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <sys/wait.h>

namespace housedb::test {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct MdbCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};

struct TableCloser {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

using Handle = std::unique_ptr<MdbHandle, MdbCloser>;
using Table = std::unique_ptr<MdbTableDef, TableCloser>;

// A pair destroys its second member first, so the table is freed before the handle it was read
// from.
std::pair<Handle, Table> openTable(const fs::path& file, const std::string& name) {
    Handle mdb(mdb_open(file.c_str(), MDB_NOFLAGS));
    if (!mdb)
        throw std::runtime_error("libmdb cannot open " + file.string());
    // libmdb takes a mutable char pointer, hence the copy.
    std::string tableName = name;
    Table table(mdb_read_table_by_name(mdb.get(), tableName.data(), MDB_TABLE));
    if (!table)
        throw std::runtime_error("libmdb finds no table " + name + " in " + file.string());
    mdb_read_columns(table.get());
    return {std::move(mdb), std::move(table)};
}

} // namespace

CommandResult run(const std::string& commandLine) {
    ScratchDir capture;
    const fs::path out = capture / "out";
    const fs::path err = capture / "err";
    // The redirections bind to the last command of the line, so a prefix ending in a semicolon or
    // & stays uncaptured. A command ended by a signal gives -1.
    const int raw = std::system((commandLine + " >" + quoted(out) + " 2>" + quoted(err)).c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

// Inside single quotes the shell leaves everything alone but the quote itself: it's becomes
// 'it'\''s'.
std::string quoted(const fs::path& path) {
    std::string q = "'";
    for (char c : path.string())
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

bool onPath(const std::string& program) {
    return run("command -v " + program).status == 0;
}

ScratchDir::ScratchDir() {
    std::random_device random;
    mPath =
        fs::temp_directory_path() / ("housedb-test-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(mPath);
}

ScratchDir::~ScratchDir() {
    // The error_code overload keeps the destructor from throwing.
    std::error_code ignored;
    fs::remove_all(mPath, ignored);
}

std::vector<std::string> ScratchDir::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(mPath))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so names are sorted for comparison. Hidden files are
    // included.
    std::sort(names.begin(), names.end());
    return names;
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

std::vector<std::vector<bool>> nullFlags(const fs::path& file, const std::string& name) {
    auto [mdb, table] = openTable(file, name);
    std::vector<std::vector<bool>> rows;
    std::vector<MdbField> fields(table->num_cols);
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        int start = 0;
        size_t length = 0;
        // mdb_fetch_row has already moved cur_row on, hence the minus one.
        if (mdb_find_row(mdb.get(), static_cast<int>(table->cur_row) - 1, &start, &length) != 0)
            throw std::runtime_error("libmdb cannot find the row it just read");
        // The upper bits of a row's offset are flags; the low 13 hold its place in the page.
        if (mdb_crack_row(table.get(), start & 0x1FFF, length, fields.data()) < 0)
            throw std::runtime_error("libmdb cannot take the row apart");
        std::vector<bool> flags;
        for (const MdbField& field : fields)
            flags.push_back(field.is_null != 0);
        rows.push_back(std::move(flags));
    }
    return rows;
}

int usageMapKind(const fs::path& file, const std::string& name) {
    auto [mdb, table] = openTable(file, name);
    return table->usage_map[0];
}

} // namespace housedb::test
