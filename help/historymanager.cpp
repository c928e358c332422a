#include "help/historymanager.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"

#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QSet>
#include <QVariant>

#include <algorithm>

namespace {

constexpr int listVersion = 10;
constexpr int versionedStore = 1;
// Records last visited or published longer ago than this are not read back.
constexpr qint64 keptDays = 60;
// A stored list decoding to more than this is damage, not history.
constexpr qint64 largestStoredList = 64 * 1024 * 1024;
// Waypoint neighbours are looked for among this many records of lowest serial.
constexpr int neighbourWindow = 9999;

QList<HistoryManager *> &managers()
{
    static QList<HistoryManager *> list;
    return list;
}

bool tooOld(const QDateTime &when, const QDateTime &now)
{
    return when.isValid() && when.daysTo(now) > keptDays;
}

// The identity of a record in a list of `mode` (0: the URL; 1: URL and title).
std::pair<QString, QString> identity(const Bookmark &record, int mode)
{
    return {record.url(), mode == 0 ? QString() : record.title()};
}

} // namespace

HistoryManager::HistoryManager(const QString &key, int mode) : HistoryManager(key, mode, QDateTime::currentDateTime())
{
}

HistoryManager::HistoryManager(const QString &key, int mode, const QDateTime &now) : m_key(key), m_mode(mode)
{
    if (!key.isEmpty()) {
        const QString internal = QStringLiteral("(Internal)");
        m_definition = std::make_unique<PropertyClass>(key, PropertyClass::StringList, internal, internal, internal,
                                                       internal, QString(), 0);
        m_setting = std::make_unique<EnvironmentPropertyValue>(m_definition.get(), versionedStore);
        readBack(now);
    }
    managers().append(this);
}

HistoryManager::~HistoryManager()
{
    managers().removeAll(this);
    // The value refers to the definition: it goes first.
    m_setting.reset();
}

const QList<HistoryManager *> &HistoryManager::all()
{
    return managers();
}

bool HistoryManager::expires() const
{
    return m_key != QLatin1String("Environment/Browser/Favorites")
           && m_key != QLatin1String("Environment/Browser/Favorites Auto Added");
}

void HistoryManager::readBack(const QDateTime &now)
{
    QList<Bookmark> stored;
    // A text that holds no list of this version leaves the list empty, silently.
    if (!decodeList(m_setting->propertyValue(), stored))
        return;
    const bool expiring = expires();
    QSet<std::pair<QString, QString>> kept;
    for (Bookmark &record : stored) {
        // Pinned records are kept by the user's choice, however old.
        if (expiring && !record.pinned() && (tooOld(record.lastVisited(), now) || tooOld(record.published(), now)))
            continue;
        const auto id = identity(record, m_mode);
        if (kept.contains(id))
            continue;
        kept.insert(id);
        m_records.insert(record.uuid(), record);
    }
    Q_EMIT changed();
}

void HistoryManager::add(Bookmark &record)
{
    if (!m_enabled)
        return;
    if (!containsUrl(record))
        m_records.insert(record.uuid(), record);
    const QDateTime now = QDateTime::currentDateTime();
    for (Bookmark &kept : m_records) {
        if (kept.url() != record.url())
            continue;
        kept.setHits(kept.hits() + 1);
        kept.setLastVisited(now);
        if (record.line() >= 0)
            kept.setLine(record.line());
        if (!record.title().isEmpty())
            kept.setTitle(record.title());
    }
    Q_EMIT changed();
}

QList<Bookmark> HistoryManager::items(const HistorySortKeys &keys, int maximum) const
{
    QList<Bookmark> copies = m_records.values();
    if (keys.primary == 0 && keys.secondary == 0)
        return copies;
    // Not stable: records equal under every key come in no defined order.
    // Only the first `maximum` are ordered: a list of a hundred thousand
    // diagnostics shows its first 9,999.
    const qsizetype kept = qBound(qsizetype(0), qsizetype(maximum), copies.size());
    if (kept < copies.size())
        std::partial_sort(copies.begin(), copies.begin() + kept, copies.end(), HistoryItemOrder(keys));
    else
        std::sort(copies.begin(), copies.end(), HistoryItemOrder(keys));
    copies.resize(kept);
    return copies;
}

