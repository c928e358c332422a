/*
 * Checks the environment settings objects of three studio variants against a golden list and
 * against settings files the tests write themselves. Test functions get a fresh temporary
 * directory, which holds a shared store (0) and a nested versioned store (1), and HOME points into
 * it. A typical test writes the files first, builds a settings object, reads or changes values
 * through it, then inspects the values, the signals or the bytes on disk. Ending the scope of a
 * settings object is itself a step, because destruction writes pending changes. The string table
 * and the settings object are process-wide, so construction order matters and cleanup has to undo
 * the string table.
 */
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "project/stringprovider.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/environment/hoststudioenvironmentsettings.h"
#include "settings/environment/armlumoraenvironmentsettings.h"
#include "support/filesystem.h"
#include "support/findparameters.h"
#include "support/productidentity.h"
#include "support/settings.h"

#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QTimer>

namespace {

// One row of the golden list. Rows are built by aggregate initialisation, so the order of the
// members has to stay that of the four fields in the file: key, type name, store, default. Store 0
// is the shared file and store 1 the versioned one.
struct ExpectedSetting
{
    QString key;
    QString type;
    int store = 1;
    QString defaultValue;
};

// The settings of the ARM variant as the golden list gives them.
QList<ExpectedSetting> goldenSettings(const QString &home)
{
    // An unreadable file and a malformed row both give an empty list. Callers therefore check the
    // size before they loop, since a loop over no rows would pass without testing anything.
    QList<ExpectedSetting> list;
    QFile file(QStringLiteral(TESSARY_TEST_DATA "/armlumora-settings.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return list;
    // The default solution directory depends on the home directory, so the golden file holds a
    // placeholder for it. The home passed in has to be the one init() put into HOME, or the
    // comparison of that default fails. The trailing slash belongs to the expected text.
    const QString solutionDirectory =
        home + QStringLiteral("/Documents/") + QString::fromUtf8(productFamilyName()) + QStringLiteral(" Projects/");
    // Skipping empty parts drops the piece after the final newline and any blank lines.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line.startsWith(u'#'))
            continue;
        // Empty fields are kept here, unlike in the line split: a row that ends in a tab still
        // yields four fields, the last one being an empty default.
        const QStringList fields = line.split(u'\t');
        // One bad row discards the whole list, so an editing mistake in the data shows up as a
        // wrong count and not as a shifted comparison.
        if (fields.size() != 4)
            return {};
        QString defaultValue = fields.at(3);
        defaultValue.replace(QStringLiteral("@SOLUTION_DIRECTORY@"), solutionDirectory);
        list.append({fields.at(0), fields.at(1), fields.at(2).toInt(), defaultValue});
    }
    return list;
}

// A file that cannot be opened reads as empty bytes, just as an empty file does. Tests that care
// about the difference ask QFile::exists().
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the rows as a settings file, playing the part of an earlier run or of another process.
// With a nonzero secondsAhead the file times are moved to now plus that many seconds, so a rewrite
// made moments after the first one still carries a clearly different time.
bool writeSettingsFile(const QString &path, const QList<QPair<QString, QString>> &rows, int secondsAhead = 0)
{
    Settings::Entries entries;
    // Entries are marked as stored, so they stand for values a user saved and not for defaults.
    for (const auto &row : rows)
        entries.insert(row.first, SettingValue{row.second, SettingValue::Stored});
    if (!Settings::writeFile(Path(path), entries))
        return false;
    if (secondsAhead == 0)
        return true;
    const QDateTime time = QDateTime::currentDateTimeUtc().addSecs(secondsAhead);
    return setFileTimes(path, time, time);
}

// A GUI string table: pages by key prefix, and a few defaults.
class TestStrings : public StringProvider
{
public:
    // Answers keys of the form setting name plus ".page" or ".default"; anything else gives a null
    // string, which stands for no text. For example "Text Editor/Font.page" gives "Text Editor",
    // while "Environment/Status Bar.page" gives nothing.
    QString string(const QString &key) const override
    {
        if (key == QLatin1String("ARM/Build/StudioDir Directory.default"))
            return QStringLiteral("/opt/studio");
        if (key == QLatin1String("Environment/Splash Screen.default"))
            return QStringLiteral("Show");
        if (!key.endsWith(QLatin1String(".page")))
            return QString();
        // This prefix has to be tested before the shorter "Text Editor/" one, which matches the
        // same keys. In the other order the find settings would land on the Text Editor page.
        if (key.startsWith(QLatin1String("Text Editor/Find/")))
            return QStringLiteral("(Internal)");
        if (key.startsWith(QLatin1String("Text Editor/")))
            return QStringLiteral("Text Editor");
        if (key.startsWith(QLatin1String("Target/")))
            return QStringLiteral("Target");
        return QString();
    }
};

} // namespace

// Qt Test runs the private slots as tests and calls init() before and cleanup() after each of
// them, once per data row where a slot with the suffix _data supplies rows. Tests therefore share
// no files, and state carried from one part of a test to the next goes through the files in m_dir.
class TestEnvironmentSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void keyTable_data();
    void keyTable();
    void definitionsOfTheForms();
    void nothingRegisteredWithoutStringTable();
    void registrationWithStringTable();
    void globalPointer();
    void valueOutlivesSettings();
    void saveTimer();
    void storeSelection();
    void fillColours();
    void overridePersistsAndDefaultRemovesKey();
    void restoreDefaults();
    void saveDisabledWritesNothing();
    void otherProcessChangeIsReread();
    void removeSettings();
    void setStoredValue();
    void userSettings();
    void userSettingValueWithSeparators();
    void userSettingSignals();
    void findParameters();
    void effectiveTheme();
    void scriptBudgets_data();
    void scriptBudgets();
    void cOrCppExtensions_data();
    void cOrCppExtensions();
    void valueIsReadLazily();
    void definedOnUse_data();
    void definedOnUse();
    void adoptedBeforeDefinedOnUse();
    void definedOnUseInOtherThreads();

private:
    // Builds the ARM variant on the two test directories, without the save timer unless asked, so
    // that files change just when a test saves or destroys the object. The codec names become the
    // choices of "Text Editor/Default Codec". The caller owns the result, and resetting it or
    // leaving its scope triggers the final write.
    std::unique_ptr<ARMLumoraEnvironmentSettings> makeArm(bool timer = false) const
    {
        return std::make_unique<ARMLumoraEnvironmentSettings>(timer, sharedDir(), versionDir(),
                                                              QStringList{"Default", "UTF-8", "ISO-8859-1"});
    }
    QString sharedDir() const { return m_dir->path() + QStringLiteral("/root"); }
    // The versioned directory lies inside the shared one, yet each has its own settings.xml, so a
    // test can tell from the file which store a value went to.
    QString versionDir() const { return m_dir->path() + QStringLiteral("/root/Studio/v1"); }
    QString sharedFile() const { return sharedDir() + QStringLiteral("/settings.xml"); }
    QString versionFile() const { return versionDir() + QStringLiteral("/settings.xml"); }

