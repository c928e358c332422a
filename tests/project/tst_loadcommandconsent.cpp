// Load commands of solution files run only with the application's consent
// and can be cancelled while they run.
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/solutionfile.h"
#include "solutionfilefixture.h"
#include "solutiontreefixture.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives the same answer to every request and keeps each question, so a test can check what was
// asked as well as what the answer led to.
class RecordingConsent : public SolutionLoadCommandHandler
{
public:
    explicit RecordingConsent(bool answer) : answer(answer) {}
    bool approveLoadCommands(const QString &solutionPath, const QList<QStringList> &commands) override
    {
        // Recorded before the answer is returned, so a refused request is counted just like an
        // approved one.
        asked.append({solutionPath, commands});
        return answer;
    }
    struct Question
    {
        QString solutionPath;
        QList<QStringList> commands;
    };
    bool answer;
    QList<Question> asked;
};

// Asks to cancel as soon as a command runs.
class CancellingProgress : public RecordingProgress
{
public:
    // Returns true from the first poll on, and counts the polls so that a test can tell a
    // cancelled command from one that failed for another reason.
    bool cancelRequested() override
    {
        ++polls;
        return true;
    }
    int polls = 0;
};

// What "touch $(First) && touch second" must become when First is "first": one argument list for
// each command, with the "&&" gone.
const QList<QStringList> touchFirstAndSecond{{"touch", "first"}, {"touch", "second"}};

} // namespace

class TestLoadCommandConsent : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void handlerDecides_data();
    void handlerDecides();
    void linkedSolutionsAskToo();
    void cancelEndsTheCommand();
};

void TestLoadCommandConsent::handlerDecides_data()
{
    QTest::addColumn<int>("handler"); // 0: none, 1: approving, 2: refusing
    QTest::addColumn<bool>("ran");
    QTest::newRow("no handler approves") << 0 << true;
    QTest::newRow("approved") << 1 << true;
    QTest::newRow("refused") << 2 << false;
}

// Runs one two-command solution under each handler state and compares the files on disk, the
// failure text and the recorded question.
void TestLoadCommandConsent::handlerDecides()
{
    QFETCH(int, handler);
    QFETCH(bool, ran);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("s.kwp"));
    // The ampersands are escaped because a bare one is not well-formed in an XML attribute; the
    // parser hands on "&&".
    QVERIFY(writeSolution(path, "<solution load_command=\"touch $(First) &amp;&amp; touch second\" />\n"));
    MacroTable macros;
    macros.setGlobalMacro(QStringLiteral("First"), QStringLiteral("first"));
    TestProjectSystem system(&macros);
    // Built for all three rows but installed only for 1 and 2, so row 0 runs with no handler at
    // all. Row 2 makes the answer false.
    RecordingConsent consent(handler == 1);
    if (handler)
        system.setLoadCommandHandler(&consent);
    RecordingProgress progress;

    const LoadFailure failure = readSolutionFailure(system, path, &progress);
    const QString &message = failure.message;
    // An empty message means the load succeeded, and then there is no file name to compare.
    if (!message.isEmpty())
        QCOMPARE(failure.fileName, path);
    // The command names a bare "first", so finding it beside s.kwp also shows that commands run in
    // the solution's directory.
    QCOMPARE(QFileInfo::exists(directory.filePath(QStringLiteral("first"))), ran);
    QCOMPARE(QFileInfo::exists(directory.filePath(QStringLiteral("second"))), ran);
    // Only the program of the first command is named, without its arguments.
    QCOMPARE(message, ran ? QString() : QStringLiteral("solution load command \"touch\" was refused; the solution "
                                                       "was not loaded"));
    QCOMPARE(progress.depth(), 0);
    if (handler) {
        // Asked once, with the absolute path and the commands as they would
        // run: split, then expanded.
        QCOMPARE(consent.asked.size(), 1);
        QCOMPARE(consent.asked.first().solutionPath, QFileInfo(path).absoluteFilePath());
        QCOMPARE(consent.asked.first().commands, touchFirstAndSecond);
    }
}

// The top solution has no load command, so the single question must come from the linked one and
// carry that file's path. Refusing it fails the whole load.
void TestLoadCommandConsent::linkedSolutionsAskToo()
{
    QTemporaryDir directory;
    const QString top = directory.filePath(QStringLiteral("top.kwp"));
    const QString linked = directory.filePath(QStringLiteral("sub/linked.kwp"));
    QVERIFY(writeSolution(top, "<solution Name=\"top\">\n  <import file_name=\"sub/linked.kwp\" />\n</solution>\n"));
    QVERIFY(writeSolution(linked, "<solution Name=\"linked\" load_command=\"touch marker\" />\n"));
    MacroTable macros;
    TestProjectSystem system(&macros);
    RecordingConsent consent(false);
    system.setLoadCommandHandler(&consent);

    const QString message = readSolutionFailure(system, top).message;
    QCOMPARE(message, QStringLiteral("solution load command \"touch\" was refused; the solution was not loaded"));
    QCOMPARE(consent.asked.size(), 1);
    QCOMPARE(consent.asked.first().solutionPath, QFileInfo(linked).absoluteFilePath());
    QCOMPARE(consent.asked.first().commands, (QList<QStringList>{{"touch", "marker"}}));
    QVERIFY(!QFileInfo::exists(directory.filePath(QStringLiteral("sub/marker"))));
    // The refusal happens inside a nested load, and the chain must still be unwound completely.
    QVERIFY(system.loadChain().isEmpty());
}

// No handler is set, so the command starts unasked. The cancel must stop "sleep 30" and also keep
// the command after "&&" from running.
void TestLoadCommandConsent::cancelEndsTheCommand()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("s.kwp"));
    QVERIFY(writeSolution(path, "<solution load_command=\"sleep 30 &amp;&amp; touch second\" />\n"));
    MacroTable macros;
    TestProjectSystem system(&macros);
    CancellingProgress progress;

    const QString message = readSolutionFailure(system, path, &progress).message;
    QCOMPARE(message, QStringLiteral("solution load command \"sleep\" was cancelled; the solution was not loaded"));
    // Without a poll the message could not have come from this progress object.
    QVERIFY(progress.polls > 0);
    QCOMPARE(progress.depth(), 0);
    QVERIFY(!QFileInfo::exists(directory.filePath(QStringLiteral("second"))));
}

QTEST_GUILESS_MAIN(TestLoadCommandConsent)
#include "tst_loadcommandconsent.moc"
