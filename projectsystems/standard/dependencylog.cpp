/*
 * Keeps a binary log per project and configuration that spares a build from opening one dependency
 * file per object. load() hands the file's bytes to parse(), which fills tables of names,
 * prerequisite indices and records; recorded() answers from those tables alone. What the build
 * learns goes into separate notes, and serialized() merges them with the loaded records when
 * save() writes the file. BuildDependencyLogs holds the open logs between start() and finish():
 * open() adds a dependency log with its step log, find() and findSteps() reach them, and finish()
 * saves what changed and closes them.
 */
#include "projectsystems/standard/dependencylog.h"

#include "projectsystems/standard/dependencyfiles.h"
#include "projectsystems/standard/logbytes.h"

#include <algorithm>

namespace {

constexpr char logMagic[] = "DEPLOG01";
// The literal also holds a terminating zero, nine chars in total; the explicit 8 keeps that zero
// out of what is written and compared.
constexpr qsizetype magicSize = 8;

using logbytes::appendBytes;
using logbytes::appendField;
using logbytes::appendText;
using logbytes::readBytes;
using logbytes::readCount;

} // namespace

bool DependencyLog::load()
{
    // Parsed in place: the records keep pointing into the bytes.
    return logbytes::loadLog(
        m_path, m_bytes, [this](QByteArrayView bytes, QString &what) { return parse(bytes, what); },
        "dependency log", "the dependency files are read instead", m_problem);
}

// Replaces whatever was loaded before and leaves the notes alone. Failures go through `fail`,
// which empties the tables and the bytes again, so a damaged log does not leave half of its
// records behind.
bool DependencyLog::parse(QByteArrayView bytes, QString &problem)
{
    // The records point into the log's own copy of the bytes.
    if (bytes.data() != m_bytes.constData() || bytes.size() != m_bytes.size())
        m_bytes = bytes.toByteArray();
    // From here the view covers m_bytes even when the caller passed other memory, so the offsets
    // computed below fit what objectBytes() slices.
    bytes = m_bytes;
    const auto clear = [this] {
        m_names.clear();
        m_indices.clear();
        m_loaded.clear();
        m_places.clear();
    };
    clear();
    const auto fail = [&](const QString &what) {
        clear();
        m_bytes.clear();
        problem = what;
        return false;
    };
    QByteArrayView body;
    QString unchecked;
    if (!logbytes::checkedBody(bytes, QByteArrayView(logMagic, magicSize), "dependency log", body, unchecked))
        return fail(unchecked);

    const QByteArrayView fields = body.sliced(magicSize);
    DataCursor reader(reinterpret_cast<const std::uint8_t *>(fields.data()), std::size_t(fields.size()));
    const quint32 names = readCount(reader, 4);
    m_names.reserve(names);
    for (quint32 i = 0; i < names && reader.ok(); ++i) {
        const QByteArrayView name = readBytes(reader, reader.u32());
        m_names.append(QString::fromUtf8(name));
    }
    // A record takes at least its path's length, time and count.
    const quint32 records = readCount(reader, 16);
    m_loaded.reserve(records);
    for (quint32 i = 0; i < records && reader.ok(); ++i) {
        Loaded loaded;
        const QByteArrayView object = readBytes(reader, reader.u32());
        // Counted from the start of the whole log, not of the fields. In a log without names the
        // first path begins at 20: 8 bytes of magic, then 4 each for the name count, the record
        // count and the path's length.
        loaded.objectAt = object.data() ? qsizetype(object.data() - bytes.data()) : 0;
        loaded.objectSize = object.size();
        loaded.objectNanoseconds = reader.s64();
        loaded.count = readCount(reader, 4);
        // Records share one flat index list: with two prerequisites in the first record and three
        // in the second, `first` is 0 and then 2.
        loaded.first = quint32(m_indices.size());
        for (quint32 k = 0; k < loaded.count && reader.ok(); ++k) {
            const quint32 index = reader.u32();
            // Checked here once so that loadedPrerequisites() can index m_names without a test of
            // its own.
            if (index >= quint32(m_names.size()))
                return fail(QStringLiteral("a prerequisite names no entry of its names"));
            m_indices.push_back(index);
        }
        m_loaded.push_back(std::move(loaded));
    }
    if (!reader.ok())
        return fail(QStringLiteral("cut short"));
    if (!reader.atEnd())
        return fail(QStringLiteral("bytes after its last record"));
    return true;
}

QStringList DependencyLog::loadedPrerequisites(const Loaded &loaded) const
{
    QStringList list;
    list.reserve(loaded.count);
    for (quint32 k = 0; k < loaded.count; ++k)
        list.append(m_names.at(m_indices[loaded.first + k]));
    return list;
}

