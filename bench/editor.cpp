// The code editor beside QPlainTextEdit on one generated C file (100,000
// lines by default; fixed seed: functions, block and line comments, strings,
// tab indentation and some 300-character lines), with the bench's C-like
// colouring parser registered for ".c".
//
// The whole run: the load (open, go to the end, first paint of a 1200 x 800
// window) and 200 characters typed at the end, each key sent as a key event
// and followed by event processing until the widget has painted. Prints for
// each widget the load time and the median and 95th percentile milliseconds
// a keystroke, and the ratios; then per-key figures of Return in indent mode
// 2 and of a surrounding ')' beside QPlainTextEdit's Return.
//
// `--load`: opening alone, medians of three runs: CodeEdit::load and one
// grab() (which colours the whole document once) beside setPlainText and one
// grab() of the same size. Target: the editor within 2x of QPlainTextEdit.
//
// `--primitives`: a replace-all-like rewrite of the document from a list
// (`CodeEdit::updateLines`, every tenth line changed, one undo step) and
// `undoAll`, beside QPlainTextEdit's `setPlainText` of the same text and an
// undoable replacement of the whole text (a cursor over all of it; a
// `setPlainText` clears the undo history) with its `document()->undo()`.
// Target: the editor within 2x of the peer.
//
// `--lines`: sort, tabify and column tidy of every line, each one undo step
// (target: within 2 s each at 100,000 lines), beside coreutils' `sort` of
// the same lines with LC_ALL=C.
//
// `--file-load [MB]`: opening a large file (100 MB by default; UTF-8, then
// UTF-16LE), each load the first of a fresh process (this program run with
// `--load-one FILE`, which times CodeEdit::load alone and prints it) with
// the file in the page cache, beside `vim.tiny -es` and `vi -es` started
// the same way (posix_spawn, timed to their exit; -u NONE -i NONE -n -c
// qa!) and QPlainTextEdit::setPlainText in this process; medians of three
// runs in turns. Target: the CodeEdit process within 3x vim.tiny. Pin it
// (`taskset -c N`): the children run on the same processor.
//
// `--long-line [CHARACTERS]`: a file of one line of that many characters
// (10,000,000 by default; words of a fixed seed) and a C file of one array line of a tenth of
// that, coloured, with an error over the line, each opened in a shown
// editor in a monospaced font and in a proportional one: a click, End, a
// character typed there, Home, Right, a character typed there and End
// again, each timed to the paint after it; medians of three runs. Target:
// 100 ms each.
//
// Then (`--long-typing [CHARACTERS]` runs these alone) keystrokes in a C
// file (the studio's C parser, spell checking on, the system's hunspell
// dictionary) of one line of that many characters: a comment of words, a
// documentation comment of words (`/** */` and `///`), a string of words
// and a table of numbers, each in both fonts: a character typed after the
// line's end (past the `*/`, the `";` or the `};`) as the first key once the
// view showed the line's start, then near its start, in its middle and near
// its end (the caret placed there first), each timed to the paint after it,
// and with the caret near the end the cost of the caret's blink (twenty
// blinks, each to its paint), as milliseconds a blink and the share of a
// core two blinks a second take. Medians of three runs. Target: 100 ms a
// keystroke, under 1 % of a core.
//
// Usage: bench_editor [--load | --primitives | --lines | --file-load [MB] | --long-line [N] | --long-typing [N]] [LINES]
//   (ctest runs it once with 1,000 lines)

#include "editor/commands/editorcommandnumbers.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditparserregistry.h"
#include "editor/parsers/codeeditcparser.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditparser.h"
#include "editor/parsers/codeeditstyledtext.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/path.h"

#include "bench/median.h"
#include "bench/spawnrun.h"
#include "tests/codeeditinspector.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextCursor>
#include <QTextDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int defaultLines = 100000;
constexpr int keystrokes = 200;
constexpr int width = 1200;
constexpr int height = 800;
constexpr int loadRuns = 3;
// A paint that never comes ends the wait (and the run) instead of hanging.
constexpr int paintTimeoutMs = 5000;

// A C-like colouring parser: block comments carried between lines (state
// 1), line comments, strings, keywords and braces, which fold.
class BenchCParser : public CodeEditParser
{
public:
    enum Style { Plain = 0, Literal = 1, Comment = 2, Keyword = 3, Operator = 7, String = 29 };

