// Every reader of a file the user, a solution, a session or a build names,
// given what a cloned repository or a macro can put at that name: a pipe
// with no writer, a link to /dev/zero, a folder, a file past any reader's
// size. Each reader runs in a process of its own whose address space is held
// to 1 GB (readerhelper for the readers inside the IDE, the shipped programs
// for theirs): it answers within a second, naming the file and why it was
// not read, and never hangs (a process that does not answer is killed and
// the row fails) or aborts.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What stands at the reader's file name.
enum class Hostile { Pipe, DeviceLink, Folder, Huge };

const char *hostileName(Hostile hostile)
{
    switch (hostile) {
    case Hostile::Pipe:
        return "a pipe with no writer";
    case Hostile::DeviceLink:
        return "a link to /dev/zero";
    case Hostile::Folder:
        return "a folder";
    case Hostile::Huge:
        return "a file past the limit";
    }
    return "";
}

// Past every reader's limit, the largest of which (a program read for
// debugging) is a few gigabytes; sparse, so it takes no disk.
constexpr qint64 hugeSize = qint64(8) << 30;

bool makeHostile(const QString &path, Hostile hostile)
{
    const QByteArray name = QFile::encodeName(path);
    switch (hostile) {
    case Hostile::Pipe:
        return ::mkfifo(name.constData(), 0600) == 0;
    case Hostile::DeviceLink:
        return ::symlink("/dev/zero", name.constData()) == 0;
    case Hostile::Folder:
        return QDir().mkdir(path);
    case Hostile::Huge: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(hugeSize);
    }
    }
    return false;
}

// How long a child may take before it counts as hung: far more than any
// refusal takes on a loaded machine.
constexpr int watchdogMilliseconds = 10000;

struct ChildRun
{
    bool finished = false;
    bool crashed = false;
    int status = -1;
    qint64 milliseconds = 0;
    QString output;
    QString errors;
};

