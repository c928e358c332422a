#include "projectsystems/standard/steplog.h"

#include "projectsystems/standard/logbytes.h"
#include "support/texthash.h"

namespace {

constexpr char logMagic[] = "STEPLOG1";
constexpr qsizetype magicSize = 8;
// A record takes at least its path's length and its digest.
constexpr qsizetype smallestRecord = 12;

// Digests are kept in files: the seed never changes.
const TextHash digestHash(0x243f6a8885a308d3ull);

quint64 mixed(quint64 digest, quint64 part)
{
    return (digest ^ part) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
}

} // namespace

void StepDigest::add(QStringView text)
{
    m_value = mixed(m_value, digestHash(text));
}

void StepDigest::add(QByteArrayView bytes)
{
    // The length too: "ab" then "c" is not "a" then "bc".
    m_value = mixed(mixed(m_value, quint64(bytes.size())), logbytes::hash(bytes));
}

void StepDigest::add(quint64 number)
{
    m_value = mixed(m_value, number);
}

bool StepLog::load()
{
    // Parsed in place: the records keep pointing into the bytes.
    return logbytes::loadLog(
        m_path, m_bytes, [this](QByteArrayView bytes, QString &what) { return parse(bytes, what); }, "step log",
        "the steps it has no record of are run again", m_problem);
}

bool StepLog::parse(QByteArrayView bytes, QString &problem)
{
    // The records point into the log's own copy of the bytes.
    if (bytes.data() != m_bytes.constData() || bytes.size() != m_bytes.size())
        m_bytes = bytes.toByteArray();
    m_loaded.clear();
    m_places.clear();
    const auto fail = [&](const QString &what) {
        m_loaded.clear();
        m_bytes.clear();
        problem = what;
        return false;
    };
    QByteArrayView body;
    QString unchecked;
    if (!logbytes::checkedBody(m_bytes, QByteArrayView(logMagic, magicSize), "step log", body, unchecked))
        return fail(unchecked);
    const QByteArrayView fields = body.sliced(magicSize);
    DataCursor reader(reinterpret_cast<const std::uint8_t *>(fields.data()), std::size_t(fields.size()));
    const quint32 records = logbytes::readCount(reader, smallestRecord);
    m_loaded.reserve(records);
    for (quint32 i = 0; i < records && reader.ok(); ++i) {
        Loaded loaded;
        const QByteArrayView output = logbytes::readBytes(reader, reader.u32());
        loaded.outputAt = output.data() ? qsizetype(output.data() - m_bytes.constData()) : 0;
        loaded.outputSize = output.size();
        loaded.digest = reader.u64();
        m_loaded.push_back(loaded);
    }
    if (!reader.ok())
        return fail(QStringLiteral("cut short"));
    if (!reader.atEnd())
        return fail(QStringLiteral("bytes after its last record"));
    return true;
}

const StepLog::Loaded *StepLog::find(const QString &outputPath) const
{
    const qsizetype place = m_places.find(outputPath, m_loaded.size(),
                                          [this](std::size_t i) { return outputBytes(m_loaded[i]); });
    return place < 0 ? nullptr : &m_loaded[std::size_t(place)];
}

std::optional<quint64> StepLog::recorded(const QString &outputPath) const
{
    if (!m_notes.empty()) {
        const auto noted = m_noteIndex.constFind(outputPath);
        if (noted != m_noteIndex.cend())
            return m_notes[*noted].second;
    }
    const Loaded *found = find(outputPath);
    return found ? std::optional<quint64>(found->digest) : std::nullopt;
}

void StepLog::forget(const QString &outputPath)
{
    const auto noted = m_noteIndex.constFind(outputPath);
    if (noted != m_noteIndex.cend()) {
        m_notes[*noted].second.reset();
        return;
    }
    m_noteIndex.insert(outputPath, m_notes.size());
    m_notes.emplace_back(outputPath, std::nullopt);
}

void StepLog::keep(const QString &outputPath, quint64 digest)
{
    forget(outputPath);
    m_notes[m_noteIndex.value(outputPath)].second = digest;
}

QByteArray StepLog::serialized() const
{
    // The records in the order they were, each noted one in its place (or
    // gone), new ones after them in the order of the build: the next check
    // asks in that order.
    QByteArray body;
    quint32 count = 0;
    std::vector<bool> written(m_notes.size(), false);
    const auto append = [&](QByteArrayView output, quint64 digest) {
        logbytes::appendBytes(body, output);
        logbytes::appendField(body, digest);
        ++count;
    };
    for (const Loaded &loaded : m_loaded) {
        const QByteArrayView output = outputBytes(loaded);
        const auto noted = m_notes.empty() ? m_noteIndex.cend() : m_noteIndex.constFind(QString::fromUtf8(output));
        if (noted == m_noteIndex.cend()) {
            append(output, loaded.digest);
            continue;
        }
        written[*noted] = true;
        if (const std::optional<quint64> digest = m_notes[*noted].second)
            append(output, *digest);
    }
    for (std::size_t i = 0; i < m_notes.size(); ++i) {
        if (!written[i] && m_notes[i].second)
            append(m_notes[i].first.toUtf8(), *m_notes[i].second);
    }
    QByteArray out(logMagic, magicSize);
    logbytes::appendField(out, count);
    out.append(body);
    logbytes::appendHash(out);
    return out;
}

bool StepLog::save(QString &problem)
{
    const QByteArray bytes = serialized();
    // A log without records (every step of it failed, or was cleaned) goes.
    return logbytes::saveLog(m_path, bytes, bytes.size() == magicSize + 4 + logbytes::hashSize, "step log",
                             problem);
}
