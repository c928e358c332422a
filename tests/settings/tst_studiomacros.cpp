#include "settings/macros/macropropertyclass.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/startupconfiguration.h"
#include "settings/macros/studiomacros.h"
#include "support/hexception.h"
#include "support/installation.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString installation()
{
    return QFileInfo(QStringLiteral(TESSARY_TEST_DATA "/installation")).canonicalFilePath();
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<unreadable>");
}

QString descriptionOf(const MacroTable &table, const QString &name)
{
    QString found = QStringLiteral("<none>");
    for (const auto &definition : table.definitions()) {
        if (definition->macroName() == name)
            found = definition->description();
    }
    return found;
}

const char frequencies[] = "<envelope>\n"
                           "  <include filename=\"$(StudioDir)/targets/frequencies.xml\"/>\n"
                           "</envelope>\n";

} // namespace

class TestStudioMacros : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void startUp();
    void studioMacros_data();
    void studioMacros();
    void productNameIsNotListed();
    void globalMacrosFromTheSource();
    void packagesDirectoryKeepsAnExistingList();
    void packagesDirectoryFailure();
    void rootUserDirectoryPrecedence();
    void insideInstallDirectory_data();
    void insideInstallDirectory();
    void installDateIsKept();
    void noToolchainDirectoryWithoutMainWindow();

private:
    QTemporaryDir m_home;
    MacroTable m_table;
};

void TestStudioMacros::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toLocal8Bit());
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("TESSARY_ROOT_USER_DIR");
    setInstallDirectory(installation() + QLatin1String("/bin/lumora"), 1);
    QCOMPARE(installDirectory().toString(), installation());
}

void TestStudioMacros::init()
{
    qunsetenv("TESSARY_ROOT_USER_DIR");
    qunsetenv("XDG_DATA_HOME");
    setGlobalMacroSource(nullptr);
}

