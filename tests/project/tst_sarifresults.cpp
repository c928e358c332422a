// SARIF logs in build output: which lines are read as a log, how each result
// becomes an output line and a diagnostic entry, the paths of its file, logs
// that cannot be read, long lines, and the real producer (clang-16 behind a
// program named like the compiler proper) against its own text output.

#include "tests/testrequire.h"

#include "project/buildlogmodel.h"
#include "project/sarifresults.h"
#include "project/studiobuilder.h"
#include "support/diagnosticlog.h"
#include "support/process.h"

#include "buildfixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <limits>

namespace {

// The output lines are compared with their terminal sequences: "[1m" starts bold, "[22m" ends it,
// "[3m" starts italics and "[0m" turns all styles off.
const QString esc = QStringLiteral("\x1b");
// Expected output lines end with this sequence, also those without any styling of their own.
const QString reset = QStringLiteral("\x1b[0m");

// A build log with a step of build slot 1 whose command was `program`,
// started in /w.
struct SarifLog
{
    BuildLogModel log;
    // Points into the log above, which owns the entry, so it must not be used after the log is
    // gone.
    BuildLogEntry *step;

    explicit SarifLog(const QString &program)
    {
        // The command has to be announced before any output of the slot: its program decides
        // whether a line starting with a brace is read as a log, and its directory is the base for
        // relative file names.
        log.commandStarted(1, QStringLiteral("/w"), {program, QStringLiteral("x.c")});
        step = log.beginGroup(nullptr, QStringLiteral("Step"), 0, 1);
    }

    void add(const QString &line, LinePiece piece = LinePiece::Whole)
    {
        // Uses slot 1, the slot of the command started in the constructor. Output under another
        // slot would not be matched with that program and directory.
        log.addOutput(1, step, line, true, piece);
    }

    // Returns the lines of the whole log, not just those of the step. Opening the step adds no
    // line itself, which is why rows with an empty log can expect an empty list.
    QStringList textLines() const
    {
        QStringList lines;
        for (int i = 0; i < log.textLines().count(); ++i)
            lines.append(log.textLines().at(i).text());
        return lines;
    }
};

// The first field is the severity as a number. The rows below show 0 for a plain message, 2 for a
// note, 3 for a warning and 4 for an error.
QString entryText(const BuildLogEntry &entry, int depth)
{
    const Bookmark &location = entry.location();
    return QString(depth * 2, QLatin1Char(' '))
           + QStringList{QString::number(location.severity()), location.url(), QString::number(location.line()),
                         QString::number(location.column()), QString::number(location.length()), entry.messageText()}
                 .join(QLatin1Char('|'));
}

// The entries below the parent, depth first, as
// "<indent><kind>|<url>|<line>|<column>|<extent>|<text>".
void collectEntries(const BuildLogEntry *parent, int depth, QStringList &texts)
{
    // A child is indented by two spaces more than its parent, so the flat list of strings still
    // shows which note hangs under which warning.
    for (const auto &child : parent->children()) {
        texts.append(entryText(*child, depth));
        collectEntries(child.get(), depth + 1, texts);
    }
}

QStringList entries(const BuildLogEntry *parent)
{
    QStringList texts;
    collectEntries(parent, 0, texts);
    return texts;
}

// Wraps result objects, separated by commas, into a log with a single run. The argument is
// inserted unchecked, which lets tests pass broken results too.
QString resultLine(const QString &results)
{
    return QStringLiteral("{\"version\":\"2.1.0\",\"runs\":[{\"results\":[") + results + QStringLiteral("]}]}");
}

// The diagnostic log written while `step` runs, with error logging on.
QString diagnosticLogOf(const std::function<void()> &step)
{
    // The directory removes itself at the end of the function, so the file has to be read before
    // the return.
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("log.txt"));
    setLogFile(QFile::encodeName(path).constData());
    setLogMask(LogErrors);
    logWrite(""); // fixes the destination before the step
    step();
    // Flushing comes before the file is read, or buffered text would be missing. The reset then
    // undoes the global log settings, so later tests don't write to this file.
    logFlush();
    resetLog();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    // Comparing the count of written bytes with the size catches a short write as well as an
    // error.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The tests build their own log or gatherer, so no slot depends on the order in which they run.
class TestSarifResults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void results_data();
    void results();
    void locationPaths_data();
    void locationPaths();
    void unreadableLogIsNamedAndShown_data();
    void unreadableLogIsNamedAndShown();
    void piecesOfLongLines_data();
    void piecesOfLongLines();
    void unclosedLogOfPieces();
    void sarifPieces_data();
    void sarifPieces();
    void resultsWithoutStep();
    void realCompilerProper_data();
    void realCompilerProper();
};

