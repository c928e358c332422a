// The IDE program started on a converted sample workspace: it loads the
// solution, opens a C source file and writes its window as a picture.

#include "tests/deepdefinition.h"
#include "tests/guitest.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

const QString sampleDirectory = QStringLiteral(TESSARY_SOURCE_DIR "/examples/uvision");
// The conversion tools/ide.sh makes: with the installation's Cortex-M template.
const QStringList sampleConversion{QStringLiteral("uvision2kwp"), QStringLiteral("-executable-template"),
                                   QStringLiteral("CORTEXM_EXE"), QStringLiteral("uvision/Blinky/Blinky.uvprojx")};

int runProgram(const QString &program, const QStringList &arguments, const QString &directory,
               const QString &userDirectory, QByteArray *errorOutput = nullptr)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(directory);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TESSARY_ROOT_USER_DIR"), userDirectory);
    process.setProcessEnvironment(environment);
    process.start();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (errorOutput)
        *errorOutput = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit)
        return -2;
    return process.exitCode();
}

bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// Dark pixels (text) where the editor's first lines are: the upper left of
// the main editor area, below its header row.
int darkPixelsInEditorArea(const QImage &image)
{
    int dark = 0;
    for (int y = image.height() / 25; y < image.height() / 4; ++y) {
        for (int x = 0; x < image.width() / 2; ++x) {
            if (qGray(image.pixel(x, y)) < 110)
                ++dark;
        }
    }
    return dark;
}

// The "dumps" folders below a user directory.
QStringList dumpDirectories(const QString &userDirectory)
{
    QStringList found;
    QDirIterator it(userDirectory, {QStringLiteral("dumps")}, QDir::Dirs, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    return found;
}

bool writeDump(const QString &path, const QDateTime &modified)
{
    QFile file(path);
    // Written out first: a later flush would set the time again.
    return file.open(QIODevice::WriteOnly) && file.write("MDMP") == 4 && file.flush()
        && file.setFileTime(modified, QFileDevice::FileModificationTime);
}

} // namespace

class TestIdeStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsOnAConvertedSample()
    {
        QTemporaryDir work;
        QVERIFY(copyTree(sampleDirectory, work.filePath(QStringLiteral("uvision"))));
        const QString user = work.filePath(QStringLiteral("user"));
        QCOMPARE(runProgram(QStringLiteral(WSCONVERT_PATH),
                            sampleConversion,
                            work.path(), user),
                 0);
        const QString solution = work.filePath(QStringLiteral("uvision/Blinky/Blinky.kwp"));
        QVERIFY(QFile::exists(solution));
        const QString picture = work.filePath(QStringLiteral("main.png"));
        QCOMPARE(runProgram(QStringLiteral(STUDIO_PATH), {QStringLiteral("--screenshot"), picture, solution},
                            work.path(), user),
                 0);
        const QImage image(picture);
        QVERIFY(!image.isNull());
        QVERIFY2(darkPixelsInEditorArea(image) > 200, "no text in the editor area");
    }

    // A command that asks for a restart (restoring the default window
    // settings, both boxes answered) ends the first run; the program starts
    // itself again without the one-off options, and that second run shows
    // the window and writes its picture.
    void restartsAfterARestartCommand()
    {
        QTemporaryDir work;
        QVERIFY(copyTree(sampleDirectory, work.filePath(QStringLiteral("uvision"))));
        const QString user = work.filePath(QStringLiteral("user"));
        QCOMPARE(runProgram(QStringLiteral(WSCONVERT_PATH),
                            sampleConversion,
                            work.path(), user),
                 0);
        const QString solution = work.filePath(QStringLiteral("uvision/Blinky/Blinky.kwp"));
        const QString picture = work.filePath(QStringLiteral("restarted.png"));
        QByteArray errors;
        QCOMPARE(runProgram(QStringLiteral(STUDIO_PATH),
                            {QStringLiteral("--screenshot"), picture, QStringLiteral("--command"),
                             QStringLiteral("RestoreDefaultWindowSettings"), QStringLiteral("--answers"),
                             QStringLiteral("yes,ok"), solution},
                            work.path(), user, &errors),
                 0);
        QCOMPARE(errors.count("studio: restarting\n"), 1);
        const QImage image(picture);
        QVERIFY(!image.isNull());
        QVERIFY2(darkPixelsInEditorArea(image) > 200, "no text in the editor area");
    }

    // An installation whose GUI definition cannot be read, started to write
    // a picture (as tools/ide.sh starts it without a display): nobody could
    // answer a box, so none stops the start; standard error names the file
    // and the line, and the picture of the window on a converted IAR
    // workspace (a solution without projects) is written.
    void refusedDefinitionWithoutAUser()
    {
        QTemporaryDir work;
        const QString installation = work.filePath(QStringLiteral("installation"));
        const QString definition = deepdefinition::install(QStringLiteral(STUDIO_PATH), installation);
        QVERIFY(!definition.isEmpty());
        QVERIFY(copyTree(QStringLiteral(TESSARY_SOURCE_DIR "/examples/iar"), work.filePath(QStringLiteral("iar"))));
        const QString user = work.filePath(QStringLiteral("user"));
        QCOMPARE(runProgram(QStringLiteral(WSCONVERT_PATH), {QStringLiteral("iar2kwp"), QStringLiteral("iar/Blinky.eww")},
                            work.path(), user),
                 0);
        const QString picture = work.filePath(QStringLiteral("window.png"));
        QByteArray errors;
        QCOMPARE(runProgram(deepdefinition::program(QStringLiteral(STUDIO_PATH), installation),
                            {QStringLiteral("--screenshot"), picture, work.filePath(QStringLiteral("iar/Blinky.kwp"))},
                            work.path(), user, &errors),
                 0);
        const QString named = QStringLiteral("studio: the GUI definition could not be read: %1: elements nested deeper "
                                             "than 256 levels line: %2 ")
                                  .arg(definition, QString::number(deepdefinition::refusedLine));
        QVERIFY2(QString::fromLocal8Bit(errors).contains(named), errors.constData());
        QVERIFY(!QImage(picture).isNull());
    }

    void missingSolutionFails()
    {
        QTemporaryDir work;
        const QString picture = work.filePath(QStringLiteral("main.png"));
        QCOMPARE(runProgram(QStringLiteral(STUDIO_PATH),
                            {QStringLiteral("--screenshot"), picture, work.filePath(QStringLiteral("none.kwp"))},
                            work.path(), work.filePath(QStringLiteral("user"))),
                 1);
        QVERIFY(!QFile::exists(picture));
    }

    // Every start installs crash reporting (the dump folder is made) and
    // prunes the dumps of earlier crashes that are too old; the program
    // still ends as it would have.
    void startInstallsCrashReporting()
    {
        QTemporaryDir work;
        const QString user = work.filePath(QStringLiteral("user"));
        const QStringList arguments{work.filePath(QStringLiteral("none.kwp"))};
        QCOMPARE(runProgram(QStringLiteral(STUDIO_PATH), arguments, work.path(), user), 1);
        const QStringList folders = dumpDirectories(user);
        QCOMPARE(folders.size(), 1);
        const QDir dumps(folders.first());
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(writeDump(dumps.filePath(QStringLiteral("old.dmp")), now.addDays(-20)));
        QVERIFY(writeDump(dumps.filePath(QStringLiteral("recent.dmp")), now.addDays(-1)));

        QCOMPARE(runProgram(QStringLiteral(STUDIO_PATH), arguments, work.path(), user), 1);
        QCOMPARE(dumps.entryList(QDir::Files), QStringList{QStringLiteral("recent.dmp")});
    }
};

TESSARY_GUI_TEST_MAIN(TestIdeStart)
#include "tst_idestart.moc"
