// The command runner providers run their tools through: captured lines and
// exit status, the command lines queued for the log (without passwords), the
// time limit and the Stop token (child terminated and reaped), redirection
// only by standalone trailing words, nested commands while one waits, and
// the bounds on output.

#include "project/buildlogmodel.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecodecontrolsystemprocess.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontrolui.h"
#include "tests/projectexplorer/providertree.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <thread>

#include <signal.h>

namespace {

// Runs a command given as texts; keeps the 8-bit copies alive for the call.
int run(SourceCodeControlSystem &system, const QStringList &words, const QString &directory = QString())
{
    // The pointers in arguments point into these arrays, so the list has to stay unchanged until
    // runCommand returns. Words outside Latin-1 would be altered on the way, so tests keep to
    // plain characters.
    QByteArrayList bytes;
    SourceControlTextList arguments;
    for (const QString &word : words)
        bytes.append(word.toLatin1());
    for (const QByteArray &word : bytes)
        arguments.push_back(word.constData());
    const QByteArray where = directory.toLatin1();
    // A null directory is passed on as no directory at all, while an empty one goes through as an
    // empty string. The rows of queuesCommandLineInOpenGroup use both.
    return system.runCommand(arguments, directory.isNull() ? nullptr : where.constData());
}

// Copies the text out, so the result can still be compared after a later command has replaced the
// runner's own lines.
QStringList texts(const SourceControlTextList &lines)
{
    QStringList result;
    for (const char *line : lines)
        result.append(QString::fromLatin1(line));
    return result;
}

// Gives 0 when the file is missing or holds no number; reaped() then answers false, so a child
// that never wrote its pid fails the test.
pid_t readPid(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().trimmed().toInt()) : 0;
}

// Signal 0 delivers nothing and only asks whether the pid exists. A child that has ended but has
// not been waited for still exists, so ESRCH proves both steps. Pid 0 is refused first because
// kill() would take it as the caller's own process group.
bool reaped(pid_t pid)
{
    return pid > 0 && ::kill(pid, 0) == -1 && errno == ESRCH;
}

// Opens a group in the "Version Control" log for the life of the object.
struct OpenGroup
{
    // The group belongs to the SourceControl instance that all tests share. Closing it in the
    // destructor also covers a failed QCOMPARE, which returns from the test early.
    OpenGroup() { SourceControl::instance().beginGroup(QStringLiteral("test"), 0); }
    ~OpenGroup() { SourceControl::instance().endGroup(); }
};

// The exec makes sleep take over the shell's process, so the number in the pid file is that of the
// process to be ended and not of a parent shell. The file name is relative, so the command needs a
// directory of its own to run in.
const QString sleeper = QStringLiteral("echo before; echo $$ > pid; exec sleep 30");

} // namespace

// Qt Test runs the private slots in the order declared, and calls a test once for each row of the
// slot with the same name plus _data. Each test makes its own runner, but the SourceControl
// instance and the environment carry over from one test to the next.
class TestVcsRunner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void capturesLinesAndStatus_data();
    void capturesLinesAndStatus();
    void queuesCommandLineInOpenGroup_data();
    void queuesCommandLineInOpenGroup();
    void removesPasswordsFromQueuedLines();
    void redactsLongestSecretFirst_data();
    void redactsLongestSecretFirst();
    void removesPasswordsFromFailureDetail();
    void endsCommandAfterTimeLimit();
    void redirectsOnlyByTrailingWords_data();
    void redirectsOnlyByTrailingWords();
    void stopTokenEndsCommand();
    void stopTokenEndsMergeTool();
    void nestedCommandLeavesOuterIntact();
    void boundsOutput_data();
    void boundsOutput();
};

