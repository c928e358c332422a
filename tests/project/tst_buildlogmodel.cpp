// The build log's model: adding entries with their flag word, groups and
// their end, counting diagnostics up the tree, the navigation list, copying,
// clearing and pruning; tool output echoed to the text page and turned into
// diagnostics (notes nested, remarks re-parented, results), the order by
// build slot, the bound on the text kept, and real compiler output.

#include "buildfixture.h"

#include "project/buildlogmodel.h"
#include "tests/testrequire.h"
#include "project/gcclinediagnosticparser.h"
#include "project/standarddiagnosticparser.h"
#include "project/linetracker.h"
#include "project/studiobuilder.h"
#include "project/studioidler.h"
#include "project/toolprocess.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// The ANSI sequence that resets text attributes. The log puts it after each line of tool output,
// so expected lines are built as text + reset, and its four characters count towards the stored
// size of a line.
const QString reset = QStringLiteral("\x1b[0m");

// Fills a Bookmark with the fields the tests compare. The kind is stored as the severity: 1
// remark, 2 note, 3 warning, 4 error, 5 fatal error, 0 for none of them. Column -1 means no
// column, the same value the gcc line parser leaves when a line names none.
Bookmark location(const QString &url, int line, int kind, const QString &title, int column = -1)
{
    Bookmark result;
    result.setUrl(url);
    result.setLine(line);
    result.setColumn(column);
    result.setSeverity(kind);
    result.setTitle(title);
    return result;
}

// The first entry in display order with the text; null when there is none.
BuildLogEntry *findEntry(const std::vector<std::unique_ptr<BuildLogEntry>> &level, const QString &text)
{
    for (const auto &entry : level) {
        // The whole text has to match, not a part of it. An entry is tested before its children
        // and the children before the next sibling, so a match nested in the first group wins over
        // a later one at the top level.
        if (entry->messageText() == text)
            return entry.get();
        if (BuildLogEntry *found = findEntry(entry->children(), text))
            return found;
    }
    return nullptr;
}

// Lets a script refer to entries by their text. An unknown text gives null, which runScript passes
// on to the log as it is, and of two entries with the same text the earlier one is meant, so a
// script that names an entry should keep its text unique.
BuildLogEntry *findEntry(const BuildLogModel &log, const QString &text)
{
    return findEntry(log.topLevel(), text);
}

// The navigation list as one string, in list order, joined by commas without blanks: entries r and
// e read "r,e", an empty list reads "".
QString navigationTexts(const BuildLogModel &log)
{
    QStringList texts;
    for (const BuildLogEntry *entry : log.navigationList())
        texts.append(entry->messageText());
    return texts.join(QLatin1Char(','));
}

// "<errors> <warnings> <notes> <remarks>", fatal errors after a '/' when
// there are any.
QString counts(const BuildLogEntry *entry)
{
    // A fatal error counts as an error as well, so a single one reads "1 0 0 0/1", while a plain
    // error reads "1 0 0 0".
    QString text = QStringLiteral("%1 %2 %3 %4")
                       .arg(entry->errorCount())
                       .arg(entry->warningCount())
                       .arg(entry->noteCount())
                       .arg(entry->remarkCount());
    if (entry->fatalCount() > 0)
        text += QStringLiteral("/%1").arg(entry->fatalCount());
    return text;
}

// Runs a script of log operations, one a line:
//   begin <text>             group under the current group
//   end                      ends the current group
//   endEntry <text>          ends that entry (the current group stays)
//   endAt <text>             ends that entry with the location /a.c line 1
//   error|warning|note|message <text>
//   errorUnder <parent> <text>
//   result <text>            a result in /a.c, line 1
//   diag <builder> <kind> <title>   a diagnostic under the current group
void runScript(BuildLogModel &log, const QStringList &script)
{
    for (const QString &step : script) {
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        // Everything after the first blank, further blanks included: "begin Step one" has the verb
        // "begin" and the text "Step one". For "end" it is empty.
        const QString rest = step.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("begin"))
            log.beginGroup(rest, 0, -1);
        else if (verb == QLatin1String("end"))
            log.endGroup();
        else if (verb == QLatin1String("endEntry"))
            log.endGroup(findEntry(log, rest));
        else if (verb == QLatin1String("endAt"))
            log.endGroup(findEntry(log, rest), location(QStringLiteral("/a.c"), 1, 0, rest));
        else if (verb == QLatin1String("error"))
            log.addError(rest, 0);
        else if (verb == QLatin1String("warning"))
            log.addWarning(rest, 0);
        else if (verb == QLatin1String("note"))
            log.addNote(rest, 0);
        else if (verb == QLatin1String("message"))
            log.addMessage(rest, 0);
        else if (verb == QLatin1String("errorUnder"))
            log.addError(findEntry(log, rest.section(QLatin1Char(' '), 0, 0)), rest.section(QLatin1Char(' '), 1), 0);
        else if (verb == QLatin1String("result"))
            log.addResult(location(QStringLiteral("/a.c"), 1, 0, rest), 0);
        else if (verb == QLatin1String("diag"))
            log.addProcessedOutput(rest.section(QLatin1Char(' '), 0, 0).toInt(), log.groupItem(),
                                   location(QStringLiteral("/a.c"), 3, rest.section(QLatin1Char(' '), 1, 1).toInt(),
                                            rest.section(QLatin1Char(' '), 2)));
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

// A parser that ignores every line.
class IgnoringParser : public StandardDiagnosticParser
{
public:
    // Takes effect ahead of parsing: a line that would parse as an error makes no entry with this
    // parser, yet it is still echoed to the text page.
    bool ignoreLine(const QString &) override { return true; }
};

// Runs a program to its end, for at most a minute, with its standard error in a file. True means
// that it ended normally, whatever its exit code: the compiles it is used for are meant to fail
// with errors.
bool runTool(const QString &program, const QStringList &arguments, const QString &directory,
             const QString &errorFile)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keeps gcc's messages untranslated and its quotes plain ASCII. The parser looks for the
    // English words, and the checks on the output look for texts such as 'y' undeclared.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(directory);
    // gcc writes its diagnostics to standard error, as text and as JSON alike, so this file is
    // what the test reads afterwards.
    process.setStandardErrorFile(errorFile);
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    // An unreadable file gives one line that names it, so a comparison fails with the path in its
    // message and not with a bare empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<cannot read %1>").arg(path)};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Text that ends in a line end splits into one empty string too many: "a\nb\n" gives a, b and
    // "". Just that last one goes; blank lines inside the file stay, as the log counts them too.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// What gcc's JSON diagnostics say, one "<file>\t<line>\t<column>\t<kind>\t
// <message>" a line, each diagnostic followed by its children as notes.
const char *const jsonReader = R"(
import json, sys
kinds = {"fatal error": 5, "error": 4, "warning": 3, "note": 2, "remark": 1}
with open(sys.argv[1]) as f:
    diagnostics = json.loads(f.readline())
def show(d, kind):
    caret = d["locations"][0]["caret"]
    print("%s\t%d\t%d\t%d\t%s" % (caret["file"], caret["line"], caret["column"], kind, d["message"]))
for d in diagnostics:
    show(d, kinds[d["kind"]])
    for child in d.get("children", []):
        show(child, 2)
)";

// Writes the entries below one entry in the form jsonReader prints. A diagnostic comes before its
// children, the order the script uses as well, so the two lists can be compared line by line.
// Tuples are appended, which lets the recursion fill one list.
void diagnosticTuples(const BuildLogEntry *entry, const QString &directory, QStringList &tuples)
{
    for (const auto &child : entry->children()) {
        const Bookmark &where = child->location();
        QString file = where.url();
        // The parser makes file names absolute, while gcc's JSON repeats the name from the command
        // line. Cutting the directory turns "/tmp/x/a.c" back into "a.c". The slash is part of the
        // prefix, so a directory whose name merely begins the same is left alone.
        if (file.startsWith(directory + QLatin1Char('/')))
            file = file.mid(directory.size() + 1);
        tuples.append(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                          .arg(file).arg(where.line()).arg(where.column()).arg(where.severity()).arg(where.title()));
        diagnosticTuples(child.get(), directory, tuples);
    }
}

} // namespace

// Qt Test runs each slot once for each row of the slot of the same name with _data, or once if
// there is none. The class has no members: each test builds the log, parser or project tree it
// needs, so the tests do not depend on their order.
class TestBuildLogModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void idleMessage_data();
    void idleMessage();
    void countingUpTheTree_data();
    void countingUpTheTree();
    void completingWrappers_data();
    void completingWrappers();
    void successWithSteps();
    void endingGroups_data();
    void endingGroups();
    void stoppedStepsEndTheirGroupTerminated();
    void endedStepMarks_data();
    void endedStepMarks();
    void unparsedLinesOfAStep_data();
    void unparsedLinesOfAStep();
    void scripts_data();
    void scripts();
    void clearEmptiesEverything();
    void echo_data();
    void echo();
    void textAppending_data();
    void textAppending();
    void keptTextReadsBack_data();
    void keptTextReadsBack();
    void processOutput_data();
    void processOutput();
    void diagnosticKeepsItsLocation_data();
    void diagnosticKeepsItsLocation();
    void placement_data();
    void placement();
    void registeredRemarkMoves();
    void infoUnderLinking_data();
    void infoUnderLinking();
    void topLevelDiagnostic();
    void results_data();
    void results();
    void orderByBuilder_data();
    void orderByBuilder();
    void classifyTool_data();
    void classifyTool();
    void gccLineParser_data();
    void gccLineParser();
    void realCompilerOutput();
    void engineWritesIntoModel();
    void stoppedProjectsNeverReadCompleted_data();
    void stoppedProjectsNeverReadCompleted();
    void commandEndingWellAsAnotherFailsIsStopped_data();
    void commandEndingWellAsAnotherFailsIsStopped();
    void textBudget();
    void undecodableBytes();
    void lineTracking();
};

void TestBuildLogModel::idleMessage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inGroup");
    QTest::addColumn<bool>("added");
    // The text "Idle" alone is dropped, in a group or outside one. The last two rows show how
    // exact the match is: another case or a trailing blank makes it an ordinary message.
    QTest::newRow("Idle at the top level") << "Idle" << false << false;
    QTest::newRow("Idle in a group") << "Idle" << true << false;
    QTest::newRow("lower case") << "idle" << true << true;
    QTest::newRow("trailing blank") << "Idle " << false << true;
}