    // Replaced by each init(). Assigning a new directory destroys the previous QTemporaryDir,
    // which removes its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // HOME as it was before the test, put back by cleanup().
    QByteArray m_oldHome;
};

// HOME has to be redirected before a test builds its settings, since the golden default for the
// solution directory is formed from this path.
void TestEnvironmentSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(m_dir->path() + QStringLiteral("/home")));
}

// The installed string provider is an object on the stack of the test function, so the global
// pointer has to be cleared once the function has returned. Doing it here covers a test that left
// early through a failed QVERIFY as well.
void TestEnvironmentSettings::cleanup()
{
    StringProvider::setInstance(nullptr);
    qputenv("HOME", m_oldHome);
}

void TestEnvironmentSettings::keyTable_data()
{
    QTest::addColumn<QString>("variant");
    // The number of leading golden rows the variant shares. The ARM variant has all 456; the host
    // variants stop after 441, so the last 15 rows belong to ARM alone.
    QTest::addColumn<int>("commonCount");
    // Keys that follow the shared rows and are absent from the golden list. The GCC host has two,
    // which makes 441 + 2 = 443 settings in all.
    QTest::addColumn<QStringList>("extraKeys");
    QTest::newRow("ARM") << "ARM" << 456 << QStringList();
    QTest::newRow("host") << "Host" << 441 << QStringList();
    QTest::newRow("GCC host") << "GCCHost" << 441
                              << QStringList({"Debug Terminal/Debug Terminal Command Line", "Debug Terminal/TTY"});
}

// Compares position by position, so the test fixes the order of the settings as well as their
// contents. A setting inserted into the product's table has to be inserted at the same place in
// the golden file, and the counts here have to follow.
void TestEnvironmentSettings::keyTable()
{
    QFETCH(QString, variant);
    QFETCH(int, commonCount);
    QFETCH(QStringList, extraKeys);
    const QList<ExpectedSetting> golden = goldenSettings(m_dir->path() + QStringLiteral("/home"));
    // Guards the index loop below: a short or empty golden list stops the test here instead of
    // running past its end.
    QCOMPARE(golden.size(), 456);

    std::unique_ptr<EnvironmentSettings> settings;
    const QStringList codecs{"Default", "UTF-8"};
    if (variant == QLatin1String("ARM"))
        settings = std::make_unique<ARMLumoraEnvironmentSettings>(false, sharedDir(), versionDir(), codecs);
    else if (variant == QLatin1String("Host"))
        settings = std::make_unique<HostStudioEnvironmentSettings>(false, sharedDir(), versionDir(), codecs);
    else
        settings = std::make_unique<GCCHostStudioEnvironmentSettings>(false, sharedDir(), versionDir(), codecs);

    const auto &defined = settings->definedSettings();
    QCOMPARE(int(defined.size()), commonCount + int(extraKeys.size()));
    // A key names one setting: the tables repeat none.
    QSet<QString> names;
    // Collecting the names in a set folds duplicates together, so equal sizes prove that each key
    // occurs once.
    for (const EnvironmentPropertyValue *value : defined)
        names.insert(value->propertyClass()->name());
    QCOMPARE(int(names.size()), int(defined.size()));
    for (int i = 0; i < commonCount; ++i) {
        const PropertyClass *definition = defined[i]->propertyClass();
        const ExpectedSetting &expected = golden.at(i);
        QCOMPARE(definition->name(), expected.key);
        QCOMPARE(definition->typeName(), expected.type);
        QCOMPARE(defined[i]->store(), expected.store);
        QCOMPARE(definition->defaultValue(), expected.defaultValue);
        // Looking a setting up by key must give the very object that stands in the list, not an
        // equal copy.
        QCOMPARE(settings->setting(expected.key), defined[i]);
        // Nothing is read from the stores at construction.
        QVERIFY(!defined[i]->isCached());
    }
    // The extra settings come directly after the shared ones, so index 0 here is position 441 of
    // the list.
    for (int i = 0; i < extraKeys.size(); ++i) {
        QCOMPARE(defined[commonCount + i]->propertyClass()->name(), extraKeys.at(i));
        QCOMPARE(defined[commonCount + i]->propertyClass()->typeName(), QStringLiteral("String"));
        QCOMPARE(defined[commonCount + i]->store(), 1);
    }
}

