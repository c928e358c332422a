// A build cut off together with the IDE, as a crash, the out-of-memory
// killer or the end of a session cuts one: the IDE and the tool writing an
// output (the linker writing the program, the assembler writing an object)
// killed with SIGKILL while the output is half written. A section of
// 256 MB that no memory holds, appended to a source as a user would paste
// it, keeps the assembler and the linker writing for a while. The IDE
// started again builds the cut output anew with F7: the object and the
// program are whole ELF files again (readelf), in `studio` and in
// `hoststudio`.

#include "tests/childprocesses.h"
#include "tests/journeys/hostsample.h"
#include "tests/journeys/journey.h"

#include <QFile>

#include <csignal>
#include <optional>

#include <sys/stat.h>

namespace {

using journey::waitFor;

// The section the source gets: zeros the assembler and the linker copy
// into their outputs, which no memory region holds.
QByteArray blobSection()
{
    return "\n__asm__(\".section .blob,\\\"\\\",%progbits\\n.zero " + QByteArray::number(256 << 20)
           + "\\n.previous\\n\");\n";
}

bool appendTo(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(text) == text.size() && file.flush();
}

// Which file is at a path and when it was written: a tool that writes the
// output anew changes one or the other.
struct Stamp
{
    qint64 inode = -1;
    qint64 nanoseconds = 0;
    qint64 size = 0;
    bool operator==(const Stamp &) const = default;
};

Stamp stampOf(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {qint64(status.st_ino), qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            qint64(status.st_size)};
}

// Whether readelf reads the file as a whole ELF file (its header and its
// section headers).
bool isWholeElf(const QString &path)
{
    return journey::run(QStringLiteral("readelf"), {QStringLiteral("-h"), QStringLiteral("-S"), path}).status == 0;
}

QString readelfErrors(const QString &path)
{
    return QString::fromUtf8(journey::run(QStringLiteral("readelf"), {QStringLiteral("-h"), path}).error);
}

// Stops the process and every process below it (SIGSTOP), each before its
// children are listed, so that none starts another or sees another end.
QList<qint64> freezeTree(qint64 root)
{
    QList<qint64> frozen;
    QList<qint64> level{root};
    while (!level.isEmpty()) {
        QList<qint64> next;
        for (qint64 pid : std::as_const(level)) {
            ::kill(pid_t(pid), SIGSTOP);
            frozen.append(pid);
            next += testprocess::childrenNamed(pid, QString());
        }
        level = next;
    }
    return frozen;
}

void signalAll(const QList<qint64> &processes, int signal)
{
    for (qint64 pid : processes)
        ::kill(pid_t(pid), signal);
}

} // namespace

