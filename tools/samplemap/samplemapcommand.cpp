/*
 * Carries out the command line: it checks the arguments, builds the layout, then draws the map,
 * generates houses, or does both for an overlay. Results are encoded completely in memory before
 * being handed to the platform code that replaces the output file. Helpers report trouble by
 * throwing, and the exception's type decides the exit status: invalid_argument means wrong usage,
 * other standard exceptions mean failure.
 */
#include "tools/samplemap/samplemapcommand.h"

#include "tools/samplemap/housecsv.h"
#include "tools/samplemap/housegenerator.h"
#include "tools/samplemap/maplayout.h"
#include "tools/samplemap/mappainter.h"

#include "brellixversion.h"
#include "platform/runtime/outputfile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QTextStream>

#include <filesystem>
#include <span>
#include <stdexcept>

namespace brellix::samplemap {

namespace {

constexpr int JpegQuality = 90;

// Holds the values used for options that are not given.
struct HouseOptions {
    int count = HouseGenerator::DefaultCount;
    std::uint32_t seed = HouseGenerator::DefaultSeed;
};

const char Usage[] = "usage: brellix-samplemap map OUT.jpg\n"
                     "       brellix-samplemap houses OUT.csv [--count N] [--seed S]\n"
                     "       brellix-samplemap overlay OUT.png [--count N] [--seed S]\n"
                     "Try 'brellix-samplemap --help' for more information.\n";

// The picture format a file name asks for, by its suffix; refuses a name no writer here can honour.
QByteArray mapFormatOf(const QString& fileName) {
    // Lower-cased so that OUT.JPG works as well. The suffix is what follows the last dot, and the
    // list it is checked against is what the installed Qt image plugins can write.
    const QByteArray suffix = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(suffix))
        throw std::invalid_argument("cannot tell a picture format from the name " + fileName.toStdString() +
                                    "; name the map .jpg, .png or .bmp");
    return suffix;
}

HouseOptions parseHouseOptions(const QStringList& options) {
    HouseOptions parsed;
    // Options are read as name and value pairs. When a name is repeated, the last value wins.
    for (qsizetype i = 0; i < options.size(); i += 2) {
        if (i + 1 >= options.size())
            throw std::invalid_argument("missing value after " + options[i].toStdString());
        bool ok = false;
        // Read as 64 bits and compared before narrowing, so --seed 4294967296 is refused rather
        // than wrapping to 0. An unknown name, a value that is no number and one out of range end
        // in the same error.
        const qulonglong value = options[i + 1].toULongLong(&ok);
        if (options[i] == "--count" && ok && value <= qulonglong(HouseGenerator::MaxCount))
            parsed.count = int(value);
        else if (options[i] == "--seed" && ok && value <= 0xffffffffULL)
            parsed.seed = std::uint32_t(value);
        else
            throw std::invalid_argument("bad option " + options[i].toStdString() + " " +
                                        options[i + 1].toStdString() +
                                        " (--count takes 0 to 32767, --seed 0 to 4294967295)");
    }
    return parsed;
}

// The regular file that fileName names, refused before anything is drawn when it is something else.
std::filesystem::path checkedOutput(const QString& fileName, const std::string& kind) {
    return platform::checkedOutput(fileName.toStdString(), {}, kind);
}

void writeFile(const std::filesystem::path& target, const QByteArray& contents) {
    platform::replaceOutput(target,
                            std::as_bytes(std::span(contents.constData(), std::size_t(contents.size()))));
}

// A failed encoding throws before there are bytes to write, so the target is not touched. A
// quality of -1 lets Qt use the format's default.
QByteArray encoded(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        throw std::runtime_error(std::string("cannot encode the map as ") + format);
    return bytes;
}

QImage overlay(const MapLayout& layout, const std::vector<House>& houses) {
    QImage image = MapPainter(layout).render();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 0.8));
    painter.setBrush(QColor(0xd0, 0x20, 0x20));
    // The half pixel puts the dot on the middle of the house's pixel: a house at (10, 20) gets its
    // centre at (10.5, 20.5).
    for (const auto& house : houses)
        painter.drawEllipse(QPointF(house.x + 0.5, house.y + 0.5), 2.2, 2.2);
    return image;
}