const DependencyLog::Loaded *DependencyLog::find(const QString &objectPath) const
{
    const qsizetype place = m_places.find(objectPath, m_loaded.size(),
                                          [this](std::size_t i) { return objectBytes(m_loaded[i]); });
    return place < 0 ? nullptr : &m_loaded[std::size_t(place)];
}

bool DependencyLog::hasRecord(const QString &objectPath) const
{
    return find(objectPath) != nullptr;
}

// The time must match exactly: an object with an older time is refused just like a newer one.
// `prerequisites` is left untouched on false, and notes made during this build are not consulted.
bool DependencyLog::recorded(const QString &objectPath, qint64 objectNanoseconds, QStringList &prerequisites) const
{
    const Loaded *found = find(objectPath);
    if (!found || found->objectNanoseconds != objectNanoseconds)
        return false;
    prerequisites = loadedPrerequisites(*found);
    return true;
}

// The index keeps positions rather than pointers because m_notes may move its elements when it
// grows. For the same reason the returned reference is good only until another note is added.
DependencyLog::Note &DependencyLog::noteOf(const QString &objectPath)
{
    const auto known = m_noteIndex.constFind(objectPath);
    if (known != m_noteIndex.cend())
        return m_notes[*known];
    m_noteIndex.insert(objectPath, m_notes.size());
    m_notes.push_back(Note{objectPath, nullptr, QString(), Record{}});
    return m_notes.back();
}

void DependencyLog::noteRead(const QString &objectPath, qint64 objectNanoseconds, const QStringList &prerequisites)
{
    // An object compiled in this build is looked at again at its end.
    Note &note = noteOf(objectPath);
    if (!note.element)
        note.record = Record{objectNanoseconds, prerequisites};
}

// Overwrites the whole note, so a record read earlier in the build and a forgotten mark both go,
// while the note keeps its place in the order.
void DependencyLog::noteCompiled(ProjectElement *element, const QString &objectFile, const QString &objectPath)
{
    noteOf(objectPath) = Note{objectPath, element, objectFile, Record{}};
}

void DependencyLog::forget(const ProjectElement *element)
{
    // The object's record is then left as it was loaded.
    for (Note &note : m_notes) {
        // The pointer itself stays in the note but is not handed on any more: serialized() skips
        // forgotten notes before it calls `remake`.
        if (note.element == element)
            note.forgotten = true;
    }
}

void DependencyLog::appendRecord(QByteArray &out, QByteArrayView object, qint64 nanoseconds,
                                 const QStringList &prerequisites,
                                 const std::function<quint32(const QString &)> &indexOf) const
{
    appendBytes(out, object);
    appendField(out, nanoseconds);
    appendField(out, quint32(prerequisites.size()));
    for (const QString &name : prerequisites)
        appendField(out, indexOf(name));
}

QByteArray DependencyLog::serialized(const Remake &remake, quint32 *records) const
{
    // What the build learnt of each noted object; an empty list drops the
    // record (the object or its dependency file is gone).
    std::vector<Record> fresh(m_notes.size());
    for (std::size_t i = 0; i < m_notes.size(); ++i) {
        const Note &note = m_notes[i];
        // Records from noteRead() are final as they stand; those of compiled objects start empty
        // and are filled by `remake`, whose false turns into the empty list that drops the record.
        fresh[i] = note.record;
        if (note.forgotten)
            continue;
        if (note.element && !remake(note.element, m_configuration, note.objectFile, note.object, fresh[i]))
            fresh[i].prerequisites.clear();
    }
    // Only the names the records list: those of records that went go too.
    QHash<QString, quint32> names;
    QStringList nameList;
    // Numbers names by first use. Records listing a.c, x.h and then b.c, x.h give a.c 0, x.h 1 and
    // b.c 2, and the second record stores 2 and 1.
    const auto indexOf = [&](const QString &name) {
        const auto known = names.constFind(name);
        if (known != names.cend())
            return *known;
        const quint32 index = quint32(nameList.size());
        names.insert(name, index);
        nameList.append(name);
        return index;
    };
    // The records in the order they were, each noted one in its place and
    // new ones after them in the order of the build: the next check asks
    // in that order.
    QByteArray body;
    quint32 recordCount = 0;
    std::vector<bool> written(m_notes.size(), false);
    const auto appendFresh = [&](std::size_t note) {
        written[note] = true;
        // Forgotten notes come here from the last loop: their loaded record, if there was one, has
        // been copied already, so nothing is added.
        if (m_notes[note].forgotten || fresh[note].prerequisites.isEmpty())
            return;
        appendRecord(body, m_notes[note].object.toUtf8(), fresh[note].objectNanoseconds, fresh[note].prerequisites,
                     indexOf);
        ++recordCount;
    };
    for (const Loaded &loaded : m_loaded) {
        const auto noted = m_noteIndex.constFind(objectText(loaded));
        // A forgotten element's note keeps the loaded record.
        if (noted != m_noteIndex.cend() && !m_notes[*noted].forgotten) {
            appendFresh(*noted);
            continue;
        }
        appendRecord(body, objectBytes(loaded), loaded.objectNanoseconds, loadedPrerequisites(loaded), indexOf);
        ++recordCount;
    }
    for (std::size_t i = 0; i < m_notes.size(); ++i) {
        if (!written[i])
            appendFresh(i);
    }
    // The names stand before the records in the file, yet their list is complete only after the
    // last record was appended, hence the separate body.
    QByteArray out(logMagic, magicSize);
    appendField(out, quint32(nameList.size()));
    for (const QString &name : std::as_const(nameList))
        appendText(out, name);
    appendField(out, recordCount);
    out.append(body);
    logbytes::appendHash(out);
    if (records)
        *records = recordCount;
    return out;
}