void TestBuildLogModel::idleMessage()
{
    QFETCH(QString, text);
    QFETCH(bool, inGroup);
    QFETCH(bool, added);
    BuildLogModel log;
    BuildLogEntry *group = inGroup ? log.beginGroup(QStringLiteral("Step"), 0) : nullptr;
    // Completing wrappers must not complete the group they are handed back.
    BuildLogEntry *entry = log.addError(group, text, 0);
    // For a dropped message the log hands back the parent it was given, which is null at the top
    // level. Comparing with the group therefore tells in both cases whether an entry was added.
    QCOMPARE(entry != group, added);
    // The copied text has one line for each entry, indented by two blanks a level: "Step\n  idle"
    // for a message kept in the group, "Step" alone when it was dropped, and an empty string for a
    // dropped one at the top level.
    QCOMPARE(log.copyAllText(), QString(inGroup ? QStringLiteral("Step") : QString())
                                    + (added ? (inGroup ? QStringLiteral("\n  ") : QString()) + text : QString()));
    if (group)
        QVERIFY(!group->isFinished());
}

void TestBuildLogModel::countingUpTheTree_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("ancestorCounts");
    QTest::newRow("error") << 4 << "1 0 0 0";
    // A fatal error raises two counters, errors and fatal errors. The tests further down that sum
    // up kinds by hand follow the same rule.
    QTest::newRow("fatal error") << 5 << "1 0 0 0/1";
    QTest::newRow("warning") << 3 << "0 1 0 0";
    QTest::newRow("note") << 2 << "0 0 1 0";
    QTest::newRow("remark") << 1 << "0 0 0 1";
    QTest::newRow("message") << 0 << "0 0 0 0";
    // The low byte of the flags is the kind. A value past the fatal error belongs to no counter
    // and must not be taken for the nearest kind.
    QTest::newRow("kind above 5") << 7 << "0 0 0 0";
    // The kind is still an error here, but the added bit keeps it out of the counters of its
    // ancestors.
    QTest::newRow("error, no count") << (4 | 0x800) << "0 0 0 0";
}

void TestBuildLogModel::countingUpTheTree()
{
    QFETCH(int, flags);
    QFETCH(QString, ancestorCounts);
    BuildLogModel log;
    // Each beginGroup makes its group the current one, so B lands in A and C in B. Braces evaluate
    // their elements from left to right, which this nesting depends on.
    BuildLogEntry *chain[] = {log.beginGroup(QStringLiteral("A"), 0), log.beginGroup(QStringLiteral("B"), 0),
                              log.beginGroup(QStringLiteral("C"), 0)};
    BuildLogEntry *entry = log.addMessage(0, chain[2], QStringLiteral("x"), flags);
    for (BuildLogEntry *ancestor : chain)
        QCOMPARE(counts(ancestor), ancestorCounts);
    // An entry added as a message leaves its own counters at zero and raises those above it.
    // Diagnostics that come through addProcessedOutput differ: they count themselves too, as
    // topLevelDiagnostic shows.
    QCOMPARE(counts(entry), QStringLiteral("0 0 0 0"));
    QVERIFY(!entry->isFinished());
    // The counted kind also becomes the severity of the outermost group: an error three levels
    // down makes A read 4. The rows with the no-count bit and with kind 7 are left out, since
    // nothing is counted for them.
    if (!(flags & 0x800) && (flags & 0xFF) <= 5)
        QCOMPARE(chain[0]->location().severity(), flags & 0xFF);
}

void TestBuildLogModel::completingWrappers_data()
{
    QTest::addColumn<QString>("wrapper");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("groupCounts");
    // What the finished row reads: a warning or an error names its kind.
    QTest::addColumn<QString>("status");
    QTest::newRow("addError") << "error" << 0 << 4 << int(BuildLogIcon::Error) << "1 0 0 0" << "Error";
    QTest::newRow("addWarning") << "warning" << 0 << 3 << int(BuildLogIcon::Warning) << "0 1 0 0" << "Warning";
    // The wrapper's kind and the kind in the flags are combined bit by bit: 3 | 4 = 7. That names
    // no kind, so the row has a blank icon, raises no counter and ends as plainly "Completed".
    QTest::newRow("addWarning with flags 4")
        << "warning" << 4 << 7 << int(BuildLogIcon::Blank) << "0 0 0 0" << "Completed";
    QTest::newRow("addNote") << "note" << 0 << 2 << int(BuildLogIcon::Note) << "0 0 1 0" << "Completed";
    QTest::newRow("addSuccess") << "success" << 0 << 0 << int(BuildLogIcon::GreenDot) << "0 0 0 0" << "Completed";
    // The bit changes which icon a success gets and nothing else: kind, counters and status are
    // those of the row before.
    QTest::newRow("addSuccess, application font") << "success" << 0x400 << 0 << int(BuildLogIcon::AlignLeft)
                                                  << "0 0 0 0" << "Completed";
    // addSuccess brings kind 0, so a kind passed in the flags survives (0 | 5 = 5). The entry is
    // then a fatal error in each respect, its counters and its status included.
    QTest::newRow("addSuccess with an error kind")
        << "success" << 5 << 5 << int(BuildLogIcon::Error) << "1 0 0 0/1" << "Error";
}

void TestBuildLogModel::completingWrappers()
{
    QFETCH(QString, wrapper);
    QFETCH(int, flags);
    QFETCH(int, kind);
    QFETCH(int, icon);
    QFETCH(QString, groupCounts);
    QFETCH(QString, status);
    BuildLogModel log;
    BuildLogEntry *group = log.beginGroup(QStringLiteral("Step"), 0);
    const QString text = QStringLiteral("text");
    // A wrapper name other than the three compared here runs addSuccess, so a misspelt name in the
    // data table would test that one.
    BuildLogEntry *entry = wrapper == QLatin1String("error") ? log.addError(text, flags)
        : wrapper == QLatin1String("warning")               ? log.addWarning(text, flags)
        : wrapper == QLatin1String("note")                  ? log.addNote(text, flags)
                                                            : log.addSuccess(text, flags);
    QCOMPARE(entry->kind(), kind);
    QCOMPARE(int(entry->icon()), icon);
    // The wrappers finish their entry at once, unlike addMessage, whose entry stays open in
    // countingUpTheTree.
    QVERIFY(entry->isFinished());
    QCOMPARE(entry->statusText(), status);
    QCOMPARE(counts(group), groupCounts);
    // Without a parent argument the entry goes into the current group, the one begun above.
    QCOMPARE(entry->parent(), group);
}

void TestBuildLogModel::successWithSteps()
{
    BuildLogModel log;
    // Half a minute in the past, so that the start time handed in cannot be confused with the time
    // at which the entry is made.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-30);
    BuildLogEntry *entry = log.addSuccess(QStringLiteral("Build complete"), 0x51046000, start, 12);
    QCOMPARE(entry->totalSteps(), 12);
    // The step count fills both numbers, 12 of 12, since a success is already complete when it is
    // added.
    QCOMPARE(entry->doneSteps(), 12);
    QCOMPARE(entry->startTime(), start);
    QVERIFY(entry->isFinished());
    QCOMPARE(entry->statusText(), QStringLiteral("Completed"));
    QCOMPARE(entry->fill(), 35);
    // A done step beyond the total changes nothing.
    log.stepDone(entry);
    QCOMPARE(entry->doneSteps(), 12);
}

// A project whose steps were stopped (another project's failure ended the
// build) ends "Terminated", not as a success; one with errors of its own
// keeps its counts and reads "Failed", as does its step stopped after the
// errors.
void TestBuildLogModel::stoppedStepsEndTheirGroupTerminated()
{
    BuildLogModel log;
    BuildLogEntry *stopped = log.beginGroup(QStringLiteral("Building 'B'"), 0);
    BuildLogEntry *step = log.beginGroup(stopped, QStringLiteral("Compiling 'b.c'"), 0);
    // Just the step is named here. After its own endGroup the card has to carry the Terminated
    // flag as well, although nothing stopped the card directly.
    log.terminateItem(step);
    log.endGroup(stopped);
    QVERIFY(stopped->flags() & BuildLogFlag::Terminated);
    QCOMPARE(stopped->statusText(), QStringLiteral("Terminated"));

    BuildLogEntry *failed = log.beginGroup(QStringLiteral("Building 'A'"), 0);
    BuildLogEntry *compile = log.beginGroup(failed, QStringLiteral("Compiling 'a.c'"), 0);
    // The error is reported before the stop. That decides the status: a step with an error of its
    // own reads "Failed" even when it is terminated afterwards.
    log.addMessage(0, compile, QStringLiteral("a.c:1: error: x"), BuildLogFlag::Error);
    log.terminateItem(compile);
    QCOMPARE(compile->statusText(), QStringLiteral("Failed"));
    log.endGroup(failed);
    QCOMPARE(failed->statusText(), QStringLiteral("Failed"));
    QCOMPARE(failed->errorCount(), 1);

    BuildLogEntry *clean = log.beginGroup(QStringLiteral("Building 'C'"), 0);
    // Begins a step under the card and ends it in the same statement. This is the counterpart to
    // the cases above: a card whose steps all ended well must not pick up the flag.
    log.endGroup(log.beginGroup(clean, QStringLiteral("Compiling 'c.c'"), 0));
    log.endGroup(clean);
    QVERIFY(!(clean->flags() & BuildLogFlag::Terminated));
    QCOMPARE(clean->statusText(), QStringLiteral("Completed"));
}

// The mark a step ends with: a stopped or failed one never shows the
// green dot of success, whether its group ends after it was stopped or
// not at all; its diagnostics' marks come first.
void TestBuildLogModel::endedStepMarks_data()
{
    QTest::addColumn<QString>("ending"); // "stop", "fail" or "end"
    QTest::addColumn<int>("kind");       // a diagnostic of the step before it ends; 0 for none
    QTest::addColumn<bool>("groupEnds"); // the step's group ended after it
    QTest::addColumn<int>("mark");
    const int stopped = int(BuildLogIcon::Stopped);
    QTest::newRow("stopped, its group ended") << "stop" << 0 << true << stopped;
    QTest::newRow("stopped, its group not ended") << "stop" << 0 << false << stopped;
    QTest::newRow("failed without a diagnostic") << "fail" << 0 << true << stopped;
    // A note does not hide that the step failed: the stopped mark wins. In the last row the step
    // ended well, and there the same note does win over the green dot.
    QTest::newRow("failed after a note") << "fail" << int(Bookmark::Note) << true << stopped;
    // Errors and warnings rank above the stopped mark, because they say more about what happened
    // than the stop does.
    QTest::newRow("failed after an error") << "fail" << int(Bookmark::Error) << true << int(BuildLogIcon::Error);
    QTest::newRow("stopped after a warning") << "stop" << int(Bookmark::Warning) << false
                                             << int(BuildLogIcon::Warning);
    QTest::newRow("ended well") << "end" << 0 << true << int(BuildLogIcon::GreenDot);
    QTest::newRow("ended well after a note") << "end" << int(Bookmark::Note) << true << int(BuildLogIcon::Note);
}

