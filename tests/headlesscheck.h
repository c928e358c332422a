/*
 * Looks for GUI modules from four independent sides: the memory map of the running process, the
 * library's build file, its include lines and the dynamic sections of the built binaries. The last
 * check starts at the executable, reads each binary with readelf and goes on through the libraries
 * found in the build tree. The first three share one module list, while the binary walk matches
 * names with its own wider pattern. A failing QVERIFY returns only from the helper it stands in,
 * so a calling test function goes on unless it asks Qt Test whether the test has failed.
 */
#pragma once

// Checks that a headless library stays headless: the test process that
// links it loads no GUI module, its CMakeLists.txt names none, and none of
// its sources includes a header of one. Each check reports through Qt Test.

#include "tests/objectfile/toolrun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTest>

namespace headlesscheck {

inline const char *const guiModules[] = {"Gui",    "Widgets",       "Svg", "SvgWidgets", "OpenGL",
                                          "OpenGLWidgets", "PrintSupport"};

// Sees only what is mapped at the moment of the call, including libraries opened at run time; a
// module loaded later goes unnoticed.
inline void noGuiModuleLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromLocal8Bit(maps.readAll());
    // Without this, an empty or unexpected map would pass the loop below, which only looks for
    // names that must be absent.
    QVERIFY2(mapped.contains(QStringLiteral("libQt6Core.so")), "the check reads what it means to");
    for (const char *module : guiModules) {
        // The slash and ".so" bound the name, so "/libQt6Svg.so" does not match
        // libQt6SvgWidgets.so and the failure names the right module.
        const QString library = QStringLiteral("/libQt6%1.so").arg(QLatin1String(module));
        QVERIFY2(!mapped.contains(library), qPrintable(library));
    }
}

// `folder` is relative to the source tree; `library` the name it defines.
inline void noGuiModuleInTheBuild(const QString &folder, const QString &library)
{
    QFile file(QStringLiteral(TESSARY_SOURCE_DIR "/") + folder + QStringLiteral("/CMakeLists.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Proves that this is the build file of the library in question before the absence of module
    // names counts for anything.
    QVERIFY(text.contains(QStringLiteral("tessary_add_library(") + library));
    for (const char *module : guiModules) {
        // The word boundary keeps Qt6::OpenGL from matching Qt6::OpenGLWidgets. The raw text is
        // searched, so a module named in a CMake comment fails as well.
        const QRegularExpression named(QStringLiteral(R"(Qt6::%1\b)").arg(QLatin1String(module)));
        QVERIFY2(!named.match(text).hasMatch(), module);
    }
}

inline void noGuiHeaderIncluded(const QString &folder)
{
    const QString headers = QLibraryInfo::path(QLibraryInfo::HeadersPath);
    // Captures the header without its module folder: both <QLabel> and <QtWidgets/QLabel> give
    // "QLabel". Multiline mode lets ^ match at each line of the file.
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*<(?:Qt\w+/)?(\w+)(?:\.h)?>)"),
                                            QRegularExpression::MultilineOption);
    // Takes the files directly in the folder; subfolders are not entered.
    QDirIterator sources(QStringLiteral(TESSARY_SOURCE_DIR "/") + folder,
                         {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files);
    bool read = false;
    while (sources.hasNext()) {
        const QString path = sources.next();
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        read = true;
        QRegularExpressionMatchIterator matches = include.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext()) {
            const QString header = matches.next().captured(1);
            for (const char *module : guiModules) {
                // A header belongs to a module when the Qt installation has a file of that name in
                // the module's folder: QLabel exists under QtWidgets and fails, QString exists
                // under none of the listed ones.
                const QString inModule = QStringLiteral("%1/Qt%2/%3").arg(headers, QLatin1String(module), header);
                QVERIFY2(!QFileInfo::exists(inModule), qPrintable(path + QStringLiteral(" includes ") + inModule));
            }
        }
    }
    // A folder without sources would otherwise pass unchecked.
    QVERIFY(read);
}

