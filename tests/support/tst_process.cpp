/*
 * Checks that QTxProcess starts children, collects their output as lines, and reports exit
 * statuses and start failures. Most tests start a real child, either through runHelper or with
 * their own QTxProcess, wait with waitForFinished or poll, and then compare the collected lines
 * and status. Tests of the line splitter need no child: ChunkFeeder and PieceRecorder push byte
 * chunks straight into handleOutput and record what comes back. Options such as the process group
 * or start failure reports are set before start. A few tests change state of the whole test
 * process (descriptor 0, signal handling, the install directory) and put it back for the tests
 * that follow.
 */
#include "support/process.h"
#include "support/installation.h"
#include "support/toolpackages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <pthread.h>
#include <unistd.h>

namespace {

// The adjacent literals are joined when this is compiled, so the tests need the helper program
// built in that directory.
QString helperPath()
{
    return QStringLiteral(TESSARY_BINARY_DIR "/tests/childhelper");
}

// Result of one helper run. If start fails, a caller gets these defaults, so a check of ended
// catches that case too.
struct Outcome
{
    bool ended = false;
    // No exit status has this value: exit codes arrive as signed bytes and signals as small
    // positive numbers. It therefore marks a status that was not set.
    int status = -1000;
    QStringList output;
    QStringList errors;
};

// Runs the helper with captured output and no input pipe, and waits up to ten seconds. The process
// fills the lists of outcome through pointers, which is why outcome is declared before it and
// outlives it.
Outcome runHelper(QStringList arguments, const QString &directory = QString(),
                  const OutputRedirection &redirection = OutputRedirection())
{
    Outcome outcome;
    QTxProcess process(&outcome.output, &outcome.errors);
    arguments.prepend(helperPath());
    if (process.start(arguments, directory, true, false, redirection) != 0)
        return outcome;
    outcome.ended = process.waitForFinished(10000, outcome.status);
    // A false answer from the wait leaves the child running, so it is ended here and does not live
    // on into later tests.
    if (!outcome.ended)
        process.kill(100);
    return outcome;
}

// The redirection that shell words ask for: a word without its file name
// takes the next word.
OutputRedirection redirectionOf(const QStringList &words)
{
    OutputRedirection result;
    // With {">", "out.txt"} the first word has no file name, so it takes the second, and ++i keeps
    // that one from being parsed again. "2>&1" also has no file name but needs none, hence the
    // errorToOutput check. A last ">" has nothing to take and is added with an empty name. Words
    // that are no redirections are skipped.
    for (qsizetype i = 0; i < words.size(); ++i) {
        RedirectionWord word;
        if (!parseRedirectionWord(words[i], word))
            continue;
        QString fileName = word.fileName;
        if (fileName.isEmpty() && !word.errorToOutput && i + 1 < words.size())
            fileName = words[++i];
        result.add(word, fileName);
    }
    return result;
}

// The text "<missing>" tells a file that cannot be opened from an empty one, and the expectations
// in redirections_data use it to say that a file must not exist.
QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Feeds chosen chunks to the line splitter.
class ChunkFeeder : public Process
{
public:
    // Stream 0 is standard output and stream 1 standard error, as the "out:" and "err:" marks in
    // the expected lines show.
    void feed(int stream, const QByteArray &chunk) { handleOutput(stream, chunk.constData(), chunk.size()); }
    QStringList lines;

protected:
    void lineReceived(bool fromStandardOutput, const QByteArray &line) override
    {
        // Latin-1 turns each byte into one character, so the recorded line shows the bytes as the
        // splitter gave them.
        lines.append((fromStandardOutput ? QLatin1String("out:") : QLatin1String("err:")) + QString::fromLatin1(line));
    }
};

// Records each piece the line splitter hands on as "<piece> <size> <last
// byte in hex>".
class PieceRecorder : public Process
{
public:
    void feed(const QByteArray &chunk) { handleOutput(0, chunk.constData(), chunk.size()); }
    QStringList pieces;

protected:
    // No expected list contains "line", so a piece that arrives here and not in pieceReceived
    // makes the comparison fail.
    void lineReceived(bool, const QByteArray &) override { pieces.append(QStringLiteral("line")); }
    void pieceReceived(bool, const QByteArray &bytes, LinePiece piece) override
    {
        // The value of the enum is the index, so these names must stay in the order of LinePiece
        // and grow with it.
        static const char *const names[] = {"whole", "first", "continued"};
        // Size and last byte are enough to show where a cut was made without storing a megabyte of
        // text. The cast to uchar keeps a byte such as 0xac from turning negative before it is
        // written as "ac". An empty piece has no last byte, and back() must not be called on it.
        pieces.append(QStringLiteral("%1 %2 %3")
                          .arg(QLatin1String(names[int(piece)]))
                          .arg(bytes.size())
                          .arg(bytes.isEmpty() ? QString() : QString::number(uchar(bytes.back()), 16)));
    }
};

} // namespace

// Qt Test finds the private slots through the meta-object, which is why the class needs Q_OBJECT
// and the moc file included at the end. It runs them in the order declared here, and calls a slot
// once for each row of the slot with the same name plus "_data". A failed check returns from the
// slot at once, so cleanup that later tests rely on has to come before the checks.
class TestProcess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void argumentsReachTheChildUnchanged();
    void emptyArgumentListStartsNothing();
    void directoryIsRefusedBeforeStarting();
    void redirections_data();
    void redirections();
    void redirectionLeavesCurrentDirectory();
    void redirectionWordsAreArguments_data();
    void redirectionWordsAreArguments();
    void killReachesTheProcessGroup();
    void lineEnds_data();
    void lineEnds();
    void chunkBoundaries_data();
    void chunkBoundaries();
    void carriageReturnAcrossRealReads();
    void exitStatuses_data();
    void exitStatuses();
    void withoutCaptureStatusIsPolled();
    void startFailureReported_data();
    void startFailureReported();
    void missingToolNamesItsPackage_data();
    void missingToolNamesItsPackage();
    void pollWithoutWaiting();
    void timeOutLeavesChildRunning();
    void killEscalatesWhenHangupIsIgnored();
    void standardInputPipe();
    void writeToVanishedChildFails();
    void workingDirectory();
    void linesDecodedWithNamedEncoding();
    void ownProcessId();
    void largeOutputArrivesWhole();
    void grandchildHoldingPipeDoesNotDelayEnd();
    void worksWithStandardDescriptorsClosed();
    void readWaitsForOutput_data();
    void readWaitsForOutput();
    void discardedOutputReachesNoHandler();
    void longLinesComeInPieces_data();
    void longLinesComeInPieces();
    void childStartsWithPlainSignals();
    void scriptWithoutInterpreterLineRunsInTheShell();
};

