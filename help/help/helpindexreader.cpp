/*
 * Takes numbers, strings and record counts in file order from one cursor, with m_stopped as the
 * shared end state. enterNode() is to be paired with leaveNode(), and takeEntry() or takeWord()
 * asked once per record. The first failure goes through stop(), after which reads return at once
 * without moving the cursor.
 */
#include "help/help/helpindexreader.h"

#include "support/inputfile.h"
#include "support/logwarning.h"

// The cursor runs over the member m_bytes, which therefore must stay declared before m_cursor.
HelpIndexReader::HelpIndexReader(const QByteArray &bytes, const QString &path)
    : m_bytes(bytes), m_cursor(m_bytes, DataCursor::ByteOrder::Big), m_path(path)
{
}

QByteArray HelpIndexReader::readFile(const QString &path, bool *ok)
{
    *ok = false;
    // Through the input gate: an index that came with a package may be a
    // pipe, a device or a link to one, which is never opened.
    QByteArray bytes;
    // An empty text means success; ok is needed besides, as an empty file also gives no bytes.
    const QString refused = readRegularFile(path, bytes, maximumFileSize);
    if (!refused.isEmpty()) {
        logWarning(QStringLiteral("help index %1: %2, not read").arg(path, refused));
        return {};
    }
    *ok = true;
    return bytes;
}

qint32 HelpIndexReader::int32()
{
    if (m_stopped)
        return 0;
    if (m_cursor.remaining() < 4) {
        stop(QStringLiteral("the file ends inside a number"));
        return 0;
    }
    return m_cursor.s32();
}

QString HelpIndexReader::string()
{
    if (m_stopped)
        return {};
    if (m_cursor.remaining() < 4) {
        stop(QStringLiteral("the file ends inside a string"));
        return {};
    }
    const quint32 length = m_cursor.u32();
    // Tested before the parity, as 0xFFFFFFFF is odd and would stop the reading.
    if (length == 0xFFFFFFFFu)
        return {};
    if (length % 2 != 0) {
        stop(QStringLiteral("a string of an odd byte count (%1)").arg(length));
        return {};
    }
    if (length > m_cursor.remaining()) {
        stop(QStringLiteral("a string of %1 bytes where %2 are left").arg(length).arg(m_cursor.remaining()));
        return {};
    }
    const std::span<const std::uint8_t> units = m_cursor.bytes(length);
    QString text(qsizetype(length / 2), Qt::Uninitialized);
    QChar *out = text.data();
    // High byte first: 0x01 and 0x42 give 0x0142.
    for (std::size_t i = 0; i < length; i += 2)
        *out++ = QChar(char16_t(units[i] << 8 | units[i + 1]));
    return text;
}

qint32 HelpIndexReader::count(int recordBytes, const char *what)
{
    return fitting(int32(), recordBytes, what);
}

qint32 HelpIndexReader::fitting(qint32 value, int recordBytes, const char *what)
{
    if (m_stopped || value <= 0)
        return 0;
    // Multiplied in 64 bits, since 268435456 records of 16 bytes would come to 0 in 32 bits and
    // pass.
    if (quint64(value) * quint64(recordBytes) > m_cursor.remaining()) {
        stop(QStringLiteral("%1 %2 where %3 bytes are left").arg(value).arg(QLatin1String(what)).arg(
            m_cursor.remaining()));
        return 0;
    }
    return value;
}

bool HelpIndexReader::within(int &counter, int limit, const char *what)
{
    if (m_stopped)
        return false;
    // Counted before the comparison, so with a limit of 64 the 64th level passes and the 65th
    // stops.
    if (++counter > limit) {
        stop(QStringLiteral("more than %1 %2").arg(limit).arg(QLatin1String(what)));
        return false;
    }
    return true;
}

bool HelpIndexReader::enterNode()
{
    return within(m_depth, maximumDepth, "levels of nested contents entries");
}

bool HelpIndexReader::takeEntry()
{
    return within(m_entries, maximumEntries, "contents entries");
}

bool HelpIndexReader::takeWord()
{
    return within(m_words, maximumWords, "index words");
}

void HelpIndexReader::stop(const QString &reason)
{
    // Only the first reason is logged, with the offset where it arose.
    if (m_stopped)
        return;
    m_stopped = true;
    logWarning(QStringLiteral("help index %1: %2 at byte %3; the reading stopped there")
                   .arg(m_path, reason)
                   .arg(m_cursor.offset()));
}