// The converter's order: configuration, root user directory from it, studio
// macros, package directories.
void TestStudioMacros::startUp()
{
    qputenv("TESSARY_ROOT_USER_DIR", m_home.filePath(QStringLiteral("loses")).toLocal8Bit());
    StartupConfiguration &configuration = StartupConfiguration::instance(&m_table);
    configuration.load(installDirectory().toString());
    setRootUserDirectory(configuration.setting(QStringLiteral("root-user-dir")));

    const QString root = m_home.filePath(QStringLiteral("custom-root"));
    QCOMPARE(rootUserDirectory(), root);
    QCOMPARE(userDataDirectory(), root + QLatin1String("/Tessary for ARM/v5"));

    defineStudioMacros(m_table, installDirectory().toString());
    QCOMPARE(m_table.expandMacros(QStringLiteral("$(StudioUserDir)")), root + QLatin1String("/Tessary for ARM/v5"));
    QCOMPARE(m_table.expandMacros(QStringLiteral("$(StudioDir)")), installation());
    QCOMPARE(m_table.expandMacros(QStringLiteral("$(BoardsDir)")), installation() + QLatin1String("/boards"));

    setPackagesDirectory(m_table, QStringLiteral("$(StudioUserDir)/packages"));
    const QString packages = root + QLatin1String("/Tessary for ARM/v5/packages");
    QCOMPARE(m_table.systemMacroValue(QStringLiteral("PackagesDir")), packages);
    QCOMPARE(m_table.systemMacroValue(QStringLiteral("TargetsDir")), packages + QLatin1String("/targets"));
    QCOMPARE(m_table.systemMacroValue(QStringLiteral("SamplesDir")), packages + QLatin1String("/samples"));
    QCOMPARE(descriptionOf(m_table, QStringLiteral("PackagesDir")), QStringLiteral("Path to the users packages directory."));
    QCOMPARE(descriptionOf(m_table, QStringLiteral("TargetsDir")),
             QStringLiteral("Path to the targets subdirectory of the packages directory."));
    QCOMPARE(descriptionOf(m_table, QStringLiteral("SamplesDir")),
             QStringLiteral("Path to the samples subdirectory of the packages directory."));
    QCOMPARE(packageMacroTable(), &m_table);

    QFile list(packages + QLatin1String("/targets/frequencies.xml"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(), QByteArray(frequencies));
    QVERIFY(!QFileInfo::exists(packages + QLatin1String("/samples")));
}

void TestStudioMacros::studioMacros_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("description");
    const QString home = m_home.path();
    QTest::newRow("StudioMajorVersion") << "StudioMajorVersion" << "5" << "The major release version of software.";
    QTest::newRow("StudioMinorVersion") << "StudioMinorVersion" << "3" << "The minor release version of software.";
    QTest::newRow("StudioRevision") << "StudioRevision" << "0" << "The release revision of software.";
    QTest::newRow("StudioName") << "StudioName" << "Lumora for ARM" << "The full name of studio.";
    QTest::newRow("StudioNameShort") << "StudioNameShort" << "Lumora" << "The short name of studio.";
    QTest::newRow("Platform") << "Platform" << "arm" << "The target platform.";
    QTest::newRow("ProductNameShort") << "ProductNameShort" << "Tessary" << "The product name.";
    QTest::newRow("StudioDir") << "StudioDir" << installation() << "The install directory of the product.";
    QTest::newRow("HomeDir") << "HomeDir" << home << "Path to users home directory.";
    QTest::newRow("DesktopDir") << "DesktopDir" << home + "/Desktop" << "Path to users desktop directory.";
    QTest::newRow("DocumentsDir") << "DocumentsDir" << home + "/Documents" << "Path to users documents directory.";
    QTest::newRow("StudioExeName") << "StudioExeName" << "lumora" << "The filename of the studio executable.";
    QTest::newRow("StudioBuildToolExeName") << "StudioBuildToolExeName" << "torrbuild"
                                            << "The filename of the build tool executable.";
    QTest::newRow("StudioBuildToolName") << "StudioBuildToolName" << "TorrBuild"
                                         << "The name of the build tool executable.";
    QTest::newRow("StudioScriptToolExeName") << "StudioScriptToolExeName" << "torrscript"
                                             << "The filename of the script tool executable.";
    QTest::newRow("StudioScriptToolName") << "StudioScriptToolName" << "TorrScript"
                                          << "The name of the script tool executable.";
    QTest::newRow("StudioSimulatorExeName") << "StudioSimulatorExeName" << "torrsim"
                                            << "The filename of the simulator executable.";
    QTest::newRow("StudioSimulatorName") << "StudioSimulatorName" << "TorrSim"
                                         << "The name of the simulator executable.";
    QTest::newRow("StudioArchiveFileExt") << "StudioArchiveFileExt" << "kwr"
                                          << "The filename extension of a studio archive file.";
    QTest::newRow("StudioPackageFileExt") << "StudioPackageFileExt" << "kwq"
                                          << "The filename extension of a studio package file.";
    QTest::newRow("StudioProjectFileExt") << "StudioProjectFileExt" << "kwp"
                                          << "The filename extension of a studio project file.";
    QTest::newRow("StudioSessionFileExt") << "StudioSessionFileExt" << "kws"
                                          << "The filename extension of a studio session file.";
}

void TestStudioMacros::studioMacros()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, description);
    MacroTable table;
    defineStudioMacros(table, installation() + QLatin1String("/./bin/.."));
    QCOMPARE(table.systemMacroValue(name), value);
    QCOMPARE(descriptionOf(table, name), description);
}

void TestStudioMacros::productNameIsNotListed()
{
    MacroTable table;
    defineStudioMacros(table, installation());
    QCOMPARE(table.expandMacros(QStringLiteral("$(ProductName)")), QStringLiteral("Tessary for ARM"));
    QCOMPARE(descriptionOf(table, QStringLiteral("ProductName")), QStringLiteral("<none>"));
    QCOMPARE(table.expandMacros(QStringLiteral("$(Platform)")), QStringLiteral("arm"));
}

void TestStudioMacros::globalMacrosFromTheSource()
{
    MacroTable table;
    table.setGlobalMacro(QStringLiteral("Old"), QStringLiteral("1"));
    defineStudioMacros(table, installation());
    QCOMPARE(table.globalMacros(), (MacroMap{{"Old", "1"}}));
    setGlobalMacroSource([](QStringList &items) {
        items = {QStringLiteral("A=1"), QStringLiteral("B=x=y")};
        return true;
    });
    defineStudioMacros(table, installation());
    QCOMPARE(table.globalMacros(), (MacroMap{{"A", "1"}, {"B", "x=y"}}));
}