void TestBuildLogModel::endedStepMarks()
{
    QFETCH(QString, ending);
    QFETCH(int, kind);
    QFETCH(bool, groupEnds);
    QFETCH(int, mark);
    BuildLogModel log;
    BuildLogEntry *card = log.beginGroup(QStringLiteral("Building 'A'"), 0);
    BuildLogEntry *step = log.beginGroup(card, QStringLiteral("Compiling 'a.c'"), 0);
    // Kind 0 stands for a step without a diagnostic. Adding a message of kind 0 instead would give
    // the step a child and so test something else.
    if (kind)
        log.addMessage(0, step, QStringLiteral("a.c:1: x"), kind);
    // "end" has no branch: that step is ended by endGroup below, and the rows with "end" all have
    // groupEnds set.
    if (ending == QLatin1String("stop"))
        log.terminateItem(step);
    else if (ending == QLatin1String("fail"))
        log.failItem(step);
    // In the rows without this call the step has been stopped but its group is never ended, so the
    // mark must already be right after terminateItem.
    if (groupEnds)
        log.endGroup(step);
    QCOMPARE(int(step->icon()), mark);
}

// The lines of a step's tool that no rule took: with unparsed output shown
// every one is a row of the step, in order among its diagnostics; without,
// only a step that failed with no error of its own shows them, the earlier
// ones when it fails and the later ones as they come. A step shows a
// bounded number of them and then says where the rest is.
void TestBuildLogModel::unparsedLinesOfAStep_data()
{
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<QStringList>("before"); // output before the step ends
    QTest::addColumn<QString>("ending");     // "fail" or "end"
    QTest::addColumn<QStringList>("after");  // output after it failed (a tool still writing)
    QTest::addColumn<QStringList>("rows");   // "T " a line shown as it was, "D " a diagnostic
    // The middle line is a diagnostic, the other two are not. With all output shown, the rows have
    // to keep this order: text, diagnostic, text.
    const QStringList linked{QStringLiteral("main.o: in function `main':"), QStringLiteral("a.c:5: error: e"),
                             QStringLiteral("collect2 said so")};
    const QStringList checked{QStringLiteral("checking"), QStringLiteral("checksum mismatch")};
    QTest::newRow("shown, with an error")
        << true << linked << "fail" << QStringList()
        << QStringList{"T main.o: in function `main':", "D e", "T collect2 said so"};
    // The error explains the failure by itself, so the lines around it stay hidden even though the
    // step failed.
    QTest::newRow("hidden, with an error") << false << linked << "fail" << QStringList() << QStringList{"D e"};
    // No line here is a diagnostic, so the failure would be unexplained. The two lines held back
    // appear when the step fails, and "late", which comes after that, is added directly.
    QTest::newRow("hidden, failed without an error")
        << false << checked << "fail" << QStringList{QStringLiteral("late")}
        << QStringList{"T checking", "T checksum mismatch", "T late"};
    QTest::newRow("hidden, ended well") << false << checked << "end" << QStringList() << QStringList();
    QTest::newRow("shown, ended well")
        << true << checked << "end" << QStringList() << QStringList{"T checking", "T checksum mismatch"};
    QStringList many, bounded;
    // Five lines beyond the limit. What the step may show is rowLimit of them and one closing row
    // that points to the Output page, rowLimit + 1 rows in all.
    for (int i = 0; i < UnparsedStepLines::rowLimit + 5; ++i)
        many << QStringLiteral("line %1").arg(i);
    for (int i = 0; i < UnparsedStepLines::rowLimit; ++i)
        bounded << QStringLiteral("T line %1").arg(i);
    bounded << QStringLiteral("T Further output of this step is on the Output page");
    // "late" arrives when the limit has been reached and the closing row is there. It must add
    // neither itself nor a second closing row.
    QTest::newRow("hidden, failed after many lines") << false << many << "fail" << QStringList{"late"} << bounded;
    QTest::newRow("shown, many lines") << true << many << "end" << QStringList() << bounded;
}

void TestBuildLogModel::unparsedLinesOfAStep()
{
    QFETCH(bool, showAll);
    QFETCH(QStringList, before);
    QFETCH(QString, ending);
    QFETCH(QStringList, after);
    QFETCH(QStringList, rows);
    BuildLogModel log;
    // Set ahead of any output, since it decides for each line whether it becomes a row as it
    // arrives or is held back until the step fails.
    log.setShowsUnparsedOutput(showAll);
    BuildLogEntry *card = log.beginGroup(QStringLiteral("Building 'A'"), 0);
    BuildLogEntry *step = log.beginGroup(card, QStringLiteral("Linking 'a.elf'"), 0, 1);
    // Tells the log which command slot 1 runs and in which directory, before its output comes. The
    // test sets no parser itself, yet "a.c:5: error: e" has to become a diagnostic.
    log.commandStarted(1, QStringLiteral("/p"), {QStringLiteral("gcc"), QStringLiteral("main.o")});
    for (const QString &line : before)
        log.addOutput(1, step, line, true, LinePiece::Whole);
    // The failure falls between the two batches of output: the first is there to be shown in
    // arrears, the second arrives at a step that has already failed.
    if (ending == QLatin1String("fail"))
        log.failItem(step);
    for (const QString &line : after)
        log.addOutput(1, step, line, true, LinePiece::Whole);
    log.endGroup(step);
    // The Unparsed flag tells the two sorts of row apart. In the expected rows the "D " entries
    // are all errors, so their number is also the error count the card must show.
    QStringList shown;
    for (const auto &child : step->children())
        shown << ((child->flags() & BuildLogFlag::Unparsed) ? QStringLiteral("T ") : QStringLiteral("D "))
                     + child->messageText();
    QCOMPARE(shown, rows);
    // The lines shown as they were count nowhere.
    QCOMPARE(card->errorCount(), int(rows.filter(QStringLiteral("D ")).size()));
    QCOMPARE(card->noteCount(), 0);
}

void TestBuildLogModel::endingGroups_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("badgeAfter");
    QTest::addColumn<QStringList>("textLines");
    // %1 in the badge is replaced by the number of direct children. The test adds a message, a
    // warning and a group, which makes three.
    QTest::newRow("badge counts the children") << QString() << "%1 files" << "Completed" << "3 files" << QStringList();
    // A null badge and an empty one mean different things: null keeps the badge the group had, and
    // the empty text in the next row overwrites it.
    QTest::newRow("null badge leaves it") << QString() << QString() << "Completed" << "old" << QStringList();
    QTest::newRow("empty badge replaces it") << QString() << "" << "Completed" << "" << QStringList();
    // An empty result counts as no result: the status stays "Completed" and nothing is written to
    // the text page.
    QTest::newRow("empty result keeps Completed") << "" << "%1" << "Completed" << "3" << QStringList();
    QTest::newRow("result becomes the status and a text line")
        << "Build failed" << QString() << "Build failed" << "old" << QStringList{"Build failed"};
}

void TestBuildLogModel::endingGroups()
{
    QFETCH(QString, result);
    QFETCH(QString, badge);
    QFETCH(QString, status);
    QFETCH(QString, badgeAfter);
    QFETCH(QStringList, textLines);
    BuildLogModel log;
    BuildLogEntry *outer = log.beginGroup(QStringLiteral("Outer"), 0);
    BuildLogEntry *group = log.beginGroup(QStringLiteral("Group"), 0);
    // Gives the group a badge beforehand, so that a badge left alone can be told from one that was
    // cleared.
    group->setBadgeText(QStringLiteral("old"));
    log.addMessage(QStringLiteral("a"));
    log.addWarning(QStringLiteral("b"));
    log.beginGroup(group, QStringLiteral("c"), 0); // the current group stays
    // Ends "Group" and not "c": the group begun with an explicit parent never became the current
    // one. That is also why the current group afterwards is "Outer".
    log.endGroup(result, badge);
    QCOMPARE(group->statusText(), status);
    QCOMPARE(group->badgeText(), badgeAfter);
    QCOMPARE(log.textLines().texts(), textLines);
    QCOMPARE(int(group->icon()), int(BuildLogIcon::Warning)); // from its counters
    QCOMPARE(log.groupItem(), outer);
    log.endGroup();
    log.endGroup(); // ending with no current group keeps it null
    QCOMPARE(log.groupItem(), nullptr);
}

void TestBuildLogModel::scripts_data()
{
    // The columns are the script, whether to collect totals (which prunes the log too), the tree
    // as copied text, the navigation list, and the totals as "<top level> <errors> <warnings>
    // <notes>".
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<bool>("collect");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("navigation");
    QTest::addColumn<QString>("totals");
    QTest::newRow("copy all indents by level") << QStringList{"begin A", "message b", "begin c", "message d"}
                                               << false << "A\n  b\n  c\n    d" << "" << "";
    // The end of B puts e on the navigation list. The end of A passes over the same entry again
    // and must not add it a second time.
    QTest::newRow("nested groups register an inner error once")
        << QStringList{"begin A", "begin B", "error e", "end", "end"} << false << "A\n  B\n    e" << "e" << "";
    // A result joins the list when it is added, other entries when their group ends. So r stands
    // first, and the end of A adds just m.
    QTest::newRow("a result is registered at once, not again at the end")
        << QStringList{"begin A", "result r", "message m", "end"} << false << "A\n  r\n  m" << "r,m" << "";
    QTest::newRow("groups one after the other")
        << QStringList{"begin A", "error e1", "end", "begin B", "warning w", "end"} << false << "A\n  e1\nB\n  w"
        << "e1,w" << "";
    // e2 arrives under B after B has ended, so B's own end could not register it. The end of A
    // looks into B again, finds e1 already listed and adds e2.
    QTest::newRow("an entry added under an ended group joins at the next end")
        << QStringList{"begin A", "begin B", "error e1", "end", "errorUnder B e2", "end"} << false
        << "A\n  B\n    e1\n    e2" << "e1,e2" << "";
    // The first end closes B, which has no children and no location, so there is nothing to
    // navigate to. Ending it once more with a location gives it one, and B joins the list.
    QTest::newRow("an empty group ended with a location is located")
        << QStringList{"begin A", "begin B", "end", "endAt B", "end"} << false << "A\n  B" << "B" << "";
    // Kept ends before P1, so w is listed ahead of e. Pruning removes Empty and P2, which hold
    // nothing located, and keeps Placed, which has a location but no children. The first total is
    // 3 because it still includes P2, although P2 is gone from the tree.
    QTest::newRow("totals sum the top level; pruning keeps located entries")
        << QStringList{"begin P1", "error e", "begin Empty", "end", "begin Kept", "warning w", "end", "end",
                       "begin P2", "end", "begin P3", "note n", "begin Placed", "end", "endAt Placed", "end"}
        << true << "P1\n  e\n  Kept\n    w\nP3\n  n\n  Placed" << "w,e,n,Placed" << "3 1 1 1";
}