class KilledBuild : public journey::Journeys
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        REQUIRE_PROGRAM(QStringLiteral("readelf"), QStringLiteral("binutils"));
    }

    void cleanup()
    {
        release();
        m_host.reset();
    }

    void cutOutputIsBuiltAgain_data()
    {
        QTest::addColumn<bool>("host");   // hoststudio on the host sample, else studio on the Cortex-M one
        QTest::addColumn<bool>("object"); // the assembler's object is cut, else the linker's program
        QTest::newRow("studio, the link cut") << false << false;
        QTest::newRow("studio, the assembler cut") << false << true;
        QTest::newRow("hoststudio, the link cut") << true << false;
        QTest::newRow("hoststudio, the assembler cut") << true << true;
    }

    // F7 builds the sample with the large section; the source edited, F7
    // again, and once the cut output is being written anew the IDE and its
    // tools are stopped and killed (the file is no ELF file then). Started
    // again, F7 builds: "Build complete", never "Build up to date", and
    // both the object and the program are whole.
    void cutOutputIsBuiltAgain()
    {
        QFETCH(bool, host);
        QFETCH(bool, object);
        if (host) {
            REQUIRE_PROGRAM(QStringLiteral("gcc"), QStringLiteral("gcc"));
        } else {
            REQUIRE_PROGRAM(QStringLiteral("arm-none-eabi-gcc"), QStringLiteral("gcc-arm-none-eabi"));
        }
        const QString failure = prepare();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QString source, objectFile, program;
        journey::Launch launch;
        if (host) {
            m_host = std::make_unique<journey::HostSample>();
            QVERIFY(m_host->isValid());
            source = m_host->directory() + QStringLiteral("/hello/main.c");
            objectFile = m_host->directory() + QStringLiteral("/hello/hello Common/main.o");
            program = m_host->program();
            launch = m_host->launch();
        } else {
            source = m_sample->blinky(QStringLiteral("src/led.c"));
            objectFile = m_sample->blinky(QStringLiteral("Blinky Debug Debug/led.o"));
            program = m_sample->debugExecutable();
            launch = m_sample->launch();
        }
        const QString picture = QStringLiteral("killedbuild-") + (host ? QStringLiteral("host-") : QString())
                                + (object ? QStringLiteral("object") : QStringLiteral("program"));
        QVERIFY(appendTo(source, blobSection()));
        QVERIFY(journey::startStudio(m_studio, m_display, launch));
        const QString built = buildWithF7();
        QVERIFY2(built.contains(QLatin1String("Build complete")), qPrintable(built));
        QVERIFY2(isWholeElf(objectFile) && isWholeElf(program), qPrintable(objectFile + u' ' + program));

        const QString cut = object ? objectFile : program;
        const QList<qint64> frozen = stopWhileWriting(source, cut);
        if (QTest::currentTestFailed())
            return;
        signalAll(frozen, SIGKILL);
        m_studio->waitForExit(30000);
        QVERIFY(!m_studio->isRunning());
        QVERIFY2(!isWholeElf(cut), qPrintable(cut));

        QVERIFY(journey::startStudio(m_studio, m_display, launch));
        const QString again = buildWithF7(picture);
        QVERIFY2(again.contains(QLatin1String("Build complete")), qPrintable(again));
        QVERIFY2(!again.contains(QLatin1String("Build up to date")), qPrintable(again));
        QVERIFY2(isWholeElf(cut), qPrintable(readelfErrors(cut)));
        QVERIFY2(isWholeElf(program), qPrintable(readelfErrors(program)));
        QVERIFY(m_studio->stop());
    }

private:
    // F7 in the main window; the Output window's text once the build has
    // ended (also when it found nothing to do), its screen kept as
    // `picture` when one is named.
    QString buildWithF7(const QString &picture = QString())
    {
        if (!m_studio->focusMain())
            return QStringLiteral("(the main window took no focus)");
        x().key(QStringLiteral("F7"));
        const QString output = waitForBuildEnd();
        if (!picture.isEmpty())
            x().screenshot(journey::screenshotPath(picture));
        return output;
    }

    // The source edited and F7: once the tool writes `cut` anew (another
    // file or another time, not empty), the IDE and everything below it
    // stopped. A tool that wrote the whole file before the stop came (a
    // loaded machine) is let go on, and the edit and F7 made again. The
    // processes stopped.
    QList<qint64> stopWhileWriting(const QString &source, const QString &cut)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const Stamp before = stampOf(cut);
            if (!appendTo(source, "/* edited */\n") || !m_studio->focusMain()) {
                QTest::qFail("the source was not edited or the main window took no focus", __FILE__, __LINE__);
                return {};
            }
            x().key(QStringLiteral("F7"));
            const bool writing = waitFor([&] {
                const Stamp now = stampOf(cut);
                return now.size > 0 && now != before;
            }, 180000, 2);
            if (!writing) {
                QTest::qFail(qPrintable(cut + QStringLiteral(" was not written anew")), __FILE__, __LINE__);
                return {};
            }
            const QList<qint64> frozen = freezeTree(m_studio->pid());
            if (!isWholeElf(cut))
                return frozen;
            signalAll(frozen, SIGCONT);
            waitForBuildEnd();
        }
        QTest::qFail("the tool wrote the whole file before it was stopped, three times", __FILE__, __LINE__);
        return {};
    }

    // The Output window's text once the build running now has ended
    // (also when it found nothing to do).
    QString waitForBuildEnd()
    {
        return journey::waitForOutput(*m_studio,
                                      QRegularExpression(QStringLiteral("^Build (complete|failed|up to date)$"),
                                                         QRegularExpression::MultilineOption),
                                      180000);
    }

    std::unique_ptr<journey::HostSample> m_host;
};

QTEST_GUILESS_MAIN(KilledBuild)
#include "tst_killedbuild.moc"
