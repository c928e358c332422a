// Real gdb output: a small C program built with gcc -g is stopped in main by
// gdb's machine interface, a fixed list of commands is answered, and every
// line gdb printed must be classified and parsed, with the answers the
// debugger relies on where it reads them.

#include "debugger/host/gdbframe.h"
#include "debugger/host/gdbmirecord.h"
#include "debugger/host/gdbmiresult.h"
#include "debugger/host/gdbthread.h"
#include "tests/hostdebugger/testgdb.h"
#include "tests/testrequire.h"

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// One command a line, each with its token (its line number from 1). gdb
// in batch mode reads no MI commands from a command file, so they go to
// its standard input, the last one ending it.
const char *const commands[] = {
    "-break-insert main",                                   // 1
    "-exec-run",                                            // 2
    "-exec-next",                                           // 3
    "-exec-next",                                           // 4
    "-data-list-changed-registers",                         // 5
    "-stack-list-frames",                                   // 6
    "-stack-list-locals 1",                                 // 7
    "-data-list-register-names",                            // 8
    "-thread-info",                                         // 9
    "-var-create p * p",                                    // 10
    "-var-list-children --all-values p",                    // 11
    "-symbol-list-lines oracle.c",                          // 12
    "-data-disassemble -s $pc -e \"$pc + 16\" -- 0",        // 13
    "-break-insert no_such_function_here",                  // 14
    "-gdb-exit",                                            // 15
};

struct Answer
{
    QString resultClass;
    std::shared_ptr<GDBMIResult> results;
};

} // namespace

class TestGdbmiOracle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyLineIsClassifiedAndParsed();
    void answers_data();
    void answers();
    void frameRecord();
    void threadRecord();

private:
    bool haveAnswers();

    QTemporaryDir m_dir;
    QStringList m_lines;
    QString m_runError;
    QMap<int, Answer> m_answers;
};

void TestGdbmiOracle::initTestCase()
{
    const QString gcc = testrequire::requireProgram(QStringLiteral("gcc"), QStringLiteral("gcc"));
    const QString gdb = gdbsession::requireGdb();
    if (gcc.isEmpty() || gdb.isEmpty())
        return;
    QVERIFY(m_dir.isValid());
    const QString source = QFINDTESTDATA("data/oracle.c");
    QVERIFY(!source.isEmpty());
    QVERIFY(QFile::copy(source, m_dir.filePath(QStringLiteral("oracle.c"))));

    QProcess compile;
    compile.setWorkingDirectory(m_dir.path());
    compile.start(gcc, {QStringLiteral("-g"), QStringLiteral("-O0"), QStringLiteral("-o"), QStringLiteral("oracle"),
                        QStringLiteral("oracle.c")});
    QVERIFY(compile.waitForFinished(60000));
    QVERIFY2(compile.exitCode() == 0, compile.readAllStandardError().constData());

    QByteArray input;
    int token = 0;
    for (const char *command : commands)
        input += QByteArray::number(++token) + command + '\n';
    QProcess debug;
    debug.setWorkingDirectory(m_dir.path());
    // No symbol server: gdb would ask whether to use one, or fetch.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DEBUGINFOD_URLS"));
    debug.setProcessEnvironment(environment);
    debug.start(gdb, {QStringLiteral("-nx"), QStringLiteral("-q"), QStringLiteral("--interpreter=mi"),
                      QStringLiteral("./oracle")});
    QVERIFY(debug.waitForStarted(30000));
    debug.write(input);
    debug.closeWriteChannel();
    if (!debug.waitForFinished(120000)) {
        debug.kill();
        debug.waitForFinished();
        QFAIL("gdb did not finish its commands in two minutes");
    }
    const QString output = QString::fromUtf8(debug.readAllStandardOutput());
    m_lines = output.split(u'\n');
    for (QString &line : m_lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        GDBMIRecord record;
        if (!GDBMIRecord::split(line, record) || record.kind() != u'^' || record.token().isEmpty())
            continue;
        auto results = std::make_shared<GDBMIResult>();
        results->parse(record.results());
        m_answers.insert(record.token().toInt(), Answer{record.resultClass(), results});
    }
    QVERIFY2(m_answers.contains(14), qPrintable(output.right(4000) + debug.readAllStandardError()));
}

bool TestGdbmiOracle::haveAnswers()
{
    // Without gcc or gdb initTestCase has reported (and failed under CI).
    return testrequire::require(!m_answers.isEmpty(), QStringLiteral("gdb gave no answers"));
}

void TestGdbmiOracle::everyLineIsClassifiedAndParsed()
{
    if (!haveAnswers())
        return;
    for (const QString &line : std::as_const(m_lines)) {
        GDBMIRecord record;
        if (!GDBMIRecord::split(line, record)) {
            // The program was never let run to its output: only prompts.
            QVERIFY2(line.isEmpty() || line == u"(gdb) ", qPrintable(line));
            continue;
        }
        // A stream's C string parses as one unnamed string; results as results.
        const QString text = record.isStream() ? record.rest() : record.results();
        GDBMIResult result;
        QVERIFY2(result.parse(text), qPrintable(line));
        if (record.isStream())
            QCOMPARE(result.stringValue(u""), record.streamText());
    }
}