void TestVcsRunner::capturesLinesAndStatus_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("nothing printed") << QStringList{"true"} << 0 << QStringList() << QStringList();
    // The last line has no newline at its end and must still be captured.
    QTest::newRow("printf lines") << QStringList{"printf", "one\ntwo\nlast"} << 0 << QStringList{"one", "two", "last"}
                                  << QStringList();
    QTest::newRow("both streams and a status")
        << QStringList{"sh", "-c", "printf 'o\\n'; printf 'e1\\ne2\\n' >&2; exit 3"} << 3 << QStringList{"o"}
        << QStringList{"e1", "e2"};
    // printf repeats its format for each argument left, so every argument ends in a bar. Split at
    // the blank, the words would give "a|b|c|" instead of "a b|c|".
    QTest::newRow("an argument with blanks stays one")
        << QStringList{"printf", "%s|", "a b", "c"} << 0 << QStringList{"a b|c|"} << QStringList();
    // A program that cannot be started is told apart by -1, and it leaves no error line behind.
    QTest::newRow("a program that does not exist")
        << QStringList{"/nonexistent/program"} << -1 << QStringList() << QStringList();
}

void TestVcsRunner::capturesLinesAndStatus()
{
    QFETCH(QStringList, command);
    QFETCH(int, status);
    QFETCH(QStringList, output);
    QFETCH(QStringList, errors);
    SourceCodeControlSystem system(QString(), nullptr);
    QCOMPARE(run(system, command), status);
    QCOMPARE(texts(system.outputLines()), output);
    QCOMPARE(texts(system.errorLines()), errors);
}

void TestVcsRunner::queuesCommandLineInOpenGroup_data()
{
    QTest::addColumn<bool>("groupOpen");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QStringList>("queued");
    const QString tmp = QDir::tempPath();
    // Without an open group the command still runs and is captured; just its log lines are left
    // out.
    QTest::newRow("no group") << false << tmp << QStringList();
    QTest::newRow("group, directory") << true << tmp << QStringList{"cd " + tmp, "printf %s x"};
    QTest::newRow("group, empty directory") << true << "" << QStringList{"printf %s x"};
    QTest::newRow("group, no directory") << true << QString() << QStringList{"printf %s x"};
}

void TestVcsRunner::queuesCommandLineInOpenGroup()
{
    QFETCH(bool, groupOpen);
    QFETCH(QString, directory);
    QFETCH(QStringList, queued);
    SourceCodeControlSystem system(QString(), nullptr);
    // Filled only for rows that want a group, and kept to the end of the function so that the
    // group is still open when the queue is read.
    std::optional<OpenGroup> group;
    if (groupOpen)
        group.emplace();
    QCOMPARE(run(system, {"printf", "%s", "x"}, directory), 0);
    QCOMPARE(system.pendingLogLines(), queued);
    QCOMPARE(texts(system.outputLines()), QStringList{"x"});
}

void TestVcsRunner::removesPasswordsFromQueuedLines()
{
    SourceCodeControlSystem system(QString(), nullptr);
    system.addSecret(QStringLiteral("st0red"));
    system.addSecret(QStringLiteral("typ3d"));
    OpenGroup group;
    // Text logged directly joins the same queue as command lines and is masked as well.
    system.log("login with st0red");
    // The second argument holds the same password twice with nothing between, which gives two
    // masks of eight stars, sixteen in a row.
    QCOMPARE(run(system, {"printf", "%s %s", "--password=st0red", "typ3dtyp3d"}), 0);
    QCOMPARE(system.pendingLogLines(), (QStringList{"login with ********", "printf %s %s --password=******** ****************"}));
    // What the provider reads of its own output is left alone.
    QCOMPARE(texts(system.outputLines()), QStringList{"--password=st0red typ3dtyp3d"});
}

