#pragma once

#include "project/builder.h"

#include <vector>

class BuildLogEntry;
class BuildLogSink;
class ProjectSystem;

// The idler of a build that reports to a build log: one progress group per
// project (or other element) being built, counted in steps, the build's
// done steps reported as its progress, and the user interface kept running
// between stepping passes.
class StudioIdler : public Idler
{
public:
    // Quiet when build information is not to be shown: step captions then
    // never name their project.
    StudioIdler(ProjectSystem *projectSystem, BuildLogSink *log, bool quiet);
    ~StudioIdler() override;

    // Processes pending events for at most 100 ms; never waits, and does
    // nothing when called again from one of those events.
    void idle() override;
    void setTotalSteps(int count) override;
    void beginProject(ProjectElement *element, const QString &caption, const QString &configuration,
                      int stepCount) override;
    // Counts one done step in the element's group (when one is open) and
    // in the build's progress in any case.
    void stepDone(ProjectElement *element, const QString &configuration) override;
    // Ends the element's group (or the group of its nearest ancestor that
    // has one); only the element's own record is removed.
    void endProject(ProjectElement *element, const QString &configuration) override;
    // A stopped group reads "Failed" when it counted errors, else
    // "Terminated": never "Completed", though every step it began had
    // succeeded.
    void stopProject(ProjectElement *element, const QString &configuration) override;
    void stopOpenProjects() override;
    bool multipleProjects() override { return m_projectsBegun > 1; }

    // The group entry opened for the element in the configuration, else for
    // its nearest ancestor that has one; null when none is open.
    BuildLogEntry *findGroup(ProjectElement *element, const QString &configuration) const;
    // The group of the element in the configuration that ended in this
    // build, else null: where a message that comes after the element's
    // steps (a log written at the build's end) is counted.
    BuildLogEntry *endedGroup(ProjectElement *element, const QString &configuration) const;
    // What the element's group names as built: a project's output file,
    // relative to the project's folder when inside it; empty for other
    // elements and for a project without an output.
    static QString targetText(ProjectSystem *projectSystem, ProjectElement *element, const QString &configuration);
    bool isQuiet() const { return m_quiet; }
    int doneSteps() const { return m_doneSteps; }
    int totalSteps() const { return m_totalSteps; }

private:
    struct Group
    {
        ProjectElement *element;
        QString configuration;
        BuildLogEntry *entry;
    };

    ProjectSystem *m_projectSystem;
    BuildLogSink *m_log;
    std::vector<Group> m_groups; // in the order they were opened
    std::vector<Group> m_endedGroups;
    bool m_quiet;
    int m_totalSteps = 0;
    int m_doneSteps = 0;
    int m_projectsBegun = 0;
    bool m_idling = false;
};
