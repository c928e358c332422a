#include "projectsystems/standard/steplog.h"

#include "projectsystems/standard/logbytes.h"
#include "support/atomicfile.h"
#include "support/filesystem.h"
#include "support/texthash.h"

#include <QFileInfo>

#include <span>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr char logMagic[] = "STEPLOG2";
// The format before records kept their outputs' stamps.
constexpr char earlierMagic[] = "STEPLOG1";
constexpr char journalMagic[] = "STEPRUN1";
constexpr qsizetype magicSize = 8;
// A record takes at least its path's length, its digest and its stamp.
constexpr qsizetype smallestRecord = 28;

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

QString StepLog::journalPath() const
{
    return m_path.isEmpty() ? QString() : m_path + QStringLiteral(".running");
}

bool StepLog::load()
{
    // Parsed in place: the records keep pointing into the bytes.
    bool earlier = false;
    bool whole = logbytes::loadLog(
        m_path, m_bytes,
        [&](QByteArrayView bytes, QString &what) {
            earlier = bytes.startsWith(QByteArrayView(earlierMagic, magicSize));
            return parse(bytes, what);
        },
        "step log", "the steps it has no record of are run again", m_problem);
    // A log of the earlier format is no damage: its steps run again, as
    // those of a first build do.
    if (!whole && earlier) {
        m_problem.clear();
        whole = true;
    }
    loadJournal();
    return whole && !m_dropLoaded;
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
    if (m_bytes.startsWith(QByteArrayView(earlierMagic, magicSize)))
        return fail(QStringLiteral("of an earlier format"));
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
        loaded.record.digest = reader.u64();
        OutputStamp stamp;
        stamp.nanoseconds = reader.s64();
        stamp.size = reader.s64();
        loaded.record.stamp = stamp;
        m_loaded.push_back(loaded);
    }
    if (!reader.ok())
        return fail(QStringLiteral("cut short"));
    if (!reader.atEnd())
        return fail(QStringLiteral("bytes after its last record"));
    return true;
}

// The outputs whose steps started after the log was last written lose their
// records. A journal cut in its last entry was cut before that step's first
// command: the entries before it count.
void StepLog::loadJournal()
{
    QByteArray bytes;
    QString refusal;
    if (m_path.isEmpty())
        return;
    const bool read = readCheckedFile(journalPath(), bytes, &refusal);
    if ((!read && refusal.isEmpty()) || (read && bytes.isEmpty()))
        return;
    if (!read || !bytes.startsWith(QByteArrayView(journalMagic, magicSize))) {
        // Which steps started is unknown: none of the records holds.
        m_dropLoaded = true;
        if (m_problem.isEmpty())
            m_problem = logbytes::damagedLogProblem(journalPath(), "step log journal",
                                                    read ? QStringLiteral("no journal header") : refusal,
                                                    "the steps it has no record of are run again");
        return;
    }
    const QByteArrayView entries = QByteArrayView(bytes).sliced(magicSize);
    DataCursor reader(reinterpret_cast<const std::uint8_t *>(entries.data()), std::size_t(entries.size()));
    while (!reader.atEnd()) {
        const QByteArrayView output = logbytes::readBytes(reader, reader.u32());
        if (!reader.ok())
            break;
        Note &note = noteOf(QString::fromUtf8(output));
        note.record.reset();
        note.journaled = true;
    }
}

const StepLog::Loaded *StepLog::find(const QString &outputPath) const
{
    if (m_dropLoaded)
        return nullptr;
    const qsizetype place = m_places.find(outputPath, m_loaded.size(),
                                          [this](std::size_t i) { return outputBytes(m_loaded[i]); });
    return place < 0 ? nullptr : &m_loaded[std::size_t(place)];
}

std::optional<StepRecord> StepLog::recorded(const QString &outputPath) const
{
    if (!m_notes.empty()) {
        const auto noted = m_noteIndex.constFind(outputPath);
        if (noted != m_noteIndex.cend())
            return m_notes[*noted].record;
    }
    const Loaded *found = find(outputPath);
    return found ? std::optional<StepRecord>(found->record) : std::nullopt;
}

