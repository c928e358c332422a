#include "support/datetext.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace {

struct DateGroup
{
    const char *name;
    int order;
};

// The groups older than yesterday, each with the oldest date it takes,
// counted back from today or from the Monday of today's week. The week groups
// are whole calendar weeks, Monday to Sunday: last week starts seven days
// before this week's Monday.
DateGroup olderGroup(const QDate &date, const QDate &today)
{
    const qint64 daysBefore = date.daysTo(today);
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    if (daysBefore <= 6)
        return {"Last Seven Days", -2};
    if (date >= monday.addDays(-7))
        return {"Last Week", -3};
    if (date >= monday.addDays(-14))
        return {"Two Weeks Ago", -4};
    if (date >= monday.addDays(-21))
        return {"Three Weeks Ago", -5};
    if (date >= QDate(today.year(), today.month(), 1).addMonths(-1))
        return {"Last Month", -6};
    if (daysBefore < 365)
        return {"Older", -7};
    return {"Ancient", -8};
}

DateGroup groupOf(const QDate &date, const QDate &today)
{
    if (!date.isValid())
        return {"Ancient", -8};
    const qint64 daysBefore = date.daysTo(today);
    if (daysBefore < 0)
        return {"Future", 1};
    if (daysBefore == 0)
        return {"Today", 0};
    if (daysBefore == 1)
        return {"Yesterday", -1};
    return olderGroup(date, today);
}

} // namespace

QString dateGroupName(const QDate &date, int *order)
{
    return dateGroupName(date, QDate::currentDate(), order);
}

QString dateGroupName(const QDate &date, const QDate &today, int *order)
{
    const DateGroup group = groupOf(date, today);
    if (order)
        *order = group.order;
    return QString::fromLatin1(group.name);
}

QString relativeDateText(const QDate &date, bool monthOnly)
{
    return relativeDateText(date, monthOnly, QDate::currentDate());
}

QString relativeDateText(const QDate &date, bool monthOnly, const QDate &today)
{
    const qint64 daysBefore = date.daysTo(today);
    if (date == today)
        return QStringLiteral("Today");
    if (daysBefore == 1)
        return QStringLiteral("Yesterday");
    const QLocale locale;
    if (date.year() == today.year() && date.weekNumber() == today.weekNumber())
        return locale.toString(date, QStringLiteral("dddd"));
    if (date.year() != today.year())
        return locale.toString(date, QStringLiteral("MMM yyyy"));
    return locale.toString(date, monthOnly ? QStringLiteral("MMM") : QStringLiteral("MMM d"));
}

QString dateTimeText(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QStringLiteral("(not available)");
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    return QString::asprintf("%02d/%02d/%02d %02d:%02d", date.day(), date.month(), date.year(), time.hour(),
                             time.minute());
}

quint32 millisecondClock()
{
    return quint32(quint64(QDateTime::currentMSecsSinceEpoch()));
}