void TestSarifResults::results_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("text");
    QTest::addColumn<QStringList>("tree");

    // With startColumn 5 and endColumn 9, the entry's extent is 9 - 5 = 4, and the file URI
    // becomes the plain path /src/a.c.
    const QString located = QStringLiteral(
        "{\"level\":\"warning\",\"ruleId\":\"R\",\"message\":{\"text\":\"M\"},\"locations\":[{\"physicalLocation\":"
        "{\"artifactLocation\":{\"uri\":\"file:///src/a.c\"},\"region\":{\"startLine\":3,\"startColumn\":5,"
        "\"endColumn\":9}}}]}");
    const QString warningText = QStringLiteral("1> ") + esc + QStringLiteral("[1mwarning") + esc
                                + QStringLiteral("[22m: M ") + esc + QStringLiteral("[3m[R]") + reset;

    // An empty object is a complete log without results, so from the compiler proper it leaves no
    // trace at all. The next row sends the same text from gcc, where it is ordinary output.
    QTest::newRow("empty object from cc1") << "cc1" << "{}" << QStringList() << QStringList();
    QTest::newRow("empty object from gcc is output") << "gcc" << "{}" << QStringList{"1> {}" + reset}
                                                     << QStringList();
    // Even a well-formed log is plain output when the program is the driver. The last part of the
    // path decides: the row with /usr/lib/gcc/x/cc1 has gcc in its path and is still read as a
    // log.
    QTest::newRow("driver path named gcc is output")
        << "/usr/bin/gcc" << resultLine(QStringLiteral("{\"message\":{\"text\":\"M\"}}"))
        << QStringList{"1> " + resultLine(QStringLiteral("{\"message\":{\"text\":\"M\"}}")) + reset} << QStringList();
    // The brace must be the first character of the line; a leading space is enough to make it
    // ordinary output.
    QTest::newRow("space before the brace is no log") << "cc1" << " {" << QStringList{"1>  {" + reset}
                                                      << QStringList();
    QTest::newRow("warning with rule and region")
        << "/usr/lib/gcc/x/cc1" << resultLine(located) << QStringList{warningText}
        << QStringList{"3|/src/a.c|3|5|4|M"};
    QTest::newRow("compiler proper of C++") << "cc1plus" << resultLine(located) << QStringList{warningText}
                                            << QStringList{"3|/src/a.c|3|5|4|M"};
    // A rule that merely repeats the level adds nothing, so the bracketed suffix is left out of
    // the text. Without any location, line and column are -1 and the file is empty.
    QTest::newRow("rule equal to the level")
        << "cc1" << resultLine(QStringLiteral("{\"level\":\"error\",\"ruleId\":\"error\",\"message\":{\"text\":\"E\"}}"))
        << QStringList{"1> " + esc + "[1merror" + esc + "[22m: E" + reset} << QStringList{"4||-1|-1|0|E"};
    // A physical location without a region gives 0 for line and column, unlike the -1 of a result
    // with no location. The relative b.c is resolved against /w, the directory of the command.
    QTest::newRow("no region")
        << "cc1"
        << resultLine(QStringLiteral("{\"level\":\"note\",\"message\":{\"text\":\"N\"},\"locations\":[{"
                                     "\"physicalLocation\":{\"artifactLocation\":{\"uri\":\"b.c\"}}}]}"))
        << QStringList{"1> " + esc + "[1mnote" + esc + "[22m: N" + reset} << QStringList{"2|/w/b.c|0|0|0|N"};
    // A location object without its physical part counts as no location, so the values stay at -1.
    QTest::newRow("location without a physical location")
        << "cc1"
        << resultLine(QStringLiteral("{\"level\":\"error\",\"message\":{\"text\":\"E\"},\"locations\":[{}]}"))
        << QStringList{"1> " + esc + "[1merror" + esc + "[22m: E" + reset} << QStringList{"4||-1|-1|0|E"};
    // 7.9 becomes 7, -2.5 becomes -2 and 3.99 becomes 3. The extent is taken from the truncated
    // columns: 3 - (-2) = 5.
    QTest::newRow("numbers truncate toward zero")
        << "cc1"
        << resultLine(QStringLiteral("{\"level\":\"error\",\"message\":{\"text\":\"E\"},\"locations\":[{"
                                     "\"physicalLocation\":{\"region\":{\"startLine\":7.9,\"startColumn\":-2.5,"
                                     "\"endColumn\":3.99}}}]}"))
        << QStringList{"1> " + esc + "[1merror" + esc + "[22m: E" + reset} << QStringList{"4||7|-2|5|E"};
    // Values outside the range of int are held at its ends. The extent, INT_MAX - INT_MIN, would
    // overflow int as well and is held at INT_MAX, hence %1 in both places.
    QTest::newRow("numbers held within int")
        << "cc1"
        << resultLine(QStringLiteral("{\"level\":\"error\",\"message\":{\"text\":\"E\"},\"locations\":[{"
                                     "\"physicalLocation\":{\"region\":{\"startLine\":1e300,\"startColumn\":-1e300,"
                                     "\"endColumn\":1e300}}}]}"))
        << QStringList{"1> " + esc + "[1merror" + esc + "[22m: E" + reset}
        << QStringList{QStringLiteral("4||%1|%2|%1|E")
                           .arg(std::numeric_limits<int>::max())
                           .arg(std::numeric_limits<int>::min())};
    // The unknown level is still printed as it came; just the entry's severity falls back to 0.
    QTest::newRow("unknown level is a message")
        << "cc1" << resultLine(QStringLiteral("{\"level\":\"fatal\",\"message\":{\"text\":\"F\"}}"))
        << QStringList{"1> " + esc + "[1mfatal" + esc + "[22m: F" + reset} << QStringList{"0||-1|-1|0|F"};
    // The bold sequences stay in the text with nothing between them when there is no level.
    QTest::newRow("missing level is a message")
        << "cc1" << resultLine(QStringLiteral("{\"message\":{\"text\":\"F\"}}"))
        << QStringList{"1> " + esc + "[1m" + esc + "[22m: F" + reset} << QStringList{"0||-1|-1|0|F"};
    QTest::newRow("no results") << "cc1" << "{\"runs\":[{\"tool\":{}}]}" << QStringList() << QStringList();
    QTest::newRow("no runs") << "cc1" << "{\"version\":\"2.1.0\"}" << QStringList() << QStringList();
    // With a duplicate member the last one wins, so A appears neither in the output nor in the
    // tree.
    QTest::newRow("a later runs member replaces the first")
        << "cc1"
        << QStringLiteral("{\"runs\":[{\"results\":[{\"message\":{\"text\":\"A\"}}]}],"
                          "\"runs\":[{\"results\":[{\"message\":{\"text\":\"B\"}}]}]}")
        << QStringList{"1> " + esc + "[1m" + esc + "[22m: B" + reset} << QStringList{"0||-1|-1|0|B"};
    // Both results are output lines at the same level, while in the tree the note becomes a child
    // of the warning before it.
    QTest::newRow("two results in order, the note under the warning")
        << "cc1"
        << resultLine(QStringLiteral("{\"level\":\"warning\",\"message\":{\"text\":\"W\"}},"
                                     "{\"level\":\"note\",\"message\":{\"text\":\"N\"}}"))
        << QStringList{"1> " + esc + "[1mwarning" + esc + "[22m: W" + reset,
                       "1> " + esc + "[1mnote" + esc + "[22m: N" + reset}
        << QStringList{"3||-1|-1|0|W", "  2||-1|-1|0|N"};
    // Three kinds of unusable results are passed over one by one: a message without text, a number
    // in place of an object, and a text that is not a string. The good result after them still
    // counts.
    QTest::newRow("result without message text skipped")
        << "cc1"
        << resultLine(QStringLiteral("{\"level\":\"error\",\"message\":{}},1,"
                                     "{\"level\":\"error\",\"message\":{\"text\":7}},"
                                     "{\"level\":\"error\",\"message\":{\"text\":\"kept\"}}"))
        << QStringList{"1> " + esc + "[1merror" + esc + "[22m: kept" + reset} << QStringList{"4||-1|-1|0|kept"};
}

