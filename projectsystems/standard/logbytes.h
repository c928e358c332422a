#pragma once

// The byte layout the build's own logs share (the dependency log, the step
// log): little-endian fields, texts as a length and UTF-8 bytes, and an
// FNV-1a hash of everything before it at the end, so that a file cut short
// or changed is refused whole.

#include "project/uptodatecheck.h"
#include "projectsystems/standard/dependencyfiles.h"
#include "support/datacursor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QtEndian>

#include <cstring>

namespace logbytes {

constexpr qsizetype hashSize = 8;

// FNV-1a over the bytes, eight at a time: a log of a hundred thousand
// objects is several megabytes, hashed on every check.
inline quint64 hash(QByteArrayView bytes)
{
    constexpr quint64 prime = 0x100000001b3ull;
    quint64 value = 0xcbf29ce484222325ull;
    const char *data = bytes.data();
    qsizetype i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        value = (value ^ qFromLittleEndian(word)) * prime;
    }
    for (; i < bytes.size(); ++i)
        value = (value ^ quint64(static_cast<unsigned char>(data[i]))) * prime;
    return value;
}

// The part of the bytes before their hash when they start with the magic
// and end in the hash of what comes before; false otherwise, with what is
// wrong ("no <kind> header", or a check sum that does not match).
inline bool checkedBody(QByteArrayView bytes, QByteArrayView magic, const char *kind, QByteArrayView &body,
                        QString &problem)
{
    if (bytes.size() < magic.size() + hashSize || !bytes.startsWith(magic)) {
        problem = QStringLiteral("no ") + QLatin1String(kind) + QStringLiteral(" header");
        return false;
    }
    body = bytes.first(bytes.size() - hashSize);
    if (qFromLittleEndian<quint64>(bytes.data() + body.size()) != hash(body)) {
        problem = QStringLiteral("its check sum does not match: cut short or changed");
        return false;
    }
    return true;
}

// A count of items of at least `itemSize` bytes each that the bytes left
// can hold, else the cursor fails and the count is 0.
inline quint32 readCount(DataCursor &cursor, qsizetype itemSize)
{
    const quint32 value = cursor.u32();
    if (cursor.ok() && quint64(value) * quint64(itemSize) > quint64(cursor.remaining()))
        cursor.fail();
    return cursor.ok() ? value : 0;
}

// The next `size` bytes as text bytes; empty once the cursor failed.
inline QByteArrayView readBytes(DataCursor &cursor, quint32 size)
{
    const std::span<const std::uint8_t> bytes = cursor.bytes(size);
    return cursor.ok() ? QByteArrayView(bytes.data(), qsizetype(bytes.size())) : QByteArrayView();
}

template<typename T>
void appendField(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

inline void appendBytes(QByteArray &out, QByteArrayView utf8)
{
    appendField(out, quint32(utf8.size()));
    out.append(utf8);
}

inline void appendText(QByteArray &out, const QString &text)
{
    appendBytes(out, text.toUtf8());
}

// The bytes with their hash appended: a whole log.
inline void appendHash(QByteArray &out)
{
    appendField(out, hash(out));
}

// The problem of a damaged log: "<path>: damaged <kind> (<what>);
// <consequence>".
inline QString damagedLogProblem(const QString &path, const char *kind, const QString &what, const char *consequence)
{
    return path + QStringLiteral(": damaged ") + QLatin1String(kind) + QStringLiteral(" (") + what
           + QStringLiteral("); ") + QLatin1String(consequence);
}

// Reads the log file at `path` into `bytes` (where the records `parse`
// reads may point) and has `parse(bytes, what)` read them. A missing file is
// an empty log; bytes it refuses, or a file that is not read (a pipe, a
// device, a folder, one too large: "not a regular file"), leave `problem`
// naming the file (damagedLogProblem), and the answer false.
template<typename Parse>
bool loadLog(const QString &path, QByteArray &bytes, const Parse &parse, const char *kind, const char *consequence,
             QString &problem)
{
    QByteArray read;
    QString refusal;
    if (path.isEmpty())
        return true;
    if (!readCheckedFile(path, read, &refusal)) {
        if (refusal.isEmpty())
            return true;
        problem = damagedLogProblem(path, kind, refusal, consequence);
        return false;
    }
    bytes = std::move(read);
    QString what;
    if (parse(bytes, what))
        return true;
    problem = damagedLogProblem(path, kind, what, consequence);
    return false;
}

// Writes the log's bytes in place of the file at `path`, atomically;
// nothing when its directory is gone (a clean took it); a log without
// records (`empty`) is removed instead. False with a message naming the
// file and the <kind> of log.
bool saveLog(const QString &path, const QByteArray &bytes, bool empty, const char *kind, QString &problem);

// Whether the UTF-8 bytes name the path. ASCII bytes are their own Latin-1:
// the usual path is compared without making a text of it.
inline bool isPath(QByteArrayView bytes, const QString &path)
{
    if (isAscii(bytes))
        return path == QLatin1StringView(bytes);
    return path == QString::fromUtf8(bytes);
}

// The places of a loaded log's records by the paths they are kept under,
// which stay in the log's bytes until asked for. A build asks in the order
// the log was written (its own order): the record after the last one found
// is tried first, and the records are indexed by path only when that guess
// fails.
class RecordPlaces
{
public:
    void clear()
    {
        m_index.clear();
        m_next = 0;
    }
    // The place of the record of `path` among `count`, `pathAt(i)` giving
    // the bytes of the i-th record's path; -1 when there is none.
    template<typename PathAt>
    qsizetype find(const QString &path, std::size_t count, const PathAt &pathAt) const
    {
        std::size_t place = m_next < count ? m_next : 0;
        if (place >= count || !isPath(pathAt(place), path)) {
            if (m_index.isEmpty() && count != 0) {
                m_index.reserve(qsizetype(count));
                for (std::size_t i = 0; i < count; ++i)
                    m_index.insert(QString::fromUtf8(pathAt(i)), i);
            }
            const auto found = m_index.constFind(path);
            if (found == m_index.cend())
                return -1;
            place = *found;
        }
        m_next = place + 1;
        return qsizetype(place);
    }

private:
    mutable QHash<QString, std::size_t> m_index;
    mutable std::size_t m_next = 0;
};

} // namespace logbytes
