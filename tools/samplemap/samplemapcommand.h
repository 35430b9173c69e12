#pragma once

#include <QStringList>

class QTextStream;

namespace brellix::samplemap {

// The command line of brellix-samplemap, without the program name:
//   map OUT.jpg
//   houses OUT.csv [--count N] [--seed S]
//   overlay OUT.png [--count N] [--seed S]
//   --help, --version (to output)
// Returns the exit status; problems are written to errors. Needs a QGuiApplication.
int runSampleMap(const QStringList& arguments, QTextStream& errors, QTextStream& output);

} // namespace brellix::samplemap