    BenchCParser()
        : CodeEditParser({QStringLiteral("int"), QStringLiteral("return"), QStringLiteral("if"), QStringLiteral("for"),
                          QStringLiteral("static"), QStringLiteral("void"), QStringLiteral("char")})
    {
    }

    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override
    {
        currentStyle = 0;
        for (const ushort *at = text; *at;) {
            if (state == 1) {
                switchStyle(out, Comment);
                while (*at && !(at[0] == '*' && at[1] == '/'))
                    out.append(*at++);
                if (*at) {
                    out.append(*at++);
                    out.append(*at++);
                    state = 0;
                }
            } else if (at[0] == '/' && at[1] == '*') {
                state = 1;
            } else if (at[0] == '/' && at[1] == '/') {
                switchStyle(out, Comment);
                out.append(at);
                break;
            } else if (*at == '"') {
                switchStyle(out, String);
                out.append(*at++);
                while (*at && *at != '"')
                    out.append(*at++);
                if (*at)
                    out.append(*at++);
            } else if (*at == '{' || *at == '}') {
                switchStyle(out, Operator);
                const int delta = *at == '{' ? 1 : -1;
                counts.foldDelta += delta;
                counts.braceDelta += delta;
                out.append(*at++);
            } else if (isWordStart(*at)) {
                const ushort *end = at;
                while (isWordStart(*end) || (*end >= '0' && *end <= '9'))
                    ++end;
                const QString word(reinterpret_cast<const QChar *>(at), int(end - at));
                switchStyle(out, keywords.contains(word) ? Keyword : Plain);
                while (at < end)
                    out.append(*at++);
            } else {
                switchStyle(out, *at >= '0' && *at <= '9' ? Literal : Plain);
                out.append(*at++);
            }
        }
    }

    bool isCode(const CodeEditLine *, int) override { return true; }
    bool supportsFolding() const override { return true; }
    bool supportsSmartIndent() const override { return true; }

private:
    static bool isWordStart(ushort unit) { return unit == '_' || ((unit | 0x20) >= 'a' && (unit | 0x20) <= 'z'); }
};

// The generated file's text: functions with comments, strings, tab
// indentation and, now and then, a 300-character line.
QByteArray generatedFile(int lineCount)
{
    QRandomGenerator random(20261218);
    QByteArray text;
    int lines = 0;
    auto line = [&](const QByteArray &content) {
        text += content;
        text += '\n';
        ++lines;
    };
    for (int function = 0; lines < lineCount; ++function) {
        if (function % 4 == 0) {
            line("/* Function " + QByteArray::number(function) + " of the generated file.");
            line("   It counts, compares and reports. */");
        }
        line("static int function" + QByteArray::number(function) + "(int value, const char *name)");
        line("{");
        const int body = 5 + int(random.bounded(20));
        for (int statement = 0; statement < body && lines < lineCount; ++statement) {
            switch (random.bounded(5)) {
            case 0:
                line("\tint local" + QByteArray::number(statement) + " = value * " + QByteArray::number(random.bounded(1000)) + ";");
                break;
            case 1:
                line("\tif (value > " + QByteArray::number(random.bounded(100)) + ") {");
                line("\t\treport(name, \"value too large\", value); // tell");
                line("\t}");
                break;
            case 2:
                line("\tvalue += strlen(\"" + QByteArray(int(random.bounded(40)), 'x') + "\");");
                break;
            case 3:
                line("\t// " + QByteArray(random.bounded(10) == 0 ? 300 : 40, 'c'));
                break;
            default:
                line("\tfor (int i = 0; i < value; ++i) { total += i; }");
                break;
            }
        }
        line("\treturn value;");
        line("}");
    }
    return text;
}

// Counts the paint events of one widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Processes events until the counter saw a paint beyond `before`; false
// when none came in time.
bool waitForPaint(const PaintCounter &counter, int before)
{
    const QDeadlineTimer deadline(paintTimeoutMs);
    while (counter.paints <= before) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Measurement
{
    double loadMs = 0;
    std::vector<double> keystrokeMs;
    bool complete = true;
};

// Sends one key (press and release) and waits for the paint after it; the
// time goes into `times`.
void timeKey(QWidget &target, const PaintCounter &counter, int key, const QString &text, Measurement &result,
             std::vector<double> &times)
{
    QElapsedTimer timer;
    const int before = counter.paints;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &release);
    result.complete = result.complete && waitForPaint(counter, before);
    times.push_back(timer.nsecsElapsed() / 1e6);
}

// Types the characters at the caret, one key event each, waiting for the
// paint after each.
void typeKeys(QWidget &target, const PaintCounter &counter, Measurement &result)
{
    for (int index = 0; index < keystrokes && result.complete; ++index) {
        const QString text{QLatin1Char(char('a' + index % 26))};
        timeKey(target, counter, Qt::Key_A + index % 26, text, result, result.keystrokeMs);
    }
}

// Per-key figures of the line-break and surround keys: Return (in the
// editor with smart indentation from the parser's braces), and a closing
// parenthesis typed over the word before the caret with "Text Editor/Auto
// Surround" on (the selection is made untimed before each key).
struct KeyFigures
{
    std::vector<double> enterMs;
    std::vector<double> surroundMs;
};

void timeEnterKeys(QWidget &target, const PaintCounter &counter, Measurement &result, KeyFigures &figures)
{
    for (int index = 0; index < keystrokes / 4 && result.complete; ++index)
        timeKey(target, counter, Qt::Key_Return, QStringLiteral("\r"), result, figures.enterMs);
}

void timeSurroundKeys(CodeEdit &editor, const PaintCounter &counter, Measurement &result, KeyFigures &figures)
{
    for (int index = 0; index < keystrokes / 4 && result.complete; ++index) {
        editor.insertText(QStringLiteral(" word"));
        editor.wordLeftExtend();
        timeKey(editor, counter, Qt::Key_ParenRight, QStringLiteral(")"), result, figures.surroundMs);
    }
}

