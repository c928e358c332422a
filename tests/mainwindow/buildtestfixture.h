#pragma once

// What the tests of the main window's builds share: the window with the
// product layer's build operations recorded, a build engine that records
// the builds it is asked for, and a GCC host solution in a temporary
// directory whose projects really build.

#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "project/builder.h"
#include "project/packagelookup.h"
#include "project/projectelement.h"
#include "projectsystems/gcc/gcchostprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/project/installationtree.h"
#include "tests/project/minimalprojectsystem.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

inline bool writeBuildFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
           && file.write(contents) == contents.size();
}

// Runs the program in the directory with its output merged into `output`;
// its exit code, or -1 when it did not run to the end.
inline int runBuildTool(const QString &program, const QStringList &arguments, const QString &directory,
                        QString *output)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    *output = QString::fromUtf8(process.readAll());
    return process.exitCode();
}

// The entries of the window's main build log, depth first.
inline QList<const BuildLogEntry *> buildLogEntries()
{
    QList<const BuildLogEntry *> entries;
    const auto walk = [&entries](const auto &self, const std::vector<std::unique_ptr<BuildLogEntry>> &level) -> void {
        for (const auto &entry : level) {
            entries.append(entry.get());
            self(self, entry->children());
        }
    };
    if (const BuildLogModel *model = registeredBuildLogModel())
        walk(walk, model->topLevel());
    return entries;
}

// The message texts of the main build log's errors and fatal errors (a
// diagnostic's severity, else the kind of the entry's flags).
inline QStringList buildLogErrors()
{
    QStringList texts;
    for (const BuildLogEntry *entry : buildLogEntries()) {
        const int kind = entry->location().severity() ? entry->location().severity() : entry->kind();
        if (kind == Bookmark::Error || kind == Bookmark::Fatal)
            texts.append(entry->messageText());
    }
    return texts;
}

// The main build log as text, for failure messages.
inline QString buildLogText()
{
    const BuildLogModel *model = registeredBuildLogModel();
    return model ? model->copyAllText() : QStringLiteral("(no build log)");
}

// Offers the configuration in the window's chooser and picks it.
inline void useBuildConfiguration(StudioWindow &window, const QString &name)
{
    if (auto *combo = window.findChild<QComboBox *>(QStringLiteral("build-configuration-combo:flat")))
        combo->addItem(name);
    window.setBuildConfiguration(name);
}

class BuildTestWindow : public TestStudioWindow
{
public:
    using TestStudioWindow::TestStudioWindow;
    void doDebug() override { ++debugRuns; }
    void installPackages(const QStringList &names) override { installed.append(names); }
    StudioBuildCommands *commands() const { return builds(); }

    int debugRuns = 0;
    QList<QStringList> installed;
};

// Records each build it is asked to begin and ends it at the next step
// with the result given.
class RecordingBuildEngine : public StudioBuildEngine
{
public:
    struct Record
    {
        StudioBuildRequest request;
        bool everySlotHasABuilder = false;
    };

    explicit RecordingBuildEngine(QList<Record> *records, int result) : m_records(records), m_result(result) {}

    void begin(ProjectSystem *, const StudioBuildRequest &request, Builder *const *builders, Idler *) override
    {
        bool all = true;
        for (int slot = 0; slot < StudioBuildCommands::builderSlotCount; ++slot)
            all = all && builders[slot];
        m_records->append({request, all});
    }
    bool step(ProjectSystem *, int &result) override
    {
        result = m_result;
        return false;
    }

private:
    QList<Record> *m_records;
    int m_result;
};

// A project system whose build steps say the project is out of date (or
// not), and whose projects' output file is `output`. It records the flags
// of the steps asked for and whether the build ran with a builder that
// runs nothing.
class DebugProjectSystem : public MinimalProjectSystem
{
public:
    using MinimalProjectSystem::MinimalProjectSystem;
    QString outputFilePath(ProjectElement *, const QString &, int) override { return output; }
    bool isExecutable(ProjectElement *, const QString &) override { return true; }
    bool isBuildItem(ProjectElement *element, const QString &) override
    {
        return element && element->kind() == ProjectElement::File;
    }
    int buildItemCount(ProjectElement *, const QString &, int) override { return 1; }
    bool buildSteps(ProjectElement *, const QString &, Builder *, Idler *, int flags) override
    {
        stepFlags.append(flags & 0xFFF);
        return outOfDate;
    }
    void buildFinished(Builder *first) override { nullBuilders.append(dynamic_cast<NullBuilder *>(first) != nullptr); }

    QString output;
    bool outOfDate = false;
    QList<int> stepFlags;
    QList<bool> nullBuilders;
};

// A GCC host project system whose compilation databases can be broken.
class DatabaseHostSystem : public GCCHostProjectSystem
{
public:
    using GCCHostProjectSystem::GCCHostProjectSystem;
    void writeCompileCommands(QTextStream &stream, ProjectElement *element, const QString &configuration,
                              bool &first) override
    {
        if (brokenDatabase)
            stream << "{\"file\": oops";
        else
            GCCHostProjectSystem::writeCompileCommands(stream, element, configuration, first);
    }
    bool brokenDatabase = false;
};

// A GCC host solution in a temporary directory whose tools are found in
// tools/ under the names the tool macros give them.
struct HostSolution
{
    InstallationTree installation;
    QTemporaryDir directory;
    MacroTable macros;
    std::unique_ptr<DatabaseHostSystem> system;
    QString toolDirectory;

    QString path(const QString &name) const { return directory.filePath(name); }

    bool setUp(const QString &name)
    {
        if (!installation.isValid() || !directory.isValid())
            return false;
        toolDirectory = path(QStringLiteral("tools"));
        if (!QDir().mkpath(toolDirectory))
            return false;
        for (const char *tool : {"gcc", "g++"}) {
            if (!QFile::link(QStandardPaths::findExecutable(QLatin1String(tool)),
                             toolDirectory + QLatin1Char('/') + QLatin1String(tool)))
                return false;
        }
        macros.setSystemMacro(QStringLiteral("StudioDir"), installation.root());
        system = std::make_unique<DatabaseHostSystem>(&macros, QString(), QString(), QStringList(),
                                                     QStringLiteral("$(GCCDIR)"), false, false, true, false,
                                                     false, true);
        return system->newSolution(name, directory.path(), 0);
    }

    void set(ProjectElement *element, const char *key, const QString &value)
    {
        system->setPropertyValue(element, system->findPropertyClass(QLatin1String(key)), QStringLiteral("Common"),
                                 value);
    }

    // An executable project in <directory>/<name> of the files (name, text).
    ProjectElement *addProject(const QString &name, const QList<std::pair<QString, QByteArray>> &files)
    {
        ProjectElement *project =
            system->newProject(system->solution(), name, path(name), QStringLiteral("Executable"));
        if (!project)
            return nullptr;
        system->setElementProperty(project->configuration(QStringLiteral("Common")),
                                   QStringLiteral("project_directory"), path(name));
        system->invalidateProjectPaths(project);
        set(project, "build_intermediate_directory", QStringLiteral("obj"));
        set(project, "build_object_file_name", QStringLiteral("obj/$(InputName).o"));
        set(project, "build_quietly", QStringLiteral("Yes"));
        set(project, "build_toolchain_directory", toolDirectory);
        for (const auto &[fileName, text] : files) {
            if (!writeBuildFile(path(name + QLatin1Char('/') + fileName), text))
                return nullptr;
            auto file = system->createElement(QStringLiteral("file"));
            file->setFileName(fileName);
            project->appendChild(std::move(file));
        }
        return project;
    }
};
