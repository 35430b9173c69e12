/*
 * Command-line front end that writes a CSV file of houses into a Jet database, or lists the rows
 * of a database that the loader would refuse. main picks the command and turns the outcome into an
 * exit status. For create, the arguments become two paths and a CSV dialect, the import gathers
 * its problems, and the database is written only when the imported houses load. Problems and
 * warnings go to standard error, results to standard output. Exceptions from either command end in
 * main.
 */
#include "tools/housedb/houseimport.h"
#include "tools/housedb/jetwriter.h"
#include "tools/housedb/safeoutput.h"

#include "app/data/housecheck.h"
#include "app/data/housecolumns.h"
#include "brellixversion.h"
#include "platform/runtime/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "usage: brellix-housedb create [--separator SEP] [--decimal-comma | --decimal-point] "
    "OUT.mdb IN.csv\n"
    "       brellix-housedb check FILE.mdb\n"
    "Try 'brellix-housedb --help' for more information.\n";

// helpText searches this text for %COLUMNS% and for the words "IN.csv has", so both must stay, and
// the line with the placeholder must end in a newline, which marks the end of the part that is
// wrapped again.
constexpr const char* kHelp =
    "Usage: brellix-housedb create [OPTION]... OUT.mdb IN.csv\n"
    "  or:  brellix-housedb check FILE.mdb\n"
    "Write and check the house databases (Jet 4.0, table Houses) that Brellix reads.\n"
    "\n"
    "  create OUT.mdb IN.csv  write the houses of IN.csv into OUT.mdb, applying the rules by which\n"
    "                         Brellix refuses a house; nothing is written if any row breaks one\n"
    "  check FILE.mdb         list every row of FILE.mdb that Brellix would refuse\n"
    "  --separator SEP        the columns of IN.csv are separated by SEP: , ; or tab (found from the\n"
    "                         header line when not given)\n"
    "  --decimal-comma        numbers of IN.csv have a decimal comma (231.000,50)\n"
    "  --decimal-point        numbers of IN.csv have a decimal point (231,000.50); without either,\n"
    "                         a comma-separated file has a decimal point, and in another file a\n"
    "                         number that could be read both ways is refused\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n"
    "\n"
    "IN.csv has a header line naming the columns %COLUMNS% in any order;\n"
    "other columns are ignored. Amounts may carry $, € or £ signs and thousands separators, and\n"
    "Yes/No cells may read TRUE, WAHR, VRAI or VERDADERO and so on, as spreadsheets save them.\n"
    "Every problem is reported as FILE:LINE: column, value, reason and what to do. Values that load\n"
    "but that no control can ever show or hide as expected, and houses under the Details panel or\n"
    "beyond the map box's edge, are warned about on standard error.\n"
    "\n"
    "Exit status: 0 when the file was written or every row loads, 1 when it was not or a row would\n"
    "be refused, 2 for wrong arguments.\n";

// The help, its list of columns taken from the house table and wrapped as the rest of it is.
std::string helpText() {
    std::string columns;
    std::string counter;
    std::vector<std::string> names;
    for (const brellix::HouseColumn& column : brellix::houseColumns) {
        if (brellix::kindOf(column) == brellix::HouseValueKind::Counter)
            counter = column.name;
        else
            names.push_back(column.name);
    }
    // Joins the names as a sentence would: "A, B and C" for three names, "A and B" for two.
    for (std::size_t i = 0; i < names.size(); ++i)
        columns += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    if (!counter.empty())
        columns += " (" + counter + " may be added)";
    std::string help = kHelp;
    const std::string placeholder = "%COLUMNS%";
    // The columns go in before the sentence is measured, since they change its length and so the
    // position of its end.
    help.replace(help.find(placeholder), placeholder.size(), columns);
    // The sentence is broken into lines of at most 96 characters, as the lines around it are.
    const std::size_t start = help.find("IN.csv has");
    const std::size_t end = help.find('\n', start);
    std::string wrapped;
    std::size_t lineLength = 0;
    for (std::size_t at = start; at < end;) {
        // The last word has no space between it and end, so the search result is cut back to end;
        // at then becomes end + 1 and the loop stops.
        const std::size_t wordEnd = std::min(help.find(' ', at), end);
        const std::size_t word = wordEnd - at;
        // The 1 is the space before the word: with 90 characters on the line a word of 5 still
        // fits (96), and a word of 6 starts a new line (97). An empty line takes its word whatever
        // the length.
        if (lineLength > 0 && lineLength + 1 + word > 96) {
            wrapped += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            wrapped += ' ';
            ++lineLength;
        }
        wrapped.append(help, at, word);
        lineLength += word;
        at = wordEnd + 1;
    }
    help.replace(start, end - start, wrapped);
    return help;
}

// count is the full number of findings, while lines may hold fewer: 50 lines for a count of 53 end
// in "... and 3 more".
void printReport(const std::vector<std::string>& lines, std::size_t count, const char* what) {
    for (const std::string& line : lines)
        std::cerr << line << "\n";
    if (count > lines.size())
        std::cerr << "... and " << count - lines.size() << " more " << what << "\n";
}

