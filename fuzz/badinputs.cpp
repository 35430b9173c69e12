// Writes one application folder's data files per kind of bad input, for badinputs.sh to start Brellix
// on: brellix-badinputs OUT writes OUT/<case>/housedata.mdb and OUT/<case>/zudurezmap640.jpg (either
// may be left out or be damaged on purpose).
#include "platform/controls/tests/hostilejpeg.h"
#include "platform/jet/tests/jetpages.h"
#include "tools/housedb/jetwriter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using housedb::Cell;
using housedb::ColumnType;
using housedb::TableData;

constexpr const char* kDatabase = "housedata.mdb";
constexpr const char* kMap = "zudurezmap640.jpg";

// A file that cannot be opened gives an empty string, because the iterator then starts at its end.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The unnamed stream closes at the end of the statement, so the bytes are handed to the system
// before the caller goes on to read the file.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on each
// run and a failing case can be repeated.
std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = char(random() & 0xff);
    return bytes;
}

// Grid lines lie 100 pixels apart, starting at 0: a 640 by 702 picture gets 7 vertical lines (0 to
// 600) and 8 horizontal ones (0 to 700).
QImage mapPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(230, 220, 200));
    QPainter painter(&picture);
    painter.setPen(QColor(90, 90, 90));
    for (int x = 0; x < width; x += 100)
        painter.drawLine(x, 0, x, height - 1);
    for (int y = 0; y < height; y += 100)
        painter.drawLine(0, y, width - 1, y);
    return picture;
}

// QBuffer writes straight into the byte array, which therefore holds the whole encoded file once
// save returns. The quality of 90 costs a JPEG some detail; a PNG stays lossless.
std::string encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format, 90);
    return bytes.toStdString();
}

// The change is applied to the finished sample table, before anything is written. An empty
// function leaves the sample as it is, which the cases that differ only in row count use.
TableData houses(int rows, const std::function<void(TableData&)>& change = {}) {
    TableData table = housedb::sampleHousesTable(rows);
    if (change)
        change(table);
    return table;
}

// Rows count from 1 here, as in the case names: row 3 is table.rows[2]. The row must exist, since
// the index is not checked. The result refers into the table, so assigning to it changes the
// table.
Cell& cell(TableData& table, int row, const char* column) {
    return table.rows[std::size_t(row - 1)][table.indexOf(column)];
}

void dropColumn(TableData& table, const char* column) {
    // The index is looked up before the column goes, then used for each row too: cells belong to
    // columns by position, and a row left whole would shift its later cells under the wrong
    // columns.
    const std::size_t index = table.indexOf(column);
    table.columns.erase(table.columns.begin() + std::ptrdiff_t(index));
    for (auto& row : table.rows)
        row.erase(row.begin() + std::ptrdiff_t(index));
}

// Gives a column another type; each cell becomes text or a whole number as the new type needs.
void retype(TableData& table, const char* column, ColumnType type) {
    const std::size_t index = table.indexOf(column);
    table.columns[index].type = type;
    // An int64 written in decimal takes at most 20 characters, the minus sign included.
    table.columns[index].textLength = 20;
    // Only int64 cells are converted, and only when the new type is Text: 3 becomes "3". Nulls and
    // other cells stay as they are, and so does the whole column's content for other types.
    for (auto& row : table.rows)
        if (type == ColumnType::Text)
            if (const auto* number = std::get_if<std::int64_t>(&row[index]))
                row[index] = std::to_string(*number);
}

// One kind of bad input. The name is also the name of its folder under OUT, so it must be unique
// and fit for a file name. The writer gets an empty folder to fill and the folder of sound files,
// which it must only read, as later cases copy from it.
struct Case {
    const char* name;
    std::function<void(const fs::path& folder, const fs::path& sound)> write;
};

void database(const fs::path& folder, const TableData& table) {
    housedb::writeDatabase(folder / kDatabase, {table});
}

