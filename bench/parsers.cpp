// Colouring speed of the C/C++ parser: the headers of the C library and
// kernel packages (the parser oracle's files, in path order) joined into one
// file of lines, coloured line by line from state 0 as the editor does,
// against pygments' C lexer on the same file (timed inside its interpreter,
// so its start-up is excluded); of the XML parser on shared-mime-info's
// type descriptions against pygments' XML lexer; then of the JSON parser: a
// generated 50 MB pretty-printed JSON file read, split and coloured line by
// line, against `jq -c . >/dev/null` on the same file. Medians of three runs.
//
// Usage: bench_parsers   (needs python3 with pygments, Debian python3-pygments,
//                         shared-mime-info and jq)

#include "editor/parsers/codeeditcparser.h"
#include "editor/parsers/codeeditjsonparser.h"
#include "editor/parsers/codeeditxmlparser.h"
#include "editor/parsers/codeeditstyledtext.h"

#include "bench/median.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

const QString script = QStringLiteral(TESSARY_SOURCE_DIR "/tests/editor/data/pygmentsspans.py");

QByteArray python(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("python3"), QStringList{script} + arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        std::fprintf(stderr, "bench_parsers: python3 %s failed: %s\n", qPrintable(arguments.join(' ')),
                     process.readAllStandardError().constData());
        std::exit(1);
    }
    return process.readAllStandardOutput();
}

qint64 colourAll(CodeEditParser &parser, const QStringList &lines)
{
    QElapsedTimer timer;
    timer.start();
    parser.state = 0;
    parser.carriedText.clear();
    for (const QString &line : lines) {
        CodeEditFoldCounts counts{0, 0, 3};
        parser.parseLine(line.utf16(), CodeEditStyledText::shared(), counts);
    }
    return timer.elapsed();
}

// About `megabytes` of pretty-printed JSON: records with nested objects and
// arrays, escaped strings, links, numbers and literal names.
QByteArray generatedJson(int megabytes)
{
    QByteArray text = "[\n";
    const qsizetype target = qsizetype(megabytes) * 1000 * 1000;
    for (int record = 0; text.size() < target; ++record) {
        if (record > 0)
            text += ",\n";
        const QByteArray n = QByteArray::number(record);
        text += "  {\n"
                "    \"id\": " + n + ",\n"
                "    \"name\": \"record \\\"" + n + "\\\" of the set\",\n"
                "    \"link\": \"https://example.org/records/" + n + "\",\n"
                "    \"active\": " + (record % 2 ? "true" : "false") + ",\n"
                "    \"parent\": null,\n"
                "    \"scale\": -" + n + ".25e3,\n"
                "    \"tags\": [\"a\", \"b\", \"c\"],\n"
                "    \"empty\": {},\n"
                "    \"position\": {\n"
                "      \"x\": " + n + ",\n"
                "      \"y\": [1, 2, [3, 4]]\n"
                "    }\n"
                "  }";
    }
    text += "\n]\n";
    return text;
}

// Reads, splits and colours the file line by line as the editor does.
qint64 colourJsonFile(const QString &path, qsizetype &lineCount)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    CodeEditJSONParser parser;
    for (const QString &line : lines) {
        CodeEditFoldCounts counts{0, 0, 0};
        parser.parseLine(line.utf16(), CodeEditStyledText::shared(), counts);
    }
    lineCount = lines.size();
    return timer.elapsed();
}

qint64 jqTime(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("jq"), {QStringLiteral("-c"), QStringLiteral("."), path});
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        std::fprintf(stderr, "bench_parsers: jq failed: %s\n", process.readAllStandardError().constData());
        std::exit(1);
    }
    return timer.elapsed();
}

int benchJson()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("generated.json"));
    const QByteArray text = generatedJson(50);
    QFile output(path);
    if (!output.open(QIODevice::WriteOnly) || output.write(text) != text.size()) {
        std::fprintf(stderr, "bench_parsers: %s cannot be written\n", qPrintable(path));
        return 1;
    }
    output.close();
    std::vector<qint64> ours;
    std::vector<qint64> theirs;
    qsizetype lineCount = 0;
    for (int run = 0; run < 3; ++run) {
        ours.push_back(colourJsonFile(path, lineCount));
        theirs.push_back(jqTime(path));
    }
    const qint64 ms = std::max<qint64>(1, median(ours));
    const qint64 jqMs = median(theirs);
    const double megabytes = double(text.size()) / 1e6;
    std::printf("parsers json %lld lines %.1f MB: %lld ms, %.1f MB/s, jq %lld ms, ratio %.1f\n",
                qlonglong(lineCount), megabytes, qlonglong(ms), megabytes * 1000.0 / double(ms), qlonglong(jqMs),
                double(jqMs) / double(ms));
    return 0;
}

} // namespace

// Colours the file's lines with the parser and lexes it with pygments,
// three times each; prints the row of `language`.
void compare(const char *language, CodeEditParser &parser, const QString &path, const QByteArray &contents,
             const QString &lexer)
{
    const QStringList lines = QString::fromLatin1(contents).split('\n');
    std::vector<qint64> ours;
    std::vector<qint64> theirs;
    for (int run = 0; run < 3; ++run) {
        ours.push_back(colourAll(parser, lines));
        theirs.push_back(python({QStringLiteral("time"), path, lexer}).trimmed().toLongLong());
    }
    const qint64 ms = std::max<qint64>(1, median(ours));
    const qint64 pygmentsMs = median(theirs);
    const double megabytes = double(contents.size()) / 1e6;
    std::printf("parsers %s %lld lines %.1f MB: %lld ms, %.1f MB/s, pygments %lld ms, ratio %.1f\n", language,
                qlonglong(lines.size()), megabytes, qlonglong(ms), megabytes * 1000.0 / double(ms),
                qlonglong(pygmentsMs), double(pygmentsMs) / double(ms));
}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList headers = QString::fromUtf8(python({QStringLiteral("headers")})).split('\n', Qt::SkipEmptyParts);
    QByteArray joined;
    for (const QString &path : headers) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            joined += file.readAll();
    }
    QTemporaryDir directory;
    const QString joinedPath = directory.filePath(QStringLiteral("headers.h"));
    QFile output(joinedPath);
    if (!output.open(QIODevice::WriteOnly) || output.write(joined) != joined.size()) {
        std::fprintf(stderr, "bench_parsers: %s cannot be written\n", qPrintable(joinedPath));
        return 1;
    }
    output.close();
    CodeEditCParser cParser(false);
    compare("c", cParser, joinedPath, joined, QStringLiteral("c"));

    const QString xmlPath = QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml");
    QFile xml(xmlPath);
    if (!xml.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_parsers: %s cannot be read (Debian package shared-mime-info)\n",
                     qPrintable(xmlPath));
        return 1;
    }
    CodeEditXMLParser xmlParser;
    compare("xml", xmlParser, xmlPath, xml.readAll(), QStringLiteral("xml"));
    return benchJson();
}