void run(const QString& command, const QString& output, const QStringList& options) {
    // Command and option mistakes that can be seen at once are refused before the layout, with its
    // rasters and distance table, is built.
    if (command != "map" && command != "houses" && command != "overlay")
        throw std::invalid_argument("unknown command " + command.toStdString());
    if (command == "map" && !options.isEmpty())
        throw std::invalid_argument("map takes no options");
    // Must outlive the generator and the painter below, which keep references to it.
    const MapLayout layout;
    if (command == "map") {
        const QByteArray format = mapFormatOf(output);
        // Both spellings of the suffix count as JPEG, the one format here given an explicit
        // quality.
        const bool jpeg = format == "jpg" || format == "jpeg";
        return writeFile(checkedOutput(output, "picture file"),
                         encoded(MapPainter(layout).render(), format.constData(), jpeg ? JpegQuality : -1));
    }
    const HouseOptions parsed = parseHouseOptions(options);
    // The target is checked after the options and before the houses are generated, so an unusable
    // name costs no generating or drawing.
    const std::filesystem::path target =
        checkedOutput(output, command == "houses" ? ".csv file" : ".png file");
    const auto houses = HouseGenerator(layout, parsed.seed).generate(parsed.count);
    if (command == "houses")
        writeFile(target, housesToCsv(houses));
    else
        writeFile(target, encoded(overlay(layout, houses), "PNG", -1));
}

} // namespace

// The map size, the default count and the limits are written out as text, so they must be edited
// by hand when the constants of MapLayout or HouseGenerator change.
const char Help[] =
    "Usage: brellix-samplemap map OUT.jpg\n"
    "  or:  brellix-samplemap houses OUT.csv [--count N] [--seed S]\n"
    "  or:  brellix-samplemap overlay OUT.png [--count N] [--seed S]\n"
    "Draw Brellix's sample street map and generate sample houses on it, the same for the same seed.\n"
    "\n"
    "  map OUT        the 640 x 702 street map, in the format OUT's suffix names (.jpg, .png, .bmp)\n"
    "  houses OUT     sample houses as a CSV file that brellix-housedb create reads\n"
    "  overlay OUT    the map as PNG with every sample house drawn as a dot\n"
    "  --count N      how many houses, 0 to 32767 (default 400)\n"
    "  --seed S       the random seed, 0 to 4294967295\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "OUT is written whole or not at all, and only as a new or a regular file (or one a link leads to).\n"
    "Exit status: 0 on success, 1 when OUT cannot be written, 2 for wrong arguments.\n";

int runSampleMap(const QStringList& arguments, QTextStream& errors, QTextStream& output) {
    // Matches --help only as the sole argument. Followed by another word it is taken for a command
    // and refused as unknown, with status 2; the same goes for --version.
    if (arguments == QStringList{"--help"}) {
        output << Help;
        return 0;
    }
    if (arguments == QStringList{"--version"}) {
        output << "brellix-samplemap (Brellix) " BRELLIX_VERSION "\n";
        return 0;
    }
    if (arguments.size() < 2) {
        errors << Usage;
        return 2;
    }
    try {
        // arguments[0] and arguments[1] exist because of the size check above; mid(2) is an empty
        // list when no options follow.
        run(arguments[0], arguments[1], arguments.mid(2));
    } catch (const std::invalid_argument& problem) {
        errors << "brellix-samplemap: " << problem.what() << '\n' << Usage;
        return 2;
    } catch (const std::exception& problem) {
        // This handler must stay after the one for invalid_argument, which is also a
        // std::exception and would otherwise end here with status 1 and no usage text. A font that
        // cannot be loaded arrives here.
        errors << "brellix-samplemap: " << problem.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace brellix::samplemap
