#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class BuildLogEntry;
class BuildLogModel;
class ProjectElement;

// What a command of the Tools menu does to the files of an element: whether
// it works file by file, whether one file is processed, and running it on
// one file.
class ToolTarget
{
public:
    virtual ~ToolTarget() = default;
    // Whether the tool counts the files and asks before a large run.
    virtual bool runsPerFile() const { return true; }
    virtual bool appliesTo(ProjectElement *file) = 0;
    virtual void runOnElement(ProjectElement *file) = 0;
};

// The walk of a tool over an element (a solution, project, folder or file)
// under a configuration: counting the files it will process, asking first
// when there are many, and the run itself with its group and "Finished "
// line in the tool's build log.
//
// Counting reads the exclusion setting of the tool's own configuration,
// running that of the current build configuration: the two differ on
// purpose (the count is what the target shows; what runs is what the build
// would build). A project element itself is never run on, only its files.
// Events are processed after each file, so a run refuses to start while one
// is under way.
class ToolWalk
{
public:
    // A run over this many files or more asks first.
    static constexpr int confirmationThreshold = 20;
    // Echoed, timed, rate in files per second.
    static constexpr int runGroupFlags = 0x10024000;
    // Timed, rate in files per second, summary row, no badge.
    static constexpr int finishedFlags = 0x426000;

    // The question before a large run: caption, heading and text.
    static QString confirmationCaption();
    static QString confirmationHeading();
    static QString confirmationText(int count);
    // caption '<element name>' in configuration '<configuration>'
    static QString runGroupText(const QString &caption, ProjectElement *element, const QString &configuration);
    // "Finished " and the caption with its white space simplified.
    static QString finishedText(const QString &caption);

    // Whether the file name is found by one of the ';'-separated wildcard
    // patterns (empty parts dropped, parts taken as written). A pattern
    // must match the whole name: "*.c" finds "a.c", not "a.cpp" or
    // "x.c.bak". No patterns at all match every name.
    static bool matchesFilePatterns(const QString &patterns, const QString &fileName);
    // The default test of a tool: the file's paths resolved for the
    // configuration and the file name of its absolute path matched.
    static bool fileMatches(ProjectElement *file, const QString &configuration, const QString &patterns);
    // Whether the file's "build_exclude_from_build" in the configuration
    // is anything other than "No".
    static bool isExcluded(ProjectElement *file, const QString &configuration);

    explicit ToolWalk(ToolTarget &target) : m_target(target) {}
    ToolWalk(const ToolWalk &) = delete;
    ToolWalk &operator=(const ToolWalk &) = delete;

    void setTarget(ProjectElement *element, const QString &configuration);
    void clearTarget() { setTarget(nullptr, QString()); }
    ProjectElement *element() const { return m_element; }
    QString configuration() const { return m_configuration; }

    // The files of the element the tool would process, by the tool's
    // configuration.
    int countItems(ProjectElement *element) const;
    // Runs the tool on every file of the element that the build
    // configuration does not exclude and the tool applies to, in order.
    // False, doing nothing, while a run is under way.
    bool applyTo(ProjectElement *element, const QString &buildConfiguration);

    // Answers whether the run on the target goes ahead: false without an
    // element; true for a tool that does not run per file or for fewer
    // files than the threshold; otherwise what `ask` answers for the count.
    using Confirmation = std::function<bool(int count)>;
    bool confirmRun(const Confirmation &ask) const;

    // The run over the target after the tool has prepared it: a group per
    // solution, project or folder (with its total of files) or per file,
    // the files, then the "Finished " line. A null log runs without one.
    // False, doing nothing, while a run is under way.
    bool run(BuildLogModel *log, const QString &caption, const QString &buildConfiguration);
    bool isRunning() const { return m_running; }

    // For the tool's runOnElement: one more file done on the run's group
    // (when the run has one), then pending events other than user input.
    void progressStep();
    // Counts a processed file for the "Finished " line.
    void itemDone() { ++m_doneItems; }
    static void processPendingEvents();

    int totalItems() const { return m_totalItems; }
    int doneItems() const { return m_doneItems; }
    BuildLogEntry *runEntry() const { return m_runEntry; }

private:
    void walk(ProjectElement *element, const QString &buildConfiguration);
    void endCurrentGroup();

    ToolTarget &m_target;
    ProjectElement *m_element = nullptr;
    QString m_configuration;
    BuildLogModel *m_log = nullptr;
    BuildLogEntry *m_runEntry = nullptr;
    int m_totalItems = 0;
    int m_doneItems = 0;
    bool m_running = false;
};
