#pragma once

// What a test needs from outside the tree: oracle programs (the real tools its
// results are compared with) and the shared corpus of real input files.
//
// When one is missing, the test fails under CI (the environment variable CI
// is set) and is skipped elsewhere; the message names what is missing. On a
// CI machine every such program comes from tools/packages.txt and the corpus
// lies beside the clone, so a missing one is a broken set-up: a skip there
// would turn an oracle test into a silent pass.
//
// A requirement that is not met has already reported when it returns: the
// test function returns right after it, e.g.
//     const QString gforth = testrequire::requireProgram("gforth");
//     if (gforth.isEmpty())
//         return;

#include "tests/sharedcorpus.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QTest>

#include <source_location>

namespace testrequire {

inline bool missingFails()
{
    return qEnvironmentVariableIsSet("CI");
}

// Fails (under CI) or skips the current test with `message`, reported at
// the caller's place.
inline void reportMissing(const QString &message, const std::source_location &where = std::source_location::current())
{
    const QByteArray text = message.toUtf8();
    if (missingFails())
        QTest::qFail(text.constData(), where.file_name(), int(where.line()));
    else
        QTest::qSkip(text.constData(), where.file_name(), int(where.line()));
}

// `present`, after reporting `message` when it is false.
inline bool require(bool present, const QString &message,
                    const std::source_location &where = std::source_location::current())
{
    if (!present)
        reportMissing(message, where);
    return present;
}

inline QString missingProgramText(const QString &name, const QString &package)
{
    if (package.isEmpty())
        return QStringLiteral("%1 is missing (tools/packages.txt lists its package)").arg(name);
    return QStringLiteral("%1 is missing (Debian package %2, in tools/packages.txt)").arg(name, package);
}

// The path of `name` on PATH; empty, after reporting, when it is not there.
// `package` is the Debian package that brings it, when known.
inline QString requireProgram(const QString &name, const QString &package = QString(),
                              const std::source_location &where = std::source_location::current())
{
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        reportMissing(missingProgramText(name, package), where);
    return path;
}

// A program a test runs, with the package that brings it.
struct Program
{
    const char *name;
    const char *package;
};

// The message about the first program of `programs` not on PATH, or an
// empty text when all are there.
template<std::size_t N>
QString missingPrograms(const Program (&programs)[N])
{
    for (const Program &program : programs) {
        if (QStandardPaths::findExecutable(QLatin1String(program.name)).isEmpty())
            return missingProgramText(QLatin1String(program.name), QLatin1String(program.package));
    }
    return QString();
}

// Whether every program of `programs` is on PATH; reports the first missing.
template<std::size_t N>
bool requirePrograms(const Program (&programs)[N],
                     const std::source_location &where = std::source_location::current())
{
    const QString missing = missingPrograms(programs);
    return require(missing.isEmpty(), missing, where);
}

// The shared corpus directory, or the path `relative` inside it; empty, after
// reporting the path looked for, when it is not there.
inline QString requireCorpus(const QString &relative = QString(),
                             const std::source_location &where = std::source_location::current())
{
    const QString corpus = sharedCorpusDirectory(QStringLiteral(TESSARY_SOURCE_DIR));
    if (corpus.isEmpty()) {
        const QString looked = sharedCorpusOverride().isEmpty()
            ? QDir::cleanPath(QStringLiteral(TESSARY_SOURCE_DIR "/../shared/corpus"))
            : sharedCorpusOverride();
        reportMissing(QStringLiteral("the shared corpus %1 is missing (it lies in shared/ beside the clone; TESSARY_SHARED_CORPUS names another place)")
                          .arg(looked), where);
        return QString();
    }
    const QString path = relative.isEmpty() ? corpus : corpus + QLatin1Char('/') + relative;
    if (!QFileInfo::exists(path)) {
        reportMissing(QStringLiteral("the shared corpus file %1 is missing").arg(path), where);
        return QString();
    }
    return path;
}

} // namespace testrequire

// Returns from the test function, after reporting, when the program
// (arguments as for requireProgram) is not on PATH.
#define REQUIRE_PROGRAM(...)                                                                      \
    do {                                                                                          \
        if (testrequire::requireProgram(__VA_ARGS__).isEmpty())                                   \
            return;                                                                               \
    } while (false)

// Returns from the test function, after reporting, when `path` (of the
// program `name`, looked for by the test itself) is empty.
#define REQUIRE_TOOL(path, name, package)                                                         \
    do {                                                                                          \
        if (!testrequire::require(!(path).isEmpty(),                                              \
                                  testrequire::missingProgramText(QStringLiteral(name),           \
                                                                  QStringLiteral(package))))      \
            return;                                                                               \
    } while (false)
