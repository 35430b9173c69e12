/*
 * Starts the command-line tool as a separate process and checks what a user would see: exit codes,
 * written files and console output. Qt Test calls initTestCase first, which finds the tool and
 * checks the temporary folder that the tests share for their output. Most cases go through run()
 * for the exit code and then read the file back, either as raw bytes or as an image.
 */
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "brellixversion.h"

// Runs the installed tool itself: repeatability has to hold from one process to the next.
class TestSampleMapCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void mapIsAJpegOfTheMapSize();
    void repeatedRunsWriteTheSameBytes_data();
    void repeatedRunsWriteTheSameBytes();
    void housesHonourCountAndSeed();
    void rejectsBadCommandLines_data();
    void rejectsBadCommandLines();
    void mapIsWrittenInTheFormatItsNameSays_data();
    void mapIsWrittenInTheFormatItsNameSays();
    void helpAndVersionGoToStandardOutput_data();
    void helpAndVersionGoToStandardOutput();

private:
    int run(const QStringList& arguments);
    QByteArray contents(const QString& name) const;

    QString mTool;
    // Removed with its contents when the test object is destroyed. Until then files from earlier
    // tests remain, so file names matter between tests.
    QTemporaryDir mFolder;
};

void TestSampleMapCli::initTestCase() {
    // If the variable is unset the path starts at the root folder and the check below normally
    // fails, which makes Qt Test skip the remaining tests.
    mTool = qEnvironmentVariable("BRELLIX_APP_DIR") + "/brellix-samplemap";
    QVERIFY2(QFile::exists(mTool), qPrintable(mTool));
    QVERIFY(mFolder.isValid());
}

// Returns the tool's exit code, or -1 if it could not start or crashed. Since the tests expect 0
// or 2, neither case can pass for a proper result.
int TestSampleMapCli::run(const QStringList& arguments) {
    QProcess process;
    process.start(mTool, arguments);
    // The -1 means waiting without a time limit. The exit code has a meaning only after a normal
    // exit, so that is checked first.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

QByteArray TestSampleMapCli::contents(const QString& name) const {
    QFile file(mFolder.filePath(name));
    // A file that cannot be opened reads as empty, so callers have to check the size or content to
    // notice that it is missing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestSampleMapCli::mapIsAJpegOfTheMapSize() {
    QCOMPARE(run({"map", mFolder.filePath("map.jpg")}), 0);
    QImageReader reader(mFolder.filePath("map.jpg"));
    QCOMPARE(reader.format(), "jpeg");
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), QSize(640, 702));
}

void TestSampleMapCli::repeatedRunsWriteTheSameBytes_data() {
    QTest::addColumn<QStringList>("arguments");
    // The marker in the second argument is replaced by the name of the run, so the two runs write
    // separate files.
    QTest::newRow("map") << QStringList{"map", "%1.jpg"};
    QTest::newRow("houses") << QStringList{"houses", "%1.csv"};
    QTest::newRow("houses with seed") << QStringList{"houses", "%1.csv", "--count", "1000", "--seed", "9"};
}

void TestSampleMapCli::repeatedRunsWriteTheSameBytes() {
    QFETCH(QStringList, arguments);
    QByteArray first;
    // A loop variable called plain "run" would hide the run() method called in the body.
    for (const QString run_ : {"first", "second"}) {
        QStringList withName = arguments;
        // The output path is the second argument in each row: "%1.csv" becomes "first.csv" and
        // then "second.csv" in the temporary folder. Both house rows use these names, so the later
        // one also writes over existing files.
        withName[1] = mFolder.filePath(arguments[1].arg(run_));
        QCOMPARE(run(withName), 0);
        const QByteArray written = contents(arguments[1].arg(run_));
        // Catches a missing or nearly empty file. It also guarantees that "first" is filled after
        // the first pass, which the test for emptiness below uses to tell the two passes apart.
        QVERIFY(written.size() > 1000);
        if (first.isEmpty())
            first = written;
        else
            QCOMPARE(QCryptographicHash::hash(written, QCryptographicHash::Sha256),
                     QCryptographicHash::hash(first, QCryptographicHash::Sha256));
    }
}

