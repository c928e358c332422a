// The project explorer's headless library and these tests run without a
// display: neither the test program nor the library needs a GUI module
// (their dynamic sections, read by readelf) and none is loaded here.

#include "projectexplorer/core/sourcecontrol.h"
#include "tests/testrequire.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

const char *const guiModules[] = {"Gui", "Widgets", "Svg", "OpenGL", "PrintSupport"};

// The libraries this process has mapped whose path contains the name.
QString mappedPath(const QString &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash >= 0 && line.contains(name.toLocal8Bit()))
            return QString::fromLocal8Bit(line.mid(slash));
    }
    return QString();
}

} // namespace

class TestHeadless : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void needsNoGuiModule_data();
    void needsNoGuiModule();
    void loadsNoGuiModule();
};

void TestHeadless::needsNoGuiModule_data()
{
    QTest::addColumn<QString>("binary");
    QTest::newRow("test program") << QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    QTest::newRow("library") << mappedPath(QStringLiteral("libprojectexplorercore"));
}

void TestHeadless::needsNoGuiModule()
{
    QFETCH(QString, binary);
    // Referenced so that the library is surely mapped.
    QVERIFY(SourceControl::instance().immediateSettingKey(0).endsWith(QLatin1String("Commit")));
    QVERIFY2(!binary.isEmpty(), "the binary is found");
    const QString readelf = testrequire::requireProgram(QStringLiteral("readelf"));
    if (readelf.isEmpty())
        return;
    QProcess process;
    process.start(readelf, {QStringLiteral("-d"), binary});
    QVERIFY(process.waitForFinished(30000));
    const QString dynamic = QString::fromLocal8Bit(process.readAllStandardOutput());
    QVERIFY2(dynamic.contains(QLatin1String("libQt6Core.so")), "the check reads what it means to");
    for (const char *module : guiModules) {
        const QString library = QStringLiteral("libQt6%1.so").arg(QLatin1String(module));
        QVERIFY2(!dynamic.contains(library), qPrintable(library));
    }
}

void TestHeadless::loadsNoGuiModule()
{
    for (const char *module : guiModules) {
        const QString library = QStringLiteral("/libQt6%1.so").arg(QLatin1String(module));
        QVERIFY2(mappedPath(library).isEmpty(), qPrintable(library));
    }
}

QTEST_APPLESS_MAIN(TestHeadless)
#include "tst_headless.moc"
