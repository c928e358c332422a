#pragma once

#include "projectsystems/standard/logbytes.h"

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

// The step log of a project in one configuration: for each output a build
// made, the digest of what its step used (StepDigest) when it last ran to
// its end without a failure. A check finds an output out of date when its
// step would now use something else, or when the log holds no record of it:
// a step that failed or was stopped, an output made by something else, a
// log that is missing or damaged. A step that starts running loses its
// record at once and gets it back only once every command succeeded.
//
// The file, little-endian: the eight bytes "STEPLOG1"; the count of records
// and each record (the output's absolute path as length and UTF-8 bytes, its
// digest as eight bytes), then an FNV-1a hash of everything before it. It is
// written whole (atomically) at the end of a build that changed a record.
class StepLog
{
public:
    explicit StepLog(const QString &path) : m_path(path) {}

    const QString &path() const { return m_path; }
    // Reads the file. A missing file is an empty log; a damaged one leaves
    // the log empty and answers false, and takeProblem() then answers a
    // message naming the file (once).
    bool load();
    QString takeProblem() { return std::exchange(m_problem, QString()); }
    // Reads the bytes of a log file (also the fuzz target's entry); false,
    // with what is wrong, when they are not a whole log of this format.
    bool parse(QByteArrayView bytes, QString &problem);

    // The digest recorded for the output, if any.
    std::optional<quint64> recorded(const QString &outputPath) const;
    // The output's step runs: its record goes until keep() brings it back.
    void forget(const QString &outputPath);
    // The output's step ran to its end: it used what the digest tells.
    void keep(const QString &outputPath, quint64 digest);
    bool changed() const { return !m_notes.empty(); }

    QByteArray serialized() const;
    // Writes the log in place of the file, atomically (nothing when its
    // directory is gone: a clean took it; a log left without records is
    // removed); false with a message naming the file.
    bool save(QString &problem);

private:
    // A loaded record; its output's path stays in the log's bytes, compared
    // there against the text a check has anyway.
    struct Loaded
    {
        qsizetype outputAt = 0;
        qsizetype outputSize = 0;
        quint64 digest = 0;
    };
    const Loaded *find(const QString &outputPath) const;
    QByteArrayView outputBytes(const Loaded &loaded) const
    {
        return QByteArrayView(m_bytes).sliced(loaded.outputAt, loaded.outputSize);
    }

    QString m_path;
    QString m_problem;
    QByteArray m_bytes;
    std::vector<Loaded> m_loaded;
    logbytes::RecordPlaces m_places;
    // What this build changed, by output: the new digest, or none for a
    // step that ran and has not (yet) succeeded. In the order of the build.
    std::vector<std::pair<QString, std::optional<quint64>>> m_notes;
    QHash<QString, std::size_t> m_noteIndex;
};
