/*
 * Implements script dates on a time value that counts local milliseconds from Julian day 0, not
 * from 1970. install gives each function an id, and call folds each UTC id into its local twin
 * before choosing between text, field and the setters. localDateTime splits a time value into a
 * QDate and a QTime, and timeValueOf joins them again. Setters split the old value, replace some
 * parts, and pass the sum through storedTimeValue before it is kept in the object. NaN marks an
 * invalid date and flows through the arithmetic without special cases.
 */
#include "script/esnativedate.h"

#include "script/escontext.h"
#include "script/esname.h"
#include "script/esobject.h"

#include <cmath>
#include <iterator>

namespace {

// The order matters. dateLocalMethod relies on local and UTC ids alternating, and call compares
// ranges: text methods up to DateToLocaleTimeString, setters from DateSetTime, time of day from
// DateSetMilliseconds, calendar from DateSetDate. DateToUTCString may stand last because it is
// folded away before those tests.
enum DateMethod {
    DateConstructor = 0,
    DateToString,
    DateToDateString,
    DateToTimeString,
    DateToLocaleString,
    DateToLocaleDateString,
    DateToLocaleTimeString,
    DateValueOf,
    DateGetTime,
    DateGetFullYear,  // from here to DateGetUTCMilliseconds: local, then UTC
    DateGetUTCFullYear,
    DateGetMonth,
    DateGetUTCMonth,
    DateGetDate,
    DateGetUTCDate,
    DateGetDay,
    DateGetUTCDay,
    DateGetHours,
    DateGetUTCHours,
    DateGetMinutes,
    DateGetUTCMinutes,
    DateGetSeconds,
    DateGetUTCSeconds,
    DateGetMilliseconds,
    DateGetUTCMilliseconds,
    DateGetTimezoneOffset,
    DateSetTime,
    DateSetMilliseconds,  // from here to DateSetUTCFullYear: local, then UTC
    DateSetUTCMilliseconds,
    DateSetSeconds,
    DateSetUTCSeconds,
    DateSetMinutes,
    DateSetUTCMinutes,
    DateSetHours,
    DateSetUTCHours,
    DateSetDate,
    DateSetUTCDate,
    DateSetMonth,
    DateSetUTCMonth,
    DateSetFullYear,
    DateSetUTCFullYear,
    DateToUTCString,
};

constexpr double MillisecondsPerHour = 3600000.0;
constexpr double MillisecondsPerMinute = 60000.0;
constexpr double MillisecondsPerSecond = 1000.0;
// The last day a stored time value reaches; later days are not handed to
// the date library (their years would not fit its integers).
constexpr double LastDateDay = ESNativeDate::MaximumTimeValue / ESNativeDate::MillisecondsPerDay;
// Years a calendar date may name.
constexpr double LargestYear = 1e9;

// The local method that a UTC method stands for.
int dateLocalMethod(int methodId)
{
    // An odd distance from the start of the range means a UTC id. DateGetUTCHours is 18, 9 past
    // DateGetFullYear, so it becomes 17, DateGetHours; DateGetHours itself is 8 past and stays.
    if (methodId >= DateGetFullYear && methodId <= DateGetUTCMilliseconds)
        return methodId - (methodId - DateGetFullYear) % 2;
    // A range of its own, because the two ids in between have no twin: one range over both would
    // turn DateSetTime into DateGetTimezoneOffset.
    if (methodId >= DateSetMilliseconds && methodId <= DateSetUTCFullYear)
        return methodId - (methodId - DateSetMilliseconds) % 2;
    return methodId == DateToUTCString ? DateToString : methodId;
}

// The hour, minute, second and millisecond of a time value with a date.
void dateTimeOfDay(double timeValue, double parts[4])
{
    // Whole days are multiples of 24 hours, so the day drops out of the remainders. A time of
    // 12307500 gives hour 3, minute 205 mod 60 = 25, second 12307 mod 60 = 7 and millisecond 500.
    // NaN gives four NaN parts.
    parts[0] = std::fmod(std::floor(timeValue / MillisecondsPerHour), 24);
    parts[1] = std::fmod(std::floor(timeValue / MillisecondsPerMinute), 60);
    parts[2] = std::fmod(std::floor(timeValue / MillisecondsPerSecond), 60);
    parts[3] = std::fmod(timeValue, MillisecondsPerSecond);
}

} // namespace