// Samples one or two settings of each kind of definition, for the properties the golden list does
// not carry: page, group, ranges, choices, special values and suffix.
void TestEnvironmentSettings::definitionsOfTheForms()
{
    auto settings = makeArm();
    // The result of setting() is dereferenced without a check, so this helper suits keys that
    // exist. Absent keys are tested through setting() directly further down.
    const auto definition = [&](const char *key) { return settings->setting(QString::fromUtf8(key))->propertyClass(); };

    const PropertyClass *state = definition("Environment/Main Window/State");
    QCOMPARE(state->page(), QStringLiteral("(Internal)"));
    QCOMPARE(state->group(), QStringLiteral("(Internal)"));
    QCOMPARE(state->shortDescription(), QStringLiteral("(Internal)"));
    QCOMPARE(state->defaultValue(), QStringLiteral("Maximized"));

    const PropertyClass *timeout = definition("Environment/Error Display Timeout");
    QCOMPARE(timeout->minimum(), 2);
    QCOMPARE(timeout->maximum(), 10);
    QCOMPARE(timeout->singleStep(), 1);
    QCOMPARE(timeout->specialValue(), QStringLiteral("None"));
    QCOMPARE(timeout->suffix(), QStringLiteral("seconds"));
    // The largest 32-bit signed integer, so the upper limit is that of the type itself.
    QCOMPARE(definition("Environment/Debugger/Array Elements Prompt Size")->maximum(), 2147483647);
    QCOMPARE(definition("Environment/Build/Building Threads")->specialValue(), QStringLiteral("Auto"));

    const PropertyClass *showOptions = definition("Text Editor/Find/Show Options");
    QCOMPARE(showOptions->choiceValues(), QStringList({"No", "Yes"}));
    QCOMPARE(showOptions->defaultValue(), QStringLiteral("No"));

    const PropertyClass *fill = definition("Environment/Bookmark Default Fill");
    QCOMPARE(fill->type(), int(PropertyClass::Enumeration));
    // The choices must match the colour list in order too, as QCOMPARE compares string lists
    // element by element.
    QCOMPARE(fill->choiceValues(), fillColourNames());
    QCOMPARE(fill->page(), QStringLiteral("(Internal)"));

    // These are the names makeArm() passes to the constructor, in the same order.
    QCOMPARE(definition("Text Editor/Default Codec")->choiceValues(),
             QStringList({"Default", "UTF-8", "ISO-8859-1"}));
    QCOMPARE(definition("Environment/Internet/HTTP Proxy Port")->defaultValue(), QStringLiteral("0"));
    // A null and an empty QString compare equal, so this holds for either form of an empty
    // default.
    QCOMPARE(definition("Environment/Internet/HTTP Proxy Server")->defaultValue(), QString());
    QCOMPARE(definition("Environment/Package/Destination Directory")->defaultValue(),
             QStringLiteral("$(StudioUserDir)/packages"));
    // Macro references stay as written in a default; expanding them is not part of the definition.
    // With a string table installed this same default can be replaced, as
    // registrationWithStringTable() shows.
    QCOMPARE(definition("ARM/Build/StudioDir Directory")->defaultValue(), QStringLiteral("$(StudioDir)"));
    QCOMPARE(definition("ARM/Build/StudioDir Directory")->type(), int(PropertyClass::DirPath));
    // Loop rows: the on-type formatting key has no "Indent/" piece.
    QVERIFY(settings->setting("Text Editor/Default/Formatting/On Type Formatting"));
    QVERIFY(settings->setting("Text Editor/Indent/C and C++/Tab Size"));
    QVERIFY(settings->setting("Environment/Registers4Window/Show Digit Separator"));
    // The window loop does not give each window the same set of keys: this one has the digit
    // separator but no size column.
    QVERIFY(!settings->setting("Environment/Registers4Window/Show Size Column"));
    // The named accessors are checked by the key of what they return, which catches an accessor
    // bound to the wrong row.
    QCOMPARE(settings->studioDirDirectory()->propertyClass()->name(), QStringLiteral("ARM/Build/StudioDir Directory"));
    QCOMPARE(settings->targets()->propertyClass()->name(), QStringLiteral("Target/Targets"));
    QCOMPARE(settings->useObjdumpForDisassembly()->propertyClass()->name(),
             QStringLiteral("ElfDwarf/Environment/Use Objdump For Disassembly"));
}

// Shows the two lookups apart. setting() finds a setting by its key whether or not it is shown
// anywhere, while propertyValue() finds registered values, and without a string table no setting
// of the table has a page to register under.
void TestEnvironmentSettings::nothingRegisteredWithoutStringTable()
{
    auto settings = makeArm();
    QVERIFY(settings->namedValues().isEmpty());
    QVERIFY(settings->pages().isEmpty());
    QVERIFY(!settings->propertyValue("Environment/User Settings"));
    QVERIFY(!settings->propertyValue("Environment/Package/Destination Directory"));
    // The converter's use: the package destination, macro reference unexpanded.
    QCOMPARE(settings->setting("Environment/Package/Destination Directory")->propertyValue(),
             QStringLiteral("$(StudioUserDir)/packages"));
}

void TestEnvironmentSettings::registrationWithStringTable()
{
    TestStrings strings;
    // The table has to be installed before the settings are built. Installed later it has no
    // effect on them, which definedOnUse() checks.
    StringProvider::setInstance(&strings);
    auto settings = makeArm();
    // TestStrings names three pages, but "(Internal)" marks settings that are not offered to the
    // user and so does not appear.
    QCOMPARE(settings->pages(), QStringList({"Target", "Text Editor"}));

    // The Text Editor page lists the settings of that page in table order.
    QStringList expected;
    // The expected list is picked by the page of each definition and not by key prefix, because
    // some "Text Editor/" keys are internal. Walking the golden rows supplies the table order.
    for (const ExpectedSetting &row : goldenSettings(m_dir->path() + "/home")) {
        const PropertyClass *definition = settings->setting(row.key)->propertyClass();
        if (definition->page() == QLatin1String("Text Editor"))
            expected.append(row.key);
    }
    // Keeps the comparison below from passing on two empty lists.
    QVERIFY(expected.size() > 100);
    QStringList listed;
    for (const PropertyValue *value : *settings->pageValues("Text Editor"))
        listed.append(value->propertyClass()->name());
    QCOMPARE(listed, expected);
    QVERIFY(!listed.contains("Text Editor/Find/Show Options")); // "(Internal)"
    QVERIFY(!listed.contains("Text Editor/Color Scheme V4"));   // internal form
    QCOMPARE(settings->propertyValue("Text Editor/Font"), settings->setting("Text Editor/Font"));
    // TestStrings would answer "Target" as the page for these two keys just as for "Target/Auto
    // Connect", yet they stay unregistered. The string table does not bring them onto a page.
    QVERIFY(!settings->propertyValue("Target/Targets"));
    QVERIFY(!settings->propertyValue("Target/Initialised Targets"));
    QVERIFY(settings->propertyValue("Target/Auto Connect"));
    QVERIFY(!settings->propertyValue("Environment/User Settings"));
    // A non-empty default of the string table stands; an empty one does not.
    QCOMPARE(settings->studioDirDirectory()->propertyClass()->defaultValue(), QStringLiteral("/opt/studio"));
    QCOMPARE(settings->setting("Environment/Splash Screen")->propertyClass()->defaultValue(), QStringLiteral("Show"));

    // A value made by a window registers too, and leaves when it is destroyed.
    PropertyClass own("Text Editor/Window Setting", PropertyClass::String, "Text Editor", "g", "s", "l", "", 0);
    {
        // No settings object is passed: the value registers with the current global one. It joins
        // its page at the end, after the settings of the table.
        EnvironmentPropertyValue value(&own, 1);
        QCOMPARE(settings->propertyValue("Text Editor/Window Setting"), &value);
        QCOMPARE(settings->pageValues("Text Editor")->last(), &value);
    }
    QVERIFY(!settings->propertyValue("Text Editor/Window Setting"));
    // The page is back to its former length, so destroying the value removed its entry from the
    // page list as well as from the lookup by name.
    QCOMPARE(settings->pageValues("Text Editor")->size(), expected.size());
}

