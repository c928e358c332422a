#pragma once

// A solution in a temporary directory for the build-step tests: the standard
// project system with a tool chain that only records what it is asked to
// build (into the recording builder's log, so that one list shows the whole
// call sequence), and a builder that can fail chosen programs. "@" in a
// test's texts stands for the directory.

#include "project/buildflag.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "tests/project/recordingbuilder.h"
#include "tests/standard/solutionbuilder.h"
#include "tests/standard/standardtree.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// A whole file's bytes (none when it cannot be read), and a file written
// anew with the bytes. What is no regular file (a link to a device) is told
// by what it is, never read.
inline QByteArray readAll(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return "no regular file: " + QFile::encodeName(info.symLinkTarget());
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Its tool chain writes "tool <kind> <output> <resolved output> <inputs>
// [quiet] [clean]" into the builder's log; a link with `linkPatch` set opens
// a step "Tool link" and asks for the link patch step inside it.
class RecordingToolSystem : public StandardProjectSystem
{
public:
    explicit RecordingToolSystem(MacroTable *macros)
        : StandardProjectSystem(macros, QString(), QStringList(), false, QString())
    {
    }

    bool linkPatch = false;

    bool toolBuildSteps(ProjectElement *element, const QString &configuration, OutputKind kind,
                        const QString &outputFile, const QString &resolvedOutputFile, const QStringList &inputFiles,
                        Builder *builder, int, bool quiet, bool clean) override
    {
        if (auto *recording = dynamic_cast<RecordingBuilder *>(builder)) {
            recording->log.append(QStringLiteral("tool %1 %2 %3 %4%5%6")
                                      .arg(int(kind))
                                      .arg(outputFile, resolvedOutputFile, inputFiles.join(QLatin1Char(',')),
                                           quiet ? QStringLiteral(" quiet") : QString(),
                                           clean ? QStringLiteral(" clean") : QString()));
        }
        if (kind == OutputKind::LinkExecutable && linkPatch) {
            builder->beginStep(element, QStringLiteral("Tool link"), configuration, 0);
            addLinkPatchStep(element, configuration, resolvedOutputFile, builder);
            builder->endStep(element, configuration);
        }
        return true;
    }
};

struct BuildStepsTree : SolutionBuilder
{
    QTemporaryDir directory;
    StudioMacros macros{QString()};
    RecordingToolSystem system{&macros};
    FailingBuilder builder{&system};
    RecordingIdler idler;
    // The time every file is dated relative to.
    QDateTime base = QDateTime::currentDateTime().addSecs(-3600);

    BuildStepsTree() { start(system); }

    // A project whose directory is the temporary one, objects in "obj",
    // outputs in "out".
    ProjectElement *realProject(const QString &displayName, const QString &type)
    {
        ProjectElement *made = project(displayName, type);
        set(made, QStringLiteral("project_directory"), directory.path());
        set(made, QStringLiteral("build_object_file_name"), QStringLiteral("obj/$(InputName).o"));
        set(made, QStringLiteral("build_output_file_name"), QStringLiteral("out/$(ProjectName)"));
        set(made, QStringLiteral("build_intermediate_directory"), QStringLiteral("obj"));
        return made;
    }

    QString path(const QString &name) const { return directory.filePath(name); }
    QString place(QString text) const { return text.replace(QLatin1Char('@'), directory.path()); }
    QStringList place(QStringList list) const
    {
        for (QString &item : list)
            item = place(item);
        return list;
    }

    // Writes the file (directories made) dated `seconds` after the base.
    bool touch(const QString &name, int seconds, const QByteArray &bytes = QByteArray("x"))
    {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return false;
        out.close();
        QFile dated(file);
        return dated.open(QIODevice::ReadWrite)
               && dated.setFileTime(base.addSecs(seconds), QFileDevice::FileModificationTime);
    }

    bool build(ProjectElement *element, int flags)
    {
        return system.buildSteps(element, QStringLiteral("Common"), &builder, &idler, flags);
    }

    // A build of the element through the build engine by a builder whose
    // commands succeed without running, as a tree written by hand was never
    // built: its steps run, so they leave the step records a check of the
    // same tree asks for, and the files stay as they are. False when it
    // failed.
    static bool recordSteps(StandardProjectSystem &built, ProjectElement *element)
    {
        RecordingBuilder nothing;
        Builder *builders[] = {&nothing};
        Idler quiet;
        return built.build(element, QStringLiteral("Common"), 1, builders, &quiet, BuildFlag::Quiet, true, false)
               != 2;
    }
};
