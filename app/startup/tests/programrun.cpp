/*
 * Runs a program through QProcess and blocks until it ends or 30 seconds have passed. A run that
 * is killed returns a default ProgramOutcome, with -1 and both texts empty, even if the program
 * had printed something.
 */
#include "app/startup/tests/programrun.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace brellix::testing {

ProgramOutcome runBounded(const std::filesystem::path& program, const QStringList& arguments,
                          const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(program.string()), arguments);
    EXPECT_TRUE(process.waitForStarted()) << program << ": " << process.errorString().toStdString();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

} // namespace brellix::testing