// The constructor sets the global pointer and the destructor clears it. The first check also
// relies on the tests before this one having destroyed their settings.
void TestEnvironmentSettings::globalPointer()
{
    QVERIFY(!environmentSettings);
    {
        auto settings = makeArm();
        QCOMPARE(environmentSettings, settings.get());
    }
    QVERIFY(!environmentSettings);
}

void TestEnvironmentSettings::valueOutlivesSettings()
{
    TestStrings strings;
    StringProvider::setInstance(&strings);
    PropertyClass own("Text Editor/Window Setting", PropertyClass::String, "Text Editor", "g", "s", "l", "d", 0);
    auto settings = makeArm();
    auto value = std::make_unique<EnvironmentPropertyValue>(&own, 1);
    QCOMPARE(settings->propertyValue("Text Editor/Window Setting"), value.get());
    // Destroys the settings while a registered value still exists, the reverse of the usual order.
    settings.reset();
    QVERIFY(!environmentSettings);
    // Without settings the value answers its default and keeps what it is given.
    QCOMPARE(value->propertyValue(), QStringLiteral("d"));
    value->setPropertyValue("e");
    QCOMPARE(value->propertyValue(), QStringLiteral("e"));
    // Runs the value's destructor when there is no settings object left to unregister from; this
    // must not touch the destroyed one.
    value.reset();
}

void TestEnvironmentSettings::saveTimer()
{
    {
        auto settings = makeArm(false);
        QVERIFY(!settings->hasSaveTimer());
        // Without a name findChild() accepts any QTimer below the object, so this also rules out a
        // timer under another name.
        QVERIFY(!settings->findChild<QTimer *>());
        settings->setting("Environment/Main Window/State")->setPropertyValue("Normal");
        QVERIFY(!QFile::exists(versionFile())); // nothing saved until asked
        // With no timer an explicit save is one of two ways for the change to reach the disk; the
        // other is destruction, which has not happened yet at this point.
        QVERIFY(settings->saveSettings());
        QVERIFY(QFile::exists(versionFile()));
    }
    auto settings = makeArm(true);
    QVERIFY(settings->hasSaveTimer());
    // The timer is found by its object name, which is therefore part of what the test fixes.
    auto *timer = settings->findChild<QTimer *>(QStringLiteral("environment-settings-save-timer"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    // 60000 milliseconds, so a repeating save once a minute.
    QCOMPARE(timer->interval(), 60000);
    QVERIFY(!timer->isSingleShot());
}

// Both files hold the same two keys with different texts, so the text that comes back tells which
// store answered. "Environment/Launcher Enabled" gives the shared "Yes" and not the versioned
// "No"; "Environment/Status Bar" gives "Versioned".
void TestEnvironmentSettings::storeSelection()
{
    QVERIFY(writeSettingsFile(sharedFile(), {{"Environment/Launcher Enabled", "Yes"},
                                             {"Environment/Status Bar", "Shared"}}));
    QVERIFY(writeSettingsFile(versionFile(), {{"Environment/Launcher Enabled", "No"},
                                              {"Environment/Status Bar", "Versioned"}}));
    auto settings = makeArm();
    QCOMPARE(settings->setting("Environment/Launcher Enabled")->propertyValue(), QStringLiteral("Yes"));
    QCOMPARE(settings->setting("Environment/Launcher Use Latest Installations Only")->store(), 0);
    QCOMPARE(settings->setting("Environment/Status Bar")->propertyValue(), QStringLiteral("Versioned"));
    QCOMPARE(settings->settingsStore(0)->file(), Path(sharedFile()));
    QCOMPARE(settings->settingsStore(1)->file(), Path(versionFile()));
    // Selectors other than 0 and 1 give a null pointer, so a caller with an unchecked selector has
    // to test the result.
    QVERIFY(!settings->settingsStore(2));
    QVERIFY(!settings->settingsStore(-1));
}

void TestEnvironmentSettings::fillColours()
{
    const QStringList fills = fillColourNames();
    // The 25 flag colours less the five greys listed below leave 20 fills.
    QCOMPARE(fills.size(), 20);
    QCOMPARE(fills.first(), QStringLiteral("Red"));
    QCOMPARE(fills.last(), QStringLiteral("Dark Maroon"));
    QVERIFY(fills.contains("Green"));
    for (const char *grey : {"Steel", "Dark Steel", "Gray", "Dark Gray", "Charcoal"})
        QVERIFY(!fills.contains(QString::fromLatin1(grey)));
    QCOMPARE(flagColourNames().size(), 25);
    QCOMPARE(flagColourNames().at(10), QStringLiteral("Steel"));
    // The index is a position in the list of indent languages, and the name is the piece that
    // appears in keys such as "Text Editor/Indent/JSON/Tab Size".
    QCOMPARE(indentLanguageName(6), QStringLiteral("JSON"));
    QCOMPARE(indentLanguageName(2), QStringLiteral("C and C++"));
}

// Three settings objects in turn use the same files: the first stores an override, the second
// reads it and sets the default again, and the third finds the key gone and answers the default.
void TestEnvironmentSettings::overridePersistsAndDefaultRemovesKey()
{
    const QString key = QStringLiteral("Environment/Package/Destination Directory");
    {
        auto settings = makeArm();
        QSignalSpy changed(settings.get(), &EnvironmentSettings::settingChanged);
        EnvironmentPropertyValue *value = settings->setting(key);
        QSignalSpy valueChanged(value, &EnvironmentPropertyValue::changed);
        // An accented letter, double quotes and a middle dot, so the text has to survive encoding
        // and quoting in the file as well as the change in memory.
        value->setPropertyValue(QString::fromUtf8("/data/pak\u00e9t \"\u00b7\""));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), key);
        // Argument 2 is the former text. Nothing was stored before, so for this change it is the
        // default.
        QCOMPARE(changed.at(0).at(2).toString(), QStringLiteral("$(StudioUserDir)/packages"));
        QCOMPARE(valueChanged.size(), 1);
        value->setPropertyValue(QString::fromUtf8("/data/pak\u00e9t \"\u00b7\"")); // unchanged
        QCOMPARE(changed.size(), 1);
        QCOMPARE(valueChanged.size(), 1);
        // A setting of the shared store, changed in the same session, so that the end of the block
        // has both files to write.
        settings->setting("Environment/Launcher Enabled")->setPropertyValue("Yes");
    }
    // No save was asked for: leaving the block destroyed the settings, and that wrote the files.
    QVERIFY(readBytes(versionFile()).contains("Destination Directory"));
    QVERIFY(readBytes(sharedFile()).contains("Launcher Enabled"));
    {
        auto settings = makeArm();
        QCOMPARE(settings->setting(key)->propertyValue(), QString::fromUtf8("/data/pak\u00e9t \"\u00b7\""));
        QCOMPARE(settings->setting("Environment/Launcher Enabled")->propertyValue(), QStringLiteral("Yes"));
        // Back to the default: the key leaves the file.
        settings->setting(key)->setPropertyValue(QStringLiteral("$(StudioUserDir)/packages"));
        // The settings object is still alive when the file is read next, so the save has to be
        // explicit here.
        QVERIFY(settings->saveSettings());
        QVERIFY(!readBytes(versionFile()).contains("Destination Directory"));
    }
    auto settings = makeArm();
    QCOMPARE(settings->setting(key)->propertyValue(), QStringLiteral("$(StudioUserDir)/packages"));
}

