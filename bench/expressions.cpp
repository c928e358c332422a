// Parsing and evaluating member and array expressions over a real debug
// binary: an x86-64 program built here with gcc -g (or the ELF file named on
// the command line, with expressions given after it), through the evaluator
// stand-in of the tests, which reads the program's memory image. 100,000
// evaluations, drawn in turn from the expression table; each is parsed,
// evaluated, read and its temporaries cleared. The last line is
// "per expression: <X> us".
// Usage: bench_expressions [elf-file [expression ...]]
#include "tests/dwarf/evaluatorstandin.h"
#include "tests/dwarf/fixturesources.h"

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const char *const defaultExpressions[] = {
    "g_s.b",       "g_s.bits.f3", "g_arr[2]", "m[1][2]", "p->next->v", "g_s.in.c",
    "g_s.u_i",     "m[2][3]",     "g_s.x",    "p->next->next->v", "g_arr[4] + m[0][1]", "g_s.in.a",
};

constexpr int evaluations = 100000;

// Builds the program in the directory; empty when gcc is missing or fails.
QString buildProgram(const QString &directory)
{
    const QString source = QDir(directory).filePath(QStringLiteral("expressions.c"));
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(expressionFixtureSource()) < 0 || !file.flush())
        return QString();
    file.close();
    const QString program = QDir(directory).filePath(QStringLiteral("expressions"));
    QProcess gcc;
    gcc.start(QStringLiteral("gcc"), {QStringLiteral("-g"), QStringLiteral("-O0"), QStringLiteral("-no-pie"), source,
                                      QStringLiteral("-o"), program});
    if (!gcc.waitForFinished(60000) || gcc.exitStatus() != QProcess::NormalExit || gcc.exitCode() != 0)
        return QString();
    return program;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QStringList arguments = app.arguments().mid(1);
    QTemporaryDir directory;
    QString path = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (path.isEmpty()) {
        path = directory.isValid() ? buildProgram(directory.path()) : QString();
        if (path.isEmpty()) {
            std::fprintf(stderr, "cannot build the program with gcc; name an ELF file\n");
            return 1;
        }
    }
    QStringList expressions = arguments;
    if (expressions.isEmpty())
        for (const char *text : defaultExpressions)
            expressions << QString::fromLatin1(text);

    ElfFile elf;
    try {
        elf.load(path);
    } catch (...) {
        std::fprintf(stderr, "cannot load %s\n", qPrintable(path));
        return 1;
    }
    DwarfFile dwarf(elf.isBigEndian(), !elf.is64Bit());
    dwarf.load(elf, 0, false, false, true);
    EvaluatorStandIn evaluator(elf.isBigEndian(), 4);
    evaluator.setFile(&elf, &dwarf);

    // Each expression once, to show what is measured (and warm the caches).
    for (const QString &text : expressions) {
        QString shown;
        try {
            DebugValue value = evaluator.evaluate(text);
            value.resolve();
            shown = value.toString(16, false, false, QString(), 0);
        } catch (const ParserException &error) {
            shown = error.message();
        }
        std::printf("%s = %s\n", qPrintable(text), qPrintable(shown));
        evaluator.clearTemporaries();
    }

    int failures = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < evaluations; ++i) {
        try {
            DebugValue value = evaluator.evaluate(expressions[i % expressions.size()]);
            value.resolve();
        } catch (const ParserException &) {
            ++failures;
        }
        evaluator.clearTemporaries();
    }
    const qint64 nanoseconds = timer.nsecsElapsed();
    std::printf("%d evaluations of %lld expressions over %s: %.1f ms, %d failed\n", evaluations,
                static_cast<long long>(expressions.size()), qPrintable(path), double(nanoseconds) / 1e6, failures);
    std::printf("per expression: %.2f us\n", double(nanoseconds) / 1e3 / evaluations);
    return 0;
}
