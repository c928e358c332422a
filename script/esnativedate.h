#pragma once

#include "script/esclass.h"

#include <QDateTime>

// The class of Date objects, of the Date constructor and of the 41 methods
// of Date.prototype. A Date holds one number, its time value: milliseconds
// on a Julian-day scale in local time,
//     JDN of the local calendar date * 86400000 + milliseconds since midnight,
// so JDN 2440588 (1970-01-01) starts at 210866803200000. There is no UTC
// scale: the UTC methods are the local ones and the time-zone offset is 0;
// only getTime converts to milliseconds since 1970 in UTC. new Date() holds
// the current local time; new Date(anything) ignores its arguments and holds
// no value, which every method reads as 0. Time values that are not finite
// or lie before JDN 0 have no calendar date: their getters answer NaN and
// their texts "Invalid Date".
class ESNativeDate : public ESClass
{
public:
    static constexpr double MillisecondsPerDay = 86400000.0;
    // The setters store NaN for larger time values.
    static constexpr double MaximumTimeValue = 8.64e15;

    ESNativeDate() : ESClass("Date") {}

    void install(ESContext *context);

    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    ESObject *construct(ESContext *context, ESObject *function, int argumentCount,
                        ESValue *arguments) override;

    // The local date and time of a time value (fraction of a millisecond
    // dropped); false, touching nothing, when it has no calendar date.
    static bool localDateTime(double timeValue, QDate *date, QTime *time);
    // The time value of a local date and time.
    static double timeValueOf(const QDate &date, const QTime &time);
    // The JDN of a calendar date (month 0 to 11), NaN when a part is not
    // finite or the date does not exist (no carry into the next month).
    static double makeDay(double year, double month, double day);
    // What a setter stores: NaN above MaximumTimeValue, -0 as +0.
    static double storedTimeValue(double value);

private:
    ESValue text(ESContext *context, int methodId, double timeValue) const;
    ESValue field(int methodId, double timeValue) const;
    double setTimeOfDay(ESContext *context, int methodId, double timeValue, double first, int supplied,
                        const ESValue *arguments) const;
    double setCalendarDate(ESContext *context, int methodId, double timeValue, double first, int supplied,
                           const ESValue *arguments) const;
    ESObject *dateThis(ESContext *context, ESObject *thisObject) const;
};