void TestProcess::argumentsReachTheChildUnchanged()
{
    // A shell would split, expand or run each of these words. They come back unchanged only if the
    // list goes to the program as it is, without a command line in between.
    const QStringList words{QStringLiteral("a b"), QStringLiteral("$HOME"), QStringLiteral("*"),
                            QStringLiteral("; echo x"), QStringLiteral("'q' \"r\""), QStringLiteral("`id`")};
    const Outcome outcome = runHelper(QStringList{QStringLiteral("args")} + words);
    QVERIFY(outcome.ended);
    QCOMPARE(outcome.status, 0);
    QCOMPARE(outcome.output, words);
    QVERIFY(outcome.errors.isEmpty());
}

// With no program to run, start answers -1. The poll that follows returns false, as nothing runs,
// and must overwrite the 0 in status with -1.
void TestProcess::emptyArgumentListStartsNothing()
{
    QTxProcess process(nullptr, nullptr);
    QStringList none;
    QCOMPARE(process.start(none, QString(), true, false), -1);
    int status = 0;
    QVERIFY(!process.poll(status));
    QCOMPARE(status, -1);
}

// A directory named as the program (an application bundle elsewhere) is
// refused before any fork: no child, status -1, the reason as an error line;
// redirection files are not created either.
void TestProcess::directoryIsRefusedBeforeStarting()
{
    QTemporaryDir directory;
    const QString bundle = directory.filePath(QStringLiteral("Tool.app"));
    QVERIFY(QDir().mkpath(bundle));
    QStringList output, errors;
    QTxProcess process(&output, &errors);
    QStringList arguments{bundle, QStringLiteral("a"), QStringLiteral(">"), QStringLiteral("out.txt")};
    QCOMPARE(process.start(arguments, directory.path(), true, false), -1);
    QVERIFY(!process.isRunning());
    const QString reason = QStringLiteral("cannot run ") + bundle + QStringLiteral(": it is a directory, not a program");
    QCOMPARE(process.refusalText(), reason);
    QCOMPARE(errors, QStringList{reason});
    QVERIFY(output.isEmpty());
    int status = 0;
    QVERIFY(!process.poll(status));
    QCOMPARE(status, -1);
    QVERIFY(!QFileInfo::exists(directory.filePath(QStringLiteral("out.txt"))));

    // Without capture the answer is the same, and nothing is reported as a line.
    errors.clear();
    // The relative name is resolved against the directory given to start, not against the current
    // directory of the test, where no Tool.app was made.
    QStringList relative{QStringLiteral("./Tool.app")};
    QCOMPARE(process.start(relative, directory.path(), false, false), -1);
    QVERIFY(errors.isEmpty());
    QVERIFY(!process.refusalText().isEmpty());

    // A name without '/' is looked up in PATH, where directories do not count.
    QStringList plain{helperPath(), QStringLiteral("exit"), QStringLiteral("0")};
    // The same object is used again after two refusals. A start that succeeds must clear the
    // earlier reason, or a caller would report an old failure.
    QCOMPARE(process.start(plain, directory.path(), true, false), 0);
    QVERIFY(process.refusalText().isEmpty());
    QVERIFY(process.waitForFinished(10000, status));
}

// In every row the child prints "o" to standard output and "e" to standard error. A row says which
// of the two still arrive as captured lines and which end up in files.
void TestProcess::redirections_data()
{
    QTest::addColumn<QStringList>("redirection");
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QStringList>("outputLines");
    QTest::addColumn<QStringList>("errorLines");
    QTest::addColumn<QStringList>("files"); // name=contents, \n written as |
    const QStringList none;
    QTest::newRow("detached >") << QStringList{">", "out.txt"} << QByteArray() << none << QStringList{"e"}
                                << QStringList{"out.txt=o|"};
    QTest::newRow("attached words consume only themselves")
        << QStringList{">log.txt", "2>err.txt"} << QByteArray() << none << none
        << QStringList{"log.txt=o|", "err.txt=e|"};
    QTest::newRow("&> sends both") << QStringList{"&>", "all.txt"} << QByteArray() << none << none
                                   << QStringList{"all.txt=o|e|"};
    // The entry "&1=<missing>" makes sure that "&1" is understood as the other stream and not as
    // the name of a file to create.
    QTest::newRow("2>&1 joins output lines") << QStringList{"2>&1"} << QByteArray() << QStringList{"o", "e"}
                                             << none << QStringList{"&1=<missing>"};
    // Standard output already goes to the file when "2>&1" is applied, so both texts land there
    // and nothing is captured.
    QTest::newRow("> file 2>&1") << QStringList{">", "both.txt", "2>&1"} << QByteArray() << none << none
                                 << QStringList{"both.txt=o|e|"};
    QTest::newRow("2> detached") << QStringList{"2>", "err.txt"} << QByteArray() << QStringList{"o"} << none
                                 << QStringList{"err.txt=e|"};
    // The file starts with "x", so "x|o|" shows that the new text follows the old. Plain ">" would
    // leave just "o|".
    QTest::newRow(">> appends") << QStringList{">>", "app.txt"} << QByteArray("x\n") << none
                                << QStringList{"e"} << QStringList{"app.txt=x|o|"};
    QTest::newRow("2>> attached appends") << QStringList{"2>>app.txt"} << QByteArray("x\n") << QStringList{"o"}
                                          << none << QStringList{"app.txt=x|e|"};
    // The first word claims standard output, so "&>" finds it taken. It then takes neither stream:
    // "e" is still captured and all.txt is not even created.
    QTest::newRow("first redirection wins") << QStringList{"1>out.txt", "&>all.txt"} << QByteArray() << none
                                            << QStringList{"e"}
                                            << QStringList{"out.txt=o|", "all.txt=<missing>"};
    QTest::newRow("> without file is dropped") << QStringList{">"} << QByteArray() << QStringList{"o"}
                                               << QStringList{"e"} << QStringList{};
    // A file that cannot be opened does not stop the child or lose its text: the status is still 0
    // and both lines are captured as if there were no redirection.
    QTest::newRow("unopenable file stays captured")
        << QStringList{">", "no/such/dir/out.txt"} << QByteArray() << QStringList{"o"} << QStringList{"e"}
        << QStringList{};
}

