#pragma once

#include "help/historysortkeys.h"
#include "framework/documents/bookmarkhistory.h"
#include "framework/documents/bookmarkstore.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <initializer_list>
#include <memory>

class EnvironmentPropertyValue;
class PropertyClass;
class QDateTime;
class QDomDocument;

// One list of visited places (recent files, solutions, web pages, favourites,
// waypoints) kept as Bookmark records under their UUIDs. A list made with a
// settings key reads itself back from that key of the versioned settings
// store when it is built and writes itself there on save(); a list without a
// key lives only while the program runs. Every change emits changed().
class HistoryManager : public QObject, public BookmarkHistory, public BookmarkStore
{
    Q_OBJECT
public:
    // mode 0: stored records are duplicates when their URLs are equal;
    // mode 1: when their URLs and titles are equal (read-back only).
    HistoryManager(const QString &key, int mode);
    // Reads the stored list back as of `now` (the age of its records is
    // measured from it): for tests of the expiry rules.
    HistoryManager(const QString &key, int mode, const QDateTime &now);
    ~HistoryManager() override;

    QString key() const { return m_key; }
    int mode() const { return m_mode; }
    // The value object of the list's setting; null for a list without key.
    EnvironmentPropertyValue *settingValue() const { return m_setting.get(); }

    // Records a visit: a new URL gets a copy of the record (and the caller's
    // record its UUID); every record of the URL gains a hit and the time.
    void add(Bookmark &record);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // Copies sorted by `keys` and cut to `maximum`; when neither the first
    // nor the second key is set, every record in UUID order, uncut.
    QList<Bookmark> items(const HistorySortKeys &keys, int maximum) const;
    // The same with the keys as a list of field numbers (the first three
    // count): the form quick open and braced callers use.
    QList<Bookmark> items(const QList<int> &sortKeys, int maxCount) const override;
    QList<Bookmark> items(std::initializer_list<int> sortKeys, int maxCount) const;

    bool containsUrl(const Bookmark &record) const;
    bool containsUrlAndTitle(const Bookmark &record) const;
    // Whether a record is kept under the record's UUID (given one when it
    // has none, which then matches nothing).
    bool contains(Bookmark &record) const;
    bool isPinned(Bookmark &record) const;
    bool isEmpty() const { return m_records.isEmpty(); }
    int count() const { return int(m_records.size()); }
    // The highest serial of the records; -1 for an empty list.
    int maximumSerial() const;
    // The neighbours of `current` by serial among the 9999 records of lowest
    // serial (the pinned forms only among pinned records); an empty record
    // (empty URL) when there is none.
    Bookmark previous(const Bookmark &current) const;
    Bookmark next(const Bookmark &current) const;
    Bookmark previousPinned(const Bookmark &current) const;
    Bookmark nextPinned(const Bookmark &current) const;

    // Updates of the record kept under the record's UUID: nothing while the
    // list does not record, for an unknown UUID or for the value it already
    // holds; otherwise the field is set and changed() emitted.
    void setCategory(Bookmark &record, const QString &category);
    void setRating(Bookmark &record, int rating);
    void setPinned(Bookmark &record, bool pinned);
    // The package names (kept as the record's origin).
    void setPackages(Bookmark &record, const QString &packages);
    void setHits(Bookmark &record, int hits);
    void setFill(Bookmark &record, int fill);
    void setContent(Bookmark &record, const QString &content, const QString &type);
    void setTextList(Bookmark &record, const QStringList &texts);

    // Drops the record kept under the record's UUID; changed() when it went.
    // Works whether or not the list records.
    void remove(Bookmark &record);
    // The edit dialog's store: remove and store.
    void removeBookmark(Bookmark &record) override { remove(record); }
    void putBookmark(Bookmark &record) override { store(record); }
    // Drops the first record (UUID order) whose URL is `url` (a file that
    // can no longer be read); changed() when one went.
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
    // or item with a title (at most 1,000 per document), replacing the
    // records of the same link and title; changed() once at the end, also
    // when nothing was added. Works whether or not recording is on. Feeds
    // come from the network: only http and https links are kept (a record
    // of another link is a note without URL).
    void readFeed(QDomDocument &document);
    // Parses a downloaded feed for readFeed: false, with `error` set, for
    // text that is not well-formed XML, larger than 16 MiB, nested deeper
    // than maximumXmlDepth (support/domreader.h) or declares entities (no
    // expansion, no external entity is ever read); the error of a parse
    // failure gives the line.
    static bool parseFeed(const QByteArray &data, QDomDocument &document, QString *error = nullptr);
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
    // version 10, then each record), and its reader: empty for a text that
    // is not a list of this version or decodes to more than 64 MiB. A record
    // cut by the end of the data is kept with its missing fields empty and
    // ends the list; damaged data ends it before the damaged record.
    static QString encode(const QList<Bookmark> &records);
    static QList<Bookmark> decode(const QString &text);
    // decode() that also tells whether the text held a list of this version.
    static bool decodeList(const QString &text, QList<Bookmark> &records);

public Q_SLOTS:
    void clear();
    void notifyChanged() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    void readBack(const QDateTime &now);
    // Whether records of this list are dropped when old: the favourites are
    // the user's own and never expire.
    bool expires() const;
    // The record kept under `key` when the list records; null otherwise.
    Bookmark *recordToUpdate(Bookmark &record);
    // The neighbour of `current` by serial: before it or after it, pinned
    // records only or all.
    Bookmark neighbour(const Bookmark &current, bool after, bool pinnedOnly) const;

    QMap<QUuid, Bookmark> m_records;
    QString m_key;
    std::unique_ptr<PropertyClass> m_definition;
    std::unique_ptr<EnvironmentPropertyValue> m_setting;
    bool m_enabled = true;
    int m_mode;
};
