#pragma once

#include "script/esclass.h"
#include "support/cancellation.h"

#include <QString>
#include <QStringList>

struct HostResult;
class ProjectElement;
class ProjectSystem;
class PropertyClass;
class StudioWindow;

// What the "Build" object drives: the main window's build commands and its
// build configuration, and the active project with its project system.
class BuildScriptHost
{
public:
    virtual ~BuildScriptHost() = default;
    // Starts the build of the mode code (internalBuild with the summary).
    virtual void startBuild(int code) = 0;
    virtual bool buildInProgress() const = 0;
    // 0 up to date, 1 complete, 2 failed, 3 terminated.
    virtual int lastBuildResult() const = 0;
    virtual QString buildConfiguration() const = 0;
    virtual void setBuildConfiguration(const QString &name) = 0;
    virtual QString activeProjectName() const = 0;
    virtual void setActiveProjectByName(const QString &name) = 0;
    virtual ProjectSystem *projectSystem() const = 0;
    virtual ProjectElement *activeProject() const = 0;
};

// The entry of the element's property-value group selected in the
// configuration, and its selection.
QString groupPropertyValue(ProjectSystem *system, ProjectElement *element, const QString &configuration,
                           const PropertyClass *group);
void setGroupPropertyValue(ProjectSystem *system, ProjectElement *element, const QString &configuration,
                           const PropertyClass *group, const QString &entry);

// "Build": builds, cleans and rebuilds of the solution or the active project
// (singly or batched), each waited for while events go on; the build
// configuration, the active project and its target processors (the
// "Target" group in "Common").
class BuildESClass : public ESClass
{
public:
    // The method ids of the script methods (defined beside the table).
    enum Method : int;

    // The build mode codes of the script methods 0 to 11, by method id.
    static int buildCode(int methodId);

    BuildESClass();
    ~BuildESClass() override;

    // Not owned; the main window's by default (see productscripts.cpp).
    void setHost(BuildScriptHost *host) { m_host = host; }

    ESObject *makePrototype(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;

    // Starts the build and waits for its end in an event loop (events go
    // on; nothing spins); true unless it failed or was terminated. A
    // stopped token ends the wait with false; the build goes on.
    bool buildAndWait(int code, const Cancellation &token);

private:
    HostResult dispatch(ESContext *context, int methodId, int argumentCount, ESValue *arguments);
    const PropertyClass *targetGroup() const;
    bool buildAllTargets(const Cancellation &token);

    BuildScriptHost *m_host = nullptr;
};
