#pragma once

#include "project/toolwalk.h"
#include "support/bookmark.h"
#include "widgets/actions/studioaction.h"

#include <QPointer>
#include <QString>

#include <memory>

class BuildLog;
class ProjectElement;
class QPixmap;
class ToolStudioBuilder;

// A Tools menu command that acts on one target: a project element under a
// configuration, or a location (a file path or web address). Each
// re-targeting sets the command's enabled state to whether the tool applies
// to its new target; a tool starts disabled. Activating the command runs
// execute(): on a location the tool's runOnLocation, on an element the walk
// over its files (ToolWalk: excluded files skipped, a question before 20 or
// more, the run in the tool's own build log when it has one).
//
// The main window's services come through the build host (buildhost.h);
// the walk processes events after each file, so execute() refuses to start
// while a run of the same tool is under way.
class Tool : public StudioAction, public ToolTarget
{
    Q_OBJECT
public:
    Tool(const QPixmap &icon, QObject *parent, const char *name);
    ~Tool() override;

    void setTarget(const Bookmark &location);
    void setTarget(ProjectElement *element, const QString &configuration);
    // A location of a file path or address.
    void setTargetFile(const QString &path);

    // ---- the operations a tool answers, in this order
    // Whether the tool applies to the target: by default any element, or a
    // location that is a local file.
    virtual bool isApplicable() const;
    bool runsPerFile() const override;
    // By default the file's name (its paths resolved for the tool's
    // configuration) against filePatterns().
    bool appliesTo(ProjectElement *file) override;
    // ';'-separated wildcard patterns; "*" by default.
    virtual QString filePatterns() const;
    virtual void runOnLocation() = 0;
    void runOnElement(ProjectElement *file) override = 0;
    // Called once before an element run; nothing by default.
    virtual void prepareRun();

    int countItems(ProjectElement *element) const { return m_walk.countItems(element); }
    // The tool on every processed file of the element, under the current
    // build configuration.
    void applyTo(ProjectElement *element);
    // Takes the Project window's current element when none is set, then
    // asks before a large run; false when there is nothing to run on or the
    // run was cancelled.
    bool confirmRun();
    bool matchesFilePatterns(const QString &fileName) const;

    const Bookmark &location() const { return m_location; }
    ProjectElement *targetElement() const { return m_walk.element(); }
    QString targetConfiguration() const { return m_walk.configuration(); }
    QString targetFile() const { return m_location.url(); }
    QString caption() const { return m_caption; }
    // The tool's own build log; null until its first run (and for tools that
    // have none).
    BuildLog *log() const;
    bool isRunning() const { return m_executing || m_walk.isRunning(); }

public Q_SLOTS:
    virtual void execute();

protected:
    void setCaption(const QString &caption) { m_caption = caption; }
    ToolWalk &walk() { return m_walk; }
    // The build log under the Output-window title: made and registered on
    // first use, then cleared, its view raised and the Output window shown.
    void prepareLog(const QString &title);
    // The location's path: the local file of a file:// address, else the text.
    QString locationPath() const;
    bool locationIsLocalFile() const;
    // The current build configuration of the main window.
    static QString buildConfiguration();
    // Marks a run of the tool under way while it lives.
    class Running;

private:
    Bookmark m_location;
    ToolWalk m_walk{*this};
    // Kept for the tool's life; the Output window may take it over (and
    // delete it with itself).
    QPointer<BuildLog> m_log;
    QString m_caption;
    bool m_executing = false;
};

class Tool::Running
{
public:
    explicit Running(Tool &tool) : m_tool(tool) { m_tool.m_executing = true; }
    ~Running() { m_tool.m_executing = false; }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

private:
    Tool &m_tool;
};

// The tools that open or show their target (editors, browser, disassembler,
// preprocessor, web search): a run on an element visits its files without
// a log, and the element target is cleared afterwards.
class InternalTool : public Tool
{
    Q_OBJECT
public:
    using Tool::Tool;
    void runOnLocation() override {}
    void runOnElement(ProjectElement *) override {}

public Q_SLOTS:
    void execute() override;
};

// The tools that run a build step over the files of an element (syntax
// check, formatting) into a build log of their own shown in the Output
// window under their output name.
class InternalBuildTool : public Tool
{
    Q_OBJECT
public:
    InternalBuildTool(const QPixmap &icon, QObject *parent, const char *name, const QString &outputName,
                      const QString &caption);
    ~InternalBuildTool() override;

    // The title of the tool's view in the Output window.
    QString outputName() const { return m_outputName; }
    // An element holding at least one file the tool processes.
    bool isApplicable() const override;
    void prepareRun() override;
    void runOnLocation() override {}

protected:
    // Made by each run; the builder writes into the tool's log.
    ToolStudioBuilder *builder() const { return m_builder.get(); }

private:
    QString m_outputName;
    std::unique_ptr<ToolStudioBuilder> m_builder;
};
