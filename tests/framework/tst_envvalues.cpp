#include "settings/environment/environmentpropertyvalue.h"

#include "framework/guibuilder/settingchoices.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/settings.h"
#include "tests/framework/optionstest.h"
#include "tests/guitest.h"

#include <QAction>
#include <QActionGroup>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace {

const QString testPage = QStringLiteral("Test Values");
const QString wrapKey = QStringLiteral("Test/Values/Wrap Lines");
const QString nameKey = QStringLiteral("Test/Values/Name");

// A setting with a definition of its own, in the versioned store.
struct Setting
{
    std::unique_ptr<PropertyClass> definition;
    std::unique_ptr<EnvironmentPropertyValue> value;

    explicit Setting(std::unique_ptr<PropertyClass> made)
        : definition(std::move(made)), value(std::make_unique<EnvironmentPropertyValue>(definition.get(), 1))
    {
    }
};

Setting booleanSetting(const QString &page)
{
    return Setting(std::make_unique<PropertyClass>(wrapKey, page, QStringLiteral("Editing"),
                                                   QStringLiteral("Wrap Lines"),
                                                   QStringLiteral("Wrap long lines at the window edge"), false, 0));
}

Setting stringSetting(const QString &page)
{
    return Setting(std::make_unique<PropertyClass>(nameKey, PropertyClass::String, page, QStringLiteral("Names"),
                                                   QStringLiteral("Name"), QStringLiteral("A name"),
                                                   QStringLiteral("plain"), 0));
}

} // namespace

class TestEnvValues : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<optionstest::TemporaryEnvironmentSettings> m_environment;
    EnvironmentSettings *m_settings = nullptr;

    Settings *store() const { return m_environment->versionStore(); }