void TestEnvironmentSettings::restoreDefaults()
{
    QVERIFY(writeSettingsFile(sharedFile(), {{"Environment/Launcher Enabled", "Yes"}}));
    QVERIFY(writeSettingsFile(versionFile(), {{"Environment/Package/Destination Directory", "/x"}}));
    // The raw bytes are kept before the settings touch the files, to compare them with the backups
    // at the end.
    const QByteArray shared = readBytes(sharedFile());
    const QByteArray versioned = readBytes(versionFile());
    auto settings = makeArm();
    EnvironmentPropertyValue *destination = settings->setting("Environment/Package/Destination Directory");
    QCOMPARE(destination->propertyValue(), QStringLiteral("/x"));
    QCOMPARE(settings->setting("Environment/Launcher Enabled")->propertyValue(), QStringLiteral("Yes"));
    // Both files disappear under their own names and live on as ".bak" with identical bytes.
    // Pointers to settings stay valid across the call: destination is used again below and answers
    // its default, its kept text "/x" having been dropped.
    settings->restoreDefaults();
    QCOMPARE(destination->propertyValue(), QStringLiteral("$(StudioUserDir)/packages"));
    QCOMPARE(settings->setting("Environment/Launcher Enabled")->propertyValue(), QString());
    QVERIFY(!QFile::exists(versionFile()));
    QVERIFY(!QFile::exists(sharedFile()));
    QCOMPARE(readBytes(versionFile() + ".bak"), versioned);
    QCOMPARE(readBytes(sharedFile() + ".bak"), shared);
}

// Disabling saves suspends saveSettings() but not the write at destruction. The file is absent
// inside the block and holds the change after it.
void TestEnvironmentSettings::saveDisabledWritesNothing()
{
    {
        auto settings = makeArm();
        settings->setSaveEnabled(false);
        settings->setting("Environment/Main Window/State")->setPropertyValue("Normal");
        // A save skipped because saving is disabled still reports success, so the return value
        // does not tell whether a file was written.
        QVERIFY(settings->saveSettings());
        QVERIFY(!QFile::exists(versionFile()));
    }
    // Destruction writes even while saving is disabled.
    QVERIFY(readBytes(versionFile()).contains("Normal"));
}

// Covers both stores, which differ on purpose here: a foreign change to the versioned file
// replaces texts already kept in memory, while one to the shared file leaves them as they are.
void TestEnvironmentSettings::otherProcessChangeIsReread()
{
    QVERIFY(writeSettingsFile(versionFile(), {{"Environment/Main Window/State", "Normal"}}));
    QVERIFY(writeSettingsFile(sharedFile(), {{"Environment/Launcher Enabled", "No"}}));
    auto settings = makeArm();
    EnvironmentPropertyValue *state = settings->setting("Environment/Main Window/State");
    EnvironmentPropertyValue *launcher = settings->setting("Environment/Launcher Enabled");
    // Reading both values first is essential, as it fills the kept texts whose fate the test is
    // about.
    QCOMPARE(state->propertyValue(), QStringLiteral("Normal"));
    QCOMPARE(launcher->propertyValue(), QStringLiteral("No"));
    // The times lie ten seconds ahead so that this rewrite differs from the file the settings have
    // already read.
    QVERIFY(writeSettingsFile(sharedFile(), {{"Environment/Launcher Enabled", "Yes"}}, 10));
    // saveSettings() is also the moment at which files changed by others are noticed, so no
    // separate reload call is needed.
    QVERIFY(settings->saveSettings());
    QCOMPARE(launcher->propertyValue(), QStringLiteral("No")); // a shared change keeps kept texts

    // Leaves a local change pending in the versioned store before the other process rewrites that
    // file. The next save has to combine the two and not let either overwrite the other.
    settings->setting("Environment/Output Window View")->setPropertyValue("Build");

    QVERIFY(writeSettingsFile(versionFile(), {{"Environment/Main Window/State", "Minimized"}}, 10));
    QVERIFY(settings->saveSettings());
    QCOMPARE(state->propertyValue(), QStringLiteral("Minimized"));
    // The local change was merged into the other process's file.
    QVERIFY(readBytes(versionFile()).contains("Output Window View"));
    QVERIFY(readBytes(versionFile()).contains("Minimized"));
}

void TestEnvironmentSettings::removeSettings()
{
    // Keys chosen to show what the patterns match. "HUD List" and "HUDList" differ by one space,
    // and the perspective key has several pieces after "Perspectives/".
    QVERIFY(writeSettingsFile(versionFile(), {{"Environment/Main Window/State", "Normal"},
                                              {"Environment/Main Window/Geometry", "1,2"},
                                              {"Environment/HUD List", "a"},
                                              {"Environment/HUDList", "b"},
                                              {"Environment/Code/Perspectives/Debug/x/State", "s"},
                                              {"Text Editor/Font", "Mono"}}));
    auto settings = makeArm();
    // Puts "Normal" into memory first, so the later check proves that removal drops the kept text
    // along with the stored entry.
    QCOMPARE(settings->setting("Environment/Main Window/State")->propertyValue(), QStringLiteral("Normal"));
    settings->removeSettings("Environment/Main Window/*");
    // The space belongs to the pattern: "HUD List" goes and "HUDList" stays.
    settings->removeSettings("Environment/HUD *");
    // A star crosses slashes, since the last one has to cover "Debug/x/State".
    settings->removeSettings("Environment/*/Perspectives/*");
    QCOMPARE(settings->setting("Environment/Main Window/State")->propertyValue(), QStringLiteral("Maximized"));
    QVERIFY(settings->saveSettings());
    // A separate reader sees just what reached the file, independent of anything the settings
    // object keeps in memory.
    Settings reader;
    QVERIFY(reader.setFile(Path(versionFile())));
    QCOMPARE(reader.keys(), QStringList({"Environment/HUDList", "Text Editor/Font"}));
}