// Each result is one output line, with its location, and one entry under
// the step; a line that is no log from the compiler proper is the
// parser's.
void TestSarifResults::results()
{
    QFETCH(QString, program);
    QFETCH(QString, line);
    SarifLog sarif(program);
    sarif.add(line);
    QTEST(sarif.textLines(), "text");
    QTEST(entries(sarif.step), "tree");
    // The output line carries the entry's location.
    const QStringList tree = entries(sarif.step);
    if (!tree.isEmpty() && !tree.first().startsWith(QLatin1Char(' '))) {
        // Index 0 on both sides is the same result: where a row expects entries, its first output
        // line stems from the first of them. The line's location carries the message as its title.
        QCOMPARE(sarif.log.textLines().at(0).location().title(), sarif.step->children().front()->messageText());
        QCOMPARE(sarif.log.textLines().at(0).location().url(), sarif.step->children().front()->location().url());
    }
}

void TestSarifResults::locationPaths_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("path");
    QTest::newRow("file URI") << "file:///tmp/x/a.c" << "/w" << "/tmp/x/a.c";
    // Escapes are decoded in file URIs and, as a later row shows, in relative ones too: "%20"
    // becomes a space, since the editor needs the real file name.
    QTest::newRow("file URI with escapes") << "file:///tmp/my%20dir/a.c" << "/w" << "/tmp/my dir/a.c";
    QTest::newRow("relative") << "src/a.c" << "/w/p" << "/w/p/src/a.c";
    // The directory may end in a slash, and ".." is folded away: /w/p/ with ../b.c gives /w/b.c.
    QTest::newRow("relative upwards") << "../b.c" << "/w/p/" << "/w/b.c";
    QTest::newRow("relative with escapes") << "my%20file.c" << "/w" << "/w/my file.c";
    QTest::newRow("absolute path") << "/src/a.c" << "/w" << "/src/a.c";
    // A URI of another scheme names no local file, so it passes through unchanged and is not
    // joined to the directory.
    QTest::newRow("other scheme") << "https://example.org/a.c" << "/w" << "https://example.org/a.c";
    QTest::newRow("relative without directory") << "a.c" << "" << "a.c";
    // An empty URI stays empty. Joining it would give the directory itself as the file of a
    // result.
    QTest::newRow("empty") << "" << "/w" << "";
}

