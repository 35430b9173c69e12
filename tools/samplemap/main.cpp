#include "samplemapcommand.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
    // The tool only draws into images; it must run the same with or without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTextStream errors(stderr);
    return brellix::samplemap::runSampleMap(application.arguments().mid(1), errors);
}
