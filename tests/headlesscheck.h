#pragma once

// Checks that a headless library stays headless: the test process that
// links it loads no GUI module, its CMakeLists.txt names none, and none of
// its sources includes a header of one. Each check reports through Qt Test.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTest>

namespace headlesscheck {

inline const char *const guiModules[] = {"Gui",    "Widgets",       "Svg", "SvgWidgets", "OpenGL",
                                          "OpenGLWidgets", "PrintSupport"};

inline void noGuiModuleLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromLocal8Bit(maps.readAll());
    QVERIFY2(mapped.contains(QStringLiteral("libQt6Core.so")), "the check reads what it means to");
    for (const char *module : guiModules) {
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
    QVERIFY(text.contains(QStringLiteral("tessary_add_library(") + library));
    for (const char *module : guiModules) {
        const QRegularExpression named(QStringLiteral(R"(Qt6::%1\b)").arg(QLatin1String(module)));
        QVERIFY2(!named.match(text).hasMatch(), module);
    }
}

inline void noGuiHeaderIncluded(const QString &folder)
{
    const QString headers = QLibraryInfo::path(QLibraryInfo::HeadersPath);
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*<(?:Qt\w+/)?(\w+)(?:\.h)?>)"),
                                            QRegularExpression::MultilineOption);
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
                const QString inModule = QStringLiteral("%1/Qt%2/%3").arg(headers, QLatin1String(module), header);
                QVERIFY2(!QFileInfo::exists(inModule), qPrintable(path + QStringLiteral(" includes ") + inModule));
            }
        }
    }
    QVERIFY(read);
}

} // namespace headlesscheck