Measurement runCodeEdit(const QString &path, KeyFigures &figures)
{
    Measurement result;
    CodeEdit editor;
    editor.resize(width, height);
    editor.show();
    QApplication::processEvents();
    PaintCounter counter;
    CodeEditView *view = editor.view(0);
    view->installEventFilter(&counter);
    QElapsedTimer timer;
    timer.start();
    int before = counter.paints;
    if (!editor.load(Path(path))) {
        result.complete = false;
        return result;
    }
    // The document-end command where the editor has it; the caret placed at
    // the end otherwise.
    if (!invokeEditorSlot(&editor, QByteArrayLiteral("documentEnd()")))
        editor.setCaretPosition(editor.endOfDocument());
    result.complete = waitForPaint(counter, before);
    result.loadMs = timer.nsecsElapsed() / 1e6;
    typeKeys(editor, counter, result);
    inspect(editor).fields().options.indentMode = 2;
    timeEnterKeys(editor, counter, result, figures);
    timeSurroundKeys(editor, counter, result, figures);
    view->removeEventFilter(&counter);
    return result;
}

Measurement runPlainTextEdit(const QString &path, KeyFigures &figures)
{
    Measurement result;
    QPlainTextEdit editor;
    editor.resize(width, height);
    editor.show();
    QApplication::processEvents();
    PaintCounter counter;
    editor.viewport()->installEventFilter(&counter);
    QElapsedTimer timer;
    timer.start();
    int before = counter.paints;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.complete = false;
        return result;
    }
    editor.setPlainText(QString::fromUtf8(file.readAll()));
    editor.moveCursor(QTextCursor::End);
    result.complete = waitForPaint(counter, before);
    result.loadMs = timer.nsecsElapsed() / 1e6;
    typeKeys(editor, counter, result);
    timeEnterKeys(editor, counter, result, figures);
    return result;
}

double medianOf(const std::vector<double> &values)
{
    return values.empty() ? 0.0 : median(values);
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = std::min(values.size() - 1, std::size_t(fraction * double(values.size())));
    return values[index];
}

double ratio(double ours, double theirs)
{
    return theirs > 0 ? ours / theirs : 0.0;
}


double timeEditor(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    CodeEdit editor;
    editor.resize(width, height);
    editor.show();
    editor.load(Path(path), QStringLiteral("UTF-8"));
    const QPixmap picture = editor.grab();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    // The paint coloured the whole document: its last line has its state.
    const CodeEditLine *last = inspect(editor).buffer().lineAt(inspect(editor).buffer().lineCount() - 1);
    if (picture.isNull() || !inspect(editor).parser() || !last || last->parserState < 0) {
        std::fprintf(stderr, "bench_editor: the editor did not colour the file\n");
        return -1;
    }
    return elapsed;
}

double timePlain(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QPlainTextEdit editor;
    editor.resize(width, height);
    editor.show();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    editor.setPlainText(QString::fromUtf8(file.readAll()));
    const QPixmap picture = editor.grab();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    return picture.isNull() ? -1 : elapsed;
}

int load(const QString &path, int lines, double megabytes)
{
    std::vector<double> editorTimes;
    std::vector<double> plainTimes;
    for (int run = 0; run < loadRuns; ++run) {
        editorTimes.push_back(timeEditor(path));
        plainTimes.push_back(timePlain(path));
    }
    const double editor = median(editorTimes);
    const double plain = median(plainTimes);
    std::printf("load %d lines, %.1f MB: CodeEdit        %9.1f ms\n", lines, megabytes, editor);
    std::printf("load %d lines, %.1f MB: QPlainTextEdit  %9.1f ms\n", lines, megabytes, plain);
    std::printf("ratio CodeEdit / QPlainTextEdit: %.2f (target 2x)\n", plain > 0 ? editor / plain : 0.0);
    return editor < 0 || plain < 0 ? 1 : 0;
}

int typing(const QString &path, int lines)
{
    std::printf("%d lines of C; %d keystrokes at the end of a %d x %d window\n", lines, keystrokes, width, height);
    KeyFigures ourKeys;
    KeyFigures plainKeys;
    const Measurement ours = runCodeEdit(path, ourKeys);
    const Measurement plain = runPlainTextEdit(path, plainKeys);
    const struct
    {
        const char *name;
        const Measurement &measured;
    } rows[] = {{"CodeEdit", ours}, {"QPlainTextEdit", plain}};
    for (const auto &row : rows) {
        std::printf("%-15s load %9.1f ms  keystroke median %7.3f ms  95%% %7.3f ms\n", row.name, row.measured.loadMs,
                    medianOf(row.measured.keystrokeMs), percentile(row.measured.keystrokeMs, 0.95));
    }
    std::printf("ratio load %.2f (target 2)  keystroke median %.2f  95%% %.2f\n", ratio(ours.loadMs, plain.loadMs),
                ratio(medianOf(ours.keystrokeMs), medianOf(plain.keystrokeMs)),
                ratio(percentile(ours.keystrokeMs, 0.95), percentile(plain.keystrokeMs, 0.95)));
    std::printf("Enter, indent mode 2:  CodeEdit median %7.3f ms  95%% %7.3f ms   QPlainTextEdit Return median "
                "%7.3f ms  95%% %7.3f ms (target median 5 ms)\n",
                medianOf(ourKeys.enterMs), percentile(ourKeys.enterMs, 0.95), medianOf(plainKeys.enterMs),
                percentile(plainKeys.enterMs, 0.95));
    std::printf("auto surround ')':     CodeEdit median %7.3f ms  95%% %7.3f ms (target median 5 ms)\n",
                medianOf(ourKeys.surroundMs), percentile(ourKeys.surroundMs, 0.95));
    if (!ours.complete || !plain.complete) {
        std::fprintf(stderr, "bench_editor: a widget did not paint within %d ms\n", paintTimeoutMs);
        return 1;
    }
    return 0;
}

