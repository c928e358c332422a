// Colouring speed of the C/C++ parser: the headers of the C library and
// kernel packages (the parser oracle's files, in path order) joined into one
// file of lines, coloured line by line from state 0 as the editor does,
// against pygments' C lexer on the same file (timed inside its interpreter,
// so its start-up is excluded); and of the XML parser on shared-mime-info's
// type descriptions against pygments' XML lexer. Medians of three runs.
//
// Usage: bench_parsers   (needs python3 with pygments, Debian python3-pygments,
// and shared-mime-info)

#include "editor/parsers/codeeditcparser.h"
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
    return 0;
}