void TestProcess::redirections()
{
    QFETCH(QStringList, redirection);
    QFETCH(QByteArray, existing);
    QFETCH(QStringList, outputLines);
    QFETCH(QStringList, errorLines);
    QFETCH(QStringList, files);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    // Earlier contents are written to app.txt whatever the row redirects to, so a row that needs
    // them has to use that name.
    if (!existing.isEmpty()) {
        QFile file(directory.filePath(QStringLiteral("app.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(existing), existing.size());
    }
    const Outcome outcome = runHelper(QStringList{QStringLiteral("print"), QStringLiteral("o\n"), QStringLiteral("e\n")},
                                      directory.path(), redirectionOf(redirection));
    QVERIFY(outcome.ended);
    QCOMPARE(outcome.status, 0);
    QCOMPARE(outcome.output, outputLines);
    QCOMPARE(outcome.errors, errorLines);
    for (const QString &entry : files) {
        // The name ends at the first '=' and the rest is the contents. For "app.txt=x|o|" the name
        // is app.txt and the expected bytes are "x\no\n".
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        const QByteArray expected = entry.section(QLatin1Char('='), 1).toLatin1().replace('|', '\n');
        QCOMPARE(fileContents(directory.filePath(name)), expected);
    }
}

// A relative redirection file belongs to the working directory of the child. The parent must find
// it there without changing its own current directory, which the whole process shares.
void TestProcess::redirectionLeavesCurrentDirectory()
{
    QTemporaryDir directory;
    const QString before = QDir::currentPath();
    const QStringList arguments{helperPath(), QStringLiteral("print"), QStringLiteral("o\n")};
    OutputRedirection redirection;
    redirection.standardOutput = QStringLiteral("out.txt");
    QTxProcess process(nullptr, nullptr);
    QCOMPARE(process.start(arguments, directory.path(), true, false, redirection), 0);
    QCOMPARE(QDir::currentPath(), before);
    int status = -1;
    QVERIFY(process.waitForFinished(10000, status));
    QCOMPARE(fileContents(directory.filePath(QStringLiteral("out.txt"))), QByteArray("o\n"));
    // The same relative name seen from the directory of the test: a file here would mean that the
    // name was resolved in the wrong place.
    QVERIFY(!QFile::exists(QStringLiteral("out.txt")));
}

void TestProcess::redirectionWordsAreArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QStringList>("absentFiles");
    QTest::newRow("attached words") << QStringList{">x", "2>y", "&>z", "1>>w"} << QStringList{">x", "2>y", "&>z", "1>>w"}
                                    << QStringList{"x", "y", "z", "w"};
    // Taken as a redirection, ">" would swallow "obj" and the program would see two words instead
    // of four.
    QTest::newRow("detached word keeps what follows")
        << QStringList{"-o", ">", "obj", "src.c"} << QStringList{"-o", ">", "obj", "src.c"}
        << QStringList{"obj", ">"};
    QTest::newRow("2>&1") << QStringList{"2>&1", "last"} << QStringList{"2>&1", "last"} << QStringList{"&1"};
}

// Words that a shell would read as redirections reach the program unchanged,
// and no file is made for them.
void TestProcess::redirectionWordsAreArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, output);
    QFETCH(QStringList, absentFiles);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    QStringList lines;
    QTxProcess process(&lines, nullptr);
    // The backslash is doubled so that printf itself receives "\n" and makes the line end. It
    // repeats the format for every further argument, so each word comes back on its own line.
    const QStringList command = QStringList{QStringLiteral("printf"), QStringLiteral("%s\\n")} + arguments;
    QCOMPARE(process.start(command, directory.path(), true, false), 0);
    int status = -1;
    QVERIFY(process.waitForFinished(10000, status));
    QCOMPARE(status, 0);
    QCOMPARE(lines, output);
    for (const QString &name : absentFiles)
        QVERIFY2(!QFileInfo::exists(directory.filePath(name)), qPrintable(name));
}

