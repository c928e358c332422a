#include "settings/macros/macrotable.h"
#include "settings/macros/startupconfiguration.h"
#include "support/diagnosticlog.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString installation()
{
    return QStringLiteral(TESSARY_TEST_DATA "/installation");
}

QDomElement element(QDomDocument &document, const QString &value, const QString &expand, bool withExpand)
{
    QDomElement e = document.createElement(QStringLiteral("setting"));
    e.setAttribute(QStringLiteral("name"), QStringLiteral("n"));
    if (!value.isNull())
        e.setAttribute(QStringLiteral("value"), value);
    if (withExpand)
        e.setAttribute(QStringLiteral("expand"), expand);
    return e;
}

} // namespace

class TestStartupConfiguration : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void settings_data();
    void settings();
    void systemMacros();
    void environmentVariables();
    void loadsOnce();
    void missingFile();
    void unreadableFile();
    void malformedFile();
    void value_data();
    void value();
    void selfReferringHomeIsBounded();
    void instanceIsShared();
    void packagesToInstall();

private:
    QString logText();
    QTemporaryDir m_home;
    QTemporaryDir m_log;
};

void TestStartupConfiguration::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toLocal8Bit());
    qunsetenv("XDG_DATA_HOME");
}

void TestStartupConfiguration::init()
{
    resetLog();
    setLogFile(m_log.filePath(QStringLiteral("log.txt")).toLocal8Bit().constData());
}

void TestStartupConfiguration::cleanup()
{
    resetLog();
    QFile::remove(m_log.filePath(QStringLiteral("log.txt")));
}

