// Date objects: the Julian-day time value, getters, setters and texts, run
// through evaluated scripts with the local time zone pinned to UTC+2.
#include "tests/script/evaltestutil.h"

#include "script/esnativedate.h"

#include <QTest>

#include <cmath>
#include <ctime>

namespace {

// `var d` holding the time value: a Date made without arguments, then set.
QString dateAt(const char *timeValue)
{
    // The value has to go in through setTime, because a Date built with an argument reads 0, as
    // the rows for new Date(x) show. The text ends in a space, so a row can append its own
    // expression and have that one evaluated last.
    return QStringLiteral("var d = new Date(); d.setTime(%1); ").arg(QLatin1String(timeValue));
}

// Time values of local dates: JDN * 86400000 + milliseconds of the day.
const char *const Noon19700102 = "210866932800000";      // 1970-01-02 12:00
// JDN 2460325 * 86400000 = 212572080000000, plus 37230040 for 10:20:30.040 (36000000 + 1200000 +
// 30000 + 40). The milliseconds are non-zero so that a setter that loses them shows up in the rows
// below.
const char *const Morning20240115 = "212572117230040";   // 2024-01-15 10:20:30.040 (Monday)
// JDN 2460411 * 86400000 = 212579510400000, plus 28800000 for eight hours. April is needed because
// day 31 must be missing from the month while still being a number that other months accept.
const char *const Morning20240410 = "212579539200000";   // 2024-04-10 08:00 (30-day month)
// JDN 2460317. The weekday follows from (JDN + 1) mod 7 with Sunday as 0: 2460318 mod 7 is 0 here,
// and the Saturday below, one day earlier, gives 6. Together they cover both ends of the range.
const char *const Noon20240107 = "212571432000000";      // a Sunday
const char *const Noon20240106 = "212571345600000";      // a Saturday

} // namespace