// setStoredValue() writes to the store behind the setting's back: it signals the change but leaves
// the kept text alone until invalidateCachedValues() is called.
void TestEnvironmentSettings::setStoredValue()
{
    auto settings = makeArm();
    EnvironmentPropertyValue *state = settings->setting("Environment/Main Window/State");
    QCOMPARE(state->propertyValue(), QStringLiteral("Maximized"));
    QSignalSpy changed(settings.get(), &EnvironmentSettings::settingChanged);
    settings->setStoredValue("Environment/Main Window/State", "Normal");
    settings->setStoredValue("Environment/Main Window/State", "Normal");
    settings->setStoredValue("Environment/Main Window/State", "Minimized");
    // Each call signals, even the second, which stores the text already there. That differs from
    // setPropertyValue(), which stays silent when nothing changes.
    QCOMPARE(changed.size(), 3);
    // The reported former text is empty for the first call, as nothing was stored, and empty again
    // for the second, which repeats the same text. The third call does change a stored text and
    // reports "Normal".
    QCOMPARE(changed.at(0).at(2).toString(), QString());
    QCOMPARE(changed.at(1).at(2).toString(), QString());
    QCOMPARE(changed.at(2).at(2).toString(), QStringLiteral("Normal"));
    // The kept text stays until it is invalidated.
    QCOMPARE(state->propertyValue(), QStringLiteral("Maximized"));
    settings->invalidateCachedValues();
    QCOMPARE(state->propertyValue(), QStringLiteral("Minimized"));
}

// User settings are "name=value" entries in one list setting. The name ends at the first equals
// sign and is compared whole and with case; when a name occurs twice, the first entry counts.
void TestEnvironmentSettings::userSettings()
{
    auto settings = makeArm();
    EnvironmentPropertyValue *list = settings->setting("Environment/User Settings");
    list->setStringList({"ab=x", "a==y", "a=one", "a=two", "b=1", "b=1", "c=3"});
    // The entry "a==y" splits into the name "a" and the value "=y". It stands before "a=one" and
    // so wins, and "ab=x" before it does not match because the names differ.
    QCOMPARE(settings->userSetting("a"), QStringLiteral("=y"));
    QCOMPARE(settings->userSetting("ab"), QStringLiteral("x"));
    QCOMPARE(settings->userSetting("A"), QString());
    QCOMPARE(settings->userSetting("none"), QString());

    list->setStringList({"a=one", "a=two"});
    QCOMPARE(settings->userSetting("a"), QStringLiteral("one"));
    // Replaces the first entry of that name in place; the later duplicate "a=two" is kept.
    settings->setUserSetting("a", "three");
    QCOMPARE(list->listValue(), QStringList({"a=three", "a=two"}));
    // Removal takes the first entry of the name, "a=three", and "a=two" has a different text and
    // stays. A lookup of "a" would now find "two".
    settings->removeUserSetting("a");
    QCOMPARE(list->listValue(), QStringList({"a=two"}));

    list->setStringList({"b=1", "c=3", "b=1"});
    // Here both entries of the name have the same text, "b=1", and both go.
    settings->removeUserSetting("b");
    QCOMPARE(list->listValue(), QStringList({"c=3"}));
    // A name not yet in the list is appended at the end.
    settings->setUserSetting("d", "4");
    QCOMPARE(list->listValue(), QStringList({"c=3", "d=4"}));
}

// A semicolon and a backslash in a value must not be taken for list syntax. The first check covers
// the live object, the second a new object that reads the text back from the file.
void TestEnvironmentSettings::userSettingValueWithSeparators()
{
    {
        auto settings = makeArm();
        settings->setUserSetting("path", "a;b\\c");
        QCOMPARE(settings->userSetting("path"), QStringLiteral("a;b\\c"));
    }
    auto settings = makeArm();
    QCOMPARE(settings->userSetting("path"), QStringLiteral("a;b\\c"));
}

// Setting a user setting raises both signals, and repeating the same value raises neither.
// Removing an existing entry raises settingChanged alone, since the list setting changes, so a
// listener on userSettingChanged does not hear of removals.
void TestEnvironmentSettings::userSettingSignals()
{
    auto settings = makeArm();
    QSignalSpy userChanged(settings.get(), &EnvironmentSettings::userSettingChanged);
    QSignalSpy changed(settings.get(), &EnvironmentSettings::settingChanged);
    settings->setUserSetting("n", "v");
    QCOMPARE(userChanged.size(), 1);
    QCOMPARE(userChanged.at(0).at(0).toString(), QStringLiteral("n"));
    QCOMPARE(changed.size(), 1);
    settings->setUserSetting("n", "v");
    QCOMPARE(userChanged.size(), 1);
    QCOMPARE(changed.size(), 1);
    settings->removeUserSetting("absent");
    QCOMPARE(userChanged.size(), 1);
    QCOMPARE(changed.size(), 1);
    settings->removeUserSetting("n");
    QCOMPARE(userChanged.size(), 1);
    QCOMPARE(changed.size(), 2);
}

void TestEnvironmentSettings::findParameters()
{
    auto settings = makeArm();
    FindParameters parameters;
    // Filled with values that must not survive, which shows that the call overwrites the fields
    // and does not merely add to them.
    parameters.flags = 0xFFFFFFFF;
    parameters.findText = "old";
    settings->findParameters(parameters);
    QCOMPARE(parameters.flags, 0u);
    QCOMPARE(parameters.findText, QString());
    QCOMPARE(parameters.replaceText, QString());

    // Both histories begin with an empty entry. The find text passes over it and becomes "needle",
    // whereas the replace text comes out empty and not as "thread".
    settings->setting("Find In Files/Find History")->setStringList({"", "needle", "other"});
    settings->setting("Find In Files/Replace History")->setStringList({"", "thread"});
    settings->setting("Find In Files/Match Case")->setPropertyValue("Yes");
    settings->setting("Find/Greedy RegExp")->setPropertyValue("Yes");
    settings->setting("Find In Files/Search Dependencies")->setPropertyValue("Yes");
    settings->findParameters(parameters);
    QCOMPARE(parameters.findText, QStringLiteral("needle"));
    QCOMPARE(parameters.replaceText, QString());
    // Three options are set to "Yes" and three bits are expected, 0x184 together. An option left
    // at its default adds no bit.
    QCOMPARE(parameters.flags, quint32(0x4 | 0x100 | 0x80));
}

