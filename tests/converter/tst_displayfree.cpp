// The converter runs where there is no display: neither wsconvert nor any of
// the project's libraries it loads may need a Qt GUI module. The dynamic
// sections are read with readelf, following the libraries of the build tree.
// The target library is headless too: it neither loads a GUI module nor
// includes a header of one.

#include "tests/headlesscheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using headlesscheck::DynamicSection;
using headlesscheck::readDynamicSection;

class TestDisplayFree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each start file with the project libraries its walk must reach when the
    // libraries are shared (a static build has none to follow). wsconvert
    // carries the code of its libraries and must load none of them.
    void needsNoGuiModule_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("reached");
        QTest::addColumn<bool>("selfContained");
        QTest::newRow("wsconvert") << QStringLiteral(WSCONVERT_PATH) << QStringList() << true;
#ifdef TARGET_LIBRARY_PATH
        QTest::newRow("target library") << QStringLiteral(TARGET_LIBRARY_PATH)
                                        << QStringList{"libcore.so", "libscript.so"} << false;
#endif
    }
    void needsNoGuiModule()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, reached);
        QFETCH(bool, selfContained);
        const QString buildRoot = QDir(QStringLiteral(TESSARY_BINARY_DIR)).canonicalPath();
        const bool sharedLibraries = QFileInfo::exists(buildRoot + QStringLiteral("/libcore.so"));

        // Walks the libraries of the build tree that the start file loads.
        const headlesscheck::DynamicWalk walk = headlesscheck::walkDynamicSections(start, buildRoot);
        QVERIFY2(walk.error.isEmpty(), qPrintable(walk.error));
        QVERIFY2(walk.guiNeeds.isEmpty(), qPrintable(walk.guiNeeds.join(QLatin1Char('\n'))));
        const QStringList &projectLibraries = walk.projectLibraries;
        if (selfContained)
            QVERIFY2(projectLibraries.isEmpty(), qPrintable(projectLibraries.join(QLatin1Char(' '))));
        // With shared libraries the walk reached the project's own ones: it
        // read what it meant to.
        if (!sharedLibraries)
            return;
        for (const QString &library : reached)
            QVERIFY2(projectLibraries.contains(library), qPrintable(projectLibraries.join(QLatin1Char(' '))));
    }

    // Only the download library loads Qt Network: neither the converter nor
    // the core library beneath everything does.
    void needsNoNetworkModule()
    {
        const QString buildRoot = QDir(QStringLiteral(TESSARY_BINARY_DIR)).canonicalPath();
        QStringList files{QStringLiteral(WSCONVERT_PATH)};
        if (QFileInfo::exists(buildRoot + QStringLiteral("/libcore.so")))
            files.append(buildRoot + QStringLiteral("/libcore.so"));
        for (const QString &file : files) {
            const DynamicSection section = readDynamicSection(file);
            QVERIFY2(section.error.isEmpty(), qPrintable(section.error));
            for (const QString &library : section.needed)
                QVERIFY2(!library.startsWith(QLatin1String("libQt6Network")),
                         qPrintable(QStringLiteral("%1 needs %2").arg(file, library)));
        }
    }

    // No source of the target library includes a header of a GUI module.
    void targetIncludesNoGuiHeader()
    {
        const QString headers = QLibraryInfo::path(QLibraryInfo::HeadersPath);
        static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*<(?:Qt\w+/)?(\w+)(?:\.h)?>)"),
                                                QRegularExpression::MultilineOption);
        QDirIterator sources(QStringLiteral(TESSARY_SOURCE_DIR "/target"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                             QDir::Files);
        int read = 0;
        while (sources.hasNext()) {
            const QString path = sources.next();
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            ++read;
            QRegularExpressionMatchIterator matches = include.globalMatch(QString::fromUtf8(file.readAll()));
            while (matches.hasNext()) {
                const QString header = matches.next().captured(1);
                for (const char *module : {"QtGui", "QtWidgets", "QtSvg"})
                    QVERIFY2(!QFileInfo::exists(headers + QLatin1Char('/') + QLatin1String(module) + QLatin1Char('/') + header),
                             qPrintable(QStringLiteral("%1 includes %2 of %3").arg(path, header, QLatin1String(module))));
            }
        }
        QVERIFY(read > 0);
    }
};

QTEST_GUILESS_MAIN(TestDisplayFree)

#include "tst_displayfree.moc"
