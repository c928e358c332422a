// The code editor on a large C file. `--load` generates a 100,000-line C
// file (fixed seed: functions, block and line comments, strings, tab
// indentation and some 300-character lines) and times opening it in a
// CodeEdit (CodeEdit::load with the bench's C-like parser registered for
// ".c", then one grab() of a 1200 x 800 editor, which colours the whole
// document once) beside a QPlainTextEdit reading the same file
// (setPlainText and one grab() of the same size) in the same run. Prints one
// line per widget with the median milliseconds of three runs, and the ratio.
// Target: the editor within 2x of QPlainTextEdit.

#include "median.h"

#include "editor/core/codeedit.h"
#include "editor/core/codeeditline.h"
#include "editor/parsers/codeeditparser.h"
#include "editor/parsers/codeeditparserregistry.h"
#include "editor/parsers/codeeditstyledtext.h"
#include "support/path.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int lineCount = 100000;
constexpr int runs = 3;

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

private:
    static bool isWordStart(ushort unit) { return unit == '_' || ((unit | 0x20) >= 'a' && (unit | 0x20) <= 'z'); }
};

// The generated file's text: functions with comments, strings, tab
// indentation and, now and then, a 300-character line.
QByteArray generatedFile()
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

double timeEditor(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    CodeEdit editor;
    editor.resize(1200, 800);
    editor.show();
    editor.load(Path(path), QStringLiteral("UTF-8"));
    const QPixmap picture = editor.grab();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    // The paint coloured the whole document: its last line has its state.
    const CodeEditLine *last = editor.buffer.lineAt(editor.buffer.lineCount() - 1);
    if (picture.isNull() || !editor.parser || !last || last->parserState < 0) {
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
    editor.resize(1200, 800);
    editor.show();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    editor.setPlainText(QString::fromUtf8(file.readAll()));
    const QPixmap picture = editor.grab();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    return picture.isNull() ? -1 : elapsed;
}

int load()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("generated.c"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(generatedFile()) < 0) {
        std::fprintf(stderr, "bench_editor: cannot write %s\n", qPrintable(path));
        return 1;
    }
    file.close();
    registerCodeEditParser({QStringLiteral("c")}, {}, QStringLiteral("C"), std::make_unique<BenchCParser>());
    std::vector<double> editorTimes;
    std::vector<double> plainTimes;
    for (int run = 0; run < runs; ++run) {
        editorTimes.push_back(timeEditor(path));
        plainTimes.push_back(timePlain(path));
    }
    const double editor = median(editorTimes);
    const double plain = median(plainTimes);
    std::printf("load %d lines, %.1f MB: CodeEdit        %9.1f ms\n", lineCount, file.size() / 1e6, editor);
    std::printf("load %d lines, %.1f MB: QPlainTextEdit  %9.1f ms\n", lineCount, file.size() / 1e6, plain);
    std::printf("ratio CodeEdit / QPlainTextEdit: %.2f (target 2x)\n", plain > 0 ? editor / plain : 0.0);
    return editor < 0 || plain < 0 ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    bool loadPart = argc < 2;
    for (int index = 1; index < argc; ++index)
        loadPart = loadPart || std::strcmp(argv[index], "--load") == 0;
    return loadPart ? load() : 0;
}