// A child that leads its own process group takes everything it started
// along when it is killed, even members that ignore the hang-up.
void TestProcess::killReachesTheProcessGroup()
{
    QStringList lines;
    QTxProcess process(&lines, nullptr);
    // This has to be set before start. Without a group of its own, the child could be killed while
    // the sleep it started in the background lives on.
    process.setOwnProcessGroup(true);
    // An ignored signal stays ignored in the programs a shell starts, so neither sleep ends on
    // SIGHUP and the kill has to go on to SIGKILL. The echo of $! tells the test the process id of
    // the background sleep.
    const QStringList command{QStringLiteral("sh"), QStringLiteral("-c"),
                              QStringLiteral("trap '' HUP; sleep 60 & echo $!; sleep 60")};
    QCOMPARE(process.start(command, QString(), true, false), 0);
    int status = -1;
    QElapsedTimer timer;
    timer.start();
    // Lines are delivered from within poll, so the loop needs no body. It ends with the first
    // line, when the child ends, or after ten seconds, and the size check below tells these apart.
    while (lines.isEmpty() && process.poll(status) && !timer.hasExpired(10000)) {
    }
    QCOMPARE(lines.size(), 1);
    const pid_t background = lines.first().toInt();
    QVERIFY(background > 0);
    // The group gets 200 ms to end on the hang-up, which it ignores. The status SIGKILL then
    // proves that the second signal was needed.
    process.kill(200);
    QVERIFY(!process.isRunning());
    QCOMPARE(process.exitStatus(), SIGKILL);
    // The background sleep is gone (or a zombie waiting for its new parent).
    timer.restart();
    for (;;) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(background));
        if (!stat.open(QIODevice::ReadOnly))
            break;
        const QByteArray text = stat.readAll();
        // The line reads like "123 (sleep) Z 1". The name in brackets may itself contain a
        // bracket, so the last one is searched. In this example it is at index 10, and the state
        // letter two further on, at 12.
        const qsizetype close = text.lastIndexOf(')');
        if (close > 0 && text.mid(close + 2, 1) == "Z")
            break;
        QVERIFY2(!timer.hasExpired(5000), "background member of the group still runs");
        QThread::msleep(10);
    }
}

// CR, LF and CRLF each end one line. In "a\r\r\nb" the first CR ends "a", the second ends an empty
// line together with its LF, and "b" is handed on when the output ends. No output gives no line,
// not an empty one.
void TestProcess::lineEnds_data()
{
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CRLF") << "a\r\nb\n" << QStringList{"a", "b"};
    QTest::newRow("lone CR keeps the next byte") << "a\rb\n" << QStringList{"a", "b"};
    QTest::newRow("CR CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("last line without end") << "x\ndone" << QStringList{"x", "done"};
    QTest::newRow("only line without end") << "done" << QStringList{"done"};
    QTest::newRow("empty lines") << "\n\n" << QStringList{"", ""};
    QTest::newRow("nothing") << "" << QStringList{};
}

void TestProcess::lineEnds()
{
    QFETCH(QString, printed);
    QFETCH(QStringList, lines);
    // The same text goes to standard output and standard error. If the two shared the memory of a
    // CR or an unfinished line, one list would come out different.
    const Outcome outcome = runHelper({QStringLiteral("print"), printed, printed});
    QVERIFY(outcome.ended);
    QCOMPARE(outcome.output, lines);
    QCOMPARE(outcome.errors, lines);
}

void TestProcess::chunkBoundaries_data()
{
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QStringList>("lines");
    // The CR already ends "a", so the LF that opens the next chunk belongs to it and must not add
    // an empty line.
    QTest::newRow("CR | LF") << QStringList{"a\r", "\nb\n"} << QStringList{"out:a", "out:b"};
    QTest::newRow("CR | text") << QStringList{"a\r", "b\n"} << QStringList{"out:a", "out:b"};
    QTest::newRow("CR | CR LF") << QStringList{"a\r", "\r\n"} << QStringList{"out:a", "out:"};
    QTest::newRow("line over three chunks") << QStringList{"a", "b", "c\n"} << QStringList{"out:abc"};
    // An empty chunk must not make the splitter forget the CR before it; otherwise the LF would
    // count as a line end of its own.
    QTest::newRow("CR | empty | LF") << QStringList{"a\r", "", "\nb\n"} << QStringList{"out:a", "out:b"};
}

// The chunks end with a line end and finish is not called, so all lines must have been handed on
// and nothing may be held back.
void TestProcess::chunkBoundaries()
{
    QFETCH(QStringList, chunks);
    QFETCH(QStringList, lines);
    ChunkFeeder feeder;
    for (const QString &chunk : chunks)
        feeder.feed(0, chunk.toLatin1());
    QCOMPARE(feeder.lines, lines);
    QVERIFY(!feeder.hasPartialLine());
}

// Repeats the split between CR and LF with output that comes through a pipe from a child. The
// second CR is followed by text, so "c" must keep its first byte.
void TestProcess::carriageReturnAcrossRealReads()
{
    const Outcome outcome = runHelper({QStringLiteral("pieces"), QStringLiteral("a\r"), QStringLiteral("\nb\r"),
                                       QStringLiteral("c\n")});
    QVERIFY(outcome.ended);
    QCOMPARE(outcome.output, (QStringList{"a", "b", "c"}));
}

void TestProcess::exitStatuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::newRow("exit 0") << QStringList{"exit", "0"} << 0;
    QTest::newRow("exit 3") << QStringList{"exit", "3"} << 3;
    // The code is read as a signed byte: 200 - 256 = -56. In the same way 255 becomes -1, the
    // value that also stands for a program that could not be run.
    QTest::newRow("exit 200 reads as signed") << QStringList{"exit", "200"} << -56;
    QTest::newRow("exit 255") << QStringList{"exit", "255"} << -1;
    // A child ended by a signal reports the plain signal number, so the status alone does not tell
    // SIGKILL from an exit code of 9.
    QTest::newRow("SIGKILL") << QStringList{"signal", "9"} << 9;
    QTest::newRow("SIGTERM") << QStringList{"signal", "15"} << 15;
}

void TestProcess::exitStatuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    const Outcome outcome = runHelper(arguments);
    QVERIFY(outcome.ended);
    QCOMPARE(outcome.status, status);

    // Unless start failure reports are asked for, a missing program does not make start fail. It
    // answers 0, and the failure shows later as exit status -1.
    QTxProcess missing(nullptr, nullptr);
    QStringList program{QStringLiteral("/no/such/program")};
    QCOMPARE(missing.start(program, QString(), true, false), 0);
    int missingStatus = 0;
    QVERIFY(missing.waitForFinished(10000, missingStatus));
    QCOMPARE(missingStatus, -1);
}

