// The default flag colour of new bookmarks, read from the settings.

#include "project/propertyvalue.h"
#include "settings/environment/defaultbookmarkfill.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/environment/hoststudioenvironmentsettings.h"
#include "support/path.h"
#include "support/settings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const char bookmarkFillKey[] = "Environment/Bookmark Default Fill";

} // namespace

// Each test runs between init() and cleanup() with a fresh temporary directory.
// defaultBookmarkFill() takes no argument, so the tests steer it through whichever settings object
// is alive: with none it gives 0, with a fresh one and nothing stored it gives 5.
class TestBookmarkFill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void withoutSettings();
    void storedSetting_data();
    void storedSetting();
    void followsAChange_data();
    void followsAChange();

private:
    std::unique_ptr<HostStudioEnvironmentSettings> makeSettings() const
    {
        return std::make_unique<HostStudioEnvironmentSettings>(false, sharedDir(), versionDir(),
                                                               QStringList{"Default", "UTF-8"});
    }
    QString sharedDir() const { return m_dir->path() + QStringLiteral("/root"); }
    // Lies inside sharedDir(). init() makes neither directory, so storedSetting() has to create
    // this path before it can write a file there.
    QString versionDir() const { return m_dir->path() + QStringLiteral("/root/Studio/v1"); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_oldHome;
};

void TestBookmarkFill::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_oldHome = qgetenv("HOME");
    // Set before a test makes its settings object, so that a lookup through HOME lands in the
    // temporary directory and not in the home of whoever runs the tests.
    qputenv("HOME", QFile::encodeName(m_dir->path() + QStringLiteral("/home")));
}

void TestBookmarkFill::cleanup()
{
    qputenv("HOME", m_oldHome);
}

void TestBookmarkFill::withoutSettings()
{
    // The result below means something only while no settings object exists, so one left alive by
    // another test has to fail here first.
    QVERIFY(!environmentSettings);
    QCOMPARE(defaultBookmarkFill(), 0);
}

void TestBookmarkFill::storedSetting_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("fill");
    // The null string marks the row for which no settings file is written. An empty one would be
    // stored as a value, because storedSetting() asks isNull().
    QTest::newRow("default") << QString() << 5;
    QTest::newRow("Dark Blue") << "Dark Blue" << 23;
    QTest::newRow("Red") << "Red" << 1;
    QTest::newRow("Dark Maroon") << "Dark Maroon" << 25;
    // A flag colour that is not offered as a fill still names its code.
    QTest::newRow("Gray") << "Gray" << 13;
    // A stored name that matches no colour gives 0, not the default 5. The match is
    // case-sensitive, and "23" fails too, although 23 is the code that "Dark Blue" yields.
    QTest::newRow("unknown name") << "Mauve" << 0;
    QTest::newRow("wrong case") << "dark blue" << 0;
    QTest::newRow("a number") << "23" << 0;
}

void TestBookmarkFill::storedSetting()
{
    QFETCH(QString, stored);
    QFETCH(int, fill);
    if (!stored.isNull()) {
        QVERIFY(QDir().mkpath(versionDir()));
        Settings::Entries entries;
        entries.insert(QString::fromLatin1(bookmarkFillKey), SettingValue{stored, SettingValue::Stored});
        QVERIFY(Settings::writeFile(Path(versionDir() + QStringLiteral("/settings.xml")), entries));
    }
    // Made only once the file is in place, and kept in a local so that it is still alive when the
    // fill is read.
    const auto settings = makeSettings();
    QCOMPARE(defaultBookmarkFill(), fill);
}

void TestBookmarkFill::followsAChange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("fill");
    QTest::newRow("Dark Blue") << "Dark Blue" << 23;
    QTest::newRow("Teal") << "Teal" << 6;
    QTest::newRow("names no fill") << "Not a colour" << 0;
}

void TestBookmarkFill::followsAChange()
{
    QFETCH(QString, name);
    QFETCH(int, fill);
    {
        // The inner scope destroys this object before the second one is made, so the two never
        // exist together and the second starts from what the first left on disk.
        const auto settings = makeSettings();
        QCOMPARE(defaultBookmarkFill(), 5);
        EnvironmentPropertyValue *value = settings->setting(QString::fromLatin1(bookmarkFillKey));
        QVERIFY(value);
        value->setPropertyValue(name);
        QCOMPARE(defaultBookmarkFill(), fill);
    }
    // Written when the settings went, and read back by the next process.
    const auto again = makeSettings();
    // For "Not a colour" this is 0 again. A 5 would mean that the name was lost on the way and the
    // default had stepped in.
    QCOMPARE(defaultBookmarkFill(), fill);
}

QTEST_GUILESS_MAIN(TestBookmarkFill)
#include "tst_bookmarkfill.moc"