void ESNativeDate::install(ESContext *context)
{
    ESMethodDescriptor descriptor;
    defineMethod(&descriptor, "Date", "Date", 1, true, DateConstructor);
    context->defineNativeConstructor(descriptor, context->datePrototype(), this);
    context->putDontEnum(context->datePrototype(), esNames().length, ESValue::number(7));
    // localDateTime refuses NaN, so fields read from this value are NaN and its text is "Invalid
    // Date".
    context->datePrototype()->value = ESValue::nan();
    // UTC functions have rows and ids of their own even though call treats them like the local
    // ones.
    static const ESMethodRow methods[] = {
        {"toString", "Date.prototype.toString", 0, DateToString},
        {"toDateString", "Date.prototype.toDateString", 0, DateToDateString},
        {"toTimeString", "Date.prototype.toTimeString", 0, DateToTimeString},
        {"toLocaleString", "Date.prototype.toLocaleString", 0, DateToLocaleString},
        {"toLocaleDateString", "Date.prototype.toLocaleDateString", 0, DateToLocaleDateString},
        {"toLocaleTimeString", "Date.prototype.toLocaleTimeString", 0, DateToLocaleTimeString},
        {"valueOf", "Date.prototype.valueOf", 0, DateValueOf},
        {"getTime", "Date.prototype.getTime", 0, DateGetTime},
        {"getFullYear", "Date.prototype.getFullYear", 0, DateGetFullYear},
        {"getUTCFullYear", "Date.prototype.getUTCFullYear", 0, DateGetUTCFullYear},
        {"getMonth", "Date.prototype.getMonth", 0, DateGetMonth},
        {"getUTCMonth", "Date.prototype.getUTCMonth", 0, DateGetUTCMonth},
        {"getDate", "Date.prototype.getDate", 0, DateGetDate},
        {"getUTCDate", "Date.prototype.getUTCDate", 0, DateGetUTCDate},
        {"getDay", "Date.prototype.getDay", 0, DateGetDay},
        {"getUTCDay", "Date.prototype.getUTCDay", 0, DateGetUTCDay},
        {"getHours", "Date.prototype.getHours", 0, DateGetHours},
        {"getUTCHours", "Date.prototype.getUTCHours", 0, DateGetUTCHours},
        {"getMinutes", "Date.prototype.getMinutes", 0, DateGetMinutes},
        {"getUTCMinutes", "Date.prototype.getUTCMinutes", 0, DateGetUTCMinutes},
        {"getSeconds", "Date.prototype.getSeconds", 0, DateGetSeconds},
        {"getUTCSeconds", "Date.prototype.getUTCSeconds", 0, DateGetUTCSeconds},
        {"getMilliseconds", "Date.prototype.getMilliseconds", 0, DateGetMilliseconds},
        {"getUTCMilliseconds", "Date.prototype.getUTCMilliseconds", 0, DateGetUTCMilliseconds},
        {"getTimezoneOffset", "Date.prototype.getTimezoneOffset", 0, DateGetTimezoneOffset},
        {"setTime", "Date.prototype.setTime", 1, DateSetTime},
        {"setMilliseconds", "Date.prototype.setMilliseconds", 1, DateSetMilliseconds},
        {"setUTCMilliseconds", "Date.prototype.setUTCMilliseconds", 1, DateSetUTCMilliseconds},
        {"setSeconds", "Date.prototype.setSeconds", 2, DateSetSeconds},
        {"setUTCSeconds", "Date.prototype.setUTCSeconds", 2, DateSetUTCSeconds},
        {"setMinutes", "Date.prototype.setMinutes", 3, DateSetMinutes},
        {"setUTCMinutes", "Date.prototype.setUTCMinutes", 3, DateSetUTCMinutes},
        {"setHours", "Date.prototype.setHours", 4, DateSetHours},
        {"setUTCHours", "Date.prototype.setUTCHours", 4, DateSetUTCHours},
        {"setDate", "Date.prototype.setDate", 1, DateSetDate},
        {"setUTCDate", "Date.prototype.setUTCDate", 1, DateSetUTCDate},
        {"setMonth", "Date.prototype.setMonth", 2, DateSetMonth},
        {"setUTCMonth", "Date.prototype.setUTCMonth", 2, DateSetUTCMonth},
        {"setFullYear", "Date.prototype.setFullYear", 3, DateSetFullYear},
        {"setUTCFullYear", "Date.prototype.setUTCFullYear", 3, DateSetUTCFullYear},
        {"toUTCString", "Date.prototype.toUTCString", 0, DateToUTCString},
    };
    defineMethods(context, context->datePrototype(), methods, int(std::size(methods)));
}