// Runs the program with its address space held to 1 GB; a run past the
// watchdog is killed.
ChildRun runLimited(const QString &program, const QStringList &arguments, const QString &directory,
                    const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(directory);
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setChildProcessModifier([] {
        const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    ChildRun run;
    QElapsedTimer clock;
    clock.start();
    process.start();
    run.finished = process.waitForFinished(watchdogMilliseconds);
    run.milliseconds = clock.elapsed();
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.status = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString described(const ChildRun &run)
{
    return QStringLiteral("status %1%2 after %3 ms; output: %4; errors: %5")
        .arg(run.status)
        .arg(run.crashed ? QStringLiteral(" (crashed)") : QString())
        .arg(run.milliseconds)
        .arg(run.output, run.errors);
}

// The reason a row's file is refused with.
QString reasonFor(Hostile hostile)
{
    return hostile == Hostile::Huge ? QStringLiteral("too large") : QStringLiteral("not a regular file");
}

QProcessEnvironment childEnvironment(const QString &userData)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TESSARY_ROOT_USER_DIR"), userData);
    environment.insert(QStringLiteral("HOME"), userData);
    // The single-instance channel lies below the user data of this run.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    return environment;
}

} // namespace

class TestHostileReaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The readers inside the IDE, each by the name readerhelper knows it
    // by and the file name it reads.
    void insideTheIde_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("hostile");
        const struct
        {
            const char *reader;
            const char *fileName;
        } readers[] = {
            {"session", "Blinky.kws"},
            {"solution", "Blinky.kwp"},
            {"xml include", "included.xml"},
            {"text include", "included.txt"},
            {"property groups", "propertyGroups.xml"},
            {"memory map", "memory_map.xml"},
            {"svd", "device.svd"},
            {"elf", "Blinky.elf"},
            {"stapl", "program.stp"},
            {"editor", "pipe.c"},
            {"binary editor", "image.bin"},
            {"kind check", "firmware"},
            {"step log", "Blinky.steplog"},
            {"step log journal", "Blinky.steplog.running"},
            {"dependency log", "Blinky.deplog"},
            {"dependency file", "main.d"},
            {"help index", "contents.bin"},
        };
        for (const auto &row : readers) {
            for (Hostile hostile : {Hostile::Pipe, Hostile::DeviceLink, Hostile::Folder, Hostile::Huge})
                QTest::addRow("%s, %s", row.reader, hostileName(hostile))
                    << QString::fromLatin1(row.reader) << QString::fromLatin1(row.fileName) << int(hostile);
        }
    }

    void insideTheIde()
    {
        QFETCH(QString, reader);
        QFETCH(QString, fileName);
        QFETCH(int, hostile);
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QString path = directory.filePath(fileName);
        QVERIFY(makeHostile(path, Hostile(hostile)));
        const ChildRun run = runLimited(QStringLiteral(READERHELPER_PATH), {reader, path}, directory.path(),
                                        childEnvironment(directory.filePath(QStringLiteral("userdata"))));
        QVERIFY2(run.finished, qPrintable(QStringLiteral("hung: ") + described(run)));
        QVERIFY2(!run.crashed && run.status == 0, qPrintable(described(run)));
        const QStringList lines = run.output.split(QLatin1Char('\n'));
        QVERIFY2(lines.size() >= 3, qPrintable(described(run)));
        bool number = false;
        const qint64 milliseconds = lines.at(0).toLongLong(&number);
        QVERIFY2(number && milliseconds < 1000, qPrintable(described(run)));
        QCOMPARE(lines.at(1), QStringLiteral("refused"));
        // The kind check answers only that the file is of no kind it knows.
        if (reader == QLatin1String("kind check"))
            return;
        const QString message = lines.mid(2).join(QLatin1Char('\n'));
        QVERIFY2(message.contains(path), qPrintable(described(run)));
        QVERIFY2(message.contains(reasonFor(Hostile(hostile))), qPrintable(described(run)));
    }

    // The shipped programs' own readers and writer: mkld's memory map,
    // wsconvert's solution (its output: refused before anything is written,
    // what stands there kept), studio's solution. Each run is timed against
    // the same program's run on a file that is not there, so that what it
    // takes to start does not count.
    void shippedPrograms_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("hostile");
        for (Hostile hostile : {Hostile::Pipe, Hostile::DeviceLink, Hostile::Folder, Hostile::Huge})
            QTest::addRow("mkld memory map, %s", hostileName(hostile)) << "mkld" << int(hostile);
        // A large file where the solution goes is replaced as any file is,
        // a folder there is refused by the write ("cannot replace"), and a
        // large solution studio reads is the solution reader's row.
        for (Hostile hostile : {Hostile::Pipe, Hostile::DeviceLink})
            QTest::addRow("wsconvert solution, %s", hostileName(hostile)) << "wsconvert" << int(hostile);
        for (Hostile hostile : {Hostile::Pipe, Hostile::DeviceLink, Hostile::Folder})
            QTest::addRow("studio solution, %s", hostileName(hostile)) << "studio" << int(hostile);
    }

    void shippedPrograms()
    {
        QFETCH(QString, program);
        QFETCH(int, hostile);
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QProcessEnvironment environment = childEnvironment(directory.filePath(QStringLiteral("userdata")));
        QString executable;
        QStringList arguments;
        QString path;
        if (program == QLatin1String("mkld")) {
            executable = QStringLiteral(MKLD_PATH);
            path = directory.filePath(QStringLiteral("memory_map.xml"));
            arguments = {QStringLiteral("-memory-map-file"), path, directory.filePath(QStringLiteral("out.ld"))};
        } else if (program == QLatin1String("wsconvert")) {
            executable = QStringLiteral(WSCONVERT_PATH);
            const QString sample = directory.filePath(QStringLiteral("Blinky"));
            QVERIFY(QDir().mkpath(sample));
            const QString project = QStringLiteral(TESSARY_SOURCE_DIR "/examples/uvision/Blinky/Blinky.uvprojx");
            QVERIFY(QFile::copy(project, sample + QStringLiteral("/Blinky.uvprojx")));
            path = sample + QStringLiteral("/Blinky.kwp");
            arguments = {QStringLiteral("uvision2kwp"), QStringLiteral("-executable-template"),
                         QStringLiteral("CORTEXM_EXE"), sample + QStringLiteral("/Blinky.uvprojx")};
        } else {
            executable = QStringLiteral(STUDIO_PATH);
            path = directory.filePath(QStringLiteral("Blinky.kwp"));
            arguments = {path};
        }

        // The same run with nothing at the file's name: what starting the
        // program takes.
        const ChildRun baseline = runLimited(executable, arguments, directory.path(), environment);
        QVERIFY2(baseline.finished, qPrintable(described(baseline)));
        if (program == QLatin1String("wsconvert")) {
            QVERIFY2(baseline.status == 0 && QFileInfo(path).isFile(), qPrintable(described(baseline)));
            QVERIFY(QFile::remove(path));
        }

        QVERIFY(makeHostile(path, Hostile(hostile)));
        const ChildRun run = runLimited(executable, arguments, directory.path(), environment);
        QVERIFY2(run.finished, qPrintable(QStringLiteral("hung: ") + described(run)));
        QVERIFY2(!run.crashed && run.status == 1, qPrintable(described(run)));
        QVERIFY2(run.milliseconds < baseline.milliseconds + 1000,
                 qPrintable(QStringLiteral("%1 ms against %2 ms: ").arg(run.milliseconds).arg(baseline.milliseconds)
                            + described(run)));
        QVERIFY2(run.errors.contains(path) && run.errors.contains(reasonFor(Hostile(hostile))),
                 qPrintable(described(run)));
        // What stood there stands there still.
        const QFileInfo kept(path);
        switch (Hostile(hostile)) {
        case Hostile::Pipe: {
            struct stat status {};
            QVERIFY(::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode));
            break;
        }
        case Hostile::DeviceLink:
            QCOMPARE(kept.symLinkTarget(), QStringLiteral("/dev/zero"));
            break;
        case Hostile::Folder:
            QVERIFY(kept.isDir());
            break;
        case Hostile::Huge:
            QCOMPARE(kept.size(), hugeSize);
            break;
        }
    }
};

QTEST_GUILESS_MAIN(TestHostileReaders)
#include "tst_hostilereaders.moc"