QList<Bookmark> HistoryManager::items(const QList<int> &sortKeys, int maxCount) const
{
    return items(HistorySortKeys{sortKeys.value(0), sortKeys.value(1), sortKeys.value(2)}, maxCount);
}

QList<Bookmark> HistoryManager::items(std::initializer_list<int> sortKeys, int maxCount) const
{
    return items(QList<int>(sortKeys), maxCount);
}

bool HistoryManager::containsUrl(const Bookmark &record) const
{
    return std::any_of(m_records.cbegin(), m_records.cend(),
                       [&](const Bookmark &kept) { return kept.url() == record.url(); });
}

bool HistoryManager::containsUrlAndTitle(const Bookmark &record) const
{
    return std::any_of(m_records.cbegin(), m_records.cend(), [&](const Bookmark &kept) {
        return kept.url() == record.url() && kept.title() == record.title();
    });
}

bool HistoryManager::contains(Bookmark &record) const
{
    return m_records.contains(record.uuid());
}

bool HistoryManager::isPinned(Bookmark &record) const
{
    const auto found = m_records.constFind(record.uuid());
    return found != m_records.cend() && found.value().pinned();
}

int HistoryManager::maximumSerial() const
{
    int highest = -1;
    for (const Bookmark &record : m_records)
        highest = qMax(highest, record.serial());
    return highest;
}

Bookmark HistoryManager::neighbour(const Bookmark &current, bool after, bool pinnedOnly) const
{
    const QList<Bookmark> bySerial = items(HistorySortKeys{SerialField, 0, 0}, neighbourWindow);
    const Bookmark *found = nullptr;
    for (const Bookmark &record : bySerial) {
        if (pinnedOnly && !record.pinned())
            continue;
        if (after && record.serial() > current.serial()) {
            // The list runs by serial: the first one after is the nearest.
            found = &record;
            break;
        }
        if (!after && record.serial() < current.serial())
            found = &record;
    }
    return found ? *found : Bookmark();
}

Bookmark HistoryManager::previous(const Bookmark &current) const
{
    return neighbour(current, false, false);
}

Bookmark HistoryManager::next(const Bookmark &current) const
{
    return neighbour(current, true, false);
}

Bookmark HistoryManager::previousPinned(const Bookmark &current) const
{
    return neighbour(current, false, true);
}

Bookmark HistoryManager::nextPinned(const Bookmark &current) const
{
    return neighbour(current, true, true);
}

Bookmark *HistoryManager::recordToUpdate(Bookmark &record)
{
    // The caller's record gets its UUID even when nothing is updated.
    const QUuid key = record.uuid();
    if (!m_enabled)
        return nullptr;
    const auto found = m_records.find(key);
    return found == m_records.end() ? nullptr : &found.value();
}

namespace {

// Sets one field of a kept record through its getter and setter; true
// when the value changed.
template <typename Value, typename Getter, typename Setter>
bool updateField(Bookmark *kept, const Value &value, Getter get, Setter set)
{
    if (!kept || (kept->*get)() == value)
        return false;
    (kept->*set)(value);
    kept->clearCachedPixmap();
    return true;
}

} // namespace

void HistoryManager::setCategory(Bookmark &record, const QString &category)
{
    // An empty category is shown and stored as "Uncategorized": the two
    // are one value.
    const QString shown = category.isEmpty() ? QStringLiteral("Uncategorized") : category;
    Bookmark *kept = recordToUpdate(record);
    if (!kept || kept->category() == shown)
        return;
    kept->setCategory(category);
    Q_EMIT changed();
}

void HistoryManager::setRating(Bookmark &record, int rating)
{
    if (updateField(recordToUpdate(record), rating, &Bookmark::rating, &Bookmark::setRating))
        Q_EMIT changed();
}

void HistoryManager::setPinned(Bookmark &record, bool pinned)
{
    if (updateField(recordToUpdate(record), pinned, &Bookmark::pinned, &Bookmark::setPinned))
        Q_EMIT changed();
}