void TestProcess::withoutCaptureStatusIsPolled()
{
    QTxProcess process(nullptr, nullptr);
    QStringList arguments{helperPath(), QStringLiteral("exit"), QStringLiteral("3")};
    const int started = process.start(arguments, QString(), false, false);
    // Without capture, start may answer with the exit status of the child instead of 0. Either way
    // the wait below must still succeed and give the 3.
    QVERIFY(started == 0 || started == 3);
    int status = 0;
    QVERIFY(process.waitForFinished(10000, status));
    QCOMPARE(status, 3);
}

void TestProcess::timeOutLeavesChildRunning()
{
    QTxProcess process(nullptr, nullptr);
    QStringList arguments{helperPath(), QStringLiteral("sleep"), QStringLiteral("20000")};
    QCOMPARE(process.start(arguments, QString(), true, false), 0);
    QElapsedTimer timer;
    timer.start();
    int status = 0;
    // False here means that the time ran out, not that the child failed. The child is left alone,
    // and the caller decides whether to wait again or kill it.
    QVERIFY(!process.waitForFinished(150, status));
    // The wait keeps its own clock; allow a little scheduling slack between the two.
    QVERIFY(timer.elapsed() >= 140);
    QVERIFY(timer.elapsed() < 5000);
    QVERIFY(process.isRunning());
    process.kill();
    QVERIFY(!process.isRunning());
    // The sleeping helper does not ignore the hang-up, so SIGHUP as the status shows that kill
    // tries this signal first and that it was enough.
    QCOMPARE(process.exitStatus(), int(SIGHUP));
}

void TestProcess::killEscalatesWhenHangupIsIgnored()
{
    QStringList lines;
    QTxProcess process(&lines, nullptr);
    QStringList arguments{helperPath(), QStringLiteral("ignore-hup")};
    QCOMPARE(process.start(arguments, QString(), true, false), 0);
    int status = 0;
    QElapsedTimer timer;
    timer.start();
    // The test waits for "ready" before it kills. A hang-up that arrived before the child ignores
    // the signal would end it, and the status would be SIGHUP instead of SIGKILL.
    while (lines.isEmpty() && timer.elapsed() < 10000)
        QVERIFY(process.poll(status));
    QCOMPARE(lines, QStringList{"ready"});
    timer.restart();
    process.kill(200);
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(process.exitStatus(), int(SIGKILL));
    // Once the child has ended, poll returns false and keeps giving the same status, so a late
    // caller still learns how it ended.
    QVERIFY(!process.poll(status));
    QCOMPARE(status, int(SIGKILL));
}

void TestProcess::standardInputPipe()
{
    QStringList lines;
    QTxProcess process(&lines, nullptr);
    QStringList arguments{helperPath(), QStringLiteral("cat")};
    // The last true asks for an input pipe, which write and closeInput work on.
    QCOMPARE(process.start(arguments, QString(), true, true), 0);
    const QByteArray input("hello\r\nworld");
    QCOMPARE(process.write(input.constData(), input.size()), qint64(input.size()));
    // The child reads until its input ends. Without this call it would go on waiting, and the wait
    // below would run out after ten seconds.
    process.closeInput();
    int status = -1;
    QVERIFY(process.waitForFinished(10000, status));
    QCOMPARE(status, 0);
    QCOMPARE(lines, (QStringList{"hello", "world"}));
}

void TestProcess::writeToVanishedChildFails()
{
    QTxProcess process(nullptr, nullptr);
    QStringList arguments{helperPath(), QStringLiteral("sleep"), QStringLiteral("20000")};
    QCOMPARE(process.start(arguments, QString(), true, true), 0);
    ::kill(process.processId(), SIGKILL);
    // Gives the killed child time to go, and with it the reading end of the pipe. While that end
    // is open, the byte would fit into the pipe buffer and the write would succeed.
    usleep(200 * 1000);
    // Without protection the write would raise SIGPIPE and end the test.
    QCOMPARE(process.write("x", 1), qint64(-1));
    QCOMPARE(errno, EPIPE);
    int status = 0;
    // The signal was sent past the object, yet the object still has to collect the child and
    // report SIGKILL.
    QVERIFY(process.waitForFinished(10000, status));
    QCOMPARE(status, int(SIGKILL));
}

void TestProcess::workingDirectory()
{
    QTemporaryDir directory;
    const Outcome outcome = runHelper({QStringLiteral("cwd")}, directory.path());
    // The child reports its directory with symbolic links resolved, and the temporary directory
    // may be reached through one, so the canonical path is compared.
    QCOMPARE(outcome.output, QStringList{QFileInfo(directory.path()).canonicalFilePath()});

    // A directory that does not exist must not let the program run somewhere else: the child ends
    // with -1 and prints nothing.
    const Outcome missing = runHelper({QStringLiteral("cwd")}, directory.filePath(QStringLiteral("gone")));
    QVERIFY(missing.ended);
    QCOMPARE(missing.status, -1);
    QVERIFY(missing.output.isEmpty());
}

void TestProcess::linesDecodedWithNamedEncoding()
{
    QStringList utf8Lines, latinLines;
    // Both runs print the same bytes. The first list is decoded as UTF-8, while the second process
    // gets no encoding name and turns every byte into a character of its own, so two characters
    // become four.
    for (auto [list, encoding] : {std::pair{&utf8Lines, QByteArray("UTF-8")}, std::pair{&latinLines, QByteArray()}}) {
        QTxProcess process(list, nullptr, encoding);
        QStringList arguments{helperPath(), QStringLiteral("print"), QString::fromLatin1("\xc3\xa9\n")};
        QCOMPARE(process.start(arguments, QString(), true, false), 0);
        int status = -1;
        QVERIFY(process.waitForFinished(10000, status));
    }
    // Arguments travel in the local 8-bit encoding (UTF-8): U+00C3 U+00A9 as four bytes.
    QCOMPARE(utf8Lines, QStringList{QString::fromLatin1("\xc3\xa9")});
    QCOMPARE(latinLines, QStringList{QString::fromLatin1("\xc3\x83\xc2\xa9")});
}

void TestProcess::ownProcessId()
{
    QCOMPARE(currentProcessId(), getpid());
}