void TestStudioMacros::packagesDirectoryKeepsAnExistingList()
{
    QTemporaryDir packages;
    MacroTable table;
    setPackagesDirectory(table, packages.path());
    const QString list = packages.filePath(QStringLiteral("targets/frequencies.xml"));
    QCOMPARE(readAll(list), QString::fromUtf8(frequencies));
    QFile file(list);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<envelope/>\n");
    file.close();
    setPackagesDirectory(table, packages.path());
    QCOMPARE(readAll(list), QStringLiteral("<envelope/>\n"));
}

void TestStudioMacros::packagesDirectoryFailure()
{
    QTemporaryDir packages;
    // A file where the targets directory should be.
    QFile blocker(packages.filePath(QStringLiteral("targets")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MacroTable table;
    try {
        setPackagesDirectory(table, packages.path());
        QFAIL("no exception");
    } catch (const HException &e) {
        QCOMPARE(QString::fromStdString(e.message),
                 QStringLiteral("cannot create ") + packages.path() + QLatin1String("/targets/frequencies.xml"));
    }
    // Defined before the failure, and kept.
    QCOMPARE(table.systemMacroValue(QStringLiteral("TargetsDir")), packages.path() + QLatin1String("/targets"));
}

void TestStudioMacros::rootUserDirectoryPrecedence()
{
    const QString home = m_home.path();
    setRootUserDirectory(QString());
    QCOMPARE(rootUserDirectory(), home + QLatin1String("/.local/share/Tessary Systems"));

    setRootUserDirectory(QString());
    qputenv("XDG_DATA_HOME", "/data/home");
    QCOMPARE(rootUserDirectory(), QStringLiteral("/data/home/Tessary Systems"));

    setRootUserDirectory(QString());
    qputenv("TESSARY_ROOT_USER_DIR", "/from/variable");
    QCOMPARE(rootUserDirectory(), QStringLiteral("/from/variable"));
    QCOMPARE(userDataDirectory(), QStringLiteral("/from/variable/Tessary for ARM/v5"));

    setRootUserDirectory(QStringLiteral("/from/setting"));
    QCOMPARE(rootUserDirectory(), QStringLiteral("/from/setting"));

    setRootUserDirectory(QString());
    qputenv("TESSARY_ROOT_USER_DIR", "");
    QCOMPARE(rootUserDirectory(), QString());
    QCOMPARE(userDataDirectory(), QStringLiteral("/Tessary for ARM/v5"));
}

void TestStudioMacros::insideInstallDirectory_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("inside");
    const QString base = installation();
    const QString parent = QFileInfo(base).path();
    const QString name = QFileInfo(base).fileName();
    QTest::newRow("itself") << base << true;
    QTest::newRow("itself with a trailing slash") << base + "/" << true;
    QTest::newRow("inside") << base + "/bin/config.xml" << true;
    QTest::newRow("not normalised") << base + "/bin/../lib" << true;
    QTest::newRow("dot components") << base + "/./bin/." << true;
    QTest::newRow("repeated slashes") << "/" + base + "//bin///config.xml" << true;
    QTest::newRow("back in through a sibling") << parent + "/y/../" + name + "/lib" << true;
    QTest::newRow("sibling with the same beginning") << base + "-other/x" << false;
    QTest::newRow("sibling reached through ..") << base + "/bin/../../" + name + "-x/lib" << false;
    QTest::newRow("the parent") << base + "/.." << false;
    QTest::newRow("a prefix of the last name") << base.chopped(1) << false;
    QTest::newRow("letter case differs") << base.toUpper() << false;
    QTest::newRow("elsewhere") << "/elsewhere" << false;
    QTest::newRow("relative") << "bin/config.xml" << false;
}

void TestStudioMacros::insideInstallDirectory()
{
    QFETCH(QString, path);
    QFETCH(bool, inside);
    QCOMPARE(isInsideInstallDirectory(path), inside);
}

void TestStudioMacros::installDateIsKept()
{
    const QDateTime date = installDate();
    QVERIFY(date.isValid());
    QVERIFY(date <= QDateTime::currentDateTime().addSecs(1));
    QCOMPARE(installDate(), date);
}

void TestStudioMacros::noToolchainDirectoryWithoutMainWindow()
{
    QVERIFY(activeToolchainDirectory().isNull());
}

QTEST_GUILESS_MAIN(TestStudioMacros)
#include "tst_studiomacros.moc"