double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

int primitives(const QString &path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList texts = text.split(QLatin1Char('\n'));
    QStringList changed = texts;
    for (qsizetype index = 0; index < changed.size(); index += 10)
        changed[index] += QStringLiteral(" /* replaced */");
    const QString changedText = changed.join(QLatin1Char('\n'));

    CodeEdit editor;
    inspect(editor).buffer().setLines(texts);
    QElapsedTimer timer;
    timer.start();
    inspect(editor).editOperations().updateLines(changed, true);
    const double update = elapsedMs(timer);
    timer.restart();
    editor.undoAll();
    const double undo = elapsedMs(timer);
    const bool restored = inspect(editor).buffer().lineList() == texts;

    QPlainTextEdit plain;
    timer.restart();
    plain.setPlainText(text);
    const double setText = elapsedMs(timer);
    timer.restart();
    QTextCursor cursor(plain.document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(changedText);
    const double replace = elapsedMs(timer);
    timer.restart();
    plain.document()->undo();
    const double plainUndo = elapsedMs(timer);

    std::printf("primitives, %d lines, every tenth changed:\n", lines);
    std::printf("CodeEdit        updateLines %9.1f ms  undoAll %9.1f ms  together %9.1f ms\n", update, undo,
                update + undo);
    std::printf("QPlainTextEdit  setPlainText %8.1f ms  replace %9.1f ms  undo %9.1f ms  together %9.1f ms\n",
                setText, replace, plainUndo, setText + plainUndo);
    std::printf("ratio CodeEdit / QPlainTextEdit (setPlainText + undo): %.2f (target 2x)\n",
                ratio(update + undo, setText + plainUndo));
    if (!restored) {
        std::fprintf(stderr, "bench_editor: undoAll did not give the text back\n");
        return 1;
    }
    return 0;
}

// Runs one whole-document command on the editor with every line selected:
// its time, and whether it made exactly one undo step.
double timeWholeDocument(CodeEdit &editor, void (CodeEdit::*command)(), bool &oneStep)
{
    inspect(editor).document().undoHistory().clearUndoHistory();
    inspect(editor).caret().storeSelectionMode(0);
    inspect(editor).caret().storeSelection({CodeEditBufferPosition(0, 0), editor.endOfDocument()});
    QElapsedTimer timer;
    timer.start();
    (editor.*command)();
    const double elapsed = elapsedMs(timer);
    oneStep = inspect(editor).document().undoHistory().undoSteps().size() == 1;
    editor.undoAll();
    return elapsed;
}

int lineCommands(const QString &path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    CodeEdit editor;
    inspect(editor).fields().options.tabSize = 4;
    inspect(editor).buffer().setLines(QString::fromUtf8(bytes).split(QLatin1Char('\n')));
    const struct
    {
        const char *name;
        void (CodeEdit::*command)();
    } commands[] = {{"sortAscending", &CodeEdit::sortAscending},
                    {"tabify", static_cast<void (CodeEdit::*)()>(&CodeEdit::tabify)},
                    {"columnTidy", &CodeEdit::columnTidy}};
    int failures = 0;
    std::printf("whole-document commands, %d lines:\n", lines);
    for (const auto &command : commands) {
        bool oneStep = false;
        const double elapsed = timeWholeDocument(editor, command.command, oneStep);
        std::printf("CodeEdit %-14s %9.1f ms  %s (target 2000 ms)\n", command.name, elapsed,
                    oneStep ? "one undo step" : "NOT one undo step");
        failures += oneStep ? 0 : 1;
    }
    QProcess sort;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    sort.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    sort.start(QStringLiteral("sort"), {path});
    sort.waitForFinished(60000);
    const QByteArray sorted = sort.readAllStandardOutput();
    std::printf("sort (coreutils, LC_ALL=C)  %9.1f ms  %lld bytes\n", elapsedMs(timer), qlonglong(sorted.size()));
    return failures;
}

} // namespace

// --- Opening large files: CodeEdit::load beside vim.tiny and
// QPlainTextEdit::setPlainText on the same bytes.