void TestProcess::largeOutputArrivesWhole()
{
    const Outcome outcome = runHelper({QStringLiteral("lines"), QStringLiteral("200000")});
    QVERIFY(outcome.ended);
    QCOMPARE(outcome.output.size(), 200000);
    QCOMPARE(outcome.output.first(), QStringLiteral("line 1"));
    QCOMPARE(outcome.output[99999], QStringLiteral("line 100000"));
    QCOMPARE(outcome.output.last(), QStringLiteral("line 200000"));
}

void TestProcess::grandchildHoldingPipeDoesNotDelayEnd()
{
    QElapsedTimer timer;
    timer.start();
    const Outcome outcome = runHelper({QStringLiteral("background"), QStringLiteral("3000")});
    QVERIFY(outcome.ended);
    QCOMPARE(outcome.status, 0);
    QCOMPARE(outcome.output, QStringList{"parent done"});
    // The limit lies below the 3000 ms given to the background process. A wait that lasted until
    // the pipe was closed at every end would exceed it; the end of the child itself must be
    // enough.
    QVERIFY(timer.elapsed() < 2500);
}

void TestProcess::worksWithStandardDescriptorsClosed()
{
    // With standard input closed, the redirection file would be opened as
    // descriptor 0, where the child puts its input pipe.
    const int savedInput = dup(STDIN_FILENO);
    QVERIFY(savedInput >= 0);
    ::close(STDIN_FILENO);
    QTemporaryDir directory;
    QTxProcess process(nullptr, nullptr);
    const QStringList arguments{helperPath(), QStringLiteral("cat")};
    OutputRedirection redirection;
    redirection.standardOutput = QStringLiteral("out.txt");
    const int started = process.start(arguments, directory.path(), true, true, redirection);
    const qint64 written = process.write("in\n", 3);
    process.closeInput();
    int status = -1;
    const bool ended = process.waitForFinished(10000, status);
    // Restored before the first check on the results, because a failed check leaves the function
    // and later tests would run without standard input. The results are kept in variables until
    // then.
    dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    QCOMPARE(started, 0);
    QCOMPARE(written, qint64(3));
    QVERIFY(ended);
    QCOMPARE(status, 0);
    QCOMPARE(fileContents(directory.filePath(QStringLiteral("out.txt"))), QByteArray("in\n"));
}

void TestProcess::startFailureReported_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("directory"); // relative to a temporary directory
    QTest::addColumn<bool>("capture");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing program") << "no-such-program-anywhere" << "" << true
                                     << "cannot run no-such-program-anywhere: No such file or directory";
    QTest::newRow("missing program, no capture") << "/no/such/program" << "" << false
                                                 << "cannot run /no/such/program: No such file or directory";
    // The program "true" exists, and the error comes from the working directory. The message still
    // names the program, so the two cases read alike.
    QTest::newRow("missing working directory") << "true" << "gone" << true
                                               << "cannot run true: No such file or directory";
    // The file plain.txt is created by the test without permission to execute, so it is found but
    // refused.
    QTest::newRow("not executable") << "./plain.txt" << "" << true << "cannot run ./plain.txt: Permission denied";
}