bool DependencyLog::save(const Remake &remake, QString &problem)
{
    quint32 records = 0;
    const QByteArray bytes = serialized(remake, &records);
    // A log without records (a clean took every object) goes.
    return logbytes::saveLog(m_path, bytes, records == 0, "dependency log", problem);
}

void BuildDependencyLogs::start(bool recording, bool journaling)
{
    m_logs.clear();
    m_last = 0;
    m_recording = recording;
    // Journaling needs recording too, so start(false, true) leaves the step logs without a
    // journal.
    m_journaling = recording && journaling;
    m_active = true;
}

// m_last is just a first guess and is checked like the other slots. The pointer goes stale once
// open() adds a slot, since the vector may move them.
BuildDependencyLogs::Slot *BuildDependencyLogs::slotOf(const ProjectElement *project, const QString &configuration)
{
    // A build checks the files of one project after another.
    if (m_last < m_logs.size() && m_logs[m_last].project == project && m_logs[m_last].configuration == configuration)
        return &m_logs[m_last];
    for (std::size_t i = 0; i < m_logs.size(); ++i) {
        if (m_logs[i].project == project && m_logs[i].configuration == configuration) {
            m_last = i;
            return &m_logs[i];
        }
    }
    return nullptr;
}

DependencyLog *BuildDependencyLogs::find(const ProjectElement *project, const QString &configuration)
{
    Slot *slot = slotOf(project, configuration);
    return slot ? slot->log.get() : nullptr;
}

StepLog *BuildDependencyLogs::findSteps(const ProjectElement *project, const QString &configuration)
{
    Slot *slot = slotOf(project, configuration);
    return slot ? slot->steps.get() : nullptr;
}

// Adds a slot without looking for an existing one, so find() has to come first. A failed load() is
// not reported here; the log is then empty and its message waits for takeProblem(). The reference
// outlives later open() calls because the slot holds the log by pointer, and ends with finish() or
// start().
DependencyLog &BuildDependencyLogs::open(ProjectElement *project, const QString &configuration,
                                         const QString &path, const QString &stepPath)
{
    auto log = std::make_unique<DependencyLog>(path, configuration);
    log->load();
    auto steps = std::make_unique<StepLog>(stepPath, m_journaling);
    steps->load();
    m_logs.push_back(Slot{project, configuration, std::move(log), std::move(steps)});
    m_last = m_logs.size() - 1;
    return *m_logs.back().log;
}

void BuildDependencyLogs::forget(const ProjectElement *element)
{
    for (Slot &slot : m_logs) {
        // With a null project the slot is no longer found for a real project, but finish() still
        // goes through its logs.
        if (slot.project == element)
            slot.project = nullptr;
        slot.log->forget(element);
    }
}

void BuildDependencyLogs::finish(const DependencyLog::Remake &remake, std::vector<Problem> &problems)
{
    for (Slot &slot : m_logs) {
        QString problem;
        // save() comes last in the condition, so nothing is written for a build that does not
        // record, a log without notes or an empty path.
        if (m_recording && slot.log->changed() && !slot.log->path().isEmpty() && !slot.log->save(remake, problem))
            problems.push_back({slot.project, slot.configuration, problem});
        if (m_recording && slot.steps->changed() && !slot.steps->path().isEmpty() && !slot.steps->save(problem))
            problems.push_back({slot.project, slot.configuration, problem});
    }
    m_logs.clear();
    m_last = 0;
    m_active = false;
}
