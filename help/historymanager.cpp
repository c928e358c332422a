#include "help/historymanager.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"

#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QVariant>

#include <algorithm>

namespace {

constexpr int listVersion = 10;
constexpr int versionedStore = 1;
// Records last visited or published longer ago than this are not read back.
constexpr qint64 keptDays = 60;

QList<HistoryManager *> &managers()
{
    static QList<HistoryManager *> list;
    return list;
}

// Attribute codes whose larger values come first (counts, ratings, dates,
// pins, severities).
bool descending(int code)
{
    static const QList<int> codes{2, 3, 6, 7, 8, 10, 12, 19, 23, 26};
    return codes.contains(code);
}

bool tooOld(const QDateTime &when, const QDateTime &now)
{
    return when.isValid() && when.daysTo(now) > keptDays;
}

// Reads the list's leading version number; false when it is not ours.
bool readVersion(QDataStream &stream)
{
    qint32 version = 0;
    stream >> version;
    return stream.status() == QDataStream::Ok && version == listVersion;
}

bool holdsList(const QString &text)
{
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    QDataStream stream(bytes);
    return readVersion(stream);
}

} // namespace

HistoryManager::HistoryManager(const QString &key, int mode) : m_key(key), m_mode(mode)
{
    if (!key.isEmpty()) {
        const QString internal = QStringLiteral("(Internal)");
        m_definition = std::make_unique<PropertyClass>(key, PropertyClass::StringList, internal, internal, internal,
                                                       internal, QString(), 0);
        m_setting = std::make_unique<EnvironmentPropertyValue>(m_definition.get(), versionedStore);
        readBack();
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

void HistoryManager::readBack()
{
    const QString text = m_setting->propertyValue();
    const QList<Bookmark> stored = decode(text);
    // A text that holds no list of this version leaves the list empty, silently.
    if (stored.isEmpty() && !holdsList(text))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    for (Bookmark record : stored) {
        if (tooOld(record.lastVisited(), now) || tooOld(record.published(), now) || holdsDuplicate(record))
            continue;
        m_records.insert(record.uuid(), record);
    }
    Q_EMIT changed();
}

bool HistoryManager::holdsDuplicate(const Bookmark &record) const
{
    return std::any_of(m_records.cbegin(), m_records.cend(), [&](const Bookmark &kept) {
        return kept.url() == record.url() && (m_mode == 0 || kept.title() == record.title());
    });
}

void HistoryManager::add(Bookmark &record)
{
    if (!m_enabled)
        return;
    const bool known = std::any_of(m_records.cbegin(), m_records.cend(),
                                   [&](const Bookmark &kept) { return kept.url() == record.url(); });
    if (!known)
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

QList<Bookmark> HistoryManager::items(const QList<int> &sortKeys, int maxCount) const
{
    QList<Bookmark> copies = m_records.values();
    const QList<int> keys = sortKeys.mid(0, 3);
    if (keys.value(0) == 0 && keys.value(1) == 0)
        return copies;
    std::stable_sort(copies.begin(), copies.end(), [&keys](Bookmark a, Bookmark b) {
        for (int code : keys) {
            if (code == 0)
                continue;
            const auto order = QVariant::compare(a.value(code), b.value(code));
            if (order == QPartialOrdering::Equivalent || order == QPartialOrdering::Unordered)
                continue;
            return descending(code) ? order == QPartialOrdering::Greater : order == QPartialOrdering::Less;
        }
        return false;
    });
    if (maxCount >= 0 && copies.size() > maxCount)
        copies.resize(maxCount);
    return copies;
}

void HistoryManager::removeUrl(const QString &url)
{
    const qsizetype removed = m_records.removeIf([&url](const auto &entry) { return entry.value().url() == url; });
    if (removed)
        Q_EMIT changed();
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
    stream << qint32(listVersion);
    for (const Bookmark &record : records)
        record.save(stream);
    return QString::fromLatin1(bytes.toBase64());
}

QList<Bookmark> HistoryManager::decode(const QString &text)
{
    QList<Bookmark> records;
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    QDataStream stream(bytes);
    if (!readVersion(stream))
        return records;
    while (!stream.atEnd() && stream.status() == QDataStream::Ok) {
        Bookmark record;
        record.load(stream, listVersion);
        records.append(record);
    }
    return records;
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