// Asked to, a start that cannot run the program says so at once: no child
// is left, and the exit status is -1 as for a child that failed.
void TestProcess::startFailureReported()
{
    QFETCH(QString, program);
    QFETCH(QString, directory);
    QFETCH(bool, capture);
    QFETCH(QString, reason);
    QTemporaryDir base;
    QFile plain(base.filePath(QStringLiteral("plain.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QStringList output, errors;
    QTxProcess process(&output, &errors);
    // This setting changes the answer of start: exitStatuses gets 0 for a missing program and the
    // failure as a later status, while here start itself returns -1.
    process.setReportStartFailure(true);
    const QString workingDirectory = directory.isEmpty() ? base.path() : base.filePath(directory);
    QCOMPARE(process.start({program}, workingDirectory, capture, false), -1);
    QVERIFY(!process.isRunning());
    QCOMPARE(process.refusalText(), reason);
    // The reason becomes an error line just when output is captured. Without capture, refusalText
    // is the place to get it.
    QCOMPARE(errors, capture ? QStringList{reason} : QStringList{});
    int status = 0;
    QVERIFY(!process.poll(status));
    QCOMPARE(status, -1);

    // A program that runs is started as before.
    QCOMPARE(process.start({helperPath(), QStringLiteral("exit"), QStringLiteral("4")}, base.path(), true, false), 0);
    QVERIFY(process.refusalText().isEmpty());
    QVERIFY(process.waitForFinished(10000, status));
    QCOMPARE(status, 4);
}

// The package depends on where the tool lies below the installation as well as on its name: cc1
// belongs to one package under the ARM directory and to another under the host directory. An empty
// package means that no advice is added to the error.
void TestProcess::missingToolNamesItsPackage_data()
{
    QTest::addColumn<QString>("program"); // below the installation, or absolute elsewhere
    QTest::addColumn<QString>("package");
    QTest::newRow("ARM compiler proper") << "gcc/arm-none-eabi/bin/cc1" << "gcc-arm-none-eabi";
    QTest::newRow("ARM C++ compiler proper") << "gcc/arm-none-eabi/bin/cc1plus" << "gcc-arm-none-eabi";
    QTest::newRow("ARM assembler") << "gcc/arm-none-eabi/bin/as" << "binutils-arm-none-eabi";
    QTest::newRow("ARM objcopy") << "gcc/arm-none-eabi/bin/objcopy" << "binutils-arm-none-eabi";
    QTest::newRow("ARM debugger") << "gcc/arm-none-eabi/bin/gdb" << "gdb-multiarch";
    QTest::newRow("compiler driver") << "bin/cc" << "gcc-arm-none-eabi";
    QTest::newRow("clang") << "llvm/bin/clang" << "clang-16";
    QTest::newRow("LLVM linker") << "llvm/bin/ld.lld" << "lld-16";
    QTest::newRow("static analyser") << "llvm/bin/clang-tidy" << "clang-tidy";
    QTest::newRow("host compiler proper") << "gcc/x86_64-linux-gnu/bin/cc1" << "gcc";
    QTest::newRow("host linker") << "gcc/x86_64-linux-gnu/bin/ld" << "binutils";
    QTest::newRow("the installation's own program") << "bin/mkld" << "";
    // The path ends like the first row but does not lie below the installation, so it must not
    // lead to a package.
    QTest::newRow("outside the installation") << "/no/such/gcc/arm-none-eabi/bin/cc1" << "";
}

// A link of the installation's tool chain that leads nowhere (the package
// is not installed) is refused with the package that brings the tool.
void TestProcess::missingToolNamesItsPackage()
{
    QFETCH(QString, program);
    QFETCH(QString, package);
    QTemporaryDir installation;
    const QString root = QDir(installation.path()).canonicalPath();
    // The install directory is shared by the whole test process, so the earlier value is kept and
    // set again at the end.
    const QString previous = installDirectory().toString();
    QVERIFY(QDir(root).mkpath(QStringLiteral("bin")));
    setInstallDirectory(root + QStringLiteral("/bin/studio"), 1);
    const QString path = QDir::isAbsolutePath(program) ? program : root + QLatin1Char('/') + program;
    QVERIFY(QDir().mkpath(QFileInfo(path).path()) || QDir::isAbsolutePath(program));
    // Makes a link whose target does not exist. Starting it fails with the same error as a missing
    // file, so the package name has to be derived from the path of the link. The absolute row gets
    // no link, as its path itself is missing.
    if (!QDir::isAbsolutePath(program))
        QVERIFY(QFile::link(root + QStringLiteral("/gone/tool"), path));
    QCOMPARE(toolPackageOf(path), package);
    QStringList output, errors;
    QTxProcess process(&output, &errors);
    process.setReportStartFailure(true);
    QCOMPARE(process.start({path}, root, true, false), -1);
    const QString reason = QStringLiteral("cannot run ") + path + QStringLiteral(": No such file or directory");
    // For the first row the text ends in "cc1: No such file or directory (install
    // gcc-arm-none-eabi)". Without a package the plain reason stands alone.
    QCOMPARE(process.refusalText(),
             package.isEmpty() ? reason : reason + QStringLiteral(" (install ") + package + QLatin1Char(')'));
    // The build log's line says the same.
    const QString logged = QStringLiteral("Error starting process ") + QFileInfo(path).fileName();
    QCOMPARE(processStartErrorText(QFileInfo(path).fileName(), path),
             package.isEmpty() ? logged : logged + QStringLiteral(" (install ") + package + QLatin1Char(')'));
    if (!previous.isEmpty())
        setInstallDirectory(previous + QStringLiteral("/bin/studio"), 1);
}

// A poll that may not wait answers at once while the child is silent.
void TestProcess::pollWithoutWaiting()
{
    QTxProcess process(nullptr, nullptr);
    QCOMPARE(process.start({QStringLiteral("sleep"), QStringLiteral("10")}, QString(), true, false), 0);
    QElapsedTimer timer;
    timer.start();
    int status = 0;
    // The second argument is the longest wait in milliseconds. Every poll must return true, since
    // the child sleeps for ten seconds and is still running.
    for (int i = 0; i < 1000; ++i)
        QVERIFY(process.poll(status, 0));
    // A thousand polls that waited 1 ms each would take a second.
    QVERIFY2(timer.elapsed() < 900, qPrintable(QString::number(timer.elapsed())));
    // With no time allowed for a gentle end, the child must still be gone when kill returns.
    process.kill(0);
    QVERIFY(!process.isRunning());
}

void TestProcess::readWaitsForOutput_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("wait");
    QTest::addColumn<qint64>("answer");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("atLeast"); // milliseconds the read must have waited
    // The last sleep keeps the pipe open, so the read has to return because bytes came and not
    // because the output ended. The lower bound is 250 and not 300 ms, as the child is already
    // running when the clock starts.
    QTest::newRow("output comes late") << "sleep 0.3; printf abc; sleep 5" << 5000 << qint64(3) << QByteArray("abc")
                                       << 0 << 250;
    // An error of ETIMEDOUT tells silence apart from the end of the output, for which the next row
    // expects 0.
    QTest::newRow("output never comes") << "sleep 5" << 300 << qint64(-1) << QByteArray() << int(ETIMEDOUT) << 290;
    QTest::newRow("output ends") << "exit 0" << 5000 << qint64(0) << QByteArray() << 0 << 0;
    QTest::newRow("no wait") << "sleep 5" << 0 << qint64(-1) << QByteArray() << int(ETIMEDOUT) << 0;
}

void TestProcess::readWaitsForOutput()
{
    QFETCH(QString, script);
    QFETCH(int, wait);
    QFETCH(qint64, answer);
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    QFETCH(int, atLeast);
    QTxProcess process(nullptr, nullptr);
    QCOMPARE(process.start({QStringLiteral("/bin/sh"), QStringLiteral("-c"), script}, QString(), true, true), 0);
    char buffer[16] = {};
    QElapsedTimer timer;
    timer.start();
    errno = 0;
    QCOMPARE(process.read(buffer, sizeof buffer, wait), answer);
    // The error is copied before the timer and the further checks make calls that could change
    // errno.
    const int readError = errno;
    QVERIFY(timer.elapsed() >= atLeast);
    // Below both the 5000 ms wait and the five-second sleeps, so a read that waited for its full
    // time or for the end of the child fails here.
    QVERIFY(timer.elapsed() < 4000);
    if (answer < 0)
        QCOMPARE(readError, error);
    // An answer of -1 is raised to 0, since a negative length would make QByteArray measure the
    // buffer as a C string.
    QCOMPARE(QByteArray(buffer, int(qMax(answer, qint64(0)))), bytes);
    process.kill(100);
}

// A subclass's destructor still reads and reaps its child after the class
// that handles lines has gone: from then on lines are dropped.
void TestProcess::discardedOutputReachesNoHandler()
{
    // "one" is complete and delivered, while "two" is still held back when the output is
    // discarded. Neither the line end that follows nor finish may hand it on, and it must not
    // count as a partial line afterwards.
    ChunkFeeder feeder;
    feeder.feed(0, "one\ntwo");
    feeder.discardOutput();
    feeder.feed(0, "\nthree\n");
    feeder.feed(1, "four\n");
    feeder.finish();
    QCOMPARE(feeder.lines, QStringList{QStringLiteral("out:one")});
    QVERIFY(!feeder.hasPartialLine());
}

// Makes a main with a QCoreApplication, so the tests need no display. The methods defined below it
// run as well, because the class declares them above.
QTEST_GUILESS_MAIN(TestProcess)
void TestProcess::longLinesComeInPieces_data()
{
    // The limit is taken from the class, but the expected pieces spell it out as 1048576, so a new
    // limit needs new texts here.
    constexpr qsizetype mebibyte = Process::maximumLineLength;
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("at the limit, whole") << QByteArray(mebibyte, 'a') + "\nb\n" << true
                                         << QStringList{"whole 1048576 61", "whole 1 62"};
    // 2621440 bytes are two full pieces and a rest of 524288. The following "b" is whole, which
    // shows that the state of the long line is gone after its end.
    QTest::newRow("two and a half limits")
        << QByteArray(mebibyte * 5 / 2, 'a') + "\nb\n" << true
        << QStringList{"first 1048576 61", "continued 1048576 61", "continued 524288 61", "whole 1 62"};
    // The limit would fall after the first of the three bytes of the last character. The cut moves
    // back by one byte, to 1048575, and the character goes whole into the next piece, which ends
    // in ac.
    QTest::newRow("cut before a character the limit would split")
        << QByteArray(mebibyte - 1, 'a') + "\xe2\x82\xac\n" << true
        << QStringList{"first 1048575 61", "continued 3 ac"};
    // These bytes can only continue a character and none starts one. Going back to look for a
    // start must give up, and the cut stays at the limit.
    QTest::newRow("bytes that are no UTF-8 cut at the limit")
        << QByteArray(mebibyte + 4, '\x80') + "\n" << true << QStringList{"first 1048576 80", "continued 4 80"};
    QTest::newRow("never ended") << QByteArray(mebibyte * 3 / 2, 'a') << false
                                 << QStringList{"first 1048576 61", "continued 524288 61"};
}

// A line longer than the limit is handed on in pieces as it arrives, so
// the splitter never holds much more than the limit; the next line is
// whole again.
void TestProcess::longLinesComeInPieces()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, ended);
    PieceRecorder recorder;
    // Sixteen chunks of 65536 bytes make exactly one limit. In the first row the line end comes
    // with the seventeenth, so the splitter must not cut a line that has just reached the limit
    // before it sees what follows.
    for (qsizetype at = 0; at < output.size(); at += 65536)
        recorder.feed(output.mid(at, 65536));
    // Only a line without an end needs finish to hand on its rest. The other rows must have
    // delivered everything by then.
    if (!ended)
        recorder.finish();
    QVERIFY(!recorder.hasPartialLine());
    QTEST(recorder.pieces, "pieces");
}

