/*
 * Checks small text and host helpers against fixed expected values. QtTest calls a slot ending in
 * _data first and then runs the slot of the same base name once for each row it added. The checks
 * share no state, so they can run alone or in another order.
 */
#include "settings/macros/studioutilities.h"

#include <QTest>

class TestStudioUtilities : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void extensions();
    void tabs_data();
    void tabs();
    void thousands_data();
    void thousands();
    void clang();
};

void TestStudioUtilities::extensions()
{
    QCOMPARE(cppSourceFileExtensions(),
             QStringList({"cpp", "cxx", "cc", "cppm", "cxxm", "ccm", "ixx"}));
    const QStringList headers = cppHeaderFileExtensions();
    QCOMPARE(headers.size(), 5);
    QCOMPARE(headers, QStringList({"hpp", "hxx", "hh", "", "ipp"}));
    // A null QString compares equal to an empty one, so this finds the "" in fourth place.
    QVERIFY(headers.contains(QString()));
}

void TestStudioUtilities::tabs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("expanded");
    // The "a" fills column 0, so the tab runs from column 1 to the stop at 4: three spaces.
    // Starting at column 2 leaves room for one.
    QTest::newRow("from column 0") << "a\tb" << 4 << 0 << "a   b";
    QTest::newRow("from column 2") << "a\tb" << 4 << 2 << "a b";
    QTest::newRow("at a stop") << "\tx" << 4 << 0 << "    x";
    // With stops every 3 columns, the first tab goes from 2 to 3 and the second from 3 to 6, four
    // spaces in all.
    QTest::newRow("two tabs") << "ab\t\tc" << 3 << 0 << "ab    c";
    QTest::newRow("no tab") << "plain" << 4 << 0 << "plain";
    QTest::newRow("width 1") << "a\tb" << 1 << 0 << "a b";
    QTest::newRow("width 0 taken as 1") << "a\tb" << 0 << 0 << "a b";
    QTest::newRow("negative start") << "\tb" << 4 << -4 << "    b";
}

void TestStudioUtilities::tabs()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, start);
    QTEST(expandTabs(text, width, start), "expanded");
}

void TestStudioUtilities::thousands_data()
{
    QTest::addColumn<quint64>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << quint64(0) << "0";
    QTest::newRow("999") << quint64(999) << "999";
    QTest::newRow("1000") << quint64(1000) << "1,000";
    QTest::newRow("1234567") << quint64(1234567) << "1,234,567";
    // Zeros inside a group must stay: 12005 gives "12,005", not "12,5".
    QTest::newRow("12005") << quint64(12005) << "12,005";
    QTest::newRow("largest") << quint64(18446744073709551615ULL) << "18,446,744,073,709,551,615";
}

void TestStudioUtilities::thousands()
{
    QFETCH(quint64, number);
    QTEST(formatWithThousandsSeparators(number), "text");
}

void TestStudioUtilities::clang()
{
    QVERIFY(clangSupportedOnHost());
    QCOMPARE(clangHostRequirementMessage(), QStringLiteral("Clang requires Mac OS X 10.9 Mavericks or later"));
}

QTEST_APPLESS_MAIN(TestStudioUtilities)
#include "tst_studioutilities.moc"
