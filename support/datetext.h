#pragma once

#include <QString>
#include <QtGlobal>

class QDate;
class QDateTime;

// Texts under which lists of dated items (history, bookmarks, news) group and
// show their dates, relative to today's local date. The forms that take
// "today" exist so that the rules can be checked on any day.

// "Future", "Today", "Yesterday", "Last Seven Days", "Last Week", "Two Weeks
// Ago", "Three Weeks Ago", "Last Month", "Older" or "Ancient". The order, when
// asked for, sorts the groups: 1 for the future, 0 today, -1 yesterday and
// lower numbers for older groups.
QString dateGroupName(const QDate &date, int *order = nullptr);
QString dateGroupName(const QDate &date, const QDate &today, int *order = nullptr);

// "Today", "Yesterday", the weekday name within this week, "MMM yyyy" for
// another year, else "MMM d" (or "MMM" with monthOnly); names of the locale.
QString relativeDateText(const QDate &date, bool monthOnly);
QString relativeDateText(const QDate &date, bool monthOnly, const QDate &today);

// "dd/MM/yyyy hh:mm", or "(not available)" for an invalid date-time.
QString dateTimeText(const QDateTime &dateTime);

// Wall-clock milliseconds, wrapping every 49.7 days; for differences only.
quint32 millisecondClock();
