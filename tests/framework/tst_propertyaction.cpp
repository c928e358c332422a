/*
 * Binds a PropertyAction to a setting and checks that the two stay in step: the stored text sets
 * the check mark, toggling the action stores "Yes" or "No", and a change made elsewhere reaches
 * the action without being stored back. init() and cleanup() give each test fresh settings and a
 * window to parent its actions. The logged() helper catches what a step writes to the diagnostic
 * log, for the warning given when the setting is not Boolean. An action without a setting must
 * still work as a plain checkable one.
 */
#include "framework/guibuilder/propertyaction.h"
#include "tests/framework/boundsettings.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/diagnosticlog.h"
#include "tests/guitest.h"

#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QObject>
#include <QPixmap>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

class TestPropertyAction : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BoundSettings> m_bound;
    std::unique_ptr<QWidget> m_window;
    // This pointer and the next are borrowed from m_bound. They are valid from init() until
    // cleanup() resets it.
    EnvironmentPropertyValue *m_flag = nullptr;
    EnvironmentPropertyValue *m_choice = nullptr;

    // Runs the step with the log sent to a file in the settings' temporary folder and returns the
    // text of that file. The mask decides which messages are written at all.
    QString logged(const std::function<void()> &step, int mask)
    {
        const QString path = m_bound->directory.filePath(QStringLiteral("log.txt"));
        setLogFile(path.toLocal8Bit().constData());
        setLogMask(mask);
        logWrite(""); // fixes the destination before the step
        step();
        // Flushed and reset before reading, so the file is complete and later messages no longer
        // go to it.
        logFlush();
        resetLog();
        QFile file(path);
        // A file that cannot be opened counts as an empty log.
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

private Q_SLOTS:
    void init()
    {
        m_bound = std::make_unique<BoundSettings>();
        QVERIFY(m_bound->directory.isValid());
        m_flag = m_bound->flag;
        m_choice = m_bound->choice;
        m_window = std::make_unique<QWidget>();
    }

    void cleanup()
    {
        // The window goes first, so actions still parented to it are destroyed while the settings
        // they are bound to exist.
        m_window.reset();
        m_bound.reset();
    }

    void checkedFromSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("checked");
        QTest::newRow("yes") << "Yes" << true;
        QTest::newRow("no") << "No" << false;
        QTest::newRow("default") << "" << false;
    }
    void checkedFromSetting()
    {
        QFETCH(QString, stored);
        QFETCH(bool, checked);
        // Set before the action is built, so the check mark can come only from what the
        // constructor reads.
        m_flag->setPropertyValue(stored);
        PropertyAction action(m_flag, m_window.get(), "WrapLines");
        QVERIFY(action.isCheckable());
        QCOMPARE(action.isChecked(), checked);
        // The test hands no status tip to the action; the text has to come from the setting
        // itself.
        QCOMPARE(action.statusTip(), QStringLiteral("Wrap long lines at the window edge"));
    }

    void changeElsewhereStoresNothing()
    {
        m_flag->setPropertyValue(QStringLiteral("Yes"));
        PropertyAction action(m_flag, m_window.get(), "WrapLines");
        QVERIFY(action.isChecked());
        // Set up after the first change, so the counts below start at zero with the change to
        // "No".
        QSignalSpy changes(&m_bound->settings, &EnvironmentSettings::settingChanged);
        m_flag->setPropertyValue(QStringLiteral("No"));
        QVERIFY(!action.isChecked());
        QCOMPARE(m_flag->propertyValue(), QStringLiteral("No"));
        // Only the change made elsewhere was announced: nothing stored back.
        QCOMPARE(changes.count(), 1);
        // Another setting's change re-reads an unchanged value.
        m_choice->setPropertyValue(QStringLiteral("Red"));
        QVERIFY(!action.isChecked());
        // One signal for "No" and one for "Red". A third would mean that the action had answered
        // one of them by storing its own state.
        QCOMPARE(changes.count(), 2);
    }

    void togglingStores_data()
    {
        QTest::addColumn<bool>("throughMenu");
        QTest::newRow("menu") << true;
        QTest::newRow("setOn") << false;
    }
    void togglingStores()
    {
        QFETCH(bool, throughMenu);
        PropertyAction action(m_flag, m_window.get(), "WrapLines");
        QVERIFY(!action.isChecked());
        // trigger() flips the state and ignores the argument, so through the menu the calls must
        // alternate, starting with true on an unchecked action.
        const auto toggle = [&](bool on) {
            if (throughMenu)
                action.trigger();
            else
                action.setOn(on);
        };
        toggle(true);
        QCOMPARE(m_flag->propertyValue(), QStringLiteral("Yes"));
        QVERIFY(action.isChecked());
        toggle(false);
        QCOMPARE(m_flag->propertyValue(), QStringLiteral("No"));
        QVERIFY(!action.isChecked());
    }

    void nonBooleanSetting_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("warned");
        QTest::newRow("warnings on") << int(LogWarnings) << true;
        QTest::newRow("warnings off") << int(LogErrors) << false;
    }
    void nonBooleanSetting()
    {
        QFETCH(int, mask);
        QFETCH(bool, warned);
        // Declared outside the logged steps, so the action made in the first step is still there
        // to be switched off in the second.
        std::unique_ptr<PropertyAction> action;
        // The construction is logged together with the switching on, so with warnings off, binding
        // to a setting that is not Boolean must be silent too.
        const QString onLog = logged([&] {
            action = std::make_unique<PropertyAction>(m_choice, m_window.get(), "Colour");
            action->setOn(true);
        }, mask);
        // The warning does not stop the store: on gives "Green" and off gives "Red", whether the
        // warning is logged or masked.
        QCOMPARE(m_choice->propertyValue(), QStringLiteral("Green"));
        const QString offLog = logged([&] { action->setOn(false); }, mask);
        QCOMPARE(m_choice->propertyValue(), QStringLiteral("Red"));
        const QString warning = QStringLiteral("warning: PropertyValue::setValue(int): Setting a non-Boolean property");
        QCOMPARE(onLog.contains(warning), warned);
        QCOMPARE(offLog.contains(warning), warned);
        if (!warned) {
            QVERIFY(onLog.isEmpty());
            QVERIFY(offLog.isEmpty());
        }
    }

    // The form picks one of the four constructors. The menu text "&Wrap" of form 2 leaves the icon
    // text at "Wrap Lines"; only form 3 passes a text of its own, "Wrap".
    void constructorTexts_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("text");
        QTest::newRow("name") << 0 << "Wrap Lines";
        QTest::newRow("icon") << 1 << "Wrap Lines";
        QTest::newRow("menu text and key") << 2 << "Wrap Lines";
        QTest::newRow("own text") << 3 << "Wrap";
    }
    void constructorTexts()
    {
        QFETCH(int, form);
        QFETCH(QString, text);
        // Stored as "Yes" so that a constructor which failed to read the setting would show up as
        // an unchecked action.
        m_flag->setPropertyValue(QStringLiteral("Yes"));
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        const QIcon icon(pixmap);
        const QKeySequence key(QStringLiteral("Ctrl+W"));
        std::unique_ptr<PropertyAction> action;
        switch (form) {
        case 0: action = std::make_unique<PropertyAction>(m_flag, m_window.get(), "WrapLines"); break;
        case 1: action = std::make_unique<PropertyAction>(m_flag, icon, m_window.get(), "WrapLines"); break;
        case 2:
            action = std::make_unique<PropertyAction>(m_flag, icon, QStringLiteral("&Wrap"), key, m_window.get(),
                                                      "WrapLines");
            break;
        default:
            action = std::make_unique<PropertyAction>(m_flag, QStringLiteral("Wrap"), icon, QStringLiteral("&Wrap"),
                                                      key, m_window.get(), "WrapLines");
            break;
        }
        QCOMPARE(action->iconText(), text);
        QVERIFY(action->isChecked());
        QCOMPARE(action->objectName(), QStringLiteral("WrapLines"));
        // Only forms 2 and 3 take a key, so the shortcut is checked for them alone.
        if (form >= 2)
            QCOMPARE(action->shortcut(), key);
    }

    void withoutValue()
    {
        // With a null setting there is nothing to read or store, so the check mark is the action's
        // own: setOn(true) sets it and trigger() flips it back.
        PropertyAction action(nullptr, m_window.get(), "Loose");
        QVERIFY(action.isCheckable());
        action.setOn(true);
        QVERIFY(action.isChecked());
        action.trigger();
        QVERIFY(!action.isChecked());
    }
};

TESSARY_GUI_TEST_MAIN(TestPropertyAction)
#include "tst_propertyaction.moc"
