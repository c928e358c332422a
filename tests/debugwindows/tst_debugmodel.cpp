// The debug windows' headless half loads no GUI module: a program linking
// only it is read with readelf, following the build tree's libraries, and
// its sources include no header of a GUI module.

#include "tests/headlesscheck.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

class TestDebugModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linksNoGuiModule()
    {
        const QString buildRoot = QDir(QStringLiteral(TESSARY_BINARY_DIR)).canonicalPath();
        const headlesscheck::DynamicWalk walk =
            headlesscheck::walkDynamicSections(QStringLiteral(DEBUGMODEL_PROBE_PATH), buildRoot);
        QVERIFY2(walk.error.isEmpty(), qPrintable(walk.error));
        QVERIFY2(walk.guiNeeds.isEmpty(), qPrintable(walk.guiNeeds.join(QLatin1Char('\n'))));
        // With shared libraries the walk must have reached the library.
        if (QFileInfo::exists(buildRoot + QStringLiteral("/libcore.so")))
            QVERIFY2(walk.projectLibraries.contains(QStringLiteral("libdebugmodel.so")),
                     qPrintable(walk.projectLibraries.join(QLatin1Char(' '))));
    }

    void includesNoGuiHeader()
    {
        headlesscheck::noGuiModuleInTheBuild(QStringLiteral("debugwindows/model"), QStringLiteral("debugmodel"));
        headlesscheck::noGuiHeaderIncluded(QStringLiteral("debugwindows/model"));
    }

    // The program runs without a display.
    void runsWithoutDisplay()
    {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(DEBUGMODEL_PROBE_PATH), QStringList());
        QVERIFY(probe.waitForFinished(10000));
        QCOMPARE(probe.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
        QVERIFY(lines.contains(QStringLiteral("LocalsWindow")));
        QVERIFY(lines.contains(QStringLiteral("No locals")));
    }
};

QTEST_GUILESS_MAIN(TestDebugModel)
#include "tst_debugmodel.moc"