void TestBuildLogModel::scripts()
{
    QFETCH(QStringList, script);
    QFETCH(bool, collect);
    QFETCH(QString, tree);
    QFETCH(QString, navigation);
    QFETCH(QString, totals);
    BuildLogModel log;
    runScript(log, script);
    if (collect) {
        // -1 is no possible count, so a total that collectTotals failed to set would show up in
        // the comparison.
        int errors = -1, warnings = -1, notes = -1;
        // Has to come before the tree is compared, because this call is what removes the entries
        // without a location.
        const int topLevel = log.collectTotals(errors, warnings, notes);
        QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(topLevel).arg(errors).arg(warnings).arg(notes), totals);
    }
    QCOMPARE(log.copyAllText(), tree);
    QCOMPARE(navigationTexts(log), navigation);
    // An entry stores its own position on the list. The two must agree after pruning too, or
    // stepping on from an entry would lead to the wrong place.
    for (size_t i = 0; i < log.navigationList().size(); ++i)
        QCOMPARE(log.navigationList()[i]->navigationIndex(), int(i));
    // Iterating the locations walks the list in order.
    QStringList expected, visited;
    for (const BuildLogEntry *entry : log.navigationList())
        expected.append(entry->location().title());
    Bookmark where;
    // Both calls answer false when there is no further location, so the loop body never runs for
    // an empty list, and the two lists compared below are both empty.
    for (bool more = log.firstLocation(where); more; more = log.nextLocation(where))
        visited.append(where.title());
    QCOMPARE(visited, expected);
}

void TestBuildLogModel::clearEmptiesEverything()
{
    BuildLogModel log;
    log.beginGroup(QStringLiteral("A"), 0x10000000);
    // A remark waits for the next warning or error of its slot. This one is left waiting on
    // purpose, to see that clear() forgets it.
    log.addProcessedOutput(0, log.groupItem(), location(QStringLiteral("/a.c"), 4, 1, QStringLiteral("r")));
    // A result of error kind does not take the waiting remark: the check below still finds it
    // pending.
    log.addResult(location(QStringLiteral("/a.c"), 5, 4, QStringLiteral("e")), 0);
    // Moves the current position away from -1, so that the value after clear() shows a real reset.
    log.setCurrentNavigationIndex(0);
    QVERIFY(log.hasPendingRemarks());
    QSignalSpy cleared(&log, &BuildLogModel::cleared);
    log.clear();
    QCOMPARE(cleared.count(), 1);
    QVERIFY(log.navigationList().empty());
    QVERIFY(!log.hasPendingRemarks());
    QCOMPARE(log.currentNavigationIndex(), -1);
    QCOMPARE(log.groupItem(), nullptr);
    QVERIFY(log.topLevel().empty());
    QCOMPARE(log.textLines().count(), 0);
    QCOMPARE(log.currentLine(Path(QStringLiteral("/a.c")), 5), -1);
    Bookmark where;
    QVERIFY(!log.firstLocation(where));
    // An error after the clear adopts no remark of before.
    log.beginGroup(QStringLiteral("B"), 0);
    // Same file and same slot as the remark from before the clear. Had that remark survived, it
    // would now become a child of this error.
    BuildLogEntry *error
        = log.addProcessedOutput(0, log.groupItem(), location(QStringLiteral("/a.c"), 6, 4, QStringLiteral("e")));
    QCOMPARE(error->childCount(), 0);
}

void TestBuildLogModel::echo_data()
{
    QTest::addColumn<int>("builder");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind");
    // A slot from 1 upwards is written before the text as "2> "; 0 and -1 mean no slot and give no
    // prefix. The kinds of line are 1 for a command line, 2 for output and 3 for a summary.
    QTest::newRow("slot 2") << 2 << 0 << "2> foo" + reset << 2;
    QTest::newRow("slot 12") << 12 << 0 << "12> foo" + reset << 2;
    QTest::newRow("no slot (0)") << 0 << 0 << "foo" + reset << 2;
    QTest::newRow("no slot (-1)") << -1 << 0 << "foo" + reset << 2;
    QTest::newRow("command line") << 1 << 0x20000000 << "1> foo" + reset << 1;
    // With both bits set the line could be either kind. The command line is decided first, so the
    // kind is 1.
    QTest::newRow("command line wins over summary") << 0 << (0x20000000 | 0x40000000) << "foo" + reset << 1;
    QTest::newRow("summary line") << 0 << 0x40000000 << "foo" + reset << 3;
}

void TestBuildLogModel::echo()
{
    QFETCH(int, builder);
    QFETCH(int, flags);
    QFETCH(QString, line);
    QFETCH(int, kind);
    BuildLogModel log;
    // A line from another slot comes first, so the line under test must get number 2: numbers run
    // over the page as a whole and not for each slot.
    log.addPlainOutput(3, QStringLiteral("first"));
    const Bookmark where = location(QStringLiteral("/a.c"), 7, 3, QStringLiteral("w"));
    log.addPlainOutput(builder, QStringLiteral("foo"), flags, where);
    QCOMPARE(log.textLines().count(), 2);
    const BuildLogTextLine &written = log.textLines().at(1);
    QCOMPARE(written.text(), line);
    QCOMPARE(written.kind, kind);
    QCOMPARE(written.builderIndex, builder);
    QCOMPARE(written.lineNumber, 2);
    // Only an output line carries the location.
    QCOMPARE(written.location().url(), kind == 2 ? where.url() : QString());
    // Plain output goes to the text page alone. Even with a location it makes no entry in the
    // tree.
    QVERIFY(log.topLevel().empty());
}

void TestBuildLogModel::textAppending_data()
{
    QTest::addColumn<QStringList>("appends");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("openLine");
    // "line <kind> <text>" writes a numbered line of slot 1; anything else
    // is appended as it is. A '|' stands for a line end.
    QTest::newRow("nothing") << QStringList{""} << QStringList() << "";
    // Expected lines read "<kind> <number> <text>". Text appended without a kind has kind 0 and
    // number -1. An empty piece neither ends nor starts a line, so "a", "" and "b|" make the one
    // line "ab".
    QTest::newRow("pieces of one line") << QStringList{"a", "", "b|"} << QStringList{"0 -1 ab"} << "";
    // z has no line end yet, so it is the open text. It is neither counted as a line nor included
    // in the stored characters.
    QTest::newRow("two lines at once") << QStringList{"x|y|z"} << QStringList{"0 -1 x", "0 -1 y"} << "z";
    QTest::newRow("an empty line") << QStringList{"|"} << QStringList{"0 -1 "} << "";
    // Kind and number go to the first line of the text alone. The second line is treated like text
    // appended without them: kind 0, number -1.
    QTest::newRow("a numbered line with a second line")
        << QStringList{"line 2 first|second|"} << QStringList{"2 1 first", "0 -1 second"} << "";
    // The open piece becomes the start of the numbered line and takes on its kind and number. The
    // next numbered line gets 2, so the open piece has not used up a number.
    QTest::newRow("a numbered line after an open piece")
        << QStringList{"open ", "line 1 cmd|", "line 3 sum|"} << QStringList{"1 1 open cmd", "3 2 sum"} << "";
    // The page shows a line of a kind it does not know as output.
    QTest::newRow("a kind that names none is an output line")
        << QStringList{"line 300 odd|", "line -4 negative|", "line 256 wraps to none|"}
        << QStringList{"2 1 odd", "2 2 negative", "2 3 wraps to none"} << "";
}

void TestBuildLogModel::textAppending()
{
    QFETCH(QStringList, appends);
    QFETCH(QStringList, lines);
    QFETCH(QString, openLine);
    BuildLogTextLines text;
    for (QString append : appends) {
        append.replace(QLatin1Char('|'), QLatin1Char('\n'));
        if (append.startsWith(QLatin1String("line ")))
            text.appendLine(append.section(QLatin1Char(' '), 2), 1, append.section(QLatin1Char(' '), 1, 1).toInt());
        else
            text.append(append);
    }
    QStringList written;
    for (int i = 0; i < text.count(); ++i)
        written.append(QStringLiteral("%1 %2 %3").arg(text.at(i).kind).arg(text.at(i).lineNumber).arg(text.at(i).text()));
    QCOMPARE(written, lines);
    QCOMPARE(text.openText(), openLine);
    // The characters are summed over the finished lines, which is what storedCharacters must
    // equal. For "x|y|z" that is 2.
    qint64 stored = 0;
    for (int i = 0; i < text.count(); ++i)
        stored += text.at(i).text().size();
    QCOMPARE(text.storedCharacters(), stored);
}

void TestBuildLogModel::keptTextReadsBack_data()
{
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<int>("budgetShift");
    const QString arrow = QString(QChar(0x2192));
    QStringList mixed;
    for (int i = 0; i < 40; ++i)
        mixed.append(i % 3 == 1 ? QStringLiteral("caf\u00e9 %1").arg(i) : i % 3 == 2 ? arrow + QString::number(i)
                                                                                  : QStringLiteral("plain %1").arg(i));
    // The budget is the first number shifted left by the second: 1 << 20 is 1,048,576 characters,
    // far more than these forty lines need, so nothing may be dropped.
    QTest::newRow("narrow and wide units") << mixed << qint64(1) << 20;
    QTest::newRow("a line longer than a block")
        << QStringList{QStringLiteral("before"), QString(300000, QLatin1Char('y')), QStringLiteral("after")}
        << qint64(1) << 20;
    QTest::newRow("a wide line longer than a block")
        << QStringList{QStringLiteral("a"), QString(200000, QChar(0x3b1)), QStringLiteral("b")} << qint64(1) << 20;
    // Many blocks' worth of lines under a small budget: the oldest blocks
    // go while the lines kept still read as written.
    QStringList many;
    // The tail grows from 0 to 89 characters and starts again, so lines end at shifting places
    // within a block, and each seventh line is a wide one. With prefix and reset this is about 1.9
    // million characters against a budget of 524,288.
    for (int i = 0; i < 30000; ++i)
        many.append((i % 7 == 0 ? arrow : QString()) + QStringLiteral("line %1 ").arg(i) + QString(i % 90, QLatin1Char('z')));
    QTest::newRow("drops across blocks") << many << qint64(1) << 19;
}

