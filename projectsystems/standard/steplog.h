#pragma once

#include "projectsystems/standard/logbytes.h"
#include "support/filedescriptor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

// What a build step used, as one number: the texts and numbers added to it
// in order. A step that would run with other inputs or other settings than
// last time gets another digest, as ninja's log tells a changed command by
// its hash. The same on every run and machine of this byte order (a fixed
// seed), since digests are kept in files; not a cryptographic hash.
class StepDigest
{
public:
    void add(QStringView text);
    void add(QByteArrayView bytes);
    void add(quint64 number);
    quint64 value() const { return m_value; }

private:
    quint64 m_value = 0x6a09e667f3bcc908ull;
};

// What a step's output was when the build that ran the step ended: its
// modification time and its size. A file cut by a run that never ended, or
// put in its place from outside, is another.
struct OutputStamp
{
    qint64 nanoseconds = 0;
    qint64 size = -1; // -1: no file was there
    bool operator==(const OutputStamp &) const = default;
};

// A step's record: the digest of what it used, and what it left.
struct StepRecord
{
    quint64 digest = 0;
    // None for a record the running build made: it is stamped at its end.
    std::optional<OutputStamp> stamp;
    bool operator==(const StepRecord &) const = default;
};

// The step log of a project in one configuration: for each output a build
// made, the digest of what its step used (StepDigest) when it last ran to
// its end without a failure, and the output's stamp when that build ended.
// A check finds an output out of date when its step would now use
// something else, when the output is not the file that build left, or when
// the log holds no record of it: a step that failed or was stopped, an
// output made by something else, a log that is missing or damaged. A step
// that starts running loses its record at once and gets it back only once
// every command succeeded; a build that runs steps also notes each such
// loss in the log's journal before the step's first command, so that a run
// cut off with the IDE (killed, crashed, the power gone) leaves no record
// of the steps it had started.
//
// The file, little-endian: the eight bytes "STEPLOG2"; the count of records
// and each record (the output's absolute path as length and UTF-8 bytes, its
// digest as eight bytes, the output's modification time in nanoseconds
// since the epoch and its size, eight bytes each), then an FNV-1a hash of
// everything before it. It is written whole (atomically) at the end of a
// build that changed a record. A log of the earlier format ("STEPLOG1",
// without stamps) holds no record, silently.
//
// The journal, "<log>.running" beside it: the eight bytes "STEPRUN1", then
// the outputs whose steps started running since the log was written, each
// as length and UTF-8 bytes, appended one by one; it goes once the log is
// written again. Each output it names has no record.
class StepLog
{
public:
    // A log that `journals` notes each step that starts running in its
    // journal (a build that runs steps; a check or a clean changes none).
    explicit StepLog(const QString &path, bool journals = false) : m_path(path), m_journals(journals) {}

    const QString &path() const { return m_path; }
    QString journalPath() const;
    // Reads the file and its journal. A missing file is an empty log; a
    // damaged one leaves the log empty and answers false, and
    // takeProblem() then answers a message naming the file (once).
    bool load();
    QString takeProblem() { return std::exchange(m_problem, QString()); }
    // Reads the bytes of a log file (also the fuzz target's entry); false,
    // with what is wrong, when they are not a whole log of this format.
    bool parse(QByteArrayView bytes, QString &problem);

    // The record of the output, if any.
    std::optional<StepRecord> recorded(const QString &outputPath) const;
    // The output's step runs: its record goes until keep() brings it back,
    // in the journal too when the log journals.
    void forget(const QString &outputPath);
    // The output's step ran to its end: it used what the digest tells.
    void keep(const QString &outputPath, quint64 digest);
    bool changed() const { return !m_notes.empty() || m_dropLoaded; }

    // The stamps of the outputs whose records this build made, as they are
    // now (the build's end).
    void stampKept();
    QByteArray serialized() const;
    // Writes the log in place of the file, atomically (nothing when its
    // directory is gone: a clean took it; a log left without records is
    // removed), and then removes the journal; false with a message naming
    // the file.
    bool save(QString &problem);

private:
    // A loaded record; its output's path stays in the log's bytes, compared
    // there against the text a check has anyway.
    struct Loaded
    {
        qsizetype outputAt = 0;
        qsizetype outputSize = 0;
        StepRecord record;
    };
    // What this build changed of an output's record: the new one, or none
    // for a step that ran and has not (yet) succeeded.
    struct Note
    {
        QString output;
        std::optional<StepRecord> record;
        bool journaled = false; // the journal names it
    };
    const Loaded *find(const QString &outputPath) const;
    QByteArrayView outputBytes(const Loaded &loaded) const
    {
        return QByteArrayView(m_bytes).sliced(loaded.outputAt, loaded.outputSize);
    }
    Note &noteOf(const QString &outputPath);
    void loadJournal();
    // Notes in the journal that the output's step runs; when that cannot
    // be written, the log's file goes instead: its records then hold
    // nothing on disk that a cut run could leave wrong.
    void journal(Note &note);

    QString m_path;
    bool m_journals = false;
    QString m_problem;
    QByteArray m_bytes;
    std::vector<Loaded> m_loaded;
    logbytes::RecordPlaces m_places;
    // Notes in the order of the build, and their places by output.
    std::vector<Note> m_notes;
    QHash<QString, std::size_t> m_noteIndex;
    // A damaged journal: no loaded record counts.
    bool m_dropLoaded = false;
    // The journal, once opened for writing; a journal that could not be
    // written is not tried again.
    FileDescriptor m_journal;
    bool m_journalFailed = false;
};
