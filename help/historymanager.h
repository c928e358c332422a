#pragma once

#include "mainwindow/framework/documents/bookmarkhistory.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>

class EnvironmentPropertyValue;
class PropertyClass;
class QDomDocument;

// One list of visited places (recent files, solutions, web pages, favourites,
// waypoints) kept as Bookmark records under their UUIDs. A list made with a
// settings key reads itself back from that key of the versioned settings
// store when it is built and writes itself there on save(); a list without a
// key lives only while the program runs. Every change emits changed().
class HistoryManager : public QObject, public BookmarkHistory
{
    Q_OBJECT
public:
    // mode 0: stored records are duplicates when their URLs are equal;
    // mode 1: when their URLs and titles are equal (read-back only).
    HistoryManager(const QString &key, int mode);
    ~HistoryManager() override;

    QString key() const { return m_key; }
    int mode() const { return m_mode; }

    // Records a visit: a new URL gets a copy of the record (and the caller's
    // record its UUID); every record of the URL gains a hit and the time.
    void add(Bookmark &record);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // Copies sorted by the attribute codes of `sortKeys` (up to three; 0 is
    // no key) and cut to `maxCount`; without a first or second key every
    // record, in UUID order.
    QList<Bookmark> items(const QList<int> &sortKeys, int maxCount) const override;
    bool isEmpty() const { return m_records.isEmpty(); }
    // Drops every record whose URL is `url` (a file that can no longer be
    // read); changed() when one went.
    void removeUrl(const QString &url);
    // Keeps a copy of the record under its UUID (made when it has none),
    // replacing the record held there: no visit is counted. Nothing while
    // the list does not record.
    void store(Bookmark &record);
    // Drops every record whose serial is `serial` or later (the places after
    // a position in a list kept in the order they were taken).
    void removeFromSerial(int serial);
    // The waypoints from `current` on: with a non-empty URL, every record
    // whose serial is `current`'s or later goes (changed() when one went);
    // a record without URL removes nothing.
    void removeFrom(const Bookmark &current);
    // The record visited last; false when the list is empty.
    bool lastVisited(Bookmark &record) const;

    // News records of one parsed feed, Atom or RSS: one record per entry
    // or item with a title, replacing the records of the same link and
    // title; changed() once at the end, also when nothing was added.
    // Works whether or not recording is on.
    void readFeed(QDomDocument &document);
    // A documentation file of an installed package: the record of that
    // link and title (a new one when none) has its visit counted and takes
    // the category, rating, pin and package names (`packages`, names joined
    // by ';', kept as the record's origin). A record of the same link with
    // another title only has its visit counted and its title replaced.
    void addPackageFile(const QString &title, const QString &url, const QString &category, int rating, bool pinned,
                        const QString &packages);
    // Drops every record whose package names hold `name` (case-sensitive);
    // changed() once when one went.
    void removePackage(const QString &name);

    // Writes the list into its setting; nothing for a list without key.
    void save();
    // save() on every list, in creation order.
    static void saveAll();
    // Every list alive, in creation order.
    static const QList<HistoryManager *> &all();

    // The stored text of a list of records (Base64 of a data stream: the
    // version 10, then each record), and its reader.
    static QString encode(const QList<Bookmark> &records);
    static QList<Bookmark> decode(const QString &text);

public Q_SLOTS:
    void clear();
    void notifyChanged() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    void readBack();
    bool holdsDuplicate(const Bookmark &record) const;

    QMap<QUuid, Bookmark> m_records;
    QString m_key;
    std::unique_ptr<PropertyClass> m_definition;
    std::unique_ptr<EnvironmentPropertyValue> m_setting;
    bool m_enabled = true;
    int m_mode;
};