// The file of a result as the editor can open it.
void TestSarifResults::locationPaths()
{
    QFETCH(QString, uri);
    QFETCH(QString, directory);
    QTEST(sarifLocationPath(uri, directory), "path");
}

void TestSarifResults::unreadableLogIsNamedAndShown_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("cut short") << "{\"runs\":[{\"results\":[" << "unexpected end of file";
    QTest::newRow("missing colon") << "{\"runs\" 1}" << "':' character expected";
    // The 100000 open brackets have to be refused by a limit on depth. A reader that recursed once
    // per bracket could run out of stack.
    QTest::newRow("deep nesting") << QStringLiteral("{\"a\":") + QString(100000, QLatin1Char('['))
                                  << "nesting too deep";
    QTest::newRow("broken after a good result")
        << QStringLiteral("{\"runs\":[{\"results\":[{\"level\":\"error\",\"message\":{\"text\":\"E\"}},{\"x\" 1}]}]}")
        << "':' character expected (column: 67 line: 0)";
    // Here the results are complete and the fault comes after them. They still must not appear, so
    // nothing can be passed on until the log has been read to its end.
    QTest::newRow("broken after the results")
        << QStringLiteral("{\"runs\":[{\"results\":[{\"level\":\"error\",\"message\":{\"text\":\"E\"}}]}],\"x\":tru}")
        << "'true' expected";
}