// Kept lines read back as they were written, whatever their units and
// length, and the characters counted are those of the lines kept.
void TestBuildLogModel::keptTextReadsBack()
{
    QFETCH(QStringList, output);
    QFETCH(qint64, budget);
    QFETCH(int, budgetShift);
    BuildLogModel log;
    log.setTextBudget(budget << budgetShift);
    for (const QString &line : output)
        log.processOutput(2, nullptr, nullptr, line, false);
    const BuildLogTextLines &text = log.textLines();
    const int first = text.droppedLines() > 0 ? 1 : 0;
    QVERIFY(text.count() > first);
    // The notice is stored text like any other line, so its length belongs to the sum.
    qint64 stored = first ? text.at(0).text().size() : 0;
    for (int i = first; i < text.count(); ++i) {
        const QString expected = QStringLiteral("2> ") + output.at(int(text.droppedLines()) + i - first) + reset;
        // Compared by hand so that a failure prints sixty characters at most; some of these lines
        // are 300,000 characters long.
        if (text.at(i).text() != expected)
            QFAIL(qPrintable(QStringLiteral("line %1 reads '%2'").arg(i).arg(text.at(i).text().left(60))));
        QCOMPARE(text.at(i).size(), expected.size());
        stored += expected.size();
    }
    QCOMPARE(text.storedCharacters(), stored);
    // Just the last row has more than 1000 lines of output, and it alone must drop any. The rows
    // with one very long line have to fit whole.
    QCOMPARE(text.droppedLines() > 0, output.size() > 1000);
}

void TestBuildLogModel::processOutput_data()
{
    QTest::addColumn<QString>("parser");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("diagnostic");
    // The same line appears in three rows, so the difference in result comes from the parser
    // alone.
    QTest::newRow("no parser") << "none" << "x.c:1:2: error: e" << false;
    QTest::newRow("parser ignores the line") << "ignoring" << "x.c:1:2: error: e" << false;
    QTest::newRow("not a diagnostic") << "gcc" << "make: Entering directory" << false;
    QTest::newRow("diagnostic") << "gcc" << "x.c:1:2: error: e" << true;
}

void TestBuildLogModel::processOutput()
{
    QFETCH(QString, parser);
    QFETCH(QString, line);
    QFETCH(bool, diagnostic);
    BuildLogModel log;
    // "none" has no branch and leaves the log as it was constructed, without a parser.
    if (parser == QLatin1String("gcc"))
        log.setParser(new GccLineDiagnosticParser);
    else if (parser == QLatin1String("ignoring"))
        log.setParser(new IgnoringParser);
    log.setParser(log.parser()); // handing back the same parser keeps it
    BuildLogEntry *step = log.beginGroup(QStringLiteral("Step"), 0);
    // This form takes neither a slot nor a parent: the entry goes into the current group, and the
    // echoed line has no "1> " before it.
    BuildLogEntry *entry = log.processOutput(line, true);
    QCOMPARE(entry != nullptr, diagnostic);
    QCOMPARE(step->childCount(), diagnostic ? 1 : 0);
    // The echo does not depend on the parser. A line that was ignored or not understood is on the
    // text page just like a diagnostic.
    QCOMPARE(log.textLines().texts(), QStringList{line + reset});
    // Lines that pass through here carry no location on the text page.
    QCOMPARE(log.textLines().at(0).location().url(), QString());
    if (diagnostic) {
        QCOMPARE(entry->location().category(), QStringLiteral("Build Results"));
        QVERIFY(entry->location().createdSet());
        QVERIFY(entry->wraps());
        QCOMPARE(counts(step), QStringLiteral("1 0 0 0"));
    }
}

// The entry hands back the location it was given, with the category and
// creation time the log adds, the same record at every call.
void TestBuildLogModel::diagnosticKeepsItsLocation_data()
{
    QTest::addColumn<QString>("channel");
    QTest::addColumn<int>("fill");
    // The first row sets nothing beyond what a diagnostic usually has, the others add one further
    // field each. What the entry hands back must be complete in all three.
    QTest::newRow("diagnostic fields only") << QString() << 0;
    QTest::newRow("with a channel") << QStringLiteral("Compiler") << 0;
    QTest::newRow("with a fill") << QString() << 3;
}

void TestBuildLogModel::diagnosticKeepsItsLocation()
{
    QFETCH(QString, channel);
    QFETCH(int, fill);
    BuildLogModel log;
    BuildLogEntry *step = log.beginGroup(QStringLiteral("Step"), 0);
    Bookmark given = location(QStringLiteral("/p/a.c"), 7, 3, QStringLiteral("w"), 9);
    given.setLength(5);
    given.setChannel(channel);
    given.setFill(fill);
    const BuildLogEntry *entry = log.addProcessedOutput(0, step, given);
    Bookmark first = entry->location();
    Bookmark expected = given;
    // The category is the one field in which the result may differ from what was given, so it is
    // set here before the two are compared. Serial and creation time are checked separately.
    expected.setCategory(QStringLiteral("Build Results"));
    QVERIFY(first == expected);
    QCOMPARE(first.serial(), given.serial());
    QVERIFY(first.createdSet());
    // Asks a second time, because a location put together anew at each call could come back with
    // another serial or a later creation time.
    Bookmark second = entry->location();
    QCOMPARE(second.serial(), first.serial());
    QCOMPARE(second.created(), first.created());
    // The entry also answers kind and address without the whole location. These short ways have to
    // agree with it.
    QCOMPARE(entry->locationKind(), 3);
    QCOMPARE(entry->locationUrl(), QStringLiteral("/p/a.c"));
}

void TestBuildLogModel::placement_data()
{
    QTest::addColumn<QStringList>("diagnostics");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("stepCounts");
    QTest::addColumn<QString>("firstCounts");
    // The step counts the nested note, but the warning does not: its own counters show just
    // itself, "0 1 0 0". The same holds for an error in the next row.
    QTest::newRow("a note nests under its warning")
        << QStringList{"diag 0 3 w", "diag 0 2 n"} << "Step\n  w\n    n" << "0 1 1 0" << "0 1 0 0";
    QTest::newRow("a note nests under its error")
        << QStringList{"diag 0 4 e", "diag 0 2 n"} << "Step\n  e\n    n" << "1 0 1 0" << "1 0 0 0";
    // A note attaches to a warning or an error. After a plain message, or after another note as in
    // the next row, it becomes a sibling.
    QTest::newRow("a note after a message stays beside it")
        << QStringList{"message m", "diag 0 2 n"} << "Step\n  m\n  n" << "0 0 1 0" << "0 0 0 0";
    QTest::newRow("a note after a note stays beside it")
        << QStringList{"diag 0 2 a", "diag 0 2 b"} << "Step\n  a\n  b" << "0 0 2 0" << "0 0 1 0";
    // Remarks come before the error they belong to, so they are first added to the step and moved
    // once the error arrives. They keep their order, and the step's counters stay right: two
    // remarks, not four and not none.
    QTest::newRow("two remarks move under the next error")
        << QStringList{"diag 0 1 r1", "diag 0 1 r2", "diag 0 4 e"} << "Step\n  e\n    r1\n    r2" << "1 0 0 2"
        << "1 0 0 0";
    QTest::newRow("a fatal error takes the remark too")
        << QStringList{"diag 0 1 r", "diag 0 5 f"} << "Step\n  f\n    r" << "1 0 0 1/1" << "1 0 0 0/1";
    // Taking the remark must not stop the error from being the latest diagnostic, so the note
    // still goes below it, after the remark.
    QTest::newRow("a note after the error that took remarks")
        << QStringList{"diag 0 1 r", "diag 0 4 e", "diag 0 2 n"} << "Step\n  e\n    r\n    n" << "1 0 1 1"
        << "1 0 0 0";
    // Output of parallel slots is interleaved. A remark waits for a diagnostic of its own slot, so
    // slot 2's error leaves it where it is.
    QTest::newRow("a remark of slot 1 stays for slot 2's error")
        << QStringList{"diag 1 1 r", "diag 2 4 e"} << "Step\n  r\n  e" << "1 0 0 1" << "0 0 0 1";
    // The error of slot 2 comes in between and takes nothing. The warning of slot 1 then takes r,
    // which leaves its first place in the step, so the first child is now e2.
    QTest::newRow("slot 1's error takes slot 1's remark")
        << QStringList{"diag 1 1 r", "diag 2 4 e2", "diag 1 3 w1"} << "Step\n  e2\n  w1\n    r" << "1 1 0 1"
        << "1 0 0 0";
}

void TestBuildLogModel::placement()
{
    QFETCH(QStringList, diagnostics);
    QFETCH(QString, tree);
    QFETCH(QString, stepCounts);
    QFETCH(QString, firstCounts);
    BuildLogModel log;
    BuildLogEntry *step = log.beginGroup(QStringLiteral("Step"), 0);
    QList<BuildLogEntry *> removed;
    // The log announces an entry before it takes it out of the tree. The QVERIFY in here ends the
    // lambda alone; the failure is recorded all the same.
    connect(&log, &BuildLogModel::entryAboutToBeRemoved, this, [&removed](BuildLogEntry *entry) {
        removed.append(entry);
        QVERIFY(entry->parent() != nullptr); // still whole when announced
    });
    runScript(log, diagnostics);
    QCOMPARE(log.copyAllText(), tree);
    QCOMPARE(counts(step), stepCounts);
    // The first child when everything has been placed, which need not be the first diagnostic of
    // the script: a remark that moved is no longer there.
    QCOMPARE(counts(step->children().front().get()), firstCounts);
    // The copies of moved remarks count their own kind and keep their place.
    for (const auto &child : step->children()) {
        for (const auto &grandchild : child->children()) {
            QVERIFY(grandchild->isLocated());
            if (grandchild->location().severity() == 1)
                QCOMPARE(counts(grandchild.get()), QStringLiteral("0 0 0 1"));
        }
    }
}

