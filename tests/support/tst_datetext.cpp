/*
 * Checks the texts made for dates: the group heading with its order number, the short text
 * relative to today, and the date with time, along with the millisecond clock. The tables pass
 * today as an argument, so their rows give the same result on any day; only clockAdvances depends
 * on the real clock. initTestCase sets an English default locale before the first test, as the
 * expected names are English.
 */
#include "support/datetext.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTest>
#include <QTime>

class TestDateText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void groupName_data();
    void groupName();
    void relativeDate_data();
    void relativeDate();
    void dateTime_data();
    void dateTime();
    void clockAdvances();
};

void TestDateText::initTestCase()
{
    // Month and weekday names taken from the default locale would otherwise follow the machine's
    // settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestDateText::groupName_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("order");

    const QDate wednesday(2026, 12, 16);
    // daysBefore counts back from Wednesday the 16th, so -1 is the 17th. Weeks start on Monday:
    // this one began on the 14th, and the 7th to the 13th are last week.
    auto row = [&](const char *name, int daysBefore, const char *heading, int order) {
        QTest::newRow(name) << wednesday << wednesday.addDays(-daysBefore) << QString::fromLatin1(heading) << order;
    };
    row("tomorrow", -1, "Future", 1);
    row("next year", -400, "Future", 1);
    row("today", 0, "Today", 0);
    row("yesterday", 1, "Yesterday", -1);
    row("this week's Monday", 2, "Last Seven Days", -2);
    row("six days", 6, "Last Seven Days", -2);
    // Six days back, the 10th, lies in last week too, but there the seven-day rule comes first.
    // The 9th is the first day named by its week.
    row("seven days", 7, "Last Week", -3);
    row("last week's Monday (nine days)", 9, "Last Week", -3);
    row("Sunday before last week", 10, "Two Weeks Ago", -4);
    row("Monday two weeks ago", 16, "Two Weeks Ago", -4);
    row("Sunday before that", 17, "Three Weeks Ago", -5);
    row("Monday three weeks ago", 23, "Three Weeks Ago", -5);
    row("Sunday before that too", 24, "Last Month", -6);
    row("first of last month", 45, "Last Month", -6);
    row("end of the month before", 46, "Older", -7);
    row("364 days", 364, "Older", -7);
    row("365 days", 365, "Ancient", -8);
    row("a year and a week, same week number", 371, "Ancient", -8);

    // Late in a month, the start of the same month is "Last Month".
    QTest::newRow("early this month") << QDate(2026, 12, 30) << QDate(2026, 12, 4) << "Last Month" << -6;
    // On a Sunday the week that began on Monday the 14th is still the current one, so in the next
    // row the 7th, 13 days back, still counts as last week.
    QTest::newRow("Sunday today") << QDate(2026, 12, 20) << QDate(2026, 12, 14) << "Last Seven Days" << -2;
    QTest::newRow("Sunday today, last week") << QDate(2026, 12, 20) << QDate(2026, 12, 7) << "Last Week" << -3;
}

void TestDateText::groupName()
{
    QFETCH(QDate, today);
    QFETCH(QDate, date);
    QFETCH(QString, heading);
    QFETCH(int, order);
    // 99 lies outside the orders in the table, 1 down to -8, so a call that leaves found unset
    // fails the check.
    int found = 99;
    QCOMPARE(dateGroupName(date, today, &found), heading);
    QCOMPARE(found, order);
    QCOMPARE(dateGroupName(date, today), heading);
}

void TestDateText::relativeDate_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("monthOnly");
    QTest::addColumn<QString>("text");

    const QDate wednesday(2026, 12, 16);
    QTest::newRow("today") << wednesday << wednesday << false << "Today";
    QTest::newRow("yesterday") << wednesday << QDate(2026, 12, 15) << false << "Yesterday";
    QTest::newRow("Monday this week") << wednesday << QDate(2026, 12, 14) << false << "Monday";
    // A day still to come in the same week gets its weekday name, and monthOnly doesn't change
    // that.
    QTest::newRow("later this week") << wednesday << QDate(2026, 12, 19) << true << "Saturday";
    QTest::newRow("last week") << wednesday << QDate(2026, 12, 9) << false << "Dec 9";
    QTest::newRow("last week, month only") << wednesday << QDate(2026, 12, 9) << true << "Dec";
    QTest::newRow("earlier this year") << wednesday << QDate(2026, 3, 5) << false << "Mar 5";
    QTest::newRow("another year") << wednesday << QDate(2025, 12, 16) << false << "Dec 2025";
    QTest::newRow("another year, month only") << wednesday << QDate(2025, 12, 16) << true << "Dec 2025";
    // Both days lie in ISO week 1 of 2026, but the calendar years differ.
    QTest::newRow("new year's day") << QDate(2026, 1, 1) << QDate(2025, 12, 30) << false << "Dec 2025";
    QTest::newRow("new year's eve from the 2nd") << QDate(2026, 1, 2) << QDate(2025, 12, 31) << false << "Dec 2025";
}

void TestDateText::relativeDate()
{
    QFETCH(QDate, today);
    QFETCH(QDate, date);
    QFETCH(bool, monthOnly);
    QFETCH(QString, text);
    QCOMPARE(relativeDateText(date, monthOnly, today), text);
}

void TestDateText::dateTime_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<QString>("text");
    // The day comes before the month, and both are padded to two digits.
    QTest::newRow("leading zeros") << QDateTime(QDate(2026, 3, 5), QTime(9, 7)) << "05/03/2026 09:07";
    QTest::newRow("seconds dropped") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)) << "31/12/1999 23:59";
    QTest::newRow("invalid") << QDateTime() << "(not available)";
}

void TestDateText::dateTime()
{
    QFETCH(QDateTime, dateTime);
    QFETCH(QString, text);
    QCOMPARE(dateTimeText(dateTime), text);
}

void TestDateText::clockAdvances()
{
    const quint32 before = millisecondClock();
    // The casts keep the low 32 bits of the time. If before were 0xfffffff0 and expected 0x10, the
    // unsigned difference would still be right: 0x20, or 32 ms.
    const quint32 expected = quint32(quint64(QDateTime::currentMSecsSinceEpoch()));
    // Differences survive the wrap-around of the 32-bit value.
    QVERIFY(quint32(expected - before) < 1000u);
    // With today left out, the current date has to be used.
    QCOMPARE(dateGroupName(QDate::currentDate()), QStringLiteral("Today"));
    QCOMPARE(relativeDateText(QDate::currentDate(), false), QStringLiteral("Today"));
}

QTEST_APPLESS_MAIN(TestDateText)
#include "tst_datetext.moc"