// The operating system choice resolves to a concrete theme name, while a theme named outright is
// returned unchanged.
void TestEnvironmentSettings::effectiveTheme()
{
    auto settings = makeArm();
    EnvironmentPropertyValue *theme = settings->setting("Environment/Studio Theme");
    theme->setPropertyValue("Operating System Default");
    QCOMPARE(settings->effectiveTheme(), QStringLiteral("Light"));
    theme->setPropertyValue("Dark");
    QCOMPARE(settings->effectiveTheme(), QStringLiteral("Dark"));
}

// An empty input cell means that the setting is left untouched. Inputs are in seconds and
// mebibytes, results in milliseconds and bytes: 5 gives 5000, and 64 shifted left by 20 gives
// 67108864.
void TestEnvironmentSettings::scriptBudgets_data()
{
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("mebibytes");
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<quint64>("bytes");
    // The casts are needed because Qt Test checks that each value has exactly the type its column
    // was declared with.
    QTest::newRow("defaults") << QString() << QString() << qint64(60000) << (quint64(512) << 20);
    QTest::newRow("chosen") << "5" << "64" << qint64(5000) << (quint64(64) << 20);
    // Zero is accepted as a time and passes through as 0, in contrast to the next row, where a
    // word and a negative number both fall back to the defaults.
    QTest::newRow("unlimited time") << "0" << "512" << qint64(0) << (quint64(512) << 20);
    QTest::newRow("no numbers") << "soon" << "-3" << qint64(60000) << (quint64(512) << 20);
}

// The two budget functions take no settings object; they read the global one. That is why the
// values are checked inside the block and again after it, when the global pointer is null.
void TestEnvironmentSettings::scriptBudgets()
{
    QFETCH(QString, seconds);
    QFETCH(QString, mebibytes);
    QFETCH(qint64, milliseconds);
    QFETCH(quint64, bytes);
    {
        auto settings = makeArm();
        if (!seconds.isEmpty())
            settings->setting("Environment/Scripts/Time Budget")->setPropertyValue(seconds);
        if (!mebibytes.isEmpty())
            settings->setting("Environment/Scripts/Memory Budget")->setPropertyValue(mebibytes);
        QCOMPARE(qint64(scriptTimeBudget().count()), milliseconds);
        QCOMPARE(scriptMemoryBudget(), bytes);
    }
    // Without a settings object, the defaults.
    QCOMPARE(qint64(scriptTimeBudget().count()), qint64(60000));
    QCOMPARE(scriptMemoryBudget(), quint64(512) << 20);
}

void TestEnvironmentSettings::cOrCppExtensions_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("expected");
    for (const char *yes : {"c", "h", "cpp", "cxx", "cc", "cppm", "cxxm", "ccm", "ixx", "hpp", "hxx", "hh", "ipp"})
        QTest::newRow(yes) << QString::fromLatin1(yes) << true;
    // Upper-case forms are refused, so the comparison respects case, and the whole extension has
    // to match: "cpp.bak" does not count because it begins with "cpp".
    for (const char *no : {"C", "H", "CPP", "cpp.bak", "c.orig", "s", "java"})
        QTest::newRow(no) << QString::fromLatin1(no) << false;
}

void TestEnvironmentSettings::cOrCppExtensions()
{
    QFETCH(QString, extension);
    QFETCH(bool, expected);
    QCOMPARE(isCOrCppFileExtension(extension), expected);
}

// Looking a setting up does not read it; the first propertyValue() call does, and keeps the text
// from then on.
void TestEnvironmentSettings::valueIsReadLazily()
{
    QVERIFY(writeSettingsFile(versionFile(), {{"Environment/Main Window/State", "Normal"}}));
    auto settings = makeArm();
    EnvironmentPropertyValue *state = settings->setting("Environment/Main Window/State");
    QVERIFY(!state->isCached());
    QCOMPARE(state->propertyValue(), QStringLiteral("Normal"));
    QVERIFY(state->isCached());
    // These values cannot be cloned, so code that clones a property value has to expect a null
    // result.
    QVERIFY(!state->clone());
    // Values with an internal page, or none, are not registered.
    PropertyClass internal("X/Internal", PropertyClass::String, "(Internal)", "g", "s", "l", "", 0);
    PropertyClass pageless("X/Pageless", PropertyClass::String, "", "g", "s", "l", "", 0);
    EnvironmentPropertyValue a(&internal, 1);
    EnvironmentPropertyValue b(&pageless, 1);
    // No string table is installed, so the settings of the table add nothing here and the two
    // values above are the sole candidates for registration.
    QVERIFY(settings->namedValues().isEmpty());
    // A store selector naming no store gives the default.
    PropertyClass storeless("X/Storeless", PropertyClass::String, "", "g", "s", "l", "d", 0);
    EnvironmentPropertyValue c(&storeless, 7);
    QCOMPARE(c.propertyValue(), QStringLiteral("d"));
}

// The rows vary what is asked for before the whole list is built, since settings are defined at
// first use and the outcome must not depend on that order.
void TestEnvironmentSettings::definedOnUse_data()
{
    // Keys asked for before the settings are listed; "@" names an accessor.
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("laterStrings");
    QTest::newRow("none") << QStringList() << false;
    QTest::newRow("last, first, loop") << QStringList({"ARM/Build/StudioDir Directory", "Environment/Main Window/State",
                                                       "Environment/Registers4Window/Show Digit Separator",
                                                       "Text Editor/Indent/JSON/Tab Size"})
                                       << false;
    QTest::newRow("accessors") << QStringList({"@useObjdump", "@targets", "@studioDir"}) << false;
    QTest::newRow("asked twice") << QStringList({"Environment/Status Bar", "Environment/Status Bar"}) << false;
    // Forty rounds add two keys each, one numbered and one that is a real key cut short or carried
    // on with a slash. After these 80 misses a known key must still be found.
    QStringList unknown;
    for (int i = 0; i < 40; ++i)
        unknown << QStringLiteral("Environment/No Such Setting %1").arg(i)
                << (i % 2 ? QStringLiteral("Environment/") : QStringLiteral("Environment/Status Bar/"));
    unknown << "Environment/Launcher Enabled";
    QTest::newRow("many unknown keys") << unknown << false;
    QTest::newRow("string table installed later")
        << QStringList({"Text Editor/Font", "Target/Auto Connect"}) << true;
}