// Returns false for NaN, infinite, negative or too late values and then leaves both outputs
// untouched, so callers must test the result before using them.
bool ESNativeDate::localDateTime(double timeValue, QDate *date, QTime *time)
{
    if (!std::isfinite(timeValue) || timeValue < 0)
        return false;
    // Drops a fraction of a millisecond, so a value rebuilt with timeValueOf is whole.
    const double milliseconds = std::floor(timeValue);
    const double day = std::floor(milliseconds / MillisecondsPerDay);
    // Tested while the day is still a double, before it is converted to an integer for the date
    // library.
    if (day > LastDateDay)
        return false;
    // The library counts Julian days from midnight, so 1 January 1970 is day 2440588. What is left
    // after the whole days is less than one day of milliseconds and fits an int.
    const QDate calendarDate = QDate::fromJulianDay(qint64(day));
    if (!calendarDate.isValid())
        return false;
    *date = calendarDate;
    *time = QTime::fromMSecsSinceStartOfDay(int(milliseconds - day * MillisecondsPerDay));
    return true;
}

// The inverse of localDateTime for a valid date and time. It checks nothing, so callers pass only
// values that came from the library.
double ESNativeDate::timeValueOf(const QDate &date, const QTime &time)
{
    return double(date.toJulianDay()) * MillisecondsPerDay + double(time.msecsSinceStartOfDay());
}

// Turns a year, a month from 0 to 11 and a day of the month into a Julian day number, or NaN.
// Fractions are cut towards zero, so 2024.9 means 2024.
double ESNativeDate::makeDay(double year, double month, double day)
{
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(day))
        return NAN;
    year = std::trunc(year);
    month = std::trunc(month);
    day = std::trunc(day);
    // Parts out of range are refused, not carried into the next month or year. The test also has
    // to come before the casts below, since converting a double that does not fit an int is
    // undefined.
    if (std::fabs(year) > LargestYear || month < 0 || month > 11 || day < 1 || day > 31)
        return NAN;
    const QDate date(int(year), int(month) + 1, int(day));
    // Catches days that pass the simple range but not the calendar: month 1 with day 30 asks for
    // 30 February and gives NaN.
    return date.isValid() ? double(date.toJulianDay()) : NAN;
}

double ESNativeDate::storedTimeValue(double value)
{
    // A value above the maximum becomes NaN. Adding 0.0 turns negative zero into plain zero and
    // changes no other number.
    if (std::isfinite(value))
        return value > MaximumTimeValue ? NAN : value + 0.0;
    // NaN and infinities pass through; localDateTime refuses them when the date is read.
    return value;
}

// A null this object becomes the global object and then has to pass the same test, so a detached
// call normally ends in the TypeError.
ESObject *ESNativeDate::dateThis(ESContext *context, ESObject *thisObject) const
{
    ESObject *self = thisObject ? thisObject : context->globalObject();
    if (!context->isDateObject(self))
        context->throwError(ESErrorKind::TypeError, QStringLiteral("Date object required"));
    return self;
}