// A remark that joined the navigation list before it moved: its place on
// the list goes to the entry that replaces it.
void TestBuildLogModel::registeredRemarkMoves()
{
    BuildLogModel log;
    // Holds addresses for comparison. The first one belongs to the remark that is replaced later,
    // so the elements must not be dereferenced once the script has run.
    QList<BuildLogEntry *> located;
    connect(&log, &BuildLogModel::entryLocated, this, [&located](BuildLogEntry *entry) { located.append(entry); });
    // The end of Step1 puts r on the navigation list. The error in Step2 has the same slot, so it
    // takes the remark out of a step that has already ended.
    runScript(log, {"begin Step1", "diag 0 1 r", "end", "begin Step2", "diag 0 4 e", "end"});
    QCOMPARE(log.copyAllText(), QStringLiteral("Step1\nStep2\n  e\n    r"));
    // In the tree r now stands below e, but on the list it keeps its place ahead of it. Positions
    // already handed out do not shift.
    QCOMPARE(navigationTexts(log), QStringLiteral("r,e"));
    const BuildLogEntry *remark = log.navigationList().front();
    // A view learns of the copy before the error is registered.
    QCOMPARE(located.value(1), remark);
    // The error joined last, at the end of Step2, so it is at the back of the list, and it is the
    // parent the remark was moved to.
    QCOMPARE(remark->parent(), log.navigationList().back());
    QCOMPARE(remark->navigationIndex(), 0);
    QCOMPARE(remark->location().line(), 3);
}

void TestBuildLogModel::infoUnderLinking_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("opened");
    // Both conditions depend on the case of the first letter: the title must start with "Info:"
    // and the step with "Linking". The other rows each break one of them.
    QTest::newRow("Info: under Linking") << "Info: used 12 KB" << "Linking app.elf" << true;
    QTest::newRow("lower-case info:") << "info: used 12 KB" << "Linking app.elf" << false;
    QTest::newRow("lower-case linking") << "Info: used 12 KB" << "linking app.elf" << false;
    QTest::newRow("Info: under another step") << "Info: used 12 KB" << "Compiling a.c" << false;
}

void TestBuildLogModel::infoUnderLinking()
{
    QFETCH(QString, title);
    QFETCH(QString, step);
    QFETCH(bool, opened);
    BuildLogModel log;
    BuildLogEntry *project = log.beginGroup(QStringLiteral("Project"), 0);
    BuildLogEntry *folder = log.beginGroup(QStringLiteral("Folder"), 0);
    BuildLogEntry *stepEntry = log.beginGroup(step, 0);
    // An information line of the linker has no file and no line number, so the location is empty
    // but for its kind and title.
    log.addProcessedOutput(0, stepEntry, location(QString(), -1, 2, title));
    // The groups above the step are opened, at both levels, so that the linking step itself comes
    // into view.
    QCOMPARE(project->isOpen(), opened);
    QCOMPARE(folder->isOpen(), opened);
    QVERIFY(!stepEntry->isOpen()); // the step itself keeps its state
}

void TestBuildLogModel::topLevelDiagnostic()
{
    BuildLogModel log;
    BuildLogEntry *other = log.beginGroup(QStringLiteral("Other"), 0);
    log.endGroup();
    // A null parent puts the diagnostic at the top level, after the groups that are there, and
    // must not touch the counters of the group that ended before it.
    BuildLogEntry *entry = log.addProcessedOutput(0, nullptr, location(QStringLiteral("/a.c"), 2, 4, QStringLiteral("e")));
    QCOMPARE(entry->parent(), nullptr);
    QCOMPARE(log.topLevel().back().get(), entry);
    QCOMPARE(counts(entry), QStringLiteral("1 0 0 0"));
    QCOMPARE(counts(other), QStringLiteral("0 0 0 0"));
    QCOMPARE(log.errorCount(), 0); // the first top-level entry answers
}

void TestBuildLogModel::results_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("currentGroupForm");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("highlightStart");
    // With this flag the text is "<path>(<line>):<title>". The highlight was given relative to the
    // title, so it moves by the length of what stands before it: "/a.c(10):" has 9 characters, and
    // 4 becomes 13.
    QTest::newRow("result row") << 0x08000000 << "/a.c" << false << "/a.c(10):match" << 4 + 9;
    QTest::newRow("result row, current-group form") << 0x08000000 << "/a.c" << true << "/a.c(10):match" << 4 + 9;
    // The shift has to use the path as shown and not as given: "/src/a.c(10):" has 13 characters,
    // so the highlight starts at 17.
    QTest::newRow("result row, path normalised") << 0x08000000 << "/src/./x/../a.c" << false
                                                 << "/src/a.c(10):match" << 4 + 13;
    // Without the flag the text is the bare title and the highlight stays at 4.
    QTest::newRow("plain result") << 0 << "/a.c" << false << "match" << 4;
    QTest::newRow("plain result, current-group form") << 0 << "/a.c" << true << "match" << 4;
}

void TestBuildLogModel::results()
{
    QFETCH(int, flags);
    QFETCH(QString, url);
    QFETCH(bool, currentGroupForm);
    QFETCH(QString, text);
    QFETCH(int, highlightStart);
    BuildLogModel log;
    BuildLogEntry *group = log.beginGroup(QStringLiteral("Find"), 0);
    const Bookmark where = location(url, 10, 3, QStringLiteral("match"));
    // One form takes the parent, the other uses the current group. That is the same group here, so
    // each pair of rows expects the same entry from both.
    BuildLogEntry *entry = currentGroupForm ? log.addResult(where, flags, 4, 3)
                                            : log.addResult(group, where, flags, 4, 3);
    QCOMPARE(entry->messageText(), text);
    QCOMPARE(entry->highlightStart(), highlightStart);
    QCOMPARE(entry->highlightLength(), 3);
    QCOMPARE(entry->highlightColor(), 0x0066CCu);
    // Already on the list while its group is still open, because results are registered when they
    // are added.
    QCOMPARE(entry->navigationIndex(), 0);
    QCOMPARE(counts(group), QStringLiteral("0 1 0 0"));
    log.endGroup();
    QCOMPARE(navigationTexts(log), text); // once, though its group ended
}

void TestBuildLogModel::orderByBuilder_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("orderFirst");
    // Fixed seeds give the same mix of slots in each run, so a failure can be repeated.
    for (quint32 seed : {3u, 17u, 99u})
        QTest::addRow("seed %u", seed) << seed << true;
    // Here the lines are written first and ordered later, so the order has to be made for existing
    // lines and not just kept up as they come.
    QTest::newRow("order switched on afterwards") << 5u << false;
}

void TestBuildLogModel::orderByBuilder()
{
    QFETCH(quint32, seed);
    QFETCH(bool, orderFirst);
    QRandomGenerator random(seed);
    BuildLogModel log;
    if (orderFirst)
        log.setTextOrderedByBuilder(true);
    QList<QPair<int, QString>> written;
    for (int i = 0; i < 300; ++i) {
        // bounded(4) gives 0 to 3, so the slots are 1 to 4 and each line has a prefix.
        const int builder = 1 + int(random.bounded(4));
        const QString text = QStringLiteral("line %1").arg(i);
        log.addPlainOutput(builder, text);
        written.append({builder, QStringLiteral("%1> %2").arg(builder).arg(text) + reset});
    }
    // For the rows that ordered from the start this is a repeated call, which must leave the order
    // as it is. For the last row it is the call that sorts.
    log.setTextOrderedByBuilder(true);
    // The sort must be stable: lines of one slot stay in the order they were written, and just the
    // slots are brought together.
    std::stable_sort(written.begin(), written.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList expected, ordered;
    for (const auto &line : written)
        expected.append(line.second);
    for (int i = 0; i < log.textLines().orderedCount(); ++i)
        ordered.append(log.textLines().orderedAt(i).text());
    QCOMPARE(ordered, expected);
}

void TestBuildLogModel::classifyTool_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("cc1") << "cc1" << 1;
    QTest::newRow("cc1plus") << "cc1plus" << 2;
    QTest::newRow("as") << "as" << 3;
    QTest::newRow("gcc") << "gcc" << 4;
    // A target prefix before the name is allowed for gcc and g++. Nothing may follow the name:
    // "ld.bfd" below is no known tool, and neither is a name in upper case.
    QTest::newRow("arm-none-eabi-gcc") << "arm-none-eabi-gcc" << 4;
    QTest::newRow("arm-none-eabi-g++") << "arm-none-eabi-g++" << 5;
    QTest::newRow("ld") << "ld" << 6;
    QTest::newRow("clang") << "clang" << 7;
    // The name must not be read as "clang" with something after it: clang++ has no kind of its own
    // here and gives 0.
    QTest::newRow("clang++") << "clang++" << 0;
    QTest::newRow("g++") << "g++" << 5;
    QTest::newRow("x86_64-linux-gnu-g++") << "x86_64-linux-gnu-g++" << 5;
    QTest::newRow("iasmarm") << "iasmarm" << 8;
    QTest::newRow("iccarm") << "iccarm" << 9;
    QTest::newRow("ilinkarm") << "ilinkarm" << 10;
    QTest::newRow("ltollvm") << "ltollvm" << 11;
    QTest::newRow("CC1") << "CC1" << 0;
    QTest::newRow("GCC") << "GCC" << 0;
    QTest::newRow("ld.bfd") << "ld.bfd" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestBuildLogModel::classifyTool()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QCOMPARE(int(DiagnosticParser::classifyTool(name)), kind);
    // A parser that is told the tool name has to reach the same kind as the static function.
    StandardDiagnosticParser parser;
    parser.setToolName(name);
    QCOMPARE(parser.toolName(), name);
    QCOMPARE(int(parser.toolKind()), kind);
}

void TestBuildLogModel::gccLineParser_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("diagnostic");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("lineNumber");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    // The message starts after the severity and keeps its own colons, so the title is "x: y". The
    // relative file name is completed with the directory /p set in the test.
    QTest::newRow("relative file") << "src/a.c:12:5: error: x: y" << true << "/p/src/a.c" << 12 << 5 << 4 << "x: y";
    QTest::newRow("dot-relative file") << "./a.c:3:1: warning: w" << true << "/p/a.c" << 3 << 1 << 3 << "w";
    // An absolute name is not joined to the directory, and a head without a column leaves the
    // column at -1.
    QTest::newRow("absolute file") << "/usr/include/b.h:7: note: n" << true << "/usr/include/b.h" << 7 << -1 << 2
                                   << "n";
    // The severity is two words here. It must not be cut at the blank or taken for an ordinary
    // error.
    QTest::newRow("fatal error") << "a.c:1:10: fatal error: m.h: No such file" << true << "/p/a.c" << 1 << 10 << 5
                                 << "m.h: No such file";
    QTest::newRow("remark") << "a.c:2:3: remark: r" << true << "/p/a.c" << 2 << 3 << 1 << "r";
    // The blank after the severity is there but no message is, and that still is a diagnostic.
    // "error:x" further down has a message but no blank, and is not.
    QTest::newRow("empty message") << "a.c:2:3: error: " << true << "/p/a.c" << 2 << 3 << 4 << "";
    QTest::newRow("no colon") << "compilation terminated." << false << "" << -1 << -1 << 0 << "";
    QTest::newRow("no line number") << "a.c: In function 'main':" << false << "" << -1 << -1 << 0 << "";
    // Has a severity but no line number, so there is no place in a file to go to, and the line is
    // not taken as a diagnostic.
    QTest::newRow("tool message") << "cc1: error: bad option" << false << "" << -1 << -1 << 0 << "";
    QTest::newRow("unknown severity") << "a.c:2:3: hint: h" << false << "" << -1 << -1 << 0 << "";
    QTest::newRow("severity without blank") << "a.c:2:3: error:x" << false << "" << -1 << -1 << 0 << "";
    QTest::newRow("source excerpt") << "    6 |     int r = f(&c);" << false << "" << -1 << -1 << 0 << "";
    // The number does not fit in an int. The line is refused as a whole instead of being accepted
    // with a wrong line number.
    QTest::newRow("line number too long") << "a.c:99999999999: error: e" << false << "" << -1 << -1 << 0 << "";
    QTest::newRow("empty line") << "" << false << "" << -1 << -1 << 0 << "";
}