QString TestStartupConfiguration::logText()
{
    logFlush();
    QFile file(m_log.filePath(QStringLiteral("log.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestStartupConfiguration::settings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    const QString home = m_home.path();
    // The preprocessor has run first: its variables, conditions, includes
    // and the entities of the file.
    QTest::newRow("entities and preprocessor variables") << "variant-caption" << "Evaluation\u00a0edition \u00b7 Lumora";
    QTest::newRow("a later setting wins") << "variant-version" << "second";
    QTest::newRow("studio directory") << "studio-lib" << installation() + "/lib";
    QTest::newRow("expand=\"No\" keeps the reference") << "literal" << "$(StudioDir)/lib";
    QTest::newRow("home and data directories") << "home-and-data" << home + "/a:" + home + "/.local/share/b";
    QTest::newRow("other names vanish") << "other-names" << "xy";
    QTest::newRow("no value") << "empty-value" << "";
    QTest::newRow("nested anywhere") << "nested" << "deep";
    QTest::newRow("inside a condition") << "conditional" << "pro-5";
    QTest::newRow("included") << "included" << "from include";
    QTest::newRow("root user directory") << "root-user-dir" << home + "/custom-root";
}

void TestStartupConfiguration::settings()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    MacroTable table;
    StartupConfiguration configuration(&table);
    configuration.load(installation());
    QVERIFY(configuration.isLoaded());
    QCOMPARE(configuration.setting(name, QStringLiteral("default")), value);
    QCOMPARE(configuration.setting(QString(), QStringLiteral("default")), QStringLiteral("default"));
    QCOMPARE(configuration.setting(QStringLiteral("absent"), QStringLiteral("default")), QStringLiteral("default"));
    QCOMPARE(logText(), QString());
}

void TestStartupConfiguration::systemMacros()
{
    MacroTable table;
    const size_t definitions = table.definitions().size();
    StartupConfiguration configuration(&table);
    configuration.load(installation());
    QCOMPARE(table.systemMacroValue(QStringLiteral("BoardsDir")), installation() + QLatin1String("/boards"));
    QCOMPARE(table.systemMacroValue(QStringLiteral("Platform")), QStringLiteral("overridden"));
    // Values only: nothing is added to the listed definitions.
    QCOMPARE(table.definitions().size(), definitions);
    QCOMPARE(configuration.macroTable(), &table);
}

void TestStartupConfiguration::environmentVariables()
{
    qputenv("TESSARY_TEST_CONFIG_VARIABLE", "before");
    MacroTable table;
    StartupConfiguration configuration(&table);
    configuration.load(installation());
    QCOMPARE(qEnvironmentVariable("TESSARY_TEST_CONFIG_VARIABLE"), installation() + QLatin1String("/env"));
    QCOMPARE(qEnvironmentVariable("TESSARY_TEST_CONFIG_LITERAL"), QStringLiteral("$(StudioDir)"));
}

void TestStartupConfiguration::loadsOnce()
{
    MacroTable table;
    StartupConfiguration configuration(&table);
    QTemporaryDir empty;
    configuration.load(empty.path());
    QVERIFY(configuration.isLoaded());
    configuration.load(installation());
    QVERIFY(configuration.settings().isEmpty());
    QVERIFY(configuration.document().documentElement().isNull());
    configuration.setSetting(QStringLiteral("a"), QStringLiteral("b"));
    QCOMPARE(configuration.setting(QStringLiteral("a")), QStringLiteral("b"));
}

void TestStartupConfiguration::missingFile()
{
    MacroTable table;
    StartupConfiguration configuration(&table);
    QTemporaryDir empty;
    configuration.load(empty.path());
    QVERIFY(configuration.settings().isEmpty());
    QCOMPARE(logText(), QString());
}

void TestStartupConfiguration::unreadableFile()
{
    // A directory in the file's place cannot be read (also by the superuser).
    QTemporaryDir directory;
    QVERIFY(QDir(directory.path()).mkpath(QStringLiteral("bin/config.xml")));
    MacroTable table;
    StartupConfiguration configuration(&table);
    configuration.load(directory.path());
    QVERIFY(configuration.isLoaded());
    QVERIFY(configuration.settings().isEmpty());
    QCOMPARE(logText(), QStringLiteral("error: cannot load configuration file -  line: 0 column: 0\n"));
}

void TestStartupConfiguration::malformedFile()
{
    QTemporaryDir directory;
    QVERIFY(QDir(directory.path()).mkpath(QStringLiteral("bin")));
    QFile file(directory.filePath(QStringLiteral("bin/config.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<c>\n<setting name=\"a\" value=\"1\"/>\n<x></c>\n");
    file.close();
    MacroTable table;
    StartupConfiguration configuration(&table);
    configuration.load(directory.path());
    QVERIFY(configuration.settings().isEmpty());
    const QString log = logText();
    QVERIFY2(QRegularExpression(QStringLiteral("^error: cannot load configuration file -  line: 3 column: \\d+\\n$"))
                 .match(log)
                 .hasMatch(),
             qPrintable(log));
    setLogMask(0);
    StartupConfiguration quiet(&table);
    quiet.load(directory.path());
    QCOMPARE(logText(), log);
}

void TestStartupConfiguration::value_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expand");
    QTest::addColumn<bool>("withExpand");
    QTest::addColumn<QString>("studio");
    QTest::addColumn<QString>("result");
    const QString home = m_home.path();
    QTest::newRow("plain") << "abc" << QString() << false << "/s" << "abc";
    QTest::newRow("absent value") << QString() << QString() << false << "/s" << "";
    QTest::newRow("studio") << "$(StudioDir)/x" << QString() << false << "/s" << "/s/x";
    QTest::newRow("expand no") << "$(StudioDir)/x" << "no" << true << "/s" << "$(StudioDir)/x";
    QTest::newRow("expand NO") << "$(StudioDir)/x" << "NO" << true << "/s" << "$(StudioDir)/x";
    QTest::newRow("expand yes") << "$(StudioDir)/x" << "yes" << true << "/s" << "/s/x";
    QTest::newRow("expand empty") << "$(StudioDir)/x" << "" << true << "/s" << "/s/x";
    QTest::newRow("other name") << "a$(Other)b" << QString() << false << "/s" << "ab";
    QTest::newRow("empty name") << "a$()b" << QString() << false << "/s" << "ab";
    QTest::newRow("names are case-sensitive") << "$(studiodir)" << QString() << false << "/s" << "";
    QTest::newRow("unclosed") << "$(StudioDir)$(x" << QString() << false << "/s" << "/s$(x";
    QTest::newRow("home then data") << "$(UserHomeDir)-$(UserDataDir)" << QString() << false << "/s"
                                    << home + "-" + home + "/.local/share";
    QTest::newRow("reference inside the inserted directory") << "$(StudioDir)/x" << QString() << false
                                                              << "/s$(Other)/t" << "/s/t/x";
}

void TestStartupConfiguration::value()
{
    QFETCH(QString, value);
    QFETCH(QString, expand);
    QFETCH(bool, withExpand);
    QFETCH(QString, studio);
    QFETCH(QString, result);
    QDomDocument document;
    QCOMPARE(expandConfigurationValue(element(document, value, expand, withExpand), studio), result);
}

void TestStartupConfiguration::selfReferringHomeIsBounded()
{
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", "/h/$(UserHomeDir)");
    QDomDocument document;
    const QString result = expandConfigurationValue(element(document, QStringLiteral("$(UserHomeDir)"), QString(), false),
                                                    QStringLiteral("/s"));
    qputenv("HOME", home);
    QVERIFY(result.startsWith(QLatin1String("/h//h/")));
    QCOMPARE(result.count(QLatin1String("/h/")), maximumConfigurationReplacements);
    QCOMPARE(logText(), QStringLiteral("warning: configuration value of \"n\" keeps referring to itself; its "
                                       "expansion stopped after 256 replacements\n"));
}

void TestStartupConfiguration::instanceIsShared()
{
    MacroTable first;
    MacroTable second;
    StartupConfiguration &configuration = StartupConfiguration::instance(&first);
    QCOMPARE(&StartupConfiguration::instance(&second), &configuration);
    QCOMPARE(configuration.macroTable(), &first);
    QVERIFY(!configuration.isLoaded());
}

void TestStartupConfiguration::packagesToInstall()
{
    MacroTable table;
    table.setGlobalMacro(QStringLiteral("PackageStore"), QStringLiteral("/global/store"));
    StartupConfiguration configuration(&table);
    configuration.load(QStringLiteral(TESSARY_TEST_DATA "/packages"));
    const QMap<QString, QString> packages =
        configuration.packagesToInstall([](const QString &name) { return name == QLatin1String("installed"); });
    QCOMPARE(packages, (QMap<QString, QString>{{"first", "/store/later.kwq"}}));
    QCOMPARE(logText(), QStringLiteral("error: cannot install package no-url as no URL has been specified\n"
                                       "error: cannot install package plain-path as it is not a local file\n"));
    QCOMPARE(configuration.packagesToInstall(nullptr).value(QStringLiteral("installed")),
             QStringLiteral("/store/installed.kwq"));
}

QTEST_GUILESS_MAIN(TestStartupConfiguration)
#include "tst_startupconfiguration.moc"
