#pragma once

#include "projectsystems/standard/logbytes.h"
#include "projectsystems/standard/steplog.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ProjectElement;

// The dependency log of a project in one configuration: for each object file
// a build compiled or checked, the prerequisites its dependency file listed
// and the object's modification time then. A record holds while the object
// keeps that time (a compile writes the object and its dependency file
// together), so a check reads the one log instead of one dependency file per
// object. The file is written whole at the end of a build that learnt
// something new; a missing, damaged or foreign file is never trusted: the
// dependency files are read instead and the next build writes it anew.
//
// The file, little-endian: the eight bytes "DEPLOG01"; the count of names
// and each name (length, UTF-8 bytes); the count of records and each record
// (the object's absolute path as length and UTF-8 bytes, its modification
// time in nanoseconds since the epoch, the count of prerequisites and the
// index of each in the names); then an FNV-1a hash of everything before it.
class DependencyLog
{
public:
    // What a build found out about one object file.
    struct Record
    {
        qint64 objectNanoseconds = 0;
        QStringList prerequisites;
    };
    // Makes a compiled object's record at the end of a build: false when the
    // object is not there or its dependency file is damaged (the record
    // goes).
    using Remake = std::function<bool(ProjectElement *element, const QString &configuration,
                                      const QString &objectFile, const QString &objectPath, Record &record)>;

    explicit DependencyLog(const QString &path, const QString &configuration = QString())
        : m_path(path), m_configuration(configuration)
    {
    }

    const QString &path() const { return m_path; }
    const QString &configuration() const { return m_configuration; }
    // Reads the file. A missing file is an empty log; a damaged one leaves
    // the log empty and answers false, and takeProblem() then answers a
    // message naming the file (once).
    bool load();
    QString takeProblem() { return std::exchange(m_problem, QString()); }
    // Reads the bytes of a log file (also the fuzz target's entry); false,
    // with what is wrong, when they are not a whole log of this format.
    bool parse(QByteArrayView bytes, QString &problem);

    // The prerequisites recorded for the object, when it still has the
    // recorded time; false otherwise.
    bool recorded(const QString &objectPath, qint64 objectNanoseconds, QStringList &prerequisites) const;
    bool hasRecord(const QString &objectPath) const;

    // What the build learnt: the prerequisites just read from the object's
    // dependency file, or that the object is compiled again (its record is
    // made at the end, through Remake).
    void noteRead(const QString &objectPath, qint64 objectNanoseconds, const QStringList &prerequisites);
    void noteCompiled(ProjectElement *element, const QString &objectFile, const QString &objectPath);
    void forget(const ProjectElement *element);
    bool changed() const { return !m_notes.empty(); }

    // The log's bytes with the notes applied, and how many records they hold.
    QByteArray serialized(const Remake &remake, quint32 *records = nullptr) const;
    // Writes them in place of the file, atomically (nothing when its
    // directory is gone: a clean took it; a log left without records is
    // removed); false with a message naming the file.
    bool save(const Remake &remake, QString &problem);

private:
    // A loaded record: its prerequisites are m_indices[first, first + count)
    // into m_names.
    // The object's path stays in the log's bytes until it is asked for as a
    // text: a check compares each once, against a text it has anyway.
    struct Loaded
    {
        qsizetype objectAt = 0;
        qsizetype objectSize = 0;
        qint64 objectNanoseconds = 0;
        quint32 first = 0;
        quint32 count = 0;
    };
    struct Note
    {
        QString object;
        ProjectElement *element = nullptr; // set for a compiled object
        QString objectFile;
        Record record;
        bool forgotten = false; // its element went: the loaded record stays
    };
    // The loaded record of the object or null.
    const Loaded *find(const QString &objectPath) const;
    // The object's note, made empty when there is none.
    Note &noteOf(const QString &objectPath);
    QStringList loadedPrerequisites(const Loaded &loaded) const;
    QByteArrayView objectBytes(const Loaded &loaded) const
    {
        return QByteArrayView(m_bytes).sliced(loaded.objectAt, loaded.objectSize);
    }
    QString objectText(const Loaded &loaded) const { return QString::fromUtf8(objectBytes(loaded)); }
    void appendRecord(QByteArray &out, QByteArrayView object, qint64 nanoseconds, const QStringList &prerequisites,
                      const std::function<quint32(const QString &)> &indexOf) const;

    QString m_path;
    QString m_configuration;
    QString m_problem;
    // The bytes of the loaded log, which its records' paths point into.
    QByteArray m_bytes;
    QStringList m_names;
    std::vector<quint32> m_indices;
    std::vector<Loaded> m_loaded;
    logbytes::RecordPlaces m_places;
    // Notes in the order they were made, and their places by object path.
    std::vector<Note> m_notes;
    QHash<QString, std::size_t> m_noteIndex;
};

// The dependency logs one build uses, one per project and configuration,
// each read when first asked for, and beside each the step log of the same
// project and configuration. Whether the build's end writes them: only a
// build that compiles or cleans; a check changes nothing on disk. Whether
// the step logs journal the steps that start running: a build that runs
// steps.
class BuildDependencyLogs
{
public:
    void start(bool recording, bool journaling);
    bool recording() const { return m_recording; }
    bool active() const { return m_active; }
    // The log of the project and configuration, null before it is opened.
    DependencyLog *find(const ProjectElement *project, const QString &configuration);
    // The step log opened with it, null before.
    StepLog *findSteps(const ProjectElement *project, const QString &configuration);
    // Opens the logs at the paths for the project and configuration (empty
    // paths: the project has no place for them).
    DependencyLog &open(ProjectElement *project, const QString &configuration, const QString &path,
                        const QString &stepPath);
    void forget(const ProjectElement *element);
    // A log that could not be written, with the project it belongs to
    // (null once the project was removed).
    struct Problem
    {
        ProjectElement *project;
        QString configuration;
        QString text;
    };
    // Saves the logs that changed (while recording) and closes them all;
    // the messages of those that could not be written go to `problems`.
    void finish(const DependencyLog::Remake &remake, std::vector<Problem> &problems);

private:
    struct Slot
    {
        ProjectElement *project;
        QString configuration;
        std::unique_ptr<DependencyLog> log;
        std::unique_ptr<StepLog> steps;
    };
    Slot *slotOf(const ProjectElement *project, const QString &configuration);
    std::vector<Slot> m_logs;
    std::size_t m_last = 0;
    bool m_recording = false;
    bool m_journaling = false;
    bool m_active = false;
};