// The child starts with no signal blocked and SIGPIPE at its default,
// whatever the starting thread blocks or the IDE ignores: a tool that
// writes into a closed pipe ends as it would from a shell.
void TestProcess::childStartsWithPlainSignals()
{
    // A new process inherits the signal mask of the thread that starts it, and ignored signals
    // stay ignored when a program is executed. Both are set up here, so the child would show them
    // if they were not reset.
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    struct sigaction ignore = {}, before = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &before);
    QStringList lines;
    QTxProcess process(&lines, nullptr);
    // The child reads /proc/self/status, where self is grep, so it reports the signal state that
    // it was started with.
    const QStringList arguments{QStringLiteral("grep"), QStringLiteral("-E"), QStringLiteral("^Sig(Blk|Ign):"),
                                QStringLiteral("/proc/self/status")};
    const int started = process.start(arguments, QString(), true, false);
    int status = 1;
    const bool ended = started == 0 && process.waitForFinished(10000, status);
    // The old signal state is put back before any check can leave the function, as later tests run
    // in this same thread.
    sigaction(SIGPIPE, &before, nullptr);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    QVERIFY(ended);
    QCOMPARE(status, 0);
    QCOMPARE(lines.size(), 2);
    for (const QString &line : lines) {
        // A line looks like "SigBlk:", a tab and a hexadecimal mask, in which signal n has bit n -
        // 1. SIGPIPE is 13 on Linux, so its bit is 0x1000. For SigIgn just this bit is checked, as
        // other signals may have been ignored from outside.
        const qulonglong mask = line.section(QLatin1Char('\t'), 1).trimmed().toULongLong(nullptr, 16);
        if (line.startsWith(QLatin1String("SigBlk")))
            QCOMPARE(mask, 0ULL);
        else
            QCOMPARE(mask & (1ULL << (SIGPIPE - 1)), 0ULL);
    }
}

// A script without a "#!" line is run by the shell, as a shell would run
// it, with its arguments.
void TestProcess::scriptWithoutInterpreterLineRunsInTheShell()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("plain-script"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("echo \"ran with $1\"\n");
    // Closing writes the text out and ends the write access; Linux refuses to execute a file that
    // is still open for writing.
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QStringList lines;
    QTxProcess process(&lines, nullptr);
    // The argument contains a blank and must reach the script as $1 in one piece, which the
    // expected line "ran with an argument" shows.
    QCOMPARE(process.start({path, QStringLiteral("an argument")}, QString(), true, false), 0);
    int status = 1;
    QVERIFY(process.waitForFinished(10000, status));
    QCOMPARE(status, 0);
    QCOMPARE(lines, QStringList{QStringLiteral("ran with an argument")});
}

#include "tst_process.moc"