// A log that does not read is named in the diagnostic log and shown as it
// came, so that a broken log does not look like a clean compile; nothing
// enters the tree, and deep nesting neither crashes nor recurses without
// bound.
void TestSarifResults::unreadableLogIsNamedAndShown()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    SarifLog sarif(QStringLiteral("cc1"));
    // The line is added inside the callback, because the diagnostic log is captured just while
    // that runs. The effects on the build log are checked afterwards.
    const QString logged = diagnosticLogOf([&] { sarif.add(line); });
    QVERIFY2(logged.startsWith(QStringLiteral("error: parse of SARIF log failed - ")), qPrintable(logged));
    QVERIFY2(logged.contains(reason), qPrintable(logged));
    QVERIFY(logged.endsWith(QLatin1Char('\n')));
    // The line is shown with the usual slot prefix and reset but with no other styling, so the
    // text of the broken log can be read in full.
    QCOMPARE(sarif.textLines(), QStringList{QStringLiteral("1> ") + line + reset});
    QVERIFY(entries(sarif.step).isEmpty());
}

// A log longer than a line piece is gathered from its pieces and read
// whole, wherever the cuts fall (inside strings holding braces, quotes and
// escapes); a later piece of the same line is shown without being parsed.
void TestSarifResults::piecesOfLongLines_data()
{
    // Two values are special: 0 asks for one piece per character, and a negative number for a cut
    // right after the first backslash. Other numbers are positions in the log.
    QTest::addColumn<QList<int>>("cuts"); // where the log is cut, ascending
    // resultLine() puts 39 characters before the first result, so a cut at 40 falls just behind
    // the opening brace of that result.
    QTest::newRow("one cut") << QList<int>{40};
    // The backslash ends one piece and the quote it escapes starts the next, so the pending escape
    // has to be remembered across the cut.
    QTest::newRow("cut after an escape") << QList<int>{-1};
    QTest::newRow("a cut per character") << QList<int>{0};
}

void TestSarifResults::piecesOfLongLines()
{
    QFETCH(QList<int>, cuts);
    // The first text holds closing brackets and an escaped quote, the second ends in an escaped
    // backslash just before its closing quote. Counting braces without following strings and
    // escapes would end the log in the wrong place.
    const QString log = resultLine(QStringLiteral("{\"level\":\"error\",\"message\":{\"text\":\"E } ] \\\" { x\"}},"
                                                  "{\"level\":\"warning\",\"message\":{\"text\":\"W\\\\\"}}"));
    QStringList pieces;
    if (cuts == QList<int>{0}) {
        for (const QChar c : log)
            pieces.append(QString(c));
    } else {
        const qsizetype at = cuts.first() < 0 ? log.indexOf(QStringLiteral("\\\"")) + 1 : cuts.first();
        pieces = QStringList{log.left(at), log.mid(at)};
    }
    // The same log added as one whole line serves as the reference for the one added in pieces.
    SarifLog whole(QStringLiteral("cc1"));
    whole.add(log);
    SarifLog sarif(QStringLiteral("cc1"));
    const QString logged = diagnosticLogOf([&] {
        for (qsizetype i = 0; i < pieces.size(); ++i)
            sarif.add(pieces.at(i), i == 0 ? LinePiece::First : LinePiece::Continued);
        // The log is already closed when this piece arrives. It looks like a compiler error, so a
        // third entry in the tree would show that it had been parsed.
        sarif.add(QStringLiteral("a.c:1: error: continued"), LinePiece::Continued);
    });
    QCOMPARE(logged, QString());
    QCOMPARE(entries(sarif.step), entries(whole.step));
    // Checked as well because two empty lists would also be equal in the comparison above.
    QCOMPARE(entries(sarif.step).size(), 2);
    QCOMPARE(sarif.textLines(), whole.textLines() + QStringList{"1> a.c:1: error: continued" + reset});

    // The first piece of any other line is parsed.
    sarif.log.commandStarted(1, QStringLiteral("/w"), {QStringLiteral("gcc")});
    sarif.add(QStringLiteral("a.c:2: error: first"), LinePiece::First);
    // contains() is used because the two entries of the log are still in the tree. The parser
    // finds no column in this line, hence the -1.
    QVERIFY(entries(sarif.step).contains(QStringLiteral("4|/w/a.c|2|-1|0|first")));
}

