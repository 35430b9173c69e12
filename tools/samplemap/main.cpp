#include "tools/samplemap/samplemapcommand.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    QTextStream errors(stderr);
    QTextStream output(stdout);
    // Help and version are answered before Qt starts, which has its own things to say on stderr.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0))
        return brellix::samplemap::runSampleMap({QString::fromLocal8Bit(argv[1])}, errors, output);
    // The tool only draws into images; it must run the same with or without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return brellix::samplemap::runSampleMap(application.arguments().mid(1), errors, output);
}