void HistoryManager::setPackages(Bookmark &record, const QString &packages)
{
    if (updateField(recordToUpdate(record), packages, &Bookmark::origin, &Bookmark::setOrigin))
        Q_EMIT changed();
}

void HistoryManager::setHits(Bookmark &record, int hits)
{
    if (updateField(recordToUpdate(record), hits, &Bookmark::hits, &Bookmark::setHits))
        Q_EMIT changed();
}

void HistoryManager::setFill(Bookmark &record, int fill)
{
    if (updateField(recordToUpdate(record), fill, &Bookmark::fill, &Bookmark::setFill))
        Q_EMIT changed();
}

void HistoryManager::setContent(Bookmark &record, const QString &content, const QString &type)
{
    Bookmark *kept = recordToUpdate(record);
    if (!kept || (kept->content() == content && kept->contentType() == type))
        return;
    kept->setContent(content);
    kept->setContentType(type);
    Q_EMIT changed();
}

void HistoryManager::setTextList(Bookmark &record, const QStringList &texts)
{
    if (updateField(recordToUpdate(record), texts, &Bookmark::texts, &Bookmark::setTexts))
        Q_EMIT changed();
}

void HistoryManager::remove(Bookmark &record)
{
    if (m_records.remove(record.uuid()))
        Q_EMIT changed();
}

void HistoryManager::removeUrl(const QString &url)
{
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        if (it.value().url() == url) {
            m_records.erase(it);
            Q_EMIT changed();
            return;
        }
    }
}

void HistoryManager::store(Bookmark &record)
{
    // A list that does not record keeps nothing and reports nothing.
    if (!m_enabled)
        return;
    m_records[record.uuid()] = record;
    Q_EMIT changed();
}

void HistoryManager::removeFromSerial(int serial)
{
    const qsizetype removed =
        m_records.removeIf([serial](const auto &entry) { return entry.value().serial() >= serial; });
    if (removed)
        Q_EMIT changed();
}

void HistoryManager::removeFrom(const Bookmark &current)
{
    if (!current.url().isEmpty())
        removeFromSerial(current.serial());
}

bool HistoryManager::lastVisited(Bookmark &record) const
{
    const Bookmark *latest = nullptr;
    for (const Bookmark &entry : m_records) {
        if (!latest || entry.lastVisited() > latest->lastVisited())
            latest = &entry;
    }
    if (latest)
        record = *latest;
    return latest;
}

void HistoryManager::clear()
{
    m_records.clear();
    Q_EMIT changed();
}

QString HistoryManager::encode(const QList<Bookmark> &records)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The layout the lists were defined with; Bookmark::save pins it too.
    stream.setVersion(QDataStream::Qt_4_8);
    stream << qint32(listVersion);
    for (const Bookmark &record : records)
        record.save(stream);
    return QString::fromLatin1(bytes.toBase64());
}

QList<Bookmark> HistoryManager::decode(const QString &text)
{
    QList<Bookmark> records;
    decodeList(text, records);
    return records;
}

bool HistoryManager::decodeList(const QString &text, QList<Bookmark> &records)
{
    records.clear();
    // Base64 gives three bytes for every four characters; a text that is
    // not whole Base64 gives none.
    if (text.isEmpty() || text.size() % 4 != 0 || qint64(text.size()) / 4 * 3 > largestStoredList)
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    const QByteArray &bytes = *decoded;
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_8);
    qint32 version = 0;
    stream >> version;
    if (stream.status() != QDataStream::Ok || version != listVersion)
        return false;
    while (!stream.atEnd()) {
        Bookmark record;
        record.load(stream, listVersion);
        const QDataStream::Status status = stream.status();
        // Cut by the end of the data: kept with its missing fields empty,
        // and the list ends; damaged: the list ends before it.
        if (status == QDataStream::Ok || status == QDataStream::ReadPastEnd)
            records.append(record);
        if (status != QDataStream::Ok)
            break;
    }
    return true;
}

void HistoryManager::save()
{
    if (m_setting)
        m_setting->setPropertyValue(encode(m_records.values()));
}

void HistoryManager::saveAll()
{
    for (HistoryManager *manager : managers())
        manager->save();
}
