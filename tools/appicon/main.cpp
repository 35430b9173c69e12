// brellix-appicon: writes the program's own icon as a PNG file of the given size, for the icon theme.
#include "app/window/appicon.h"

#include <QImageWriter>
#include <QStringList>
#include <QTextStream>

namespace {

constexpr int kUsageError = 2;
constexpr int kLargestSize = 1024;

} // namespace

int main(int argc, char* argv[]) {
    // No application object: drawing shapes into an image needs no display, and the build may have none.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QTextStream errors(stderr);
    bool isNumber = false;
    const int size = arguments.value(0).toInt(&isNumber);
    if (arguments.size() != 2 || !isNumber || size < 1 || size > kLargestSize) {
        errors << "usage: brellix-appicon SIZE OUT.png\n"
               << "  SIZE  the width and height in pixels, 1 to " << kLargestSize << "\n";
        return kUsageError;
    }
    QImageWriter writer(arguments.at(1), "png");
    if (!writer.write(brellix::appIconImage(size))) {
        errors << "brellix-appicon: cannot write " << arguments.at(1) << ": " << writer.errorString() << "\n";
        return 1;
    }
    return 0;
}