private Q_SLOTS:
    void init()
    {
        m_environment = std::make_unique<optionstest::TemporaryEnvironmentSettings>();
        QVERIFY(m_environment->isValid());
        m_settings = m_environment->settings();
    }

    void cleanup() { m_environment.reset(); }

    void setPropertyValue_data()
    {
        QTest::addColumn<QString>("stored");   // in the store beforehand; null: nothing
        QTest::addColumn<QString>("text");     // set
        QTest::addColumn<bool>("keyStored");   // afterwards
        QTest::addColumn<QStringList>("announced"); // settingChanged: key, new, old; empty: none
        QTest::addColumn<bool>("changed");     // changed(value) emitted

        QTest::newRow("same text as stored") << QStringLiteral("blue") << QStringLiteral("blue") << true
                                             << QStringList() << false;
        QTest::newRow("same text as the default") << QString() << QStringLiteral("plain") << false
                                                  << QStringList() << false;
        QTest::newRow("away from the default") << QString() << QStringLiteral("blue") << true
                                               << QStringList{nameKey, QStringLiteral("blue"), QStringLiteral("plain")}
                                               << true;
        QTest::newRow("another stored text") << QStringLiteral("red") << QStringLiteral("blue") << true
                                             << QStringList{nameKey, QStringLiteral("blue"), QStringLiteral("red")}
                                             << true;
        QTest::newRow("back to the default") << QStringLiteral("red") << QStringLiteral("plain") << false
                                             << QStringList{nameKey, QStringLiteral("plain"), QStringLiteral("red")}
                                             << true;
    }

    void setPropertyValue()
    {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QFETCH(bool, keyStored);
        QFETCH(QStringList, announced);
        QFETCH(bool, changed);

        if (!stored.isNull()) {
            store()->setValue(nameKey, stored);
            QVERIFY(store()->save());
        }
        QVERIFY(!store()->isModified());
        Setting setting = stringSetting(testPage);
        QSignalSpy settingChanged(m_settings, &EnvironmentSettings::settingChanged);
        QSignalSpy valueChanged(setting.value.get(), &EnvironmentPropertyValue::changed);

        setting.value->setPropertyValue(text);

        QCOMPARE(store()->contains(nameKey), keyStored);
        if (keyStored)
            QCOMPARE(store()->value(nameKey), text);
        QCOMPARE(setting.value->propertyValue(), text);
        // An unchanged text leaves the store alone: nothing to write.
        QCOMPARE(store()->isModified(), changed);
        QStringList signalled;
        if (!settingChanged.isEmpty()) {
            for (const QVariant &argument : settingChanged.takeFirst())
                signalled.append(argument.toString());
        }
        QCOMPARE(signalled, announced);
        QVERIFY(settingChanged.isEmpty());
        QCOMPARE(!valueChanged.isEmpty(), changed);
        if (changed)
            QCOMPARE(valueChanged.first().first().value<EnvironmentPropertyValue *>(), setting.value.get());

        // A fresh value reads what the store now holds.
        setting.value->invalidate();
        QCOMPARE(setting.value->propertyValue(), text);
    }

    void registration_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("listed");
        QTest::newRow("options page") << testPage << true;
        QTest::newRow("internal") << QStringLiteral("(Internal)") << false;
        QTest::newRow("no page") << QString() << false;
    }

    // Values of the internal page work like any other but are neither on a
    // page nor in the key map.
    void registration()
    {
        QFETCH(QString, page);
        QFETCH(bool, listed);
        Setting setting = stringSetting(page);
        const PropertyValueList *values = m_settings->pageValues(page);
        QCOMPARE(values && values->contains(setting.value.get()), listed);
        QCOMPARE(m_settings->namedValues().value(nameKey) == setting.value.get(), listed);
        QCOMPARE(m_settings->propertyValue(nameKey) == setting.value.get(), listed);

        QSignalSpy settingChanged(m_settings, &EnvironmentSettings::settingChanged);
        setting.value->setPropertyValue(QStringLiteral("green"));
        QCOMPARE(store()->value(nameKey), QStringLiteral("green"));
        QVERIFY(!settingChanged.isEmpty());

        setting.value.reset();
        QVERIFY(!m_settings->namedValues().contains(nameKey));
    }

    void choiceGroupFollowsValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("yes") << QStringLiteral("Yes");
        QTest::newRow("no after yes") << QStringLiteral("No");
    }

    // A Boolean shown in a menu: the entry of the new text is checked.
    void choiceGroupFollowsValue()
    {
        QFETCH(QString, text);
        Setting setting = booleanSetting(testPage);
        QActionGroup *group = settingChoiceGroup(setting.value.get());
        QVERIFY(group);
        setting.value->setPropertyValue(QStringLiteral("Yes"));
        setting.value->setPropertyValue(text);
        QAction *checked = group->checkedAction();
        QVERIFY(checked);
        QCOMPARE(checked->text(), text);
    }

    // forget() drops the stored and the cached text without a word.
    void forget()
    {
        Setting setting = stringSetting(testPage);
        setting.value->setPropertyValue(QStringLiteral("blue"));
        QVERIFY(store()->contains(nameKey));
        QSignalSpy settingChanged(m_settings, &EnvironmentSettings::settingChanged);
        QSignalSpy valueChanged(setting.value.get(), &EnvironmentPropertyValue::changed);

        setting.value->forget();

        QVERIFY(!store()->contains(nameKey));
        QCOMPARE(setting.value->propertyValue(), QStringLiteral("plain"));
        QVERIFY(settingChanged.isEmpty());
        QVERIFY(valueChanged.isEmpty());
    }

    // removeStoredValue() empties the store but the value keeps its text.
    void removeStoredValue()
    {
        Setting setting = stringSetting(testPage);
        setting.value->setPropertyValue(QStringLiteral("blue"));
        m_settings->removeStoredValue(setting.value.get());
        QVERIFY(!store()->contains(nameKey));
        QCOMPARE(setting.value->propertyValue(), QStringLiteral("blue"));
        setting.value->invalidate();
        QCOMPARE(setting.value->propertyValue(), QStringLiteral("plain"));

        m_settings->removeStoredValue(nullptr);
    }
};

TESSARY_GUI_TEST_MAIN(TestEnvValues)
#include "tst_envvalues.moc"