void TestVcsRunner::redactsLongestSecretFirst_data()
{
    QTest::addColumn<QStringList>("secrets");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("redacted");
    const QString m = QString(redactionMask);
    // A shorter secret inside a longer one: told after it, it once cut the
    // longer one apart ("goldfish42" showed as "gfish42").
    QTest::newRow("inside a longer one") << QStringList{"old", "goldfish42"} << "pw goldfish42 old"
                                         << "pw " + m + " " + m;
    // Overlapping secrets share one mask: none of either shows.
    QTest::newRow("overlapping") << QStringList{"abc", "bcd"} << "abcd" << m;
    // "bcdef" covers positions 2 to 6 and "abc" 1 to 3. Together they cover 1 to 6, which becomes
    // one mask between x and y.
    QTest::newRow("overlapping, shorter first") << QStringList{"bcdef", "abc"} << "xabcdefy" << "x" + m + "y";
    // Each secret overlaps only its neighbour, yet the whole run "abcd" must become one mask.
    QTest::newRow("chain of overlaps") << QStringList{"ab", "bc", "cd"} << "abcde" << m + "e";
    // "aba" is found at 0 and again at 2, sharing a letter. A search that went on only behind the
    // first match would leave "ba" readable.
    QTest::newRow("overlapping itself") << QStringList{"aba"} << "ababa!" << m + "!";
    // The "c" at position 2 lies within "abcd" and adds nothing; the one at 4 merely touches it
    // and gets a mask of its own.
    QTest::newRow("inside after the first") << QStringList{"abcd", "c"} << "abcdc" << m + m;
    QTest::newRow("next to each other") << QStringList{"ab"} << "ababx" << m + m + "x";
    // Replacing one secret after the other would find the stars of a mask already put in and mask
    // them again. Two characters in must give exactly two masks.
    QTest::newRow("mask not searched again") << QStringList{"*", "x"} << "x*" << m + m;
    // An empty text matches at every position, so it must be skipped and not searched for.
    QTest::newRow("empty secret passed over") << QStringList{"", "a"} << "bab" << "b" + m + "b";
    QTest::newRow("none") << QStringList{} << "text" << "text";
}

void TestVcsRunner::redactsLongestSecretFirst()
{
    QFETCH(QStringList, secrets);
    QFETCH(QString, text);
    QFETCH(QString, redacted);
    QCOMPARE(redactSecrets(text, secrets), redacted);
    SourceCodeControlSystem system(QString(), nullptr);
    // The secrets are added in the row's order, so rows with the shorter one first show that the
    // order of adding does not matter.
    for (const QString &secret : secrets)
        system.addSecret(secret);
    QCOMPARE(system.redact(text), redacted);
}

void TestVcsRunner::removesPasswordsFromFailureDetail()
{
    ProviderTree tree;
    QVERIFY(tree.make(ProviderTree::oneProvider()));
    // The bars separate the words of the command, as the detail expected below shows. The value
    // stays in the environment after this test.
    qputenv("TESTSCPROVIDER_COMMAND", "printf|%s|user:typ3d@st0red");
    qunsetenv("TESTSCPROVIDER_EXTRA");
    SourceCodeControlSystem system(tree.installation(), nullptr);
    QVERIFY(ProviderTree::connectFirst(system));
    system.addSecret(QStringLiteral("st0red"));
    system.addSecret(QStringLiteral("typ3d"));
    RecordingSourceControlUi ui;
    SourceControl::instance().setUi(&ui);

    QVERIFY(!SourceControl::instance().runExtraCommand(QStringLiteral("Cleanup")));
    SourceControl::instance().setUi(nullptr);
    QCOMPARE(ui.boxes.size(), 1);
    // The box shows the command and what it returned, and both must be masked, unlike
    // outputLines(), which keeps the plain text.
    QCOMPARE(ui.boxes[0].detail, QStringLiteral("Command:\n\nprintf %s user:********@********\n\nReturned:\n\nuser:********@********\n"));
    QVERIFY(!ui.boxes[0].detail.contains(QLatin1String("typ3d")));
}

