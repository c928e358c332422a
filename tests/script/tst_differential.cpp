// The differential suite: every program in data/differential runs through
// esrun, node (with a one-line print prelude) and duk, and all three must
// print the same lines. The programs keep to the language subset and out of
// the engine's documented deviations, which have tests of their own.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "tests/testrequire.h"

namespace {

constexpr testrequire::Program engines[] = {{"node", "nodejs"}, {"duk", "duktape"}};

struct RunResult
{
    QString output;
    QString problem;  // empty when the program ran and exited 0
};

// Failures travel back in the problem field, because QVERIFY returns without a value and so cannot
// be used in a function that returns a result. The caller must check problem before it relies on
// output.
RunResult runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // Keeping the channels apart stops warnings on standard error from mixing into the output that
    // is compared between engines.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    RunResult result;
    if (!process.waitForStarted(10000)) {
        result.problem = QStringLiteral("%1 did not start").arg(program);
        return result;
    }
    if (!process.waitForFinished(60000)) {
        // After the kill the process must still be waited for; otherwise the QProcess would be
        // destroyed while its child is running. One endless program then costs a minute and fails
        // its own row.
        process.kill();
        process.waitForFinished();
        result.problem = QStringLiteral("%1 did not finish").arg(program);
        return result;
    }
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    // The exit status is tested as well as the code, since a crashed program has no meaningful
    // exit code.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        result.problem = QStringLiteral("%1 exited %2: %3")
                             .arg(program)
                             .arg(process.exitCode())
                             .arg(QString::fromUtf8(process.readAllStandardError()));
    return result;
}

QString programDirectory()
{
    // The macro must expand to a string literal, because the path is joined to it by the compiler.
    return QStringLiteral(TESSARY_TEST_DATA "/differential");
}

} // namespace

class TestDifferential : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // findExecutable returns an empty string when it finds nothing, and that is no failure
        // here: the comparison rows return early when requirePrograms says no, and
        // esrunReportsFailures needs neither engine. A missing esrun does fail, which keeps all
        // tests from running.
        m_node = QStandardPaths::findExecutable(QStringLiteral("node"));
        m_duk = QStandardPaths::findExecutable(QStringLiteral("duk"));
        m_esrun = QStringLiteral(TESSARY_BINARY_DIR "/tests/esrun");
        QVERIFY2(QFileInfo(m_esrun).isExecutable(), qPrintable(m_esrun));
        QVERIFY(m_workDirectory.isValid());
    }

    void agreesWithNodeAndDuk_data()
    {
        QTest::addColumn<QString>("file");
        const QStringList files = QDir(programDirectory()).entryList({QStringLiteral("*.js")}, QDir::Files, QDir::Name);
        // With no files there would be no row and nothing compared, so a wrong data directory is
        // made to fail here.
        QVERIFY(!files.isEmpty());
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << file;
    }

    void agreesWithNodeAndDuk()
    {
        QFETCH(QString, file);
        if (!testrequire::requirePrograms(engines))
            return;
        const QString path = programDirectory() + QLatin1Char('/') + file;
        const RunResult ours = runProgram(m_esrun, {path});
        QVERIFY2(ours.problem.isEmpty(), qPrintable(ours.problem));
        // Engines that all print nothing would agree without proving anything, so each program has
        // to print at least one line.
        QVERIFY(!ours.output.isEmpty());

        // node has no print: a one-line prelude gives it duk's.
        QFile source(path);
        QVERIFY(source.open(QIODevice::ReadOnly));
        // The copy goes to the work directory under its own name, which leaves the source file
        // untouched for esrun and duk.
        const QString nodeProgram = m_workDirectory.filePath(file);
        QFile prelude(nodeProgram);
        QVERIFY(prelude.open(QIODevice::WriteOnly));
        // String is applied to each argument before console.log sees it, so [1, 2] prints as 1,2
        // and not in node's own array notation, and print() gives an empty line.
        prelude.write("function print() { console.log([].map.call(arguments, String).join(' ')); }\n");
        prelude.write(source.readAll());
        // Closing flushes the buffered text; node could otherwise read a program that is cut
        // short.
        prelude.close();
        const RunResult node = runProgram(m_node, {nodeProgram});
        QVERIFY2(node.problem.isEmpty(), qPrintable(node.problem));
        QCOMPARE(ours.output, node.output);

        const RunResult duk = runProgram(m_duk, {path});
        QVERIFY2(duk.problem.isEmpty(), qPrintable(duk.problem));
        QCOMPARE(ours.output, duk.output);
    }

    void esrunReportsFailures_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::newRow("print") << "print('a', 1, null, [1, 2]); print()" << 0 << "a 1 null 1,2\n\n" << "";
        // The line printed before the error must still reach standard output, while the message
        // goes to standard error with exit code 1. Exit code 2 in the next row marks a fatal
        // error, here from endless recursion.
        QTest::newRow("script error") << "print(1); var n = 5; n()" << 1 << "1\n" << "uncaught: not a function object\n";
        QTest::newRow("fatal error") << "function f() { return f() } f()" << 2 << ""
                                     << "fatal: virtual machine stack too small\n";
    }

    void esrunReportsFailures()
    {
        QFETCH(QString, program);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, error);
        const QString path = m_workDirectory.filePath(QStringLiteral("failure.js"));
        QFile file(path);
        // All rows write to the same path, so the file is truncated; a longer earlier program
        // would otherwise leave its tail behind.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(program.toUtf8());
        file.close();
        QProcess process;
        process.start(m_esrun, {path});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), output);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), error);
    }

private:
    QString m_node;
    QString m_duk;
    QString m_esrun;
    // It is created with the test object, ahead of initTestCase, which checks that it is valid,
    // and deletes its files when the object goes.
    QTemporaryDir m_workDirectory;
};

// QProcess works under a QCoreApplication, which this macro provides without needing a display.
QTEST_GUILESS_MAIN(TestDifferential)
#include "tst_differential.moc"