ESValue ESNativeDate::text(ESContext *context, int methodId, double timeValue) const
{
    QDate date;
    QTime time;
    if (!localDateTime(timeValue, &date, &time))
        return ESValue::fromText("Invalid Date");
    // The locale variants share the plain formats, and toUTCString arrives here as DateToString.
    switch (methodId) {
    case DateToDateString:
    case DateToLocaleDateString:
        return context->newString(date.toString(Qt::TextDate));
    case DateToTimeString:
    case DateToLocaleTimeString:
        return context->newString(time.toString(Qt::TextDate));
    default: {
        // The local date-time's text ("Fri Jan 2 12:00:00 1970"): the time
        // goes between the day and the year of the date's text. Built here
        // rather than by QDateTime, which would move a time in a daylight
        // saving gap.
        QString text = date.toString(Qt::TextDate);
        // The last space of the date's text is the one before the year.
        text.insert(text.lastIndexOf(QLatin1Char(' ')), QLatin1Char(' ') + time.toString(Qt::TextDate));
        return context->newString(text);
    }
    }
}

ESValue ESNativeDate::field(int methodId, double timeValue) const
{
    QDate date;
    QTime time;
    if (!localDateTime(timeValue, &date, &time))
        return ESValue::nan();
    switch (methodId) {
    // The one getter that leaves local counting: it reads the stored date and time in the system's
    // time zone and returns milliseconds since 1970 in UTC. If the library finds no valid moment
    // for them, the result is NaN.
    case DateGetTime: {
        const QDateTime local(date, time, Qt::LocalTime);
        return local.isValid() ? ESValue::number(double(local.toMSecsSinceEpoch())) : ESValue::nan();
    }
    case DateGetFullYear: return ESValue::number(date.year());
    // The library counts months from 1, scripts from 0.
    case DateGetMonth: return ESValue::number(date.month() - 1);
    case DateGetDate: return ESValue::number(date.day());
    case DateGetDay: return ESValue::number(date.dayOfWeek() % 7);  // Sunday is 7 to the library
    case DateGetHours: return ESValue::number(time.hour());
    case DateGetMinutes: return ESValue::number(time.minute());
    case DateGetSeconds: return ESValue::number(time.second());
    // Milliseconds are the fallback, so a new getter without a case of its own would silently
    // return them.
    default: return ESValue::number(time.msec());
    }
}

// setHours, setMinutes, setSeconds and setMilliseconds: the first argument
// replaces the method's own part of the day, each further argument given
// the next smaller part; the rest keep theirs.
double ESNativeDate::setTimeOfDay(ESContext *context, int methodId, double timeValue, double first,
                                  int supplied, const ESValue *arguments) const
{
    // Index into the parts, largest unit first. It also limits the further arguments: setHours can
    // fill four parts, setMilliseconds one.
    const int firstPart = methodId == DateSetHours ? 0 : methodId == DateSetMinutes ? 1
                                                     : methodId == DateSetSeconds   ? 2
                                                                                    : 3;
    QDate date;
    QTime time;
    const bool valid = localDateTime(timeValue, &date, &time);
    // For an invalid date NaN spreads into the parts and the day, so the result stays NaN even
    // when every part is supplied.
    const double t = valid ? timeValueOf(date, time) : NAN;
    double parts[4];
    dateTimeOfDay(t, parts);
    parts[firstPart] = std::floor(first);
    // For setHours(10, 30) this fills the minute with 30 and leaves second and millisecond alone.
    // Arguments beyond the last part are not converted.
    for (int i = 1; firstPart + i < 4 && i < supplied; ++i)
        parts[firstPart + i] = std::floor(context->numberValue(arguments[i]).numberValue());
    const double day = std::floor(t / MillisecondsPerDay);
    // Parts are summed without a range check, so excess carries over: setMinutes(90) at 10:15
    // gives 11:30, and hour 25 is 1:00 on the next day.
    return day * MillisecondsPerDay + parts[0] * MillisecondsPerHour + parts[1] * MillisecondsPerMinute
           + parts[2] * MillisecondsPerSecond + parts[3];
}

