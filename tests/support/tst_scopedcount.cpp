// A counted level: held while its scope lasts, given back on every way out
// (an exception included) unless kept.

#include "support/hexception.h"
#include "support/scopedcount.h"

#include <QTest>

class TestScopedCount : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void level_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<int>("after");
        QTest::newRow("left normally") << false << false << 1;
        QTest::newRow("left by an exception") << false << true << 1;
        QTest::newRow("kept") << true << false << 2;
        QTest::newRow("kept, then an exception") << true << true << 2;
    }
    // An outer level holds the counter at 1 around the inner one.
    void level()
    {
        QFETCH(bool, keep);
        QFETCH(bool, fail);
        QFETCH(int, after);
        int counter = 0;
        const ScopedCount outer(counter);
        try {
            ScopedCount inner(counter);
            QCOMPARE(inner.value(), 2);
            if (keep)
                inner.keep();
            if (fail)
                throw HException("stop");
        } catch (const HException &) {
            QVERIFY(fail);
        }
        QCOMPARE(counter, after);
        QCOMPARE(outer.value(), after);
    }
};

QTEST_APPLESS_MAIN(TestScopedCount)
#include "tst_scopedcount.moc"