// The generated C text repeated to about `megabytes`, in UTF-8 or in
// UTF-16LE with its byte-order mark.
bool writeLargeFile(const QString &path, double megabytes, bool utf16)
{
    const QByteArray block = generatedFile(20000);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray unit = utf16 ? QByteArray("\xFF\xFE") : QByteArray();
    if (file.write(unit) != unit.size())
        return false;
    const QString text = QString::fromUtf8(block);
    const QByteArray bytes = utf16 ? QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2) : block;
    const qint64 wanted = qint64(megabytes * 1e6);
    while (file.size() < wanted) {
        if (file.write(bytes) != bytes.size())
            return false;
    }
    return file.flush();
}

double timeCodeEditLoad(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    CodeEdit editor;
    if (!editor.load(Path(path)))
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

double timePlainTextLoad(const QString &path, bool utf16)
{
    QElapsedTimer timer;
    timer.start();
    QPlainTextEdit editor;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    editor.setPlainText(utf16 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                                   (bytes.size() - 2) / 2)
                              : QString::fromUtf8(bytes));
    return timer.nsecsElapsed() / 1e6;
}

// Reads the file once, so that every timed load finds it in the page cache.
void warmPageCache(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    char buffer[1 << 16];
    while (file.read(buffer, sizeof buffer) > 0) {
    }
}

struct ProcessRun
{
    double wallMs = -1; // from the start of the process to its end
    double loadMs = -1; // the load alone, as the process measured it
};

// One run of a program, its output into `output`; the load time is the
// one a `--load-one` process printed.
ProcessRun spawnTimed(const std::vector<std::string> &arguments, const std::string &output)
{
    ProcessRun run;
    const SpawnRun spawned = spawnRun(arguments, output);
    if (spawned.exitStatus != 0)
        return run;
    run.wallMs = spawned.milliseconds;
    QFile file(QString::fromStdString(output));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray text = file.readAll();
        const qsizetype at = text.indexOf("load-ms ");
        if (at >= 0)
            run.loadMs = text.mid(at + 8).trimmed().toDouble();
    }
    return run;
}

// --- One very long line: a click, End, a character typed there, Home,
// Right, a character typed there and End again, in a shown editor, each
// timed to the paint after it.

struct LongLineFile
{
    QString name;
    QString path;
    bool diagnostic;
    // The editor's font: in a proportional one every line is measured.
    QString family;
};

// Sends a press and release of the left button at the point of the view.
void clickAt(QWidget &view, const QPoint &point)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, point, view.mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
}

// Opens the file in a shown editor of the bench's size, in a font of the
// family; false when it did not open.
bool openShown(CodeEdit &editor, const QString &path, const QString &family)
{
    editor.resize(width, height);
    editor.show();
    QApplication::processEvents();
    if (!editor.load(Path(path)))
        return false;
    // After the load, which takes the font of the settings.
    editor.setFont(QFont(family, 10));
    return true;
}

// The milliseconds of each step, in the order of `steps`; empty when the
// file did not open or a paint did not come.
std::vector<double> timeLongLineSteps(const LongLineFile &file, const QStringList &steps)
{
    CodeEdit editor;
    if (!openShown(editor, file.path, file.family))
        return {};
    CodeEditLine *line = inspect(editor).buffer().lineAt(0);
    if (!line || inspect(editor).metrics().isUniformWidthLine(line) != (file.family.endsWith(QLatin1String("Mono")))) {
        std::fprintf(stderr, "bench_editor: %s: not measured as its font says\n", qPrintable(file.name));
        return {};
    }
    if (file.diagnostic) {
        // What a language server reports on such a line: one error over it.
        CodeEditLineAnnotationList list;
        auto error = std::make_unique<CodeEditLineDiagnosticAnnotation>();
        error->start = 4;
        error->length = int(line->text.size()) - 8;
        error->message = QStringLiteral("excess elements in array initializer");
        list.push_back(std::move(error));
        line->setAnnotations(0, std::move(list));
    }
    PaintCounter counter;
    CodeEditView *view = editor.view(0);
    view->installEventFilter(&counter);
    const int first = counter.paints;
    view->update();
    Measurement result;
    result.complete = waitForPaint(counter, first);
    std::vector<double> times;
    const double cell = inspect(editor).fields().spaceWidth;
    const QPoint point(int(inspect(editor).metrics().marginWidth() + 40.25 * cell), inspect(editor).fields().lineHeight / 2);
    for (const QString &step : steps) {
        if (!result.complete)
            return {};
        if (step == QLatin1String("click")) {
            QElapsedTimer timer;
            const int before = counter.paints;
            timer.start();
            clickAt(*view, point);
            result.complete = waitForPaint(counter, before);
            times.push_back(timer.nsecsElapsed() / 1e6);
        } else {
            const int key = step.startsWith(QLatin1String("End")) ? Qt::Key_End
                          : step == QLatin1String("Home")        ? Qt::Key_Home
                          : step == QLatin1String("Right")       ? Qt::Key_Right
                                                                 : Qt::Key_X;
            timeKey(*view, counter, key, key == Qt::Key_X ? QStringLiteral("x") : QString(), result, times);
        }
    }
    view->removeEventFilter(&counter);
    return result.complete ? times : std::vector<double>{};
}

