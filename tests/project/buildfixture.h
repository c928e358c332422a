/*
 * Simulates a build without running a compiler. BuildTree fills a solution with projects and
 * files, and OneSlotBuild starts a build of one of its elements through a single recording
 * builder. BuildTestSystem answers the questions put to a project system and, in buildSteps, turns
 * an element into an ordered list of items whose commands, warnings and errors go to the builder
 * it is handed. Tests fill its hashes beforehand, keyed by element pointer, to change what an item
 * does. describeJobs turns a job list into text that can be compared.
 */
#pragma once

// A small project system whose step generator runs made-up commands, over an
// in-memory solution, for the planning and stepping tests: every ".c" file is
// a build item with one command "cc <name>" unless a test gives it others; a
// project's own step is "link <name>".

#include "project/buildflag.h"
#include "project/buildjob.h"
#include "recordingbuilder.h"
#include "solutiontreefixture.h"

#include <QHash>

class BuildTestSystem : public TestProjectSystem
{
public:
    using TestProjectSystem::TestProjectSystem;

    // Each inner list is the argument list of one command, run in order. An element without an
    // entry, or with an empty one, gets the default command.
    QHash<const ProjectElement *, QList<QStringList>> commands;
    // Texts a step reports as errors.
    QHash<const ProjectElement *, QStringList> stepErrors;
    // Files a clean deletes for the element.
    QHash<const ProjectElement *, QStringList> outputs;
    // Module imports between files; scanned when `scanModules` is set.
    QHash<const ProjectElement *, QList<ProjectElement *>> imports;
    bool scanModules = false;
    // What a check (no build) answers.
    bool outOfDate = true;
    QStringList generated; // "<element> <flags>" per call of buildSteps
    // Where the commands run.
    QString workingDirectory = QStringLiteral("/w");

    bool isBuildItem(ProjectElement *element, const QString &) override
    {
        // A null element is no build item. The suffix test is case-sensitive, so "a.c" counts and
        // "A.C" does not.
        return element && element->kind() == ProjectElement::File
               && element->fileName().endsWith(QStringLiteral(".c"));
    }
    int buildItemCount(ProjectElement *element, const QString &configuration, int flags) override
    {
        if (!element)
            return 0;
        if (element->kind() == ProjectElement::File)
            return isBuildItem(element, configuration) ? 1 : 0;
        // A project counts one for its own link step, so one holding a.c, b.c and a.h gives 1 + 2
        // = 3, or just 1 with NoRecurse. Other containers start at 0.
        int count = element->kind() == ProjectElement::Project ? 1 : 0;
        if (flags & BuildFlag::NoRecurse)
            return count;
        for (ProjectElement *file : fileElements(element))
            count += isBuildItem(file, configuration) ? 1 : 0;
        return count;
    }
    bool scanModuleDependencies(ProjectElement *, const QString &, int, Builder *) override { return scanModules; }
    QList<ProjectElement *> moduleDependencies(ProjectElement *element, const QString &) override
    {
        return imports.value(element);
    }
    bool buildSteps(ProjectElement *element, const QString &configuration, Builder *builder, Idler *idler,
                    int flags) override
    {
        // Recorded before any early return, so checks and cleans appear too. The flags are in
        // hexadecimal without a prefix: 26 is written as "1a".
        generated.append(QStringLiteral("%1 %2").arg(recordingtest::elementName(element)).arg(flags, 0, 16));
        // A pure check answers here and leaves the builder untouched. NoBuild together with Clean
        // goes on, so that the outputs are still deleted.
        if ((flags & BuildFlag::NoBuild) && !(flags & BuildFlag::Clean))
            return outOfDate;
        QList<ProjectElement *> items;
        // The element is taken as it is here, without asking isBuildItem.
        if (element->kind() == ProjectElement::File || (flags & BuildFlag::NoRecurse)) {
            items.append(element);
        } else {
            for (ProjectElement *file : fileElements(element)) {
                if (isBuildItem(file, configuration))
                    items.append(file);
            }
            // The element comes after its files, so that a project links once its files are
            // compiled.
            items.append(element);
        }
        for (ProjectElement *item : std::as_const(items))
            itemSteps(item, configuration, builder, idler, flags);
        // True even when an item reported errors; those reach the caller only through the builder.
        return true;
    }

private:
    void itemSteps(ProjectElement *item, const QString &configuration, Builder *builder, Idler *idler, int flags)
    {
        const QString name = item->displayName();
        // A clean opens no step and does not notify the idler; it only passes the listed outputs
        // to the builder.
        if (flags & BuildFlag::Clean) {
            for (const QString &file : outputs.value(item))
                builder->deleteFile(file, true);
            return;
        }
        const bool isFile = item->kind() == ProjectElement::File;
        builder->beginStep(item, (isFile ? QStringLiteral("Compiling '") : QStringLiteral("Linking '")) + name + QLatin1Char('\''),
                           configuration, 0);
        // This is a copy, so adding the default below leaves the test's table unchanged. Without
        // an entry, a.c runs "cc a.c" and a project app runs "link app".
        QList<QStringList> runs = commands.value(item);
        if (runs.isEmpty())
            runs.append(QStringList{isFile ? QStringLiteral("cc") : QStringLiteral("link"), name});
        for (const QStringList &arguments : std::as_const(runs)) {
            // Only a lone argument is treated this way: "warn:old" gives the warning "old", the
            // five characters of the prefix being cut off.
            if (arguments.size() == 1 && arguments.first().startsWith(QStringLiteral("warn:")))
                builder->warning(arguments.first().mid(5)); // a record between commands
            else
                builder->runCommand(workingDirectory, arguments, QString());
        }
        // Reported after the commands but before endStep, while the item's step is still open.
        for (const QString &text : stepErrors.value(item))
            builder->error(text);
        builder->endStep(item, configuration);
        // The idler hears of the item only after its step has ended. It is used unchecked, so a
        // call that runs steps needs a valid one.
        idler->stepDone(item, configuration);
    }
};