// A log whose line ends before the log does (the next line of the slot
// comes, or its next command starts) is named and shown, and the next
// line is read as ever.
void TestSarifResults::unclosedLogOfPieces()
{
    const QString start = QStringLiteral("{\"version\":\"2.1.0\",\"runs\":[{\"results\":[");
    SarifLog sarif(QStringLiteral("cc1"));
    const QString logged = diagnosticLogOf([&] {
        sarif.add(start, LinePiece::First);
        sarif.add(QStringLiteral("{\"level\":"), LinePiece::Continued);
        // A whole line can't continue the open log, so its arrival ends the gathering. The log is
        // reported first, and then this line is parsed as usual.
        sarif.add(QStringLiteral("a.c:3: error: next"), LinePiece::Whole);
    });
    QCOMPARE(logged, QStringLiteral("error: parse of SARIF log failed - the log's line ended before the log\n"));
    // The two gathered pieces come out joined as a single line, ahead of the line that ended them.
    QCOMPARE(sarif.textLines(), (QStringList{"1> " + start + "{\"level\":" + reset, "1> a.c:3: error: next" + reset}));
    QCOMPARE(entries(sarif.step), QStringList{QStringLiteral("4|/w/a.c|3|-1|0|next")});

    SarifLog other(QStringLiteral("cc1"));
    const QString atCommand = diagnosticLogOf([&] {
        other.add(start, LinePiece::First);
        // Starting a command in the same slot ends the open log too. Otherwise its text would be
        // held back and could run into the output of the new command.
        other.log.commandStarted(1, QStringLiteral("/w"), {QStringLiteral("cc1")});
    });
    QCOMPARE(atCommand, QStringLiteral("error: parse of SARIF log failed - the log's line ended before the log\n"));
    QCOMPARE(other.textLines(), QStringList{"1> " + start + reset});
}

// The gathering alone, with a small limit: when the log is complete, and
// that a log past the limit is refused.
void TestSarifResults::sarifPieces_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QList<int>>("states"); // SarifPieces::State after each piece
    // The states are kept as int so that they fit the QList<int> column.
    const int open = int(SarifPieces::State::Open), complete = int(SarifPieces::State::Complete),
              tooLong = int(SarifPieces::State::TooLong);
    QTest::newRow("closed in the first piece") << QStringList{"{\"a\":1}"} << QList<int>{complete};
    // The open brackets go from three after the first piece to two and then to none, and the log
    // is complete at that moment.
    QTest::newRow("nested over pieces") << QStringList{"{\"a\":[{", "}", "]}"} << QList<int>{open, open, complete};
    // The brace that ends the first piece and the brackets that start the second lie inside a
    // string, so they don't count. The string closes at the end of the second piece, and the last
    // brace closes the log.
    QTest::newRow("braces in a string") << QStringList{"{\"a\":\"}", "]}\"", "}"} << QList<int>{open, open, complete};
    // The quote that starts the second piece is escaped by the backslash before the cut and so
    // does not end the string; the brace after it is still text.
    QTest::newRow("escaped quote across a cut") << QStringList{"{\"a\":\"\\", "\"}\"", "}"}
                                                << QList<int>{open, open, complete};
    // Two backslashes are one escaped backslash, so the quote after them does end the string and
    // the next brace completes the log.
    QTest::newRow("escaped backslash before the quote") << QStringList{"{\"a\":\"\\\\\"", "}"}
                                                        << QList<int>{open, complete};
    // The first piece has 10 characters and fits. The second would bring the total to 24, over the
    // limit of 16.
    QTest::newRow("past the limit of 16") << QStringList{"{\"a\":\"0123", "456789abcdef\"}"}
                                          << QList<int>{open, tooLong};
}

void TestSarifResults::sarifPieces()
{
    QFETCH(QStringList, pieces);
    QFETCH(QList<int>, states);
    SarifPieces gathered(16);
    QString text;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const int state = int(gathered.append(pieces.at(i)));
        QCOMPARE(state, states.at(i));
        // A refused piece is not added, so the text keeps what was gathered before it, here the
        // first 10 characters. That text is what can still be shown.
        if (state != int(SarifPieces::State::TooLong))
            text += pieces.at(i);
    }
    QCOMPARE(gathered.text(), text);
}