void TestVcsRunner::endsCommandAfterTimeLimit()
{
    QTemporaryDir dir;
    SourceCodeControlSystem system(QString(), nullptr);
    // Ten seconds unless set; the run below is given a shorter limit, which
    // ends it the same way (long enough for the shell to have written its
    // line and its pid on a loaded machine).
    QCOMPARE(system.timeLimit(), 10000);
    constexpr int limit = 2000;
    system.setTimeLimit(limit);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(run(system, {"sh", "-c", sleeper}, dir.path()), 1);
    // The sleeper would run for 30 s.
    QVERIFY2(timer.elapsed() < 12000, qPrintable(QString::number(timer.elapsed())));
    // The lower bound rules out a command that ended early for some other reason.
    QVERIFY(timer.elapsed() >= limit);
    // The runner's own message comes last, after anything the child wrote to its error stream.
    QCOMPARE(texts(system.errorLines()).constLast(), QStringLiteral("command timed-out"));
    QCOMPARE(texts(system.outputLines()), QStringList{"before"});
    // Checked right after run() returns, so the runner itself must have waited for the child.
    QVERIFY(reaped(readPid(dir.filePath(QStringLiteral("pid")))));
    // The lines stay until the next command.
    QCOMPARE(run(system, {"true"}), 0);
    QVERIFY(system.errorLines().empty());
}

void TestVcsRunner::redirectsOnlyByTrailingWords_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // null: the file must not exist
    QTest::newRow("attached word is an argument") << QStringList{"printf", "%s", ">x"} << QStringList{">x"} << "x"
                                                  << QByteArray();
    QTest::newRow("attached append is an argument")
        << QStringList{"printf", "%s", ">>x"} << QStringList{">>x"} << "x" << QByteArray();
    QTest::newRow("attached error word is an argument")
        << QStringList{"printf", "%s", "2>x"} << QStringList{"2>x"} << "x" << QByteArray();
    // The word and its file name count only as the last two words. Here "y" follows, so all three
    // reach printf and each is printed with a bar.
    QTest::newRow("standalone word in the middle is an argument")
        << QStringList{"printf", "%s|", ">", "x", "y"} << QStringList{">|x|y|"} << "x" << QByteArray();
    QTest::newRow("standalone trailing word redirects")
        << QStringList{"printf", "hi", ">", "out.txt"} << QStringList() << "out.txt" << QByteArray("hi");
    QTest::newRow("standalone trailing error word redirects")
        << QStringList{"sh", "-c", "printf e >&2; printf o", "2>", "err.txt"} << QStringList{"o"} << "err.txt"
        << QByteArray("e");
    // Only the error file is read back; that standard output went to a file too shows in the empty
    // list of captured lines.
    QTest::newRow("two trailing pairs")
        << QStringList{"sh", "-c", "printf e >&2; printf o", ">", "o.txt", "2>", "e.txt"} << QStringList()
        << "e.txt" << QByteArray("e");
}

void TestVcsRunner::redirectsOnlyByTrailingWords()
{
    QFETCH(QStringList, command);
    QFETCH(QStringList, output);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    // A new directory for each row, so that a file left by one row cannot answer for the next.
    QTemporaryDir dir;
    SourceCodeControlSystem system(QString(), nullptr);
    QCOMPARE(run(system, command, dir.path()), 0);
    QCOMPARE(texts(system.outputLines()), output);
    QFile written(dir.filePath(file));
    // Null and empty differ here: a null array asks for no file, while an empty one would ask for
    // a file with nothing in it.
    if (content.isNull()) {
        QVERIFY(!written.exists());
        return;
    }
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), content);
}

void TestVcsRunner::stopTokenEndsCommand()
{
    QTemporaryDir dir;
    SourceCodeControlSystem system(QString(), nullptr);
    Cancellation token;
    system.setCancellation(token);
    // The thread cancels its own copy of the token, so this works only if copies share one state.
    // The 300 ms give the shell time to write its pid before it is ended.
    std::thread stopper([token]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        token.cancel();
    });
    QElapsedTimer timer;
    timer.start();
    const int status = run(system, {"sh", "-c", sleeper}, dir.path());
    const qint64 elapsed = timer.elapsed();
    // Joined before the first check, because a failed check returns, and destroying a thread that
    // is still joinable ends the whole program. The time was taken earlier, so joining does not
    // count.
    stopper.join();
    QCOMPARE(status, 1);
    // The 300 ms before the cancel plus one second for the runner to notice it and end the child.
    QVERIFY2(elapsed < 1300, qPrintable(QString::number(elapsed)));
    QVERIFY(reaped(readPid(dir.filePath(QStringLiteral("pid")))));
}