// Words of a fixed seed, each followed by a space: text whose spaces fall
// as in prose.
QString generatedWords(int characters)
{
    static const char *const words[] = {"a", "an", "the", "value", "of", "long", "line", "text", "measured", "in",
                                        "pieces", "view", "shows", "editor", "characters", "x", "typed", "end"};
    QRandomGenerator random(20270101);
    QString text;
    text.reserve(characters);
    while (text.size() < characters) {
        text += QLatin1String(words[random.bounded(int(std::size(words)))]);
        text += QLatin1Char(' ');
    }
    text.truncate(characters);
    return text;
}

int longLine(const QString &directory, int characters)
{
    const QString plain = generatedWords(characters);
    QString array = QStringLiteral("int a[] = {");
    const int bytes = std::max(20, characters / 10);
    array.reserve(bytes);
    while (array.size() < bytes - 3)
        array += QStringLiteral("0,");
    array += QStringLiteral("0};");
    const QString text = directory + QStringLiteral("/long.txt");
    const QString c = directory + QStringLiteral("/long.c");
    for (const auto &[path, line] : {std::pair(text, plain), std::pair(c, array)}) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(line.toUtf8() + '\n') < 0) {
            std::fprintf(stderr, "bench_editor: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QString mono = QStringLiteral("DejaVu Sans Mono");
    const QString sans = QStringLiteral("DejaVu Sans");
    const std::vector<LongLineFile> files = {
        {QStringLiteral("text"), text, false, mono},
        {QStringLiteral("C array"), c, true, mono},
        {QStringLiteral("text, proportional"), text, false, sans},
        {QStringLiteral("C array, proportional"), c, true, sans},
    };
    const QStringList steps = {QStringLiteral("click"), QStringLiteral("End"), QStringLiteral("type at end"),
                               QStringLiteral("Home"),  QStringLiteral("Right"), QStringLiteral("type"),
                               QStringLiteral("End again")};
    int failures = 0;
    for (const LongLineFile &file : files) {
        std::vector<std::vector<double>> perStep(std::size_t(steps.size()));
        for (int run = 0; run < loadRuns; ++run) {
            const std::vector<double> times = timeLongLineSteps(file, steps);
            if (times.size() != std::size_t(steps.size())) {
                std::fprintf(stderr, "bench_editor: %s: a step did not paint\n", qPrintable(file.name));
                ++failures;
                break;
            }
            for (std::size_t step = 0; step < times.size(); ++step)
                perStep[step].push_back(times[step]);
        }
        const qint64 size = QFileInfo(file.path).size() - 1;
        std::printf("long line %s, %lld characters:", qPrintable(file.name), static_cast<long long>(size));
        for (qsizetype step = 0; step < steps.size(); ++step)
            std::printf(" %s %.1f ms%s", qPrintable(steps[step]), median(perStep[std::size_t(step)]),
                        step + 1 < steps.size() ? "," : " (target 100 ms each)\n");
    }
    return failures ? 1 : 0;
}

// --- Keystrokes in a long coloured C line: near its start, in its middle
// and near its end, then the caret's blink there.

struct TypingFile
{
    QString name;
    QString path;
    QString family;
    // The columns typed at: inside the comment, string or table.
    std::vector<int> columns;
};

// The milliseconds of each keystroke and then of one blink (the mean of
// twenty); empty when a paint did not come.
std::vector<double> timeTypingSteps(const TypingFile &file)
{
    CodeEdit editor;
    if (!openShown(editor, file.path, file.family))
        return {};
    PaintCounter counter;
    CodeEditView *view = editor.view(0);
    view->installEventFilter(&counter);
    Measurement result;
    auto settle = [&] {
        const int before = counter.paints;
        view->update();
        result.complete = result.complete && waitForPaint(counter, before);
        // The dictionary is read after the first paint; what the paint
        // after it spells is not timed.
        QApplication::processEvents();
    };
    settle();
    std::vector<double> times;
    for (const int column : file.columns) {
        editor.setCaretPosition(CodeEditBufferPosition(0, column));
        settle();
        settle();
        timeKey(*view, counter, Qt::Key_X, QStringLiteral("x"), result, times);
        if (!result.complete)
            return {};
    }
    // The caret blinks where it was typed last.
    inspect(editor).fields().options.insertCaretStyle = 6;
    QMetaObject::invokeMethod(&editor, "caretOn");
    settle();
    constexpr int blinks = 20;
    QElapsedTimer timer;
    timer.start();
    for (int blink = 0; blink < blinks && result.complete; ++blink) {
        const int before = counter.paints;
        QMetaObject::invokeMethod(&editor, "blinkSlot");
        result.complete = waitForPaint(counter, before);
    }
    times.push_back(timer.nsecsElapsed() / 1e6 / blinks);
    view->removeEventFilter(&counter);
    return result.complete ? times : std::vector<double>{};
}

int longTyping(const QString &directory, int characters)
{
    const int length = std::max(characters, 200);
    const QString words = generatedWords(length);
    const QString comment = QStringLiteral("/* ") + words.left(length - 6) + QStringLiteral(" */");
    const QString string = QStringLiteral("char s[] = \"") + words.left(length - 14) + QStringLiteral("\";");
    QString table = QStringLiteral("int a[] = {");
    table.reserve(length);
    while (table.size() < length - 3)
        table += QStringLiteral("0,");
    table.truncate(length - 3);
    if (table.endsWith(QLatin1Char(',')))
        table.chop(1);
    table += QStringLiteral(",0};");
    struct Kind
    {
        QString name;
        QString line;
    };
    const QString docComment = QStringLiteral("/** ") + words.left(length - 7) + QStringLiteral(" */");
    const QString lineDocComment = QStringLiteral("/// ") + words.left(length - 4);
    const std::vector<Kind> kinds = {{QStringLiteral("comment"), comment},
                                     {QStringLiteral("doc comment"), docComment},
                                     {QStringLiteral("line doc comment"), lineDocComment},
                                     {QStringLiteral("string"), string},
                                     {QStringLiteral("C table"), table}};
    std::vector<TypingFile> files;
    for (const Kind &kind : kinds) {
        const QString path = directory + QStringLiteral("/typing-") + QString(kind.name).replace(QLatin1Char(' '), QLatin1Char('-'))
                           + QStringLiteral(".h");
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(kind.line.toUtf8() + "\nint next;\n") < 0) {
            std::fprintf(stderr, "bench_editor: cannot write %s\n", qPrintable(path));
            return 1;
        }
        const int size = int(kind.line.size());
        const std::vector<int> columns = {size, 40, size / 2, size - 6};
        for (const QString &family : {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("DejaVu Sans")})
            files.push_back({kind.name + (family.endsWith(QLatin1String("Mono")) ? QString() : QStringLiteral(", proportional")),
                             path, family, columns});
    }
    int failures = 0;
    for (const TypingFile &file : files) {
        std::vector<std::vector<double>> perStep(5);
        for (int run = 0; run < loadRuns; ++run) {
            const std::vector<double> times = timeTypingSteps(file);
            if (times.size() != perStep.size()) {
                std::fprintf(stderr, "bench_editor: %s: a step did not paint\n", qPrintable(file.name));
                ++failures;
                break;
            }
            for (std::size_t step = 0; step < times.size(); ++step)
                perStep[step].push_back(times[step]);
        }
        if (perStep[0].empty())
            continue;
        const double blink = median(perStep[4]);
        std::printf("long typing %s, %d characters: after the end (first key) %.1f ms, at start %.1f ms, in middle %.1f "
                    "ms, at end %.1f ms, blink %.2f ms (%.2f %% of a core) (target 100 ms, 1 %%)\n",
                    qPrintable(file.name), length, median(perStep[0]), median(perStep[1]), median(perStep[2]),
                    median(perStep[3]), blink, blink * 2 / 10);
    }
    return failures ? 1 : 0;
}