// Without a step the results stand at the top level.
void TestSarifResults::resultsWithoutStep()
{
    BuildLogModel log;
    log.commandStarted(2, QStringLiteral("/w"), {QStringLiteral("cc1")});
    log.addOutput(2, nullptr, resultLine(QStringLiteral("{\"level\":\"error\",\"message\":{\"text\":\"E\"}}")), true,
                  LinePiece::Whole);
    QCOMPARE(log.topLevel().size(), size_t(1));
    QCOMPARE(entryText(*log.topLevel().front(), 0), QStringLiteral("4||-1|-1|0|E"));
    // Errors from a log enter the same count as those the parser finds, also when they belong to
    // no step.
    QCOMPARE(log.errorCount(), 1);
}

void TestSarifResults::realCompilerProper_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("generatedWarnings"); // the source is written by the test
    QTest::newRow("C") << "cc1" << "diagnostics.c" << QStringList{QStringLiteral("-Wall")} << 0;
    QTest::newRow("C++") << "cc1plus" << "diagnostics.cpp" << QStringList() << 0;
    // Its log is one line of more than 1 MiB, handed on in pieces.
    QTest::newRow("C, 3,000 warnings") << "cc1" << "warnings.c" << QStringList{QStringLiteral("-Wall")} << 3000;
}