// Returns 0 when the database was written and 1 when rows were refused; trouble with the files
// comes out as an exception. target is the path that is written, while the messages name out as it
// was given.
int create(const fs::path& out, const fs::path& csv, const housedb::CsvDialect& dialect) {
    const fs::path target = housedb::checkedOutput(out, csv);
    std::error_code ignored;
    // Asked before opening, because on some systems a directory opens as a stream and fails only
    // on reading. With the error code a failed query does not throw, and the open below reports
    // the trouble.
    if (fs::is_directory(csv, ignored))
        throw std::runtime_error(csv.string() + ": " +
                                 platform::describeFileProblem(platform::FileProblem::Directory, 0) +
                                 "; name the CSV file of the houses");
    std::ifstream in(csv, std::ios::binary);
    if (!in)
        throw std::runtime_error(csv.string() + ": cannot be opened: " + std::strerror(errno));
    housedb::HouseImport houses = housedb::importHousesCsv(in, csv.string(), dialect);
    printReport(houses.errors, houses.errorCount, "problems");
    printReport(houses.warnings, houses.warningCount, "warnings");
    if (!houses.loads()) {
        std::cerr << "brellix-housedb: " << houses.badRows << (houses.badRows == 1 ? " row" : " rows")
                  << " of " << csv.string() << " would stop Brellix; " << out.string()
                  << (fs::exists(target) ? " is left as it was" : " was not written") << "\n";
        return 1;
    }
    // Counted now because the table is moved away by the next statement.
    const std::size_t rows = houses.table.rowCount();
    // The whole image is built as an argument, before replaceFile is entered, so an exception
    // while encoding leaves the target as it was.
    housedb::replaceFile(target, housedb::databaseImage(std::move(houses.table)));
    std::cout << "wrote " << out.string() << ": table Houses, " << rows << (rows == 1 ? " row" : " rows");
    if (houses.warningCount)
        std::cout << ", " << houses.warningCount << (houses.warningCount == 1 ? " warning" : " warnings");
    std::cout << "\n";
    return 0;
}

// The rules are the loader's own, so that this list and a failing start-up never disagree.
int check(const fs::path& mdb) {
    std::vector<std::pair<int, brellix::SurprisingValue>> surprises;
    const std::vector<brellix::RejectedRow> rejected = brellix::findRejectedRows(mdb.string(), &surprises);
    for (const brellix::RejectedRow& r : rejected) {
        std::cout << mdb.string() << ": row " << r.row;
        // A refusal that concerns no single column comes with an empty name, so column and value
        // are left out.
        if (!r.column.empty())
            std::cout << ", column " << r.column << ", value " << r.value;
        std::cout << ": " << r.reason << "\n";
    }
    // Surprising values do not count in the exit status, and standard error keeps them apart from
    // the list of refused rows.
    for (const auto& [row, s] : surprises)
        std::cerr << mdb.string() << ": row " << row << ": warning: column " << s.column << ", value "
                  << s.value << ": " << s.why << "\n";
    if (rejected.empty())
        std::cout << mdb.string() << ": every row of Houses loads\n";
    return rejected.empty() ? 0 : 1;
}

struct CreateArguments {
    std::vector<std::string> files;
    housedb::CsvDialect dialect;
};

// The separator an option names: the character itself or its name.
std::optional<char> separatorNamed(std::string_view name) {
    if (name == "," || name == "comma")
        return ',';
    if (name == ";" || name == "semicolon")
        return ';';
    // The two characters \t are accepted too, since a shell passes them on unchanged inside
    // quotes.
    if (name == "\t" || name == "tab" || name == "\\t")
        return '\t';
    return std::nullopt;
}

// The arguments after "create", or nothing when they are wrong (the reason printed).
std::optional<CreateArguments> createArguments(int argc, char** argv) {
    CreateArguments result;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::optional<std::string_view> separator;
        // The value is the next argument, and stepping over it here keeps it from being taken for
        // a file.
        if (arg == "--separator" && i + 1 < argc)
            separator = argv[++i];
        else if (arg.rfind("--separator=", 0) == 0)
            separator = arg.substr(std::string_view("--separator=").size());
        if (separator) {
            const std::optional<char> c = separatorNamed(*separator);
            if (!c) {
                std::cerr << "brellix-housedb: --separator takes , ; or tab, not '" << *separator << "'\n";
                return std::nullopt;
            }
            result.dialect.separator = *c;
        } else if (arg == "--decimal-comma" || arg == "--decimal-point") {
            const auto mark =
                arg == "--decimal-comma" ? housedb::DecimalMark::Comma : housedb::DecimalMark::Point;
            // Repeating the same option is allowed; only two different marks clash.
            if (result.dialect.decimalMark && *result.dialect.decimalMark != mark) {
                std::cerr << "brellix-housedb: --decimal-comma and --decimal-point exclude each other\n";
                return std::nullopt;
            }
            result.dialect.decimalMark = mark;
        } else if (arg.size() > 1 && arg.front() == '-') {
            std::cerr << "brellix-housedb: unknown option '" << arg << "'\n";
            return std::nullopt;
        } else {
            result.files.emplace_back(arg);
        }
    }
    // Prints no reason of its own, as the usage text that main goes on to print names the two
    // files wanted.
    if (result.files.size() != 2)
        return std::nullopt;
    if (result.dialect.separator == ',' && result.dialect.decimalMark == housedb::DecimalMark::Comma) {
        std::cerr << "brellix-housedb: a comma cannot both separate the columns and mark the decimals\n";
        return std::nullopt;
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (argc == 2 && command == "--help") {
        std::cout << helpText();
        return 0;
    }
    if (argc == 2 && command == "--version") {
        std::cout << "brellix-housedb (Brellix) " BRELLIX_VERSION "\n";
        return 0;
    }
    try {
        if (command == "create") {
            // With wrong arguments the optional is empty, and control runs on to the usage text
            // and exit status 2.
            if (const std::optional<CreateArguments> arguments = createArguments(argc, argv))
                return create(arguments->files[0], arguments->files[1], arguments->dialect);
        }
        if (command == "check" && argc == 3)
            return check(argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "brellix-housedb: " << e.what() << "\n";
        return 1;
    }
    std::cerr << kUsage;
    return kUsageError;
}