// Building the list writes nothing: each entry holds a function that main calls later. The helpers
// below return closures that capture by value, because their own locals and parameters are gone by
// then.
std::vector<Case> cases() {
    // copy_file throws when the target exists, so this relies on the empty folder main prepares.
    const auto withMap = [](const fs::path& folder, const fs::path& sound) {
        fs::copy_file(sound / kMap, folder / kMap);
    };
    const auto soundFiles = [withMap](const fs::path& folder, const fs::path& sound) {
        withMap(folder, sound);
        fs::copy_file(sound / kDatabase, folder / kDatabase);
    };
    // Changes the table before it is written, so the database file is laid out by the writer as
    // usual and only its content or columns are unexpected. The default of 20 rows matches the
    // sound database.
    const auto table = [withMap](std::function<void(TableData&)> change, int rows = 20) {
        return [withMap, change, rows](const fs::path& folder, const fs::path& sound) {
            withMap(folder, sound);
            database(folder, houses(rows, change));
        };
    };
    // Damages the file's bytes instead: the function gets a copy of the whole sound database, and
    // what it returns becomes the entire new file, so it may also shorten or replace it.
    const auto damagedDatabase = [withMap](std::function<std::string(std::string)> damage) {
        return [withMap, damage](const fs::path& folder, const fs::path& sound) {
            withMap(folder, sound);
            writeBytes(folder / kDatabase, damage(bytesOf(sound / kDatabase)));
        };
    };
    // The database's place taken by something that is not a file.
    const auto notAFile = [withMap](std::function<void(const fs::path& database)> make) {
        // The path handed to make is still free, which mkfifo and the calls that create a link
        // need.
        return [withMap, make](const fs::path& folder, const fs::path& sound) {
            withMap(folder, sound);
            make(folder / kDatabase);
        };
    };
    const auto damagedPages = [withMap](std::function<void(jettest::JetPages&)> damage) {
        return [withMap, damage](const fs::path& folder, const fs::path& sound) {
            withMap(folder, sound);
            // These cases need more rows than the sound database has, so a fresh one of 200 rows
            // is written first and then damaged in place through its pages.
            database(folder, houses(200));
            jettest::JetPages pages((folder / kDatabase).string());
            damage(pages);
            pages.save();
        };
    };
    // The counterpart for the map: the database is sound and only the picture differs. A function
    // that ignores its argument supplies a whole new file.
    const auto picture = [](std::function<std::string(std::string)> damage) {
        return [damage](const fs::path& folder, const fs::path& sound) {
            fs::copy_file(sound / kDatabase, folder / kDatabase);
            writeBytes(folder / kMap, damage(bytesOf(sound / kMap)));
        };
    };
    return {
        {"sound-files", soundFiles},
        {"no-database", withMap},
        {"no-map", [](const fs::path& folder,
                      const fs::path& sound) { fs::copy_file(sound / kDatabase, folder / kDatabase); }},
        {"empty-database", damagedDatabase([](std::string) { return std::string(); })},
        {"database-cut-to-8-KB", damagedDatabase([](std::string b) { return b.substr(0, 8192); })},
        {"database-cut-to-16-KB", damagedDatabase([](std::string b) { return b.substr(0, 16384); })},
        {"random-bytes-database", damagedDatabase([](std::string b) { return randomBytes(b.size(), 7); })},
        {"random-pages-after-the-header",
         damagedDatabase([](std::string b) { return b.substr(0, 4096) + randomBytes(b.size() - 4096, 8); })},
        {"catalog-byte-damaged", damagedDatabase([](std::string b) {
             // With pages of 4096 bytes, 0x2037 is byte 0x37 of page 2, counting pages from 0. The
             // offsets in these cases fit the layout of the 20-row sound database; if the writer
             // or the sample changes, they must be found anew. Beyond the end of the file, replace
             // throws std::out_of_range.
             b.replace(0x2037, 1, 1, char(0xff));
             return b;
         })},
        {"usage-map-zeroed", damagedDatabase([](std::string b) {
             // Bytes 0x10 to 0x15 of page 1. Six bytes replace six, so nothing behind them moves.
             b.replace(0x1010, 6, 6, '\0');
             return b;
         })},
        {"catalog-row-makes-mdbtools-allocate-without-end", damagedDatabase([](std::string b) {
             // Both places are on page 3, at 0x32 and 0x28d. The first replacement keeps the
             // length, so the second offset still holds.
             b.replace(0x3032, 5, 5, char(0xff));
             b.replace(0x328d, 1, 1, char(0xf8));
             return b;
         })},
        {"cell-beyond-its-page", damagedDatabase([](std::string b) {
             // Byte 0xffb of page 4, the fifth from the page's end.
             b.replace(0x4ffb, 1, 1, char(0x40));
             return b;
         })},
        {"database-is-a-named-pipe", notAFile([](const fs::path& p) { mkfifo(p.c_str(), 0600); })},
        {"database-is-a-directory", notAFile([](const fs::path& p) { fs::create_directory(p); })},
        {"database-is-a-device", notAFile([](const fs::path& p) { fs::create_symlink("/dev/zero", p); })},
        {"database-is-a-symlink-loop", notAFile([](const fs::path& p) {
             // A symbolic link can be made before its target exists, which lets the first name the
             // second.
             fs::create_symlink(p.string() + ".other", p);
             fs::create_symlink(p, p.string() + ".other");
         })},
        {"200-rows-second-data-page-zeroed", damagedPages([](jettest::JetPages& p) { p.zeroDataPage(1); })},
        {"200-rows-stored-count-201",
         damagedPages([](jettest::JetPages& p) { p.setStoredRowCount(p.storedRowCount() + 1); })},
        {"no-Garage-column", table([](TableData& t) { dropColumn(t, "Garage"); })},
        {"no-table-Houses", table([](TableData& t) { t.name = "Homes"; })},
        {"null-Bedrooms-in-row-3", table([](TableData& t) { cell(t, 3, "Bedrooms") = std::monostate{}; })},
        {"null-LotSize-in-row-4", table([](TableData& t) { cell(t, 4, "LotSize") = std::monostate{}; })},
        {"Bedrooms-text-three", table([](TableData& t) {
             // Cells with whole numbers become digits, so row 5 is the one set to a word.
             retype(t, "Bedrooms", ColumnType::Text);
             cell(t, 5, "Bedrooms") = std::string("three");
         })},
        {"Bedrooms-40000", table([](TableData& t) {
             // 40000 is above 32767, the most a signed 16-bit number holds, so the column must
             // become Long to store it.
             retype(t, "Bedrooms", ColumnType::Long);
             cell(t, 6, "Bedrooms") = std::int64_t{40000};
         })},
        {"X-minus-40000", table([](TableData& t) {
             // Likewise below the 16-bit range, which ends at -32768.
             retype(t, "X", ColumnType::Long);
             cell(t, 7, "X") = std::int64_t{-40000};
         })},
        {"price-3276800000", table([](TableData& t) {
             // A tick is a ten-thousandth of the currency unit, so this price is
             // 32,768,000,000,000 ticks. The LL suffix makes the product 64 bits wide.
             cell(t, 8, "AskingPrice") = housedb::CurrencyTicks{3276800000LL * 10000};
         })},
        {"no-rows", table({}, 0)},
        {"32767-rows", table({}, 32767)},
        {"32768-rows", table({}, 32768)},
        {"100000-rows", table({}, 100000)},
        {"empty-map", picture([](std::string) { return std::string(); })},
        {"map-cut-to-2-KB", picture([](std::string b) { return b.substr(0, 2048); })},
        {"map-cut-in-half", picture([](std::string b) { return b.substr(0, b.size() / 2); })},
        {"map-is-text", picture([](std::string) { return std::string("not a picture\n"); })},
        {"map-is-random-bytes", picture([](std::string b) { return randomBytes(b.size(), 9); })},
        {"map-is-a-PNG", picture([](std::string) { return encoded(mapPicture(640, 702), "PNG"); })},
        {"map-320x351", picture([](std::string) { return encoded(mapPicture(320, 351), "JPEG"); })},
        {"map-1280x1404", picture([](std::string) { return encoded(mapPicture(1280, 1404), "JPEG"); })},
        {"map-4096x2048", picture([](std::string) { return encoded(mapPicture(4096, 2048), "JPEG"); })},
        {"map-5700x5700", picture([](std::string) { return encoded(mapPicture(5700, 5700), "JPEG"); })},
        {"map-4096x2048-PNG-of-16-bits-a-channel",
         picture([](std::string) {
             // Four channels of 2 bytes make 8 bytes a pixel: 4096 x 2048 x 8 is 64 MiB once
             // decoded, twice what 32-bit pixels take.
             return encoded(mapPicture(4096, 2048).convertToFormat(QImage::Format_RGBA64), "PNG");
         })},
        {"map-progressive-JPEG-repeating-its-last-scan-10000-times", picture([](std::string) {
             // A progressive picture is refined scan by scan, so the repeats cost a decoder far
             // more work than the picture's size suggests.
             return controlstest::progressiveJpegRepeatingItsLastScan({2048, 2048}, 10000).toStdString();
         })},
        {"map-is-a-named-pipe",
         [](const fs::path& folder, const fs::path& sound) {
             fs::copy_file(sound / kDatabase, folder / kDatabase);
             // Nothing writes to this pipe, so an ordinary blocking open for reading would wait on
             // it.
             mkfifo((folder / kMap).c_str(), 0600);
         }},
    };
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: brellix-badinputs OUT\n";
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path sound = out / ".sound";
    fs::create_directories(sound);
    // The sound files must be complete before the loop, since nearly all cases copy or damage
    // them.
    writeBytes(sound / kMap, encoded(mapPicture(640, 702), "JPEG"));
    database(sound, houses(20));
    for (const Case& c : cases()) {
        const fs::path folder = out / c.name;
        // Leftovers of an earlier run would make copy_file, mkfifo and create_symlink fail.
        // remove_all deletes links themselves and does not follow them, so /dev/zero is untouched.
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.write(folder, sound);
        // Printed only after the case is written; an exception in a writer ends the run before its
        // name appears.
        std::cout << c.name << "\n";
    }
    return 0;
}