void TestBuildLogModel::gccLineParser()
{
    QFETCH(QString, line);
    QFETCH(bool, diagnostic);
    QFETCH(QString, url);
    QFETCH(int, lineNumber);
    QFETCH(int, column);
    QFETCH(int, kind);
    QFETCH(QString, title);
    GccLineDiagnosticParser parser;
    parser.setDirectory(QStringLiteral("/p"));
    // Ignoring a line and not finding a diagnostic in it are two answers: this parser ignores none
    // of the lines in the table, even those that do not parse.
    QVERIFY(!parser.ignoreLine(line));
    Bookmark where;
    QCOMPARE(parser.parse(line, where, true), diagnostic);
    // For a line that is refused the table lists the values of a new Bookmark (no file, -1, -1, 0,
    // no title), so parse() must not leave half of its findings behind.
    QCOMPARE(where.url(), url);
    QCOMPARE(where.line(), lineNumber);
    QCOMPARE(where.column(), column);
    QCOMPARE(where.severity(), kind);
    QCOMPARE(where.title(), title);
}

// gcc's own text diagnostics, parsed, against what the same compiler says
// in JSON: the same diagnostics in the same order, each note under the
// diagnostic it belongs to, and the step's counters their sums.
void TestBuildLogModel::realCompilerOutput()
{
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc-12"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // A missing program fails the test with a text that names it. It does not skip the test, so
    // the comparison cannot drop out unnoticed.
    QVERIFY2(!gcc.isEmpty(), qPrintable(testrequire::missingProgramText(QStringLiteral("gcc-12"),
                                                                        QStringLiteral("gcc"))));
    QVERIFY2(!python.isEmpty(), qPrintable(testrequire::missingProgramText(QStringLiteral("python3"),
                                                                           QStringLiteral("python3"))));
    QTemporaryDir directory;
    const QString dir = directory.path();
    QFile source(dir + QStringLiteral("/a.c"));
    QVERIFY(source.open(QIODevice::WriteOnly));
    // Passing a char pointer for an int pointer gives a warning with a note at the prototype, y
    // gives an error with a note, and the missing header a fatal error. The include stands last
    // because a fatal error ends the compile, and the others must have been reported by then.
    source.write("int f(int *p);\n"
                 "\n"
                 "int main(void)\n"
                 "{\n"
                 "    char c = 0;\n"
                 "    int r = f(&c);\n"
                 "    return r + y;\n"
                 "}\n"
                 "\n"
                 "#include \"missing.h\"\n");
    // Writes the buffered text to disk; gcc would otherwise find an empty or partial file.
    source.close();
    // Colour codes would get in the way of the parser. The name of the warning option, which gcc
    // appends in brackets to the text form, is switched off because it is no part of the JSON
    // message.
    const QStringList common{QStringLiteral("-c"), QStringLiteral("a.c"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                             QStringLiteral("-fdiagnostics-color=never"), QStringLiteral("-fno-diagnostics-show-option")};
    QVERIFY(runTool(gcc, common, dir, dir + QStringLiteral("/text.txt")));
    // The same compile once more, with nothing changed but the output format, so both files
    // describe the same diagnostics.
    QVERIFY(runTool(gcc, common + QStringList{QStringLiteral("-fdiagnostics-format=json")}, dir,
                    dir + QStringLiteral("/diagnostics.json")));
    QProcess reader;
    reader.start(python, {QStringLiteral("-c"), QString::fromUtf8(jsonReader), dir + QStringLiteral("/diagnostics.json")});
    QVERIFY(reader.waitForFinished(60000));
    QCOMPARE(reader.exitCode(), 0);
    QStringList expected = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The output ends in a line end, which leaves an empty string after the split.
    expected.removeAll(QString());
    // The fixture reaches every case: a fatal error and a note of each kind of parent.
    const QString oracle = expected.join(QLatin1Char('\n'));
    // These three checks make sure that the comparison below has something to compare: if gcc
    // reported other diagnostics, two short lists could agree without testing the nesting.
    QVERIFY2(oracle.contains(QLatin1String("\t5\tmissing.h: No such file or directory")), qPrintable(oracle));
    QVERIFY2(oracle.contains(QLatin1String("\t3\tpassing argument 1 of 'f'")), qPrintable(oracle));
    QVERIFY2(oracle.contains(QLatin1String("\t4\t'y' undeclared")), qPrintable(oracle));

    BuildLogModel log;
    GccLineDiagnosticParser parser;
    parser.setDirectory(dir);
    parser.setToolName(QStringLiteral("gcc-12"));
    BuildLogEntry *step = log.beginGroup(QStringLiteral("Compiling a.c"), 0x10004000, 1);
    const QStringList output = readLines(dir + QStringLiteral("/text.txt"));
    // All lines of the output go through, source excerpts and caret lines included. They must make
    // no entries, and they must not break the link between a note and the diagnostic before it.
    for (const QString &line : output)
        log.processOutput(1, &parser, step, line, true);
    log.endGroup();

    QStringList tuples;
    diagnosticTuples(step, dir, tuples);
    QCOMPARE(tuples, expected);
    int errors = 0, fatals = 0, warnings = 0, notes = 0;
    for (const QString &tuple : expected) {
        const int kind = tuple.section(QLatin1Char('\t'), 3, 3).toInt();
        // Kind 5 raises both errors and fatals, the same double counting the log does.
        errors += kind >= 4;
        fatals += kind == 5;
        warnings += kind == 3;
        notes += kind == 2;
    }
    // The text always has a "/" part here, while counts() writes one only for fatal errors. The
    // check for the missing header above guarantees that there is one.
    QCOMPARE(counts(step), QStringLiteral("%1 %2 %3 0/%4").arg(errors).arg(warnings).arg(notes).arg(fatals));
    // Each note stands under the warning or error it explains.
    for (const auto &top : step->children()) {
        // No note may be left at the top of the step: what stands there is a warning or worse, and
        // what stands below is a note.
        QVERIFY(top->location().severity() >= 3);
        for (const auto &note : top->children())
            QCOMPARE(note->location().severity(), 2);
    }
    QCOMPARE(log.textLines().count(), int(output.size()) + 1); // and the group's echo
    QCOMPARE(log.textLines().at(1).text(), QStringLiteral("1> ") + output.first() + reset);
}

// The landed step runner and idler write a real build into the model.
void TestBuildLogModel::engineWritesIntoModel()
{
    QTemporaryDir directory;
    BuildTree tree;
    tree.system.workingDirectory = directory.path();
    ProjectElement *project = tree.project(QStringLiteral("P"));
    ProjectElement *file = tree.file(project, QStringLiteral("a.c"));
    // A real shell prints a warning, its note and the word "Idle". The counters checked below must
    // come to one warning and one note, with nothing added for the last line.
    tree.system.commands[file] = {{QStringLiteral("sh"), QStringLiteral("-c"),
                                   QStringLiteral("echo 'a.c:3:7: warning: w'; echo 'a.c:4:1: note: n'; echo Idle")}};
    tree.system.commands[project] = {{QStringLiteral("true")}};
    tree.index();
    BuildLogModel log;
    log.setParser(new StandardDiagnosticParser);
    StudioIdler idler(&tree.system, &log, false);
    StudioBuilder builder(1, &tree.system, &log, &idler, 0);
    Builder *slots[1] = {&builder};
    // The slot count has to match the length of the array. The answer is 1 for this build, which
    // succeeds; the failing builds in the tests below answer 2.
    QVERIFY2(tree.system.build(project, QStringLiteral("Debug"), 1, slots, &idler, 0, true, false) == 1,
             qPrintable(log.copyAllText()));
    const BuildLogEntry *warning = findEntry(log, QStringLiteral("w"));
    QVERIFY(warning);
    QCOMPARE(warning->location().line(), 3);
    QCOMPARE(warning->children().front()->messageText(), QStringLiteral("n"));
    const BuildLogEntry *projectGroup = log.topLevel().front().get();
    QCOMPARE(counts(projectGroup), QStringLiteral("0 1 1 0"));
    QVERIFY(projectGroup->isFinished());
    // Looked up by address, so it has to be this very entry that the end of its group registered,
    // and not another one with the same text.
    QVERIFY(std::find(log.navigationList().begin(), log.navigationList().end(), warning)
            != log.navigationList().end());
    // The builder was created for slot 1, hence the prefix. The raw line stays on the text page
    // although it also became a diagnostic.
    QVERIFY(log.textLines().texts().contains(QStringLiteral("1> a.c:3:7: warning: w") + reset));
}

// A solution build whose first project fails at once: the second
// project's card, begun by then, ends as stopped ("Terminated"), whether
// its next job waited in a slot or no slot had taken it up; no card of the
// failed build reads "Completed" or stays unfinished.
void TestBuildLogModel::stoppedProjectsNeverReadCompleted_data()
{
    QTest::addColumn<int>("slotCount");
    QTest::newRow("its next job taken by no slot") << 4;
    QTest::newRow("its jobs waiting in slots") << 7;
}

void TestBuildLogModel::stoppedProjectsNeverReadCompleted()
{
    QFETCH(int, slotCount);
    BuildTree tree;
    ProjectElement *first = tree.project(QStringLiteral("First"));
    // "fail" is never run as a program. FailingBuilder compares the first argument with its list
    // and marks the build failed as soon as the command is started.
    tree.system.commands[tree.file(first, QStringLiteral("a.c"))] = {{QStringLiteral("fail")}};
    ProjectElement *second = tree.project(QStringLiteral("Second"));
    tree.file(second, QStringLiteral("b.c"));
    tree.index();
    BuildLogModel log;
    StudioIdler idler(&tree.system, &log, false);
    // One vector owns the builders and the other holds the plain pointers that build() wants. Both
    // have to live until build() has returned.
    std::vector<std::unique_ptr<FailingBuilder>> builders;
    std::vector<Builder *> slots;
    for (int i = 0; i < slotCount; ++i) {
        builders.push_back(std::make_unique<FailingBuilder>(&tree.system));
        builders.back()->failingPrograms = QStringList{QStringLiteral("fail")};
        // Each command answers "running" five times before it ends, so work of the other slots is
        // still under way when the failure is marked.
        builders.back()->runningPolls = 5;
        slots.push_back(builders.back().get());
    }
    // The builders write to logs of their own and do not know this model, so the cards examined
    // below come from the idler.
    QCOMPARE(tree.system.build(tree.solution, QStringLiteral("Debug"), slotCount, slots.data(), &idler, 0, true,
                               false),
             2);
    QStringList cards;
    for (const auto &card : log.topLevel()) {
        cards << card->messageText() + QStringLiteral(": ") + card->statusText();
        QVERIFY2(card->isFinished(), qPrintable(cards.last()));
        QVERIFY2(card->statusText() != QLatin1String("Completed"), qPrintable(cards.last()));
    }
    // value(0) gives an empty string when there is no card for the second project, so the check
    // then fails with the list of cards instead of reading past the end.
    QVERIFY2(cards.filter(QStringLiteral("'Second'")).value(0).endsWith(QLatin1String(": Terminated")),
             qPrintable(cards.join(QLatin1Char('\n'))));
}

// Two projects compile side by side; the second fails (after a first
// command) in the very pass in which the first project's command ends
// well: the first project's step and card were stopped by that failure, so
// they read "Terminated", never "Completed", and no step stays open.
void TestBuildLogModel::commandEndingWellAsAnotherFailsIsStopped_data()
{
    // Polls more (or fewer) for the failing slot's first command: where in
    // the other project the failure lands.
    QTest::addColumn<int>("offset");
    // With an offset of -2 the first slot's commands answer "running" once, against three times in
    // the other slots; with 0 it is three times as well, and with 2 five times.
    QTest::newRow("as its compile command ends") << -2;
    QTest::newRow("after its compile step") << 0;
    QTest::newRow("as its link command ends") << 2;
}
void TestBuildLogModel::commandEndingWellAsAnotherFailsIsStopped()
{
    QFETCH(int, offset);
    BuildTree tree;
    ProjectElement *first = tree.project(QStringLiteral("First"));
    tree.file(first, QStringLiteral("a.c"));
    ProjectElement *second = tree.project(QStringLiteral("Second"));
    // Two commands for one file: the first takes up the polls, and the failure is marked when the
    // second one starts. This is how the offset sets the moment of the failure.
    tree.system.commands[tree.file(second, QStringLiteral("b.c"))] = {{QStringLiteral("cc"), QStringLiteral("b.c")},
                                                                      {QStringLiteral("fail")}};
    tree.index();
    BuildLogModel log;
    StudioIdler idler(&tree.system, &log, false);
    std::vector<std::unique_ptr<FailingBuilder>> builders;
    std::vector<Builder *> slots;
    for (int i = 0; i < 4; ++i) {
        builders.push_back(std::make_unique<FailingBuilder>(&tree.system));
        builders.back()->failingPrograms = QStringList{QStringLiteral("fail")};
        // Only slot 0 gets the offset. The others stay at three polls, as the fixed measure the
        // failure is shifted against.
        builders.back()->runningPolls = 3 + (i == 0 ? offset : 0);
        slots.push_back(builders.back().get());
    }
    QCOMPARE(tree.system.build(tree.solution, QStringLiteral("Debug"), 4, slots.data(), &idler, 0, true, false), 2);
    const BuildLogEntry *card = nullptr;
    // Collects the whole tree with its states, so that a failed check shows what the other steps
    // looked like at that moment.
    QString shown;
    for (const auto &each : log.topLevel()) {
        shown += each->messageText() + QStringLiteral(": ") + each->statusText() + QLatin1Char('\n');
        for (const auto &step : each->children())
            shown += QStringLiteral("  ") + step->messageText() + QStringLiteral(": ") + step->statusText() + QLatin1Char('\n');
        if (each->messageText().contains(QLatin1String("'First'")))
            card = each.get();
    }
    // Comes first because the checks after it read the card: a build that never began the first
    // project would leave the pointer null.
    QVERIFY2(card, qPrintable(shown));
    QVERIFY2(card->statusText() == QLatin1String("Terminated"), qPrintable(shown));
    for (const auto &step : card->children())
        QVERIFY2(step->isFinished(), qPrintable(shown));
}

// A child that prints for hours: the text page keeps the newest lines within
// the budget and says how many went; no diagnostic is lost.
void TestBuildLogModel::textBudget()
{
    // 4,194,304 characters. The 200,000 lines come to about 11 million with prefix and reset, so
    // well over half of them have to go.
    const qint64 budget = qint64(4) * 1024 * 1024;
    const int lines = 200000;
    BuildLogModel log;
    log.setTextBudget(budget);
    GccLineDiagnosticParser parser;
    BuildLogEntry *step = log.beginGroup(QStringLiteral("Step"), 0);
    QSignalSpy dropped(&log, &BuildLogModel::textLinesDropped);
    QStringList diagnostics;
    for (int i = 0; i < lines; ++i) {
        QString line;
        if (i % 1000 == 7) {
            line = QStringLiteral("/src/f%1.c:%2:1: error: e%1").arg(i % 13).arg(i);
            diagnostics.append(QStringLiteral("e%1").arg(i % 13));
        } else {
            line = QStringLiteral("output line %1 of a long-running child process").arg(i);
        }
        log.processOutput(1, &parser, step, line, false);
        // Checked after each line and not just at the end: the limit holds at any time, also while
        // old lines are being dropped.
        if (log.storedTextCharacters() > budget)
            QFAIL(qPrintable(QStringLiteral("%1 characters kept after line %2").arg(log.storedTextCharacters()).arg(i)));
    }
    log.endGroup();
    const BuildLogTextLines &text = log.textLines();
    QVERIFY(text.droppedLines() > 0);
    QVERIFY(!dropped.isEmpty());
    const qint64 kept = text.count() - 1;
    QCOMPARE(text.droppedLines(), lines - kept);
    QCOMPARE(text.at(0).text(), QStringLiteral("[%1 earlier lines dropped]").arg(lines - kept));
    QCOMPARE(text.at(0).kind, 3);
    QVERIFY(!text.at(0).hidden);
    // The newest lines, in order.
    for (qint64 i = 1; i <= kept; ++i) {
        const int number = int(lines - kept + i - 1);
        const QString expected = number % 1000 == 7
            ? QStringLiteral("1> /src/f%1.c:%2:1: error: e%1").arg(number % 13).arg(number)
            : QStringLiteral("1> output line %1 of a long-running child process").arg(number);
        if (text.at(int(i)).text() != expected + reset)
            QFAIL(qPrintable(QStringLiteral("kept line %1 is '%2'").arg(i).arg(text.at(int(i)).text())));
        // Numbers count from the first line ever written and are not given out again after a drop,
        // so a line keeps its number as long as it stays.
        QCOMPARE(text.at(int(i)).lineNumber, number + 1);
    }
    // Every diagnostic, in the tree and on the navigation list.
    QStringList inTree;
    for (const auto &child : step->children())
        inTree.append(child->messageText());
    QCOMPARE(inTree, diagnostics);
    // Diagnostics whose text line was dropped long ago are still on the list, and in the order
    // they came.
    QCOMPARE(navigationTexts(log), diagnostics.join(QLatin1Char(',')));
}

// Bytes that are no UTF-8 and NULs arrive as the step runner decodes them.
void TestBuildLogModel::undecodableBytes()
{
    BuildLogModel log;
    ToolProcess process(&log);
    // The program is started directly and not through a shell, so it has to exist as a file on the
    // path.
    const QString printf = QStandardPaths::findExecutable(QStringLiteral("printf"));
    QVERIFY(!printf.isEmpty());
    // The doubled backslashes leave the octal escapes for printf to expand; a NUL could not be
    // passed in an argument. The final line end completes the line and is not part of its text.
    QCOMPARE(runToolProcess(process, QDir::tempPath(), {printf, QStringLiteral("a\\377\\376\\000b\\000\\n")}, false), 0);
    // The length has to be given because the bytes contain NULs: a, ff, fe, 00, b, 00 are six, and
    // without it the array would end at the first NUL.
    const QByteArray bytes("a\xff\xfe\0b\0", 6);
    QCOMPARE(log.textLines().texts(), QStringList{QString::fromUtf8(bytes) + reset});
    // Each byte that is no UTF-8 is one replacement character; NULs stay.
    const QString decoded = QStringLiteral("a") + QChar(0xFFFD) + QChar(0xFFFD) + QChar(0) + QLatin1Char('b') + QChar(0);
    QCOMPARE(log.textLines().at(0).text(), decoded + reset);
}

// Diagnostics follow the edits of their file; results too.
void TestBuildLogModel::lineTracking()
{
    BuildLogModel log;
    BuildLogEntry *step = log.beginGroup(QStringLiteral("Step"), 0);
    log.addProcessedOutput(0, step, location(QStringLiteral("/p/a.c"), 10, 4, QStringLiteral("e")));
    log.addProcessedOutput(0, step, location(QStringLiteral("/p/a.c"), 20, 0, QStringLiteral("m"))); // kind 0: not tracked
    // A result is tracked although its kind is 0, while the diagnostic of kind 0 above is not.
    log.addResult(location(QStringLiteral("/p/b.c"), 5, 0, QStringLiteral("r")), 0);
    log.fileLinesChanged(Path(QStringLiteral("/p/./a.c")), 3, 2);
    log.fileLinesChanged(Path(QStringLiteral("/p/b.c")), 1, -1);
    // Asked for with the line the diagnostic was reported at; the answer is where that line is
    // now.
    QCOMPARE(log.currentLine(Path(QStringLiteral("/p/a.c")), 10), 12);
    QCOMPARE(log.currentLine(Path(QStringLiteral("/p/a.c")), 20), -1);
    QCOMPARE(log.currentLine(Path(QStringLiteral("/p/b.c")), 5), 4);
    QCOMPARE(log.lineTracker()->objectName(), QStringLiteral("output-log-file-line-tracker"));
}

// Creates a main function with a QCoreApplication, so the tests need no display while processes
// and signals work.
QTEST_GUILESS_MAIN(TestBuildLogModel)
#include "tst_buildlogmodel.moc"