void TestGdbmiOracle::answers_data()
{
    QTest::addColumn<int>("token");
    QTest::addColumn<QString>("resultClass");
    QTest::addColumn<QString>("path");
    // equals: the string values are `expected`; contains: they hold its
    // first text; endsWith: one of them ends with it.
    QTest::addColumn<QString>("check");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("breakpoint") << 1 << "done" << "bkpt.func" << "equals" << QStringList{"main"};
    QTest::newRow("breakpoint number") << 1 << "done" << "bkpt.number" << "equals" << QStringList{"1"};
    QTest::newRow("run") << 2 << "running" << "" << "equals" << QStringList();
    QTest::newRow("changed registers") << 5 << "done" << "changed-registers.*" << "contains" << QStringList{"16"};
    QTest::newRow("frame function") << 6 << "done" << "stack.frame.func" << "equals" << QStringList{"main"};
    QTest::newRow("frame line") << 6 << "done" << "stack.frame.line" << "equals" << QStringList{"17"};
    QTest::newRow("locals") << 7 << "done" << "locals..name" << "equals" << QStringList{"p", "text", "sum"};
    // gdb writes the C string with both escapes, and MI escapes that again:
    // the backslash before the closing quote must not end the value early.
    QTest::newRow("string local") << 7 << "done" << "locals..value" << "endsWith"
                                  << QStringList{"\"say \\\"hi\\\"\\\\\""};
    QTest::newRow("register names") << 8 << "done" << "register-names." << "contains" << QStringList{"rip"};
    QTest::newRow("thread function") << 9 << "done" << "threads..frame.func" << "equals" << QStringList{"main"};
    QTest::newRow("thread state") << 9 << "done" << "threads..state" << "equals" << QStringList{"stopped"};
    QTest::newRow("variable object") << 10 << "done" << "type" << "equals" << QStringList{"struct point"};
    QTest::newRow("children") << 11 << "done" << "children.child.exp" << "equals" << QStringList{"x", "y"};
    QTest::newRow("child values") << 11 << "done" << "children.child.value" << "equals" << QStringList{"1", "2"};
    QTest::newRow("line table") << 12 << "done" << "lines..line" << "contains" << QStringList{"17"};
    QTest::newRow("disassembly") << 13 << "done" << "asm_insns..func-name" << "contains" << QStringList{"main"};
    QTest::newRow("bad location") << 14 << "error" << "msg" << "contains"
                                  << QStringList{"Function \"no_such_function_here\" not defined."};
}

void TestGdbmiOracle::answers()
{
    QFETCH(int, token);
    QFETCH(QString, resultClass);
    QFETCH(QString, path);
    QFETCH(QString, check);
    QFETCH(QStringList, expected);

    if (!haveAnswers())
        return;
    QVERIFY2(m_answers.contains(token), commands[token - 1]);
    const Answer &answer = m_answers[token];
    QCOMPARE(answer.resultClass, resultClass);
    if (path.isEmpty())
        return;
    const QStringList values = answer.results->stringValues(path);
    if (check == u"equals")
        QCOMPARE(values, expected);
    else if (check == u"contains")
        QVERIFY2(values.contains(expected.first()), qPrintable(values.join(u'|')));
    else
        QVERIFY2(std::any_of(values.begin(), values.end(),
                             [&](const QString &value) { return value.endsWith(expected.first()); }),
                 qPrintable(values.join(u'|')));
}

void TestGdbmiOracle::frameRecord()
{
    if (!haveAnswers())
        return;
    const GDBMIResult *tuple = m_answers[6].results->find(u"stack.frame");
    QVERIFY(tuple);
    const auto frame = GDBFrame::fromTuple(*tuple);
    QCOMPARE(frame->function(), QStringLiteral("main"));
    QCOMPARE(frame->line(), 17);
    QVERIFY(frame->file().endsWith(QStringLiteral("/oracle.c")));
    // A position-independent program runs above 4 GiB: all 64 bits are kept.
    QCOMPARE(frame->address(), tuple->stringValue(u"addr").toULongLong(nullptr, 16));
    QVERIFY(frame->address() > 0xFFFFFFFFu);
}

void TestGdbmiOracle::threadRecord()
{
    if (!haveAnswers())
        return;
    const GDBMIResult *tuple = m_answers[9].results->find(u"threads.");
    QVERIFY(tuple);
    const auto thread = GDBThread::fromTuple(*tuple);
    QVERIFY(tuple->stringValue(u"target-id").startsWith(QStringLiteral("Thread ")));
    QVERIFY(!thread->text(0).startsWith(QStringLiteral("Thread ")));
    QCOMPARE(thread->text(1), QStringLiteral("main"));
    QCOMPARE(thread->text(3), QStringLiteral("stopped"));
}

QTEST_GUILESS_MAIN(TestGdbmiOracle)
#include "tst_gdbmioracle.moc"
