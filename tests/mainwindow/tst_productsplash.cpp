// The splash screen of the IDE's start follows "Environment/Splash
// Screen": seen with "Show", fully transparent with "Hide"; either way it
// is gone once the window is ready.

#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

class TestProductSplash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splashFollowsTheSetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<qreal>("opacity");
        QTest::newRow("Show") << QStringLiteral("Show") << 1.0;
        QTest::newRow("Hide") << QStringLiteral("Hide") << 0.0;
    }

    void splashFollowsTheSetting()
    {
        QFETCH(QString, setting);
        QFETCH(qreal, opacity);
        producttest::Product product([&](ProductStartup &) {
            EnvironmentPropertyValue *value =
                environmentSettings->setting(QStringLiteral("Environment/Splash Screen"));
            QVERIFY(value);
            value->setPropertyValue(setting);
        });
        QVERIFY2(product.window(), qPrintable(product.error));
        QVERIFY(product.splashWasVisible);
        QCOMPARE(product.splashOpacity, opacity);
        QVERIFY(!product.startup->splash());
    }
};

TESSARY_GUI_TEST_MAIN(TestProductSplash)
#include "tst_productsplash.moc"