// The real producer: clang-16's SARIF log, printed on one line by a program
// named like the compiler proper, read through a build slot. The entries
// are what python3 reads from the same log (the file as a local path), and
// they match clang-16's text diagnostics of the same source; the output
// lines are the results' texts, byte for byte.
void TestSarifResults::realCompilerProper()
{
    QFETCH(QString, program);
    QFETCH(QString, source);
    QFETCH(QStringList, options);
    QFETCH(int, generatedWarnings);
    // A missing program fails the test instead of skipping it, so the comparison with real output
    // can't drop out unnoticed.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("clang-16")).isEmpty(),
             qPrintable(testrequire::missingProgramText(QStringLiteral("clang-16"), QStringLiteral("clang-16"))));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QVERIFY2(!python.isEmpty(),
             qPrintable(testrequire::missingProgramText(QStringLiteral("python3"), QStringLiteral("python3"))));

    QTemporaryDir directory;
    const QString bin = directory.filePath(QStringLiteral("bin"));
    const QString work = directory.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(bin) && QDir().mkpath(work));
    const QString data = QStringLiteral(TESSARY_TEST_DATA "/sarif/");
    // The script is installed under the name of the compiler proper, because the build log reads
    // logs from programs of that name and no others.
    const QString compiler = bin + QLatin1Char('/') + program;
    QVERIFY(writeFile(compiler, readFile(data + QStringLiteral("compiler_proper.py"))));
    // A newly written file is not executable, so the permission has to be added before the builder
    // can start it.
    QVERIFY(QFile::setPermissions(compiler, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (generatedWarnings > 0) {
        // One unused variable per function: one warning each.
        QByteArray text;
        for (int i = 0; i < generatedWarnings; ++i)
            text += "int function_" + QByteArray::number(i) + "(void) { int unused_" + QByteArray::number(i)
                    + "; return 0; }\n";
        QVERIFY(writeFile(work + QLatin1Char('/') + source, text));
    } else {
        // The source is copied into the working directory, so that its relative name resolves
        // there for the compiler and for the oracle alike.
        QVERIFY(QFile::copy(data + source, work + QLatin1Char('/') + source));
    }

    BuildTree tree;
    tree.index();
    BuildLogModel log;
    // The builder works in slot 1, which is where the "1> " of the expected lines comes from.
    StudioBuilder builder(1, &tree.system, &log, nullptr, 0);
    builder.beginStep(nullptr, QStringLiteral("Compiling"), QStringLiteral("Debug"), 0);
    // The pointer is taken right after the step begins, while the step is still the last entry at
    // the top level.
    BuildLogEntry *step = log.topLevel().back().get();
    builder.runCommand(work, QStringList{compiler, source} + options, QString());
    int status = 0;
    QElapsedTimer timer;
    timer.start();
    // The wait returns false while the command is running, so the loop polls it every 5 ms and
    // gives up after 60 seconds instead of hanging.
    while (!builder.waitForCommand(nullptr, QStringLiteral("Debug"), status)) {
        QVERIFY(!timer.hasExpired(60000));
        QThread::msleep(5);
    }
    builder.endStep(nullptr, QStringLiteral("Debug"));
    // The two fixed sources contain errors and so expect status 1.
    QCOMPARE(status, generatedWarnings > 0 ? 0 : 1); // warnings alone do not fail

    QProcess oracle;
    // The oracle reads the sarif.log found beside the installed program, so it has to run after
    // the build. It gets the same source and options for the text diagnostics it prints as well.
    oracle.start(python, QStringList{data + QStringLiteral("sarif_oracle.py"), bin + QStringLiteral("/sarif.log"),
                                     work, source} + options);
    QVERIFY(oracle.waitForFinished(60000));
    QCOMPARE(oracle.exitCode(), 0);
    QStringList expectedEntries;
    // Beginning the step printed its title as the first output line, so the expected text starts
    // with it.
    QStringList expectedText{QStringLiteral("1> Compiling") + reset};
    QStringList textDiagnostics;
    const QStringList lines = QString::fromUtf8(oracle.readAllStandardOutput()).split(QLatin1Char('\n'),
                                                                                      Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Lines marked "T" carry a text diagnostic. The others describe a result: fields 1 to 5
        // are severity, file, line, column and extent in the order of entryText(), then come
        // level, rule and message.
        if (fields.first() == QLatin1String("T")) {
            textDiagnostics.append(fields.mid(1).join(QLatin1Char('|')));
            continue;
        }
        // The exact count also shows that no message contained a tab, which would have shifted the
        // fields.
        QCOMPARE(fields.size(), 9);
        const QString &level = fields.at(6);
        const QString &rule = fields.at(7);
        expectedEntries.append((QStringList{fields.at(1), fields.at(2), fields.at(3), fields.at(4), fields.at(5)}
                                + QStringList{fields.at(8)})
                                   .join(QLatin1Char('|')));
        // The line built below prints the rule unconditionally. That is right just for results
        // whose rule is present and differs from the level, as other results get no suffix.
        QVERIFY(!rule.isEmpty() && rule != level);
        expectedText.append(QStringLiteral("1> ") + esc + QStringLiteral("[1m") + level + esc
                            + QStringLiteral("[22m: ") + fields.at(8) + QLatin1Char(' ') + esc
                            + QStringLiteral("[3m[") + rule + QLatin1Char(']') + reset);
    }
    QVERIFY(!expectedEntries.isEmpty());
    if (generatedWarnings > 0) {
        QCOMPARE(expectedEntries.size(), generatedWarnings);
        // Shows that the log, which is a single line, really exceeded the longest line handed on
        // whole, so this row did exercise the gathering of pieces.
        QVERIFY(QFileInfo(bin + QStringLiteral("/sarif.log")).size() > Process::maximumLineLength);
    }

    QStringList found;
    QStringList placed;
    collectEntries(step, 0, found);
    for (QString &entry : found) {
        // Trimming removes the indent of nested notes, because the oracle lists the results flat.
        entry = entry.trimmed();
        const QStringList fields = entry.split(QLatin1Char('|'));
        // Reorders the fields to file, line, column and severity, the order of the text
        // diagnostics. Just the first four fields are used, so a "|" inside a message does no
        // harm.
        placed.append(QStringList{fields.at(1), fields.at(2), fields.at(3), fields.at(0)}.join(QLatin1Char('|')));
    }
    QCOMPARE(found, expectedEntries);
    // The text diagnostics come from the compiler without SARIF in between, so this checks place
    // and severity against a second source.
    QCOMPARE(placed, textDiagnostics);
    QStringList text;
    for (int i = 0; i < log.textLines().count(); ++i)
        text.append(log.textLines().at(i).text());
    // The whole output is compared, so an extra line, such as the raw log itself, would fail here.
    QCOMPARE(text, expectedText);
}

// Runs on a QCoreApplication without a display, which also provides what QProcess needs in the
// test of the real compiler.
QTEST_GUILESS_MAIN(TestSarifResults)
#include "tst_sarifresults.moc"
