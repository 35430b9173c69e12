/*
 * Builds the temporary folder that a benchmark window loads: map picture, house list and database.
 * The constructor registers the components first, then draws the picture and generates the houses
 * from the same MapLayout. The houses pass through a CSV file, which is read back to fill the
 * database.
 */
#include "bench/benchfolder.h"

#include "platform/com/componentloader.h"
#include "tools/housedb/housecsv.h"
#include "tools/samplemap/housecsv.h"
#include "tools/samplemap/housegenerator.h"
#include "tools/samplemap/maplayout.h"
#include "tools/samplemap/mappainter.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdlib>
#include <stdexcept>

namespace brellix::bench {

void registerComponents() {
    // Static, so the directory outlives the registration and is removed only when the process
    // ends.
    static QTemporaryDir registryHome;
    // The initializer runs once; if it throws, the static stays unset and the next call tries
    // again.
    static const bool registered = [] {
        setenv("XDG_DATA_HOME", registryHome.path().toLocal8Bit().constData(), 1);
        const std::filesystem::path appDir = QCoreApplication::applicationDirPath().toStdString();
        for (const char* file : {"Pennatrix.ocx", "Tallowmark.ocx"})
            if (platform::com::loadComponent((appDir / file).string()).registerServer() !=
                platform::com::HResult::Ok)
                throw std::runtime_error(std::string("cannot register ") + file);
        return true;
    }();
    (void)registered;
}

BenchFolder::BenchFolder(int count) {
    registerComponents();
    const samplemap::MapLayout layout;
    if (!samplemap::MapPainter(layout).render().save(
            QString::fromStdString((path() / "zudurezmap640.jpg").string()), "JPEG", 90))
        throw std::runtime_error("cannot write the map picture");
    const std::filesystem::path csv = path() / "houses.csv";
    QFile out(QString::fromStdString(csv.string()));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(samplemap::housesToCsv(samplemap::HouseGenerator(layout).generate(count))) < 0)
        throw std::runtime_error("cannot write the house list");
    // Closing flushes buffered rows, which readHousesCsv then reads through the path.
    out.close();
    housedb::writeDatabase(path() / "housedata.mdb", {housedb::readHousesCsv(csv)});
}

} // namespace brellix::bench