// Solution "demo" with the configurations Debug and Release; projects in
// /w/<name>.
struct BuildTree : BasicSolutionTree<BuildTestSystem>
{
    BuildTree() : BasicSolutionTree(QStringLiteral("/w/demo.kwp"))
    {
        solution->setDisplayName(QStringLiteral("demo"));
        system.createConfiguration(solution, QStringLiteral("Debug"), ProjectSystem::PublicConfiguration);
        system.createConfiguration(solution, QStringLiteral("Release"), ProjectSystem::PublicConfiguration);
    }

    ProjectElement *project(const QString &name, const QString &type = QStringLiteral("Executable"))
    {
        ProjectElement *element = add(solution, QStringLiteral("project"), name);
        set(element, QStringLiteral("Common"), QStringLiteral("project_type"), type);
        set(element, QStringLiteral("Common"), QStringLiteral("project_directory"), QStringLiteral("/w/") + name);
        return element;
    }
    // The name decides whether the file is built: only one ending in ".c" passes isBuildItem.
    ProjectElement *file(ProjectElement *parent, const QString &name)
    {
        ProjectElement *element = add(parent, QStringLiteral("file"));
        element->setFileName(name);
        return element;
    }
    // The solution's project index is built from the tree.
    void index() { system.refreshSolution(); }
};

// One build slot with a recording builder and idler.
struct OneSlotBuild
{
    RecordingBuilder builder;
    RecordingIdler idler;
    // Holds the address of this object's own builder, so the object must stay in place and outlive
    // a build started with begin.
    Builder *builders[1] = {&builder};

    void begin(ProjectSystem &system, ProjectElement *element, int flags, bool expand = false,
               const QString &configuration = QStringLiteral("Debug"))
    {
        system.beginBuild(element, configuration, 1, builders, &idler, flags, true, expand);
    }
    // Unlike begin, this is fixed to the Debug configuration with expand off, and hands back the
    // result of the build.
    int run(ProjectSystem &system, ProjectElement *element, int flags)
    {
        return system.build(element, QStringLiteral("Debug"), 1, builders, &idler, flags, true, false);
    }
};

// The jobs of the planned build as "<kind> <element> [<configuration>] <-
// <indexes of dependencies>".
inline QStringList describeJobs(const QList<BuildJob *> &jobs)
{
    QStringList lines;
    for (const BuildJob *job : jobs) {
        QString kind = QStringLiteral("file");
        // The order decides: the flags win over the element's kind, and a job with both flags is
        // "main". A job without either flag is "dir" for a project and "file" for anything else, a
        // null element included.
        if (job->flags & BuildFlag::MainJob)
            kind = QStringLiteral("main");
        else if (job->flags & BuildFlag::EndJob)
            kind = QStringLiteral("end");
        else if (job->element && job->element->kind() == ProjectElement::Project)
            kind = QStringLiteral("dir");
        QStringList dependencies;
        // The numbers are positions in the list passed in, so a job that waits for the first two
        // ends in " <- 0,1". A dependency outside the list shows as -1. The cast only serves the
        // pointer comparison in indexOf.
        for (const BuildJob *dependency : job->dependencies)
            dependencies.append(QString::number(jobs.indexOf(const_cast<BuildJob *>(dependency))));
        QString line = kind + QLatin1Char(' ') + recordingtest::elementName(job->element) + QStringLiteral(" [")
                       + job->configuration + QLatin1Char(']');
        if (!dependencies.isEmpty())
            line += QStringLiteral(" <- ") + dependencies.join(QLatin1Char(','));
        lines.append(line);
    }
    return lines;
}