// setFullYear, setMonth and setDate: likewise for year, month and day; the
// time of day stays.
double ESNativeDate::setCalendarDate(ESContext *context, int methodId, double timeValue, double first,
                                     int supplied, const ESValue *arguments) const
{
    const int firstPart = methodId == DateSetFullYear ? 0 : methodId == DateSetMonth ? 1 : 2;
    QDate date;
    QTime time;
    // NaN stays in the parts when there is no valid old date. The NaN time within the day then
    // makes the result NaN even if year, month and day are all given.
    double parts[3] = {NAN, NAN, NAN};
    double timeWithinDay = NAN;
    if (localDateTime(timeValue, &date, &time)) {
        parts[0] = date.year();
        parts[1] = date.month() - 1;
        parts[2] = date.day();
        timeWithinDay = time.msecsSinceStartOfDay();
    }
    // Stored unrounded because makeDay cuts the fraction. For setMonth(1, 28) the loop below sets
    // the day to 28 and the year is kept.
    parts[firstPart] = first;
    for (int i = 1; firstPart + i < 3 && i < supplied; ++i)
        parts[firstPart + i] = context->numberValue(arguments[i]).numberValue();
    // The day number is NaN when the parts name no real date, which makes the date invalid instead
    // of leaving the old value in place.
    return makeDay(parts[0], parts[1], parts[2]) * MillisecondsPerDay + timeWithinDay;
}

void ESNativeDate::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                        ESValue *arguments)
{
    // Taken on entry, before any argument is converted. It tells the setters how many further
    // arguments to apply.
    const int supplied = context->suppliedArgumentCount();
    const int methodId = dateLocalMethod(function->methodId);
    // Ids outside the method range stop here, so the range tests below can assume a known method.
    if (methodId <= DateConstructor || methodId > DateToUTCString)
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin call"));
    // Local and UTC fields are the same in this class, so the offset is zero. It is answered
    // before the this object is tested, so any receiver will do.
    if (methodId == DateGetTimezoneOffset) {
        arguments[0] = ESValue::number(0);
        return;
    }
    // A setter converts its first argument before it looks at the this
    // object, and its further arguments after.
    const bool setter = methodId >= DateSetTime;
    const double first = setter ? context->numberValue(ESContext::argument(argumentCount, arguments, 0)).numberValue()
                                : 0;
    ESObject *self = dateThis(context, thisObject);
    // A Date made with arguments holds no value: it reads as 0.
    const double timeValue = self->value.isNumber() ? self->value.numberValue() : 0;
    if (methodId <= DateToLocaleTimeString) {
        arguments[0] = text(context, methodId, timeValue);
        return;
    }
    // Returns the stored count as it is, whereas getTime goes through field and is converted to
    // the 1970 epoch.
    if (methodId == DateValueOf) {
        arguments[0] = ESValue::number(timeValue);
        return;
    }
    if (!setter) {
        arguments[0] = field(methodId, timeValue);
        return;
    }
    // setTime matches neither branch below, so its converted argument is stored directly.
    double stored = first;
    // The higher range has to be tested first, because calendar ids also satisfy the second
    // comparison.
    if (methodId >= DateSetDate)
        stored = setCalendarDate(context, methodId, timeValue, first, supplied, arguments);
    else if (methodId >= DateSetMilliseconds)
        stored = setTimeOfDay(context, methodId, timeValue, first, supplied, arguments);
    // The result slot is written only after the setters have read their arguments from the same
    // array. The script gets back the value actually stored, which is NaN if it was too large.
    self->value = ESValue::number(storedTimeValue(stored));
    arguments[0] = self->value;
}

ESObject *ESNativeDate::construct(ESContext *context, ESObject *function, int argumentCount, ESValue *)
{
    // Prototype methods carry other ids, so using new on one of them raises an error.
    if (function->methodId != DateConstructor)
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin construct"));
    ESObject *date = context->newObject(context->datePrototype(), this);
    if (argumentCount == 0) {
        // One reading of the clock supplies both date and time; two readings around midnight could
        // pair the old date with the new time.
        const QDateTime now = QDateTime::currentDateTime();
        date->value = ESValue::number(timeValueOf(now.date(), now.time()));
    }
    return date;
}
