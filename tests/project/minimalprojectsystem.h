/*
 * Stubs out the project system interface with empty strings, false, zero or no action. The stubs
 * ignore their arguments and keep no state, and the ones that take an output parameter (segments,
 * dependency files, tool macros) leave it as the caller passed it. The constructors are inherited,
 * so a test creates this class like its base. TestProjectSystem derives from it and replaces
 * single answers, such as the tool macros.
 */
#pragma once

// A project system for tests: every operation a concrete project system must
// answer gets a neutral answer, so tests override only what they look at.

#include "project/projectsystem.h"
#include "support/memoryrange.h"

class MinimalProjectSystem : public ProjectSystem
{
public:
    using ProjectSystem::ProjectSystem;

    // This answer is an object, not an empty value: each call hands the caller a new list to own,
    // and it is not null.
    std::unique_ptr<PropertyValueList> kindPropertyValues(ProjectElement *, const QString &) override
    {
        return std::make_unique<PropertyValueList>(true);
    }
    QString fileType(ProjectElement *, const QString &) override { return QString(); }
    // False goes with an untouched range list, so ranges the caller already had in it stay there.
    bool memorySegments(ProjectElement *, const QString &, bool, MemoryRangeList &) override { return false; }
    QString debugProjectName(ProjectElement *, const QString &) override { return QString(); }
    QString outputFilePath(ProjectElement *, const QString &, int) override { return QString(); }
    void dependencyFiles(ProjectElement *, const QString &, int, int, int, QStringList &, Builder *) override {}
    bool isExecutable(ProjectElement *, const QString &) override { return false; }
    bool isBuildItem(ProjectElement *, const QString &) override { return false; }
    bool hasOutputFiles(ProjectElement *, const QString &) override { return false; }
    bool isExcludedFromBuild(ProjectElement *, const QString &) override { return false; }
    int buildItemCount(ProjectElement *, const QString &, int) override { return 0; }
    bool buildSteps(ProjectElement *, const QString &, Builder *, Idler *, int) override { return false; }
    void addToolMacros(ProjectElement *, const QString &, MacroMap &) override {}
    bool isUnityBuildFolder(ProjectElement *, const QString &, int) override { return false; }
    QString dependencyFilePath(ProjectElement *, const QString &, const QString &, bool, bool) override
    {
        return QString();
    }
    void loadToolProperties(ProjectElement *, const QString &) override {}
    bool isCppProject(ProjectElement *, const QString &) override { return false; }
};
