/*
 * Checks how "environment-setting" elements turn into settings with a type, a default and a value.
 * A test writes a configuration file into a temporary directory and loads it, makes a settings
 * object, and only then calls defineEnvironmentSettings(), which is not handed that object and
 * does nothing while none exists. The outcome is read back from the settings object and from a log
 * file in the same directory, which init() sets up afresh for each test.
 */
#include "settings/environment/armlumoraenvironmentsettings.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/startupconfiguration.h"
#include "support/diagnosticlog.h"
#include "support/settings.h"

#include <QTest>
#include <QIODevice>
#include <QTemporaryDir>

// "environment-setting" elements of the installation's configuration file.
class TestConfiguredSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void withoutSettingsObjectNothingHappens();
    void newSettings_data();
    void newSettings();
    void existingSettingTakesValueAndDefault();
    void unknownTypeIsReported();

private:
    void writeConfiguration(const QByteArray &body);
    std::unique_ptr<ARMLumoraEnvironmentSettings> makeSettings();
    QString logText();

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared before m_configuration, which is given its address, so that it is destroyed after
    // it.
    MacroTable m_macros;
    std::unique_ptr<StartupConfiguration> m_configuration;
};

void TestConfiguredSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("home"))));
    resetLog();
    // The log goes to a file inside the temporary directory, so logText() sees only what the
    // current test has logged.
    setLogFile(QFile::encodeName(m_dir->filePath(QStringLiteral("log.txt"))).constData());
    m_configuration = std::make_unique<StartupConfiguration>(&m_macros);
}

void TestConfiguredSettings::cleanup()
{
    // The directory goes last: the configuration was loaded from it and the log file lies in it,
    // so both are let go before it is deleted.
    m_configuration.reset();
    resetLog();
    m_dir.reset();
}