class TestDates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Two hours east of UTC all year, so getTime has a known offset.
        qputenv("TZ", "XYZ-2");
        // POSIX counts TZ offsets westward, so "XYZ-2" means two hours ahead of UTC, and with no
        // daylight rule in the string there is no summer shift. tzset makes the C library read the
        // new value, which has to happen before a row converts a time.
        tzset();
    }

    void evaluates_data()
    {
        QTest::addColumn<QString>("source");
        // Expected texts are in the form the evaluator prints: a string result keeps its double
        // quotes, a number or boolean stands bare, and an uncaught error reads "throw", its type
        // and its message.
        QTest::addColumn<QString>("expected");
        const QString noon = dateAt(Noon19700102);
        const QString morning = dateAt(Morning20240115);
        // JDN 2440588 * 86400000 = 210866803200000 is the start of 1970-01-01; a day and a half,
        // 129600000, brings it to noon on the 2nd. valueOf counts from JDN 0 in local time, unlike
        // getTime in the next row.
        QTest::newRow("valueOf is the Julian-day time value") << noon + "d.valueOf()" << "210866932800000";
        // Local noon on 2 January is 129600000 ms after local midnight on 1 January 1970. Taking
        // off the two hours of the pinned zone, 7200000, leaves 122400000. A different TZ would
        // change this number.
        QTest::newRow("getTime is milliseconds since 1970 in UTC") << noon + "d.getTime()" << "122400000";
        // The day of the month is not padded ("2"), while hours, minutes and seconds have two
        // digits, and the year comes last.
        QTest::newRow("toString") << noon + "d.toString()" << "\"Fri Jan 2 12:00:00 1970\"";
        QTest::newRow("toUTCString is toString") << noon + "d.toUTCString()" << "\"Fri Jan 2 12:00:00 1970\"";
        QTest::newRow("toLocaleString") << noon + "d.toLocaleString()" << "\"Fri Jan 2 12:00:00 1970\"";
        QTest::newRow("toDateString") << noon + "d.toDateString()" << "\"Fri Jan 2 1970\"";
        QTest::newRow("toLocaleDateString") << noon + "d.toLocaleDateString()" << "\"Fri Jan 2 1970\"";
        QTest::newRow("toTimeString") << noon + "d.toTimeString()" << "\"12:00:00\"";
        QTest::newRow("toLocaleTimeString") << noon + "d.toLocaleTimeString()" << "\"12:00:00\"";
        // Adding to a string takes the Date's text, while the subtraction in the next row takes
        // its number. The two rows together pin both conversions.
        QTest::newRow("a Date converts to its text") << noon + "'' + d" << "\"Fri Jan 2 12:00:00 1970\"";
        QTest::newRow("a Date converts to its number") << noon + "d - 0" << "210866932800000";
        // Getters.
        QTest::newRow("getFullYear") << morning + "d.getFullYear()" << "2024";
        QTest::newRow("getMonth of January is 0") << morning + "d.getMonth()" << "0";
        QTest::newRow("getDate") << morning + "d.getDate()" << "15";
        QTest::newRow("getDay of a Monday") << morning + "d.getDay()" << "1";
        QTest::newRow("getDay of a Sunday") << dateAt(Noon20240107) + "d.getDay()" << "0";
        QTest::newRow("getDay of a Saturday") << dateAt(Noon20240106) + "d.getDay()" << "6";
        QTest::newRow("getHours") << morning + "d.getHours()" << "10";
        QTest::newRow("getMinutes") << morning + "d.getMinutes()" << "20";
        QTest::newRow("getSeconds") << morning + "d.getSeconds()" << "30";
        QTest::newRow("getMilliseconds") << morning + "d.getMilliseconds()" << "40";
        // The pinned zone is two hours east, so a real UTC reading would give hour 8. The expected
        // 10 shows that these getters read the same local fields.
        QTest::newRow("UTC getters are the local ones")
            << morning + "[d.getUTCFullYear(), d.getUTCMonth(), d.getUTCDate(), d.getUTCDay(), d.getUTCHours(), "
                         "d.getUTCMinutes(), d.getUTCSeconds(), d.getUTCMilliseconds()].join()"
            << "\"2024,0,15,1,10,20,30,40\"";
        // The answer is 0 even though the zone is set to UTC+2, in line with the UTC getters that
        // return local fields. The offset shows up in getTime instead.
        QTest::newRow("getTimezoneOffset") << "(new Date()).getTimezoneOffset()" << "0";
        QTest::newRow("getTimezoneOffset needs no Date")
            << "var o = {}; o.f = Date.prototype.getTimezoneOffset; o.f()" << "0";
        QTest::newRow("getHours and getUTCHours agree")
            << "var d = new Date(); d.getHours() == d.getUTCHours()" << "true";
        // Near 2.1e14 a double still resolves 1/32, so the added 0.75 really is stored and it is
        // the getter that has to drop it. Rounding would give 41.
        QTest::newRow("a fraction of a millisecond is dropped") << morning + "d.setTime(d.valueOf() + 0.75); "
                                                                             "d.getMilliseconds()"
                                                                 << "40";
        // Setters with and without their optional arguments.
        QTest::newRow("setMinutes changes only the minutes") << morning + "d.setMinutes(30)" << "212572117830040";
        // Ten minutes forward and 15 seconds back: + 600000 - 15000. The 40 ms remain because the
        // third argument is absent.
        QTest::newRow("setMinutes with seconds keeps milliseconds") << morning + "d.setMinutes(30, 15)"
                                                                   << "212572117815040";
        // toString shows no milliseconds, so the row appends them after a dot: "2024" + "." + 4.
        // The same trick gives "2000.40" in the setFullYear row.
        QTest::newRow("setHours with all parts") << morning + "d.setHours(1, 2, 3, 4); d.toString() + '.' + "
                                                              "d.getMilliseconds()"
                                                 << "\"Mon Jan 15 01:02:03 2024.4\"";
        // Time parts may overflow: hour 25 is one day and one hour, so the 15th becomes the 16th.
        // Date parts behave differently, as the setDate and setMonth rows show.
        QTest::newRow("setHours carries into the next day") << morning + "d.setHours(25); d.getDate()" << "16";
        QTest::newRow("setSeconds") << morning + "d.setSeconds(5); d.toTimeString()" << "\"10:20:05\"";
        QTest::newRow("setMilliseconds floors") << morning + "d.setMilliseconds(7.9); d.getMilliseconds()" << "7";
        QTest::newRow("setUTCMinutes is setMinutes") << morning + "d.setUTCMinutes(30)" << "212572117830040";
        QTest::newRow("setDate") << morning + "d.setDate(31); d.toString()" << "\"Wed Jan 31 10:20:30 2024\"";
        // A day the month lacks makes the value NaN. It does not roll over to 1 May, which is what
        // script authors may know from other engines.
        QTest::newRow("setDate(31) in a 30-day month") << dateAt(Morning20240410) + "d.setDate(31)" << "NaN";
        QTest::newRow("setDate(0) does not carry") << morning + "d.setDate(0)" << "NaN";
        QTest::newRow("setMonth(1, 29) in a leap year") << morning + "d.setMonth(1, 29); d.toString()"
                                                        << "\"Thu Feb 29 10:20:30 2024\"";
        // From 15 January to 29 February is 45 days, and 45 * 86400000 = 3888000000 added to the
        // morning value gives this number, so the time of day is unchanged.
        QTest::newRow("setMonth(1, 29) keeps the time") << morning + "d.setMonth(1, 29)" << "212576005230040";
        QTest::newRow("setMonth(12) does not carry") << morning + "d.setMonth(12)" << "NaN";
        QTest::newRow("setMonth keeps the day") << morning + "d.setMonth(11); d.toDateString()"
                                                << "\"Sun Dec 15 2024\"";
        QTest::newRow("setFullYear(2000) keeps month, day and time")
            << morning + "d.setFullYear(2000); d.toString() + '.' + d.getMilliseconds()"
            << "\"Sat Jan 15 10:20:30 2000.40\"";
        // 2023 has no 29 February, so the three parts together name no date. Year, month and day
        // are judged as one date, not one after another.
        QTest::newRow("setFullYear with month and day") << morning + "d.setFullYear(2023, 1, 29)" << "NaN";
        QTest::newRow("setFullYear of a fraction truncates") << morning + "d.setFullYear(1999.9); d.getFullYear()"
                                                             << "1999";
        QTest::newRow("setFullYear of NaN") << morning + "d.setFullYear(NaN)" << "NaN";
        QTest::newRow("setUTCFullYear is setFullYear") << morning + "d.setUTCFullYear(2000); d.getFullYear()"
                                                       << "2000";
        QTest::newRow("a setter stores what it answers") << morning + "d.setDate(20) == d.valueOf()" << "true";
        // setTime and the store rule.
        QTest::newRow("setTime(1e16) stores NaN") << "var d = new Date(); d.setTime(1e16); d.valueOf()" << "NaN";
        QTest::newRow("setTime(8.64e15) is kept") << "var d = new Date(); d.setTime(8.64e15)" << "8640000000000000";
        // The store keeps the fraction; dropping it is left to the getters, as the 0.75 row above
        // shows.
        QTest::newRow("setTime(5.7) is kept") << "var d = new Date(); d.setTime(5.7); d.valueOf()" << "5.7";
        // Dividing 1 by the result tells the zeros apart, since +0 gives Infinity and -0 gives
        // -Infinity, while both print as 0.
        QTest::newRow("setTime(-0) stores +0") << "var d = new Date(); 1 / d.setTime(-0)" << "Infinity";
        QTest::newRow("setTime converts") << "var d = new Date(); d.setTime('12')" << "12";
        // Infinity comes back as it is, unlike the finite 1e16 above. It still has no calendar
        // date, which the text row for -1 / 0 checks.
        QTest::newRow("setTime of infinity") << "var d = new Date(); d.setTime(1 / 0)" << "Infinity";
        // Time values without a calendar date.
        QTest::newRow("getters of NaN") << "var d = new Date(); d.setTime(NaN); d.getFullYear()" << "NaN";
        QTest::newRow("getTime of NaN") << "var d = new Date(); d.setTime(NaN); d.getTime()" << "NaN";
        QTest::newRow("text of NaN") << "var d = new Date(); d.setTime(NaN); d.toString()" << "\"Invalid Date\"";
        QTest::newRow("text of infinity") << "var d = new Date(); d.setTime(-1 / 0); d.toTimeString()"
                                          << "\"Invalid Date\"";
        // A negative value is a legal number to store but lies before the first day the calendar
        // covers, so getters answer NaN and texts "Invalid Date" while valueOf still returns it.
        QTest::newRow("getters before JDN 0") << "var d = new Date(); d.setTime(-1); d.getHours()" << "NaN";
        QTest::newRow("text before JDN 0") << "var d = new Date(); d.setTime(-1e300); d.toDateString()"
                                           << "\"Invalid Date\"";
        QTest::newRow("valueOf before JDN 0 is the value") << "var d = new Date(); d.setTime(-1); d.valueOf()"
                                                            << "-1";
        QTest::newRow("setters of NaN stay NaN") << "var d = new Date(); d.setTime(NaN); d.setHours(1)" << "NaN";
        // JDN 0 is 24 November of year -4714, so 1 January of that same year falls before it and
        // the setter's result has no text.
        QTest::newRow("a date before JDN 0 made by a setter")
            << "var d = new Date(); d.setTime(0); d.setFullYear(-4714, 0, 1); d.toString()" << "\"Invalid Date\"";
        QTest::newRow("Date.prototype is NaN") << "Date.prototype.valueOf()" << "NaN";
        QTest::newRow("Date.prototype.length") << "Date.prototype.length" << "7";
        // new Date with arguments holds no value: every method reads 0.
        QTest::newRow("new Date(0)") << "(new Date(0)).valueOf()" << "0";
        QTest::newRow("new Date(2020, 1, 1)") << "(new Date(2020, 1, 1)).valueOf()" << "0";
        // The argument 1 leaves no trace: the value reads 0, which is the first instant of JDN 0.
        QTest::newRow("new Date(x) is midnight of JDN 0") << "(new Date(1)).toString()"
                                                          << "\"Mon Nov 24 00:00:00 -4714\"";
        QTest::newRow("new Date(x) setters start from 0") << "var d = new Date(5); d.setMilliseconds(9)" << "9";
        QTest::newRow("new Date() is now") << "(new Date()).getFullYear() >= 2024" << "true";
        // Foreign objects and the constructor called as a function.
        QTest::newRow("getHours on a plain object")
            << "var o = {}; o.g = Date.prototype.getHours; o.g()" << "throw TypeError: Date object required";
        QTest::newRow("setTime on a plain object") << "var o = {}; o.s = Date.prototype.setTime; o.s(5)"
                                                   << "throw TypeError: Date object required";
        QTest::newRow("toString on a plain object") << "var o = {}; o.s = Date.prototype.toString; o.s()"
                                                    << "throw TypeError: Date object required";
        // The argument's valueOf throws its own error by reading a property of undefined. If the
        // this test came first, the message would be "Date object required", so the message alone
        // reveals the order.
        QTest::newRow("setters convert the first argument before the this test")
            << "var o = {}; o.s = Date.prototype.setTime; o.s({valueOf: function () { return undefined.x; }})"
            << "throw TypeError: can't convert undefined to an object";
        QTest::newRow("Date(1)") << "Date(1)" << "throw Error: bad signature in builtin call";
        QTest::newRow("Date()") << "Date()" << "throw Error: bad signature in builtin call";
        QTest::newRow("no Date.parse") << "typeof Date.parse + typeof Date.UTC" << "\"undefinedundefined\"";
        QTest::newRow("methods are not enumerable") << "var n = 0; for (var k in Date.prototype) n++; n" << "0";
    }

    void evaluates()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        const QString actual = evaluateText(source);
        // Both texts go into the failure message, because QVERIFY2 by itself would report just
        // that the condition was false.
        QVERIFY2(meetsExpectation(actual, expected), qPrintable(actual + QStringLiteral(" / ") + expected));
    }

    // A foreign object's value stays untouched by a refused setter.
    void refusedSetterLeavesTheObject()
    {
        // Both evaluations share one context, so the second can still see the variable o that the
        // first one made before it threw.
        auto context = newContext();
        QCOMPARE(evaluateText(context.get(), "var o = new Number(3); o.s = Date.prototype.setTime; o.s(5)"),
                 QStringLiteral("throw TypeError: Date object required"));
        QCOMPARE(evaluateText(context.get(), "o.valueOf()"), QStringLiteral("3"));
    }

    void julianDays_data()
    {
        QTest::addColumn<double>("year");
        // Months count from 0 here, as in scripts, so 10 is November. The localDateTime table
        // further down uses QDate months, which count from 1.
        QTest::addColumn<double>("month");
        QTest::addColumn<double>("day");
        QTest::addColumn<double>("jdn");
        QTest::newRow("1970-01-01") << 1970.0 << 0.0 << 1.0 << 2440588.0;
        QTest::newRow("2000-02-29") << 2000.0 << 1.0 << 29.0 << 2451604.0;
        // 1900 is divisible by 100 but not by 400, so it is no leap year, while 2000 in the row
        // above is. The pair fixes the Gregorian rule.
        QTest::newRow("1900-02-29 does not exist") << 1900.0 << 1.0 << 29.0 << double(NAN);
        QTest::newRow("the first day, 4714 BC") << -4714.0 << 10.0 << 24.0 << 0.0;
        // Each part loses its fraction first: 1970.7, 0.9 and 1.9 become 1970, 0 and 1, the same
        // date as the first row. Rounding would give 2 February 1971.
        QTest::newRow("fractions truncate") << 1970.7 << 0.9 << 1.9 << 2440588.0;
        QTest::newRow("month 12") << 1970.0 << 12.0 << 1.0 << double(NAN);
        QTest::newRow("month -1") << 1970.0 << -1.0 << 1.0 << double(NAN);
        QTest::newRow("infinite year") << double(INFINITY) << 0.0 << 1.0 << double(NAN);
        // The year is finite, so a check for infinity alone would let it through, yet it is far
        // too large for an integer year.
        QTest::newRow("year beyond the library") << 1e300 << 0.0 << 1.0 << double(NAN);
    }

    void julianDays()
    {
        QFETCH(double, year);
        QFETCH(double, month);
        QFETCH(double, day);
        QFETCH(double, jdn);
        const double actual = ESNativeDate::makeDay(year, month, day);
        // NaN gets its own branch because it equals nothing, itself included. QCOMPARE on doubles
        // allows a relative error near 1e-12, far less than one day in 2440588, so a result one
        // day off still fails.
        if (std::isnan(jdn))
            QVERIFY2(std::isnan(actual), qPrintable(QString::number(actual)));
        else
            QCOMPARE(actual, jdn);
    }

    void localDateTime_data()
    {
        QTest::addColumn<double>("timeValue");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("millisecondOfDay");
        // The date library counts no year 0: 4714 BC is its year -4714.
        QTest::newRow("start of JDN 0") << 0.0 << true << -4714 << 11 << 24 << 0;
        QTest::newRow("1970-01-02 noon") << 210866932800000.0 << true << 1970 << 1 << 2 << 43200000;
        // 210866803200000 + 86399999: one millisecond more would be midnight of 2 January, so this
        // row catches a day split that rounds up.
        QTest::newRow("last millisecond of a day") << 210866889599999.0 << true << 1970 << 1 << 1 << 86399999;
        QTest::newRow("fraction dropped") << 210866932800000.75 << true << 1970 << 1 << 2 << 43200000;
        // 8.64e15 / 86400000 is exactly 100000000 days, hence midnight with 0 ms left over.
        QTest::newRow("largest stored value") << 8.64e15 << true << 269078 << 8 << 7 << 0;
        // The sign has to be tested before the fraction is dropped; truncating first would turn
        // -0.5 into 0 and pass it off as the start of JDN 0.
        QTest::newRow("negative") << -0.5 << false << 0 << 0 << 0 << 0;
        QTest::newRow("NaN") << double(NAN) << false << 0 << 0 << 0 << 0;
        QTest::newRow("infinity") << double(INFINITY) << false << 0 << 0 << 0 << 0;
        QTest::newRow("beyond any stored value") << 1e300 << false << 0 << 0 << 0 << 0;
    }

    void localDateTime()
    {
        QFETCH(double, timeValue);
        QFETCH(bool, valid);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, millisecondOfDay);
        QDate date;
        QTime time;
        // For an invalid value the return is all that is checked. The zeros in those rows are
        // placeholders, and the function is not held to any content for date and time.
        QCOMPARE(ESNativeDate::localDateTime(timeValue, &date, &time), valid);
        if (!valid)
            return;
        QCOMPARE(date.year(), year);
        QCOMPARE(date.month(), month);
        QCOMPARE(date.day(), day);
        QCOMPARE(time.msecsSinceStartOfDay(), millisecondOfDay);
    }
};

QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