StepLog::Note &StepLog::noteOf(const QString &outputPath)
{
    const auto noted = m_noteIndex.constFind(outputPath);
    if (noted != m_noteIndex.cend())
        return m_notes[*noted];
    m_noteIndex.insert(outputPath, m_notes.size());
    return m_notes.emplace_back(Note{outputPath, std::nullopt, false});
}

void StepLog::forget(const QString &outputPath)
{
    Note &note = noteOf(outputPath);
    note.record.reset();
    // Only a record the file holds can outlive a run cut off.
    if (m_journals && !note.journaled && find(outputPath))
        journal(note);
}

void StepLog::journal(Note &note)
{
    note.journaled = true;
    if (m_journalFailed)
        return;
    QByteArray entry;
    if (!m_journal.isValid()) {
        // Only a regular file journals: a pipe or a device there (or a link
        // to one) makes way for one, and the open never waits on a pipe.
        if (isSpecialFile(journalPath()))
            removeFile(journalPath());
        m_journal.reset(::open(EncodedFileName(journalPath()).constData(),
                               O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
        struct stat status;
        if (m_journal.isValid() && (::fstat(m_journal.get(), &status) != 0 || !S_ISREG(status.st_mode)))
            m_journal.reset();
        if (m_journal.isValid() && status.st_size == 0)
            entry.append(journalMagic, magicSize);
    }
    logbytes::appendText(entry, note.output);
    if (m_journal.isValid() && writeAllToDescriptor(m_journal.get(), entry.constData(), entry.size()))
        return;
    // Without the journal, the records on disk would outlive a run cut off
    // in this step: they go now, and the build's end writes them anew.
    m_journalFailed = true;
    m_journal.reset();
    removeFile(m_path);
}

void StepLog::keep(const QString &outputPath, quint64 digest)
{
    noteOf(outputPath).record = StepRecord{digest, std::nullopt};
}

void StepLog::stampKept()
{
    for (Note &note : m_notes) {
        if (!note.record || note.record->stamp)
            continue;
        const FileState output = uncachedFileState(note.output);
        note.record->stamp = output.exists ? OutputStamp{output.modifiedNanoseconds, output.size} : OutputStamp{};
    }
}

QByteArray StepLog::serialized() const
{
    // The records in the order they were, each noted one in its place (or
    // gone), new ones after them in the order of the build: the next check
    // asks in that order. A record never stamped tells of no file: the
    // output there is then out of date.
    QByteArray body;
    quint32 count = 0;
    std::vector<bool> written(m_notes.size(), false);
    const auto append = [&](QByteArrayView output, const StepRecord &record) {
        const OutputStamp stamp = record.stamp.value_or(OutputStamp{});
        logbytes::appendBytes(body, output);
        logbytes::appendField(body, record.digest);
        logbytes::appendField(body, stamp.nanoseconds);
        logbytes::appendField(body, stamp.size);
        ++count;
    };
    for (const Loaded &loaded : m_dropLoaded ? std::span<const Loaded>() : std::span<const Loaded>(m_loaded)) {
        const QByteArrayView output = outputBytes(loaded);
        const auto noted = m_notes.empty() ? m_noteIndex.cend() : m_noteIndex.constFind(QString::fromUtf8(output));
        if (noted == m_noteIndex.cend()) {
            append(output, loaded.record);
            continue;
        }
        written[*noted] = true;
        if (const std::optional<StepRecord> &record = m_notes[*noted].record)
            append(output, *record);
    }
    for (std::size_t i = 0; i < m_notes.size(); ++i) {
        if (!written[i] && m_notes[i].record)
            append(m_notes[i].output.toUtf8(), *m_notes[i].record);
    }
    QByteArray out(logMagic, magicSize);
    logbytes::appendField(out, count);
    out.append(body);
    logbytes::appendHash(out);
    return out;
}

bool StepLog::save(QString &problem)
{
    stampKept();
    const QByteArray bytes = serialized();
    // A log without records (every step of it failed, or was cleaned) goes.
    if (!logbytes::saveLog(m_path, bytes, bytes.size() == magicSize + 4 + logbytes::hashSize, "step log", problem))
        return false;
    // The log tells all the journal told now.
    m_journal.reset();
    const QString journal = journalPath();
    if (!removeFile(journal) && QFileInfo::exists(journal)) {
        problem = journal + QStringLiteral(": cannot remove the step log journal");
        return false;
    }
    return true;
}