void TestVcsRunner::stopTokenEndsMergeTool()
{
    QTemporaryDir dir;
    Cancellation token;
    std::thread stopper([token]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        token.cancel();
    });
    QElapsedTimer timer;
    timer.start();
    // This process is given no directory, so the script names the pid file by its full path.
    const QString script = QLatin1String("echo $$ > ") + dir.filePath(QStringLiteral("pid")) +
                           QLatin1String("; exec sleep 30");
    // The constructor starts the tool and waits for it, so the time taken right after it covers
    // the whole run.
    VCSProcess process({"sh", "-c", script}, token);
    const qint64 elapsed = timer.elapsed();
    stopper.join();
    QVERIFY(process.wasCancelled());
    QVERIFY2(elapsed < 1300, qPrintable(QString::number(elapsed)));
    QVERIFY(!process.isRunning());
    QVERIFY(reaped(readPid(dir.filePath(QStringLiteral("pid")))));
}

void TestVcsRunner::nestedCommandLeavesOuterIntact()
{
    SourceCodeControlSystem system(QString(), nullptr);
    // A status no command here returns, so an inner command that never ran is noticed.
    int innerStatus = -2;
    QStringList innerOutput;
    // The timer can fire only while events are processed, so the inner command runs at all only
    // because the outer one handles events as it waits. It starts 50 ms into a wait of 400 ms.
    QTimer::singleShot(50, [&] {
        innerStatus = run(system, {"printf", "inner"});
        // Copied inside the callback, since once the outer command ends the runner shows the outer
        // lines again.
        innerOutput = texts(system.outputLines());
    });
    QCOMPARE(run(system, {"sh", "-c", "sleep 0.4; printf outer; exit 4"}), 4);
    QCOMPARE(innerStatus, 0);
    QCOMPARE(innerOutput, QStringList{"inner"});
    QCOMPARE(texts(system.outputLines()), QStringList{"outer"});
}

void TestVcsRunner::boundsOutput_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("longest");
    QTest::addColumn<QStringList>("errors");
    // The numbers from 100000 on have six digits, so a longest line of 6 means that at least one
    // of them was kept. The surplus is reported as an error line, yet the status stays 0.
    QTest::newRow("too many lines") << "seq 1 200000" << SourceCodeControlSystemProcess::maximumLines << 6
                                    << QStringList{"output truncated"};
    // The zero bytes become one line of 2097152 letters. It is cut at the limit and the rest
    // dropped, not carried into further lines, so "next" is the second of two lines and no error
    // is reported.
    QTest::newRow("a line of 2 MiB")
        << "head -c 2097152 /dev/zero | tr '\\0' a; echo; echo next" << 2
        << int(SourceCodeControlSystemProcess::maximumLineLength) << QStringList();
}

void TestVcsRunner::boundsOutput()
{
    QFETCH(QString, script);
    QFETCH(int, lines);
    QFETCH(int, longest);
    QFETCH(QStringList, errors);
    SourceCodeControlSystem system(QString(), nullptr);
    QCOMPARE(run(system, {"sh", "-c", script}), 0);
    QCOMPARE(int(system.outputLines().size()), lines);
    int length = 0;
    for (const char *line : system.outputLines())
        length = std::max(length, int(qstrlen(line)));
    QCOMPARE(length, longest);
    QCOMPARE(texts(system.errorLines()), errors);
}

// Sets up a core application without a GUI, which the timer and event handling above need.
QTEST_GUILESS_MAIN(TestVcsRunner)
#include "tst_vcsrunner.moc"
