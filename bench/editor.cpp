// The code editor beside QPlainTextEdit on one generated C file (100,000
// lines by default): the load (open, go to the end, first paint of a
// 1200 x 800 window) and 200 characters typed at the end, each key sent as
// a key event and followed by event processing until the widget has
// painted. Prints for each widget the load time and the median and 95th
// percentile milliseconds a keystroke, and the ratios.
//
// Usage: bench_editor [LINES]   (ctest runs it once with 1,000 lines)

#include "editor/commands/editorcommandnumbers.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditparser.h"

#include "bench/median.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int defaultLines = 100000;
constexpr int keystrokes = 200;
constexpr int width = 1200;
constexpr int height = 800;
// A paint that never comes ends the wait (and the run) instead of hanging.
constexpr int paintTimeoutMs = 5000;

// The bench's C-like language: the editor takes it for ".c" documents.
class BenchCParser : public CodeEditParser
{
public:
    bool supportsFolding() const override { return true; }
};

// Generated C: functions of a dozen lines with comments, strings, numbers
// and nested blocks, so that a colouring parser has every kind of token.
QString generatedSource(int lines)
{
    QString text;
    QTextStream out(&text);
    int written = 0;
    for (int function = 0; written < lines; ++function) {
        const QString body[] = {
            QStringLiteral("/* Function %1: sums a table of values. */").arg(function),
            QStringLiteral("static int sum_%1(const int *values, int count)").arg(function),
            QStringLiteral("{"),
            QStringLiteral("    int total = 0; // running sum"),
            QStringLiteral("    for (int index = 0; index < count; ++index) {"),
            QStringLiteral("        if (values[index] > 0x%1)").arg(function % 4096, 0, 16),
            QStringLiteral("            total += values[index] * %1;").arg(function % 97),
            QStringLiteral("        else"),
            QStringLiteral("            printf(\"skipped %d in %s\\n\", index, \"sum_%1\");").arg(function),
            QStringLiteral("    }"),
            QStringLiteral("    return total;"),
            QStringLiteral("}"),
        };
        for (const QString &line : body) {
            if (written++ == lines)
                break;
            out << line << '\n';
        }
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

// Types the characters at the caret, one key event each, waiting for the
// paint after each.
void typeKeys(QWidget &target, const PaintCounter &counter, Measurement &result)
{
    QElapsedTimer timer;
    for (int index = 0; index < keystrokes && result.complete; ++index) {
        const char letter = char('a' + index % 26);
        const QString text{QLatin1Char(letter)};
        const int key = Qt::Key_A + index % 26;
        const int before = counter.paints;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&target, &release);
        result.complete = waitForPaint(counter, before);
        result.keystrokeMs.push_back(timer.nsecsElapsed() / 1e6);
    }
}

Measurement runCodeEdit(const QString &path)
{
    Measurement result;
    BenchCParser parser;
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
    editor.parser = &parser;
    editor.buffer.parser = &parser;
    // The document-end command where the editor has it; the caret placed at
    // the end otherwise.
    if (!invokeEditorSlot(&editor, QByteArrayLiteral("documentEnd()")))
        editor.setCaretPosition(editor.endOfDocument());
    result.complete = waitForPaint(counter, before);
    result.loadMs = timer.nsecsElapsed() / 1e6;
    typeKeys(editor, counter, result);
    view->removeEventFilter(&counter);
    editor.parser = nullptr;
    editor.buffer.parser = nullptr;
    return result;
}

Measurement runPlainTextEdit(const QString &path)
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

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : defaultLines;

    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("generated.c"));
    QFile file(path);
    if (!directory.isValid() || !file.open(QIODevice::WriteOnly) || file.write(generatedSource(lines).toUtf8()) < 0
        || !file.flush()) {
        std::fprintf(stderr, "bench_editor: cannot write %s\n", qPrintable(path));
        return 1;
    }
    file.close();

    std::printf("%d lines of C; %d keystrokes at the end of a %d x %d window\n", lines, keystrokes, width, height);
    const Measurement ours = runCodeEdit(path);
    const Measurement plain = runPlainTextEdit(path);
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
    if (!ours.complete || !plain.complete) {
        std::fprintf(stderr, "bench_editor: a widget did not paint within %d ms\n", paintTimeoutMs);
        return 1;
    }
    return 0;
}
