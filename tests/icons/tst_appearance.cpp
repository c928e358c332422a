/*
 * Checks that the appearance flag starts clear and that every value written is read back, also
 * when the same value is written twice.
 */
#include "icons/appearance.h"

#include "tests/guitest.h"

class TestAppearance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Nothing sets the flag on its own: a process starts with light images.
    void clearAtStart() { QVERIFY(!isDarkAppearance()); }

    void setAndRead_data()
    {
        QTest::addColumn<QList<bool>>("settings");
        QTest::newRow("dark") << QList<bool>{true};
        QTest::newRow("dark then light") << QList<bool>{true, false};
        QTest::newRow("set twice") << QList<bool>{true, true};
    }
    void setAndRead()
    {
        QFETCH(QList<bool>, settings);
        for (bool dark : settings) {
            setDarkAppearance(dark);
            QCOMPARE(isDarkAppearance(), dark);
        }
        // The flag outlives the row, so each row leaves it light for the next.
        setDarkAppearance(false);
    }
};

TESSARY_GUI_TEST_MAIN(TestAppearance)

#include "tst_appearance.moc"