// The libraries a binary names in its dynamic section, and where it looks.
struct DynamicSection
{
    QStringList needed;
    QStringList searchPath;
    // Empty when readelf succeeded; otherwise the two lists are empty and mean nothing.
    QString error;
};

inline DynamicSection readDynamicSection(const QString &file)
{
    DynamicSection section;
    const ToolResult readelf = runTool(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral("-W"), file});
    if (!readelf.ok) {
        section.error = readelf.error;
        return section;
    }
    // A line such as "(NEEDED) Shared library: [libQt6Core.so.6]" gives the tag and the bracketed
    // text; the words between them are not compared.
    static const QRegularExpression entry(QStringLiteral(R"(\((NEEDED|RUNPATH|RPATH)\)\s+\S+.*\[(.*)\])"));
    const QString output = QString::fromLocal8Bit(readelf.out);
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = entry.match(line);
        if (!match.hasMatch())
            continue;
        if (match.captured(1) == QLatin1String("NEEDED"))
            section.needed.append(match.captured(2));
        else
            section.searchPath += match.captured(2).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    }
    return section;
}

// Expects a bare library name, since the pattern is anchored at its start. A module added to
// guiModules must be added here too.
inline bool isGuiModule(const QString &library)
{
    static const QRegularExpression gui(QStringLiteral(
        R"(^libQt6(Gui|Widgets|Svg|SvgWidgets|OpenGL|OpenGLWidgets|PrintSupport|WebEngine\w*|Quick\w*)\.so)"));
    return gui.match(library).hasMatch();
}

// Follows the dynamic sections from `start` through the libraries of the
// build tree (`buildRoot`); answers what it reached and any GUI module
// needed on the way ("file needs library").
struct DynamicWalk
{
    // Holds one entry for each binary that needs the library, so names can repeat.
    QStringList projectLibraries;
    QStringList guiNeeds;
    QString error;
};

inline DynamicWalk walkDynamicSections(const QString &start, const QString &buildRoot)
{
    DynamicWalk walk;
    // Canonical paths let the seen list recognise a library reached through different links, which
    // also ends cycles.
    QStringList pending{QFileInfo(start).canonicalFilePath()};
    QStringList seen;
    while (!pending.isEmpty()) {
        const QString file = pending.takeFirst();
        if (seen.contains(file))
            continue;
        seen.append(file);
        const DynamicSection section = readDynamicSection(file);
        if (!section.error.isEmpty()) {
            walk.error = section.error;
            return walk;
        }
        for (const QString &library : section.needed) {
            // Tested before the library is looked up, so a Qt library outside the build tree is
            // still reported although it is never followed.
            if (isGuiModule(library))
                walk.guiNeeds.append(QStringLiteral("%1 needs %2").arg(file, library));
            for (QString directory : section.searchPath) {
                // $ORIGIN stands for the folder of the binary that holds the entry, so it is
                // resolved anew for each file.
                directory.replace(QStringLiteral("$ORIGIN"), QFileInfo(file).absolutePath());
                const QString candidate = QFileInfo(directory + QLatin1Char('/') + library).canonicalFilePath();
                // The path is empty when the file does not exist. The added slash keeps
                // /work/build2 from counting as inside /work/build; buildRoot must itself be
                // canonical for the prefix to match.
                if (!candidate.isEmpty() && candidate.startsWith(buildRoot + QLatin1Char('/'))) {
                    pending.append(candidate);
                    walk.projectLibraries.append(library);
                    break;
                }
            }
        }
    }
    return walk;
}

// The running test executable and the build tree's libraries it loads name
// no GUI module.
inline void noGuiModuleNeeded(const QString &executable)
{
    const DynamicWalk walk = walkDynamicSections(executable, QDir(QStringLiteral(TESSARY_BINARY_DIR)).canonicalPath());
    // Checked first because a walk that stopped early may have an empty guiNeeds.
    QVERIFY2(walk.error.isEmpty(), qPrintable(walk.error));
    QVERIFY2(walk.guiNeeds.isEmpty(), qPrintable(walk.guiNeeds.join(QLatin1Char('\n'))));
}

} // namespace headlesscheck