void TestSampleMapCli::housesHonourCountAndSeed() {
    QCOMPARE(run({"houses", mFolder.filePath("a.csv"), "--count", "25", "--seed", "3"}), 0);
    QCOMPARE(run({"houses", mFolder.filePath("b.csv"), "--count", "25", "--seed", "4"}), 0);
    QCOMPARE(run({"houses", mFolder.filePath("default.csv")}), 0);
    // One line per house plus the header: 25 + 1 = 26 here, and 400 + 1 = 401 for the default
    // count.
    QCOMPARE(contents("a.csv").count('\n'), 26);
    QCOMPARE(contents("default.csv").count('\n'), 401);
    QVERIFY(contents("a.csv") != contents("b.csv"));
}

void TestSampleMapCli::rejectsBadCommandLines_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("no output") << QStringList{"houses"};
    QTest::newRow("unknown command") << QStringList{"streets", "%1"};
    QTest::newRow("too many houses") << QStringList{"houses", "%1", "--count", "32768"};
    QTest::newRow("negative count") << QStringList{"houses", "%1", "--count", "-1"};
    QTest::newRow("missing value") << QStringList{"houses", "%1", "--seed"};
    QTest::newRow("unknown option") << QStringList{"houses", "%1", "--colour", "red"};
    QTest::newRow("options on map") << QStringList{"map", "%1.jpg", "--count", "3"};
    QTest::newRow("map without a suffix") << QStringList{"map", "%1"};
    QTest::newRow("map as text") << QStringList{"map", "%1.txt"};
}

void TestSampleMapCli::rejectsBadCommandLines() {
    QFETCH(QStringList, arguments);
    // The row's name serves as the file name, so each row looks for its own output and cannot be
    // misled by another row's.
    const QString output = mFolder.filePath(QTest::currentDataTag());
    // The rows "nothing" and "no output" have no second argument to fill in.
    if (arguments.size() > 1)
        arguments[1] = arguments[1].arg(output);
    QCOMPARE(run(arguments), 2);
    // A refused command must leave no file behind. The rows use the bare name, ".jpg" and ".txt",
    // so all three are looked for.
    QVERIFY(!QFile::exists(output));
    QVERIFY(!QFile::exists(output + ".jpg"));
    QVERIFY(!QFile::exists(output + ".txt"));
}

void TestSampleMapCli::mapIsWrittenInTheFormatItsNameSays_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << "map.png" << QByteArray("png");
    QTest::newRow("bmp") << "map.bmp" << QByteArray("bmp");
    QTest::newRow("jpeg") << "map.jpeg" << QByteArray("jpeg");
    // The suffix has to be recognised whatever its case.
    QTest::newRow("upper-case JPG") << "MAP.JPG" << QByteArray("jpeg");
}

void TestSampleMapCli::mapIsWrittenInTheFormatItsNameSays() {
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QCOMPARE(run({"map", mFolder.filePath(name)}), 0);
    QImageReader reader(mFolder.filePath(name));
    // Makes the reader go by the bytes and ignore the suffix; otherwise the name under test could
    // influence the answer. It has to be set before the format is asked for.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    // An image that fails to decode is null and has size 0 by 0, so this also proves that the file
    // can be read.
    QCOMPARE(reader.read().size(), QSize(640, 702));
}

void TestSampleMapCli::helpAndVersionGoToStandardOutput_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("firstLine");
    QTest::newRow("help") << "--help" << QByteArray("Usage: brellix-samplemap map OUT.jpg");
    QTest::newRow("version") << "--version" << QByteArray("brellix-samplemap (Brellix) " BRELLIX_VERSION);
}

void TestSampleMapCli::helpAndVersionGoToStandardOutput() {
    QFETCH(QString, option);
    QFETCH(QByteArray, firstLine);
    // Uses its own process because run() returns only the exit code and drops the output.
    QProcess process;
    process.start(mTool, {option});
    QVERIFY(process.waitForFinished(-1));
    QCOMPARE(process.exitCode(), 0);
    // Only the first line is compared, so the rest of the help text can change freely.
    QCOMPARE(process.readAllStandardOutput().split('\n').first(), firstLine);
    QCOMPARE(process.readAllStandardError(), QByteArray());
}

QTEST_MAIN(TestSampleMapCli)
#include "tst_samplemapcli.moc"
