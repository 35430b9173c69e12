#pragma once

#include <QTemporaryDir>

#include <filesystem>

namespace brellix::bench {

// Points this process at a registry of its own and registers the component files that lie beside
// the program, once.
void registerComponents();

// A temporary application folder with the sample map and count generated houses, written as a
// Jet database by the housedb writer.
class BenchFolder {
public:
    explicit BenchFolder(int count);

    std::filesystem::path path() const { return mDir.path().toStdString(); }

private:
    QTemporaryDir mDir;
};

} // namespace brellix::bench