// Wraps the given elements in the root element, saves them as install/bin/config.xml and loads
// that at once. Loading defines no settings yet; the tests do that in a separate step.
void TestConfiguredSettings::writeConfiguration(const QByteArray &body)
{
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("install/bin")));
    QFile file(m_dir->filePath(QStringLiteral("install/bin/config.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<configuration>\n" + body + "</configuration>\n");
    // Closing writes out what QFile still buffers. Without it, load() on the next line could find
    // an empty or cut-off file.
    file.close();
    // load() is given the installation directory, not the path of the file just written below it.
    m_configuration->load(m_dir->filePath(QStringLiteral("install")));
}

std::unique_ptr<ARMLumoraEnvironmentSettings> TestConfiguredSettings::makeSettings()
{
    return std::make_unique<ARMLumoraEnvironmentSettings>(false, m_dir->filePath(QStringLiteral("root")),
                                                          m_dir->filePath(QStringLiteral("root/v1")),
                                                          QStringList{QStringLiteral("UTF-8")});
}

// Flushes first, so that lines still held back by the logger reach the file before it is read. A
// log file that cannot be opened gives a null string, which compares equal to the empty text of a
// log without lines.
QString TestConfiguredSettings::logText()
{
    logFlush();
    QFile file(m_dir->filePath(QStringLiteral("log.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestConfiguredSettings::withoutSettingsObjectNothingHappens()
{
    // The type is deliberately one that does not exist. With a settings object an unknown type is
    // logged, as unknownTypeIsReported() shows, so an empty log here proves that the element was
    // not looked at.
    writeConfiguration("<environment-setting name=\"X/Y\" type=\"nonsense\"/>\n");
    QVERIFY(!environmentSettings);
    m_configuration->defineEnvironmentSettings();
    QCOMPARE(logText(), QString());
}

void TestConfiguredSettings::newSettings_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("defaultValue");

    QTest::newRow("string") << QByteArray("type=\"string\" default-value=\"abc\"") << int(PropertyClass::String)
                            << QStringLiteral("abc");
    QTest::newRow("integer") << QByteArray("type=\"integer\" default-value=\"7\"") << int(PropertyClass::Integer)
                             << QStringLiteral("7");
    // One limit alone does not make a range: the type stays Integer, and the default 7 is kept.
    QTest::newRow("integer, one limit") << QByteArray("type=\"integer\" minimum-value=\"1\" default-value=\"7\"")
                                        << int(PropertyClass::Integer) << QStringLiteral("7");
    // Both limits together select IntegerRange. The default "x" is no number and becomes "0",
    // which is not raised to the minimum of 1.
    QTest::newRow("integer range")
        << QByteArray("type=\"integer\" minimum-value=\"1\" maximum-value=\"9\" default-value=\"x\"")
        << int(PropertyClass::IntegerRange) << QStringLiteral("0");
    // A boolean without a default gets "No", whereas the path types below end up with an empty
    // default.
    QTest::newRow("boolean without default") << QByteArray("type=\"boolean\"") << int(PropertyClass::Boolean)
                                             << QStringLiteral("No");
    QTest::newRow("file") << QByteArray("type=\"filepath\"") << int(PropertyClass::FileName) << QString();
    QTest::newRow("directory") << QByteArray("type=\"dirpath\"") << int(PropertyClass::DirPath) << QString();
    QTest::newRow("directories") << QByteArray("type=\"dirpaths\"") << int(PropertyClass::DirPathList)
                                 << QString();
}

void TestConfiguredSettings::newSettings()
{
    QFETCH(QByteArray, attributes);
    QFETCH(int, type);
    QFETCH(QString, defaultValue);

    // The fixed attributes are the same in each row; the row adds the type and, where it has them,
    // the default and the limits.
    writeConfiguration("<environment-setting name=\"Tools/New\" page=\"Tools\" group=\"Extra\" title=\"T\" "
                       "description=\"D\" special-value-text=\"Auto\" suffix=\" ms\" value=\"ignored\" "
                       + attributes + "/>\n");
    auto settings = makeSettings();
    // The settings object above has to exist by now, or this call would define nothing and the
    // lookup below would return null.
    m_configuration->defineEnvironmentSettings();
    PropertyValue *value = settings->propertyValue(QStringLiteral("Tools/New"));
    QVERIFY(value);
    const PropertyClass *definition = value->propertyClass();
    QCOMPARE(int(definition->type()), type);
    QCOMPARE(definition->defaultValue(), defaultValue);
    QCOMPARE(definition->specialValue(), QStringLiteral("Auto"));
    QCOMPARE(definition->suffix(), QStringLiteral(" ms"));
    // "value" is not read for a new setting: the default stands.
    QCOMPARE(value->propertyValue(), defaultValue);
}

void TestConfiguredSettings::existingSettingTakesValueAndDefault()
{
    // The first element creates the setting with the default "slow". The second finds the name
    // taken, so its type "ignored" is neither applied nor reported, while its value "fast" and its
    // default "medium" are taken over. The third has an empty name and leaves no line in the log.
    writeConfiguration("<environment-setting name=\"Tools/Speed\" type=\"string\" page=\"Tools\" "
                       "default-value=\"slow\"/>\n"
                       "<environment-setting name=\"Tools/Speed\" type=\"ignored\" value=\"fast\" "
                       "default-value=\"medium\"/>\n"
                       "<environment-setting name=\"\" type=\"string\" page=\"Tools\"/>\n");
    auto settings = makeSettings();
    m_configuration->defineEnvironmentSettings();
    PropertyValue *value = settings->propertyValue(QStringLiteral("Tools/Speed"));
    QVERIFY(value);
    QCOMPARE(value->propertyValue(), QStringLiteral("fast"));
    QCOMPARE(value->propertyClass()->defaultValue(), QStringLiteral("medium"));
    // The value taken from the configuration also reaches the version store, under the setting's
    // full name.
    QCOMPARE(settings->settingsStore(EnvironmentSettings::VersionStore)->value(QStringLiteral("Tools/Speed")),
             QStringLiteral("fast"));
    QCOMPARE(logText(), QString());
}

void TestConfiguredSettings::unknownTypeIsReported()
{
    // Type names are case-sensitive: "string" is known, "String" is not.
    writeConfiguration("<environment-setting name=\"Tools/Odd\" type=\"String\" page=\"Tools\"/>\n");
    auto settings = makeSettings();
    m_configuration->defineEnvironmentSettings();
    QVERIFY(!settings->propertyValue(QStringLiteral("Tools/Odd")));
    // Compares the whole log, so a second message or a missing line end would fail as well.
    QCOMPARE(logText(), QStringLiteral("error: unknown environment setting type: String\n"));
}

QTEST_GUILESS_MAIN(TestConfiguredSettings)
#include "tst_configuredsettings.moc"