void TestEnvironmentSettings::definedOnUse()
{
    QFETCH(QStringList, asked);
    QFETCH(bool, laterStrings);
    const QList<ExpectedSetting> golden = goldenSettings(m_dir->path() + QStringLiteral("/home"));
    QCOMPARE(golden.size(), 456);
    TestStrings strings;
    // Built before the string table is installed, in every row. If late definitions consulted the
    // table, "Text Editor/Font" would get the page "Text Editor" and fail the page check below.
    auto settings = makeArm();
    if (laterStrings)
        StringProvider::setInstance(&strings);

    // Remembers the pointer given for each question, so it can be compared when the key is asked
    // again and once more after the full list exists.
    QHash<QString, EnvironmentPropertyValue *> answered;
    for (const QString &key : asked) {
        EnvironmentPropertyValue *value = nullptr;
        if (key == QLatin1String("@useObjdump"))
            value = settings->useObjdumpForDisassembly();
        else if (key == QLatin1String("@targets"))
            value = settings->targets();
        else if (key == QLatin1String("@studioDir"))
            value = settings->studioDirDirectory();
        else
            value = settings->setting(key);
        // The golden list decides whether a key exists; the test expects a value exactly for those
        // keys. Accessor names are left out, as they are not keys.
        const bool known = std::any_of(golden.cbegin(), golden.cend(), [&](const ExpectedSetting &expected) {
            return expected.key == key;
        });
        if (!key.startsWith(u'@'))
            QCOMPARE(value != nullptr, known);
        if (value) {
            if (!key.startsWith(u'@'))
                QCOMPARE(value->propertyClass()->name(), key);
            if (answered.contains(key))
                QCOMPARE(answered.value(key), value);
            answered.insert(key, value);
        }
    }

    // Listed, the settings stand in table order, the ones asked for in their
    // place, and each is what its key names.
    const auto &defined = settings->definedSettings();
    QCOMPARE(int(defined.size()), golden.size());
    for (int i = 0; i < golden.size(); ++i) {
        const PropertyClass *definition = defined[i]->propertyClass();
        QCOMPARE(definition->name(), golden.at(i).key);
        QCOMPARE(definition->typeName(), golden.at(i).type);
        QCOMPARE(defined[i]->store(), golden.at(i).store);
        QCOMPARE(definition->defaultValue(), golden.at(i).defaultValue);
        QCOMPARE(settings->setting(golden.at(i).key), defined[i]);
        // No string table at construction: no texts, no options page.
        QVERIFY(definition->page().isEmpty() || definition->page() == QLatin1String("(Internal)"));
    }
    // Building the full list must reuse the settings handed out earlier. If it made new ones,
    // pointers held by callers would no longer be the listed settings.
    for (auto it = answered.cbegin(); it != answered.cend(); ++it)
        if (!it.key().startsWith(u'@'))
            QCOMPARE(settings->setting(it.key()), it.value());
    QCOMPARE(settings->targets(), settings->setting("Target/Targets"));
    // Ties the accessor to the last row of the ARM table, so a setting added after it needs a
    // change here too.
    QCOMPARE(settings->studioDirDirectory(), defined.back());
    QVERIFY(settings->namedValues().isEmpty());
    QVERIFY(settings->pages().isEmpty());
}

void TestEnvironmentSettings::adoptedBeforeDefinedOnUse()
{
    auto settings = makeArm();
    const QString key = QStringLiteral("Environment/Status Bar");
    // Ownership of the definition passes to the settings object. The key is that of a table
    // setting which has not been defined yet at this point.
    EnvironmentPropertyValue *adopted = settings->adoptSetting(
        std::make_unique<PropertyClass>(key, PropertyClass::String, "(Internal)", "g", "s", "l", "adopted", 0), 1);
    QCOMPARE(settings->setting(key), adopted);
    // Listing defines the table's setting of that key; the key still names
    // the one adopted last, which stands after the table's settings.
    const auto &defined = settings->definedSettings();
    // The 456 settings of the table and the adopted one.
    QCOMPARE(int(defined.size()), 457);
    QCOMPARE(defined.back(), adopted);
    QCOMPARE(settings->setting(key), adopted);
    // Two settings carry the key, one from the table and one adopted. Code that walks the list
    // meets both, while setting() answers with the adopted one.
    QCOMPARE(std::count_if(defined.cbegin(), defined.cend(),
                           [&](const EnvironmentPropertyValue *value) { return value->propertyClass()->name() == key; }),
             2);
    QCOMPARE(settings->setting(key)->propertyValue(), QStringLiteral("adopted"));
}

void TestEnvironmentSettings::definedOnUseInOtherThreads()
{
    const QList<ExpectedSetting> golden = goldenSettings(m_dir->path() + QStringLiteral("/home"));
    QCOMPARE(golden.size(), 456);
    auto settings = makeArm();
    // Several threads ask for every setting at once, each in its own order.
    constexpr int threadCount = 4;
    // Sized before the threads start, and each thread appends to its own inner vector alone, so
    // the vectors need no lock.
    std::vector<std::vector<EnvironmentPropertyValue *>> answers(threadCount);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < threadCount; ++t) {
        // The index is captured by value because the loop goes on changing it. The rest is
        // captured by reference, so the threads have to finish before these locals go away.
        threads.emplace_back(QThread::create([&, t] {
            for (int i = 0; i < golden.size(); ++i) {
                // Odd threads walk backwards: with 456 settings their first request is position
                // 455. Threads thus start at both ends and meet in between, which makes two of
                // them define the same setting at about the same time.
                const int at = t % 2 ? golden.size() - 1 - i : i;
                answers[std::size_t(t)].push_back(settings->setting(golden.at(at).key));
            }
        }));
        threads.back()->start();
    }
    // The answers are read after the wait, when the threads have ended and their writes are
    // visible here.
    for (const auto &thread : threads)
        QVERIFY(thread->wait(60000));
    const auto &defined = settings->definedSettings();
    QCOMPARE(int(defined.size()), golden.size());
    for (int t = 0; t < threadCount; ++t) {
        for (int i = 0; i < golden.size(); ++i) {
            // The same mapping as in the threads, so answer i of a backward thread is compared
            // with the setting it asked for.
            const int at = t % 2 ? golden.size() - 1 - i : i;
            QCOMPARE(answers[std::size_t(t)][std::size_t(i)], defined[std::size_t(at)]);
        }
    }
    // The values live where the settings live, whoever asked first.
    for (const EnvironmentPropertyValue *value : defined)
        QCOMPARE(value->thread(), settings->thread());
}

// Runs the tests with a QCoreApplication and so without a display. The generated moc file follows
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEnvironmentSettings)
#include "tst_environmentsettings.moc"