// The mode a fresh process runs for one timed load: prints "load-ms <ms>".
int loadOne(const QString &path)
{
    const double ms = timeCodeEditLoad(path);
    std::printf("load-ms %.3f\n", ms);
    return ms < 0 ? 1 : 0;
}

int fileLoad(const QString &directory, double megabytes)
{
    const std::string self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toStdString();
    const std::string output = QString(directory + QStringLiteral("/run.out")).toStdString();
    const QString vi = QFileInfo(QStringLiteral("/usr/bin/vi")).canonicalFilePath();
    int failures = 0;
    for (const bool utf16 : {false, true}) {
        const QString path = directory + (utf16 ? QStringLiteral("/large-utf16.c") : QStringLiteral("/large.c"));
        if (!writeLargeFile(path, megabytes, utf16)) {
            std::fprintf(stderr, "bench_editor: cannot write %s\n", qPrintable(path));
            return 1;
        }
        const std::string file = path.toStdString();
        warmPageCache(path);
        const std::vector<std::string> vimArguments{"-u", "NONE", "-i", "NONE", "-n", "-es", "-c", "qa!", file};
        std::vector<std::string> vimTiny{"vim.tiny"}, viCommand{"vi"};
        vimTiny.insert(vimTiny.end(), vimArguments.begin(), vimArguments.end());
        viCommand.insert(viCommand.end(), vimArguments.begin(), vimArguments.end());
        std::vector<double> oursWall, oursLoad, vimWall, viWall, plain;
        for (int run = 0; run < loadRuns; ++run) {
            const ProcessRun ours = spawnTimed({self, "--load-one", file}, output);
            oursWall.push_back(ours.wallMs);
            oursLoad.push_back(ours.loadMs);
            vimWall.push_back(spawnTimed(vimTiny, "/dev/null").wallMs);
            viWall.push_back(spawnTimed(viCommand, "/dev/null").wallMs);
            plain.push_back(timePlainTextLoad(path, utf16));
        }
        const char *kind = utf16 ? "UTF-16LE" : "UTF-8";
        const double editor = median(oursWall), editorLoad = median(oursLoad), vimTinyMs = median(vimWall),
                     viMs = median(viWall), plainText = median(plain);
        std::printf("file load %.0f MB %s: CodeEdit process %9.1f ms (the load alone %.1f ms)\n", megabytes, kind,
                    editor, editorLoad);
        std::printf("file load %.0f MB %s: vim.tiny -es     %9.1f ms\n", megabytes, kind, vimTinyMs);
        std::printf("file load %.0f MB %s: vi -es           %9.1f ms (%s)\n", megabytes, kind, viMs, qPrintable(vi));
        std::printf("file load %.0f MB %s: QPlainTextEdit   %9.1f ms (setPlainText in this process)\n", megabytes,
                    kind, plainText);
        std::printf("ratio CodeEdit / vim.tiny: %.2f (target 3x), the load alone %.2f; CodeEdit / vi: %.2f; "
                    "the load alone / QPlainTextEdit: %.2f\n",
                    ratio(editor, vimTinyMs), ratio(editorLoad, vimTinyMs), ratio(editor, viMs),
                    ratio(editorLoad, plainText));
        failures += editor < 0 || vimTinyMs < 0 || plainText < 0;
        QFile::remove(path);
    }
    return failures ? 1 : 0;
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    bool loadOnly = false;
    bool primitivesOnly = false;
    bool lineCommandsOnly = false;
    double fileLoadMegabytes = 0;
    int longLineCharacters = 0;
    int longTypingCharacters = 0;
    QString loadOnePath;
    int lines = defaultLines;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--load") == 0)
            loadOnly = true;
        else if (std::strcmp(argv[index], "--primitives") == 0)
            primitivesOnly = true;
        else if (std::strcmp(argv[index], "--lines") == 0)
            lineCommandsOnly = true;
        else if (std::strcmp(argv[index], "--load-one") == 0 && index + 1 < argc)
            loadOnePath = QString::fromLocal8Bit(argv[++index]);
        else if (std::strcmp(argv[index], "--long-line") == 0)
            longLineCharacters =
                index + 1 < argc ? std::max(20, QString::fromLocal8Bit(argv[++index]).toInt()) : 10'000'000;
        else if (std::strcmp(argv[index], "--long-typing") == 0)
            longTypingCharacters =
                index + 1 < argc ? std::max(200, QString::fromLocal8Bit(argv[++index]).toInt()) : 10'000'000;
        else if (std::strcmp(argv[index], "--file-load") == 0)
            fileLoadMegabytes = index + 1 < argc ? std::max(1.0, QString::fromLocal8Bit(argv[++index]).toDouble()) : 100;
        else
            lines = std::max(1, QString::fromLocal8Bit(argv[index]).toInt());
    }

    QTemporaryDir directory;
    if (!directory.isValid()) {
        std::fprintf(stderr, "bench_editor: cannot make a temporary directory\n");
        return 1;
    }
    registerCodeEditParser({QStringLiteral("c")}, {}, QStringLiteral("C"), std::make_unique<BenchCParser>());
    // Headers in the studio's own C parser.
    registerCodeEditParser({QStringLiteral("h")}, {}, QStringLiteral("C/C++"), std::make_unique<CodeEditCParser>(false));
    // Settings of their own, with automatic surround on.
    EnvironmentSettings settings(false, directory.filePath(QStringLiteral("shared")),
                                 directory.filePath(QStringLiteral("version")), QStringList{QStringLiteral("UTF-8")});
    if (EnvironmentPropertyValue *surround = settings.setting(QStringLiteral("Text Editor/Auto Surround")))
        surround->setPropertyValue(QStringLiteral("true"));
    // The studio's default: each line measured unless all its characters
    // are a space wide.
    if (EnvironmentPropertyValue *rendering = settings.setting(QStringLiteral("Text Editor/Font Rendering")))
        rendering->setPropertyValue(QStringLiteral("Auto"));
    // A timed process does what opening a file takes and no more: the
    // generated file of the other runs is not written.
    if (!loadOnePath.isEmpty())
        return loadOne(loadOnePath);
    if (longTypingCharacters > 0 || longLineCharacters > 0) {
        // As the studio is used: misspelt words are marked.
        if (EnvironmentPropertyValue *spelling = settings.setting(QStringLiteral("Text Editor/Spell Checking")))
            spelling->setPropertyValue(QStringLiteral("true"));
    }
    if (longTypingCharacters > 0)
        return longTyping(directory.path(), longTypingCharacters);
    if (longLineCharacters > 0) {
        const int lineFailures = longLine(directory.path(), longLineCharacters);
        return longTyping(directory.path(), longLineCharacters) + lineFailures;
    }
    const QString path = directory.filePath(QStringLiteral("generated.c"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(generatedFile(lines)) < 0 || !file.flush()) {
        std::fprintf(stderr, "bench_editor: cannot write %s\n", qPrintable(path));
        return 1;
    }
    file.close();
    if (primitivesOnly)
        return primitives(path, lines);
    if (lineCommandsOnly)
        return lineCommands(path, lines);
    if (fileLoadMegabytes > 0)
        return fileLoad(directory.path(), fileLoadMegabytes);
    return loadOnly ? load(path, lines, file.size() / 1e6) : typing(path, lines);
}
