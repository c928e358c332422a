#pragma once

#include "converter/foreignxmldocument.h"
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ProjectElement;
class ProjectSystem;
struct ConverterOptions;
struct ImportContext;
class UvProject;
class UvWorkspace;

// One target of a uVision project file, with the options the conversion
// carries over. Define and Undefine texts are kept as the file writes them.
struct UvTarget
{
    UvTarget(const ForeignXmlElement &targetElement, UvProject *owner);

    ForeignXmlElement element;
    QString cDefines;
    QString cUndefines;
    QString cIncludePath; // in "$(ProjectDir)" form
    QString createExecutable;
    QString outputDirectory;
    QString outputName;
    QString name; // TargetName
    UvProject *project = nullptr;
};

// A uVision project file (.uvprojx, .uvproj) and its targets.
class UvProject
{
public:
    // Throws HException when the file cannot be read or names no target. A
    // relative path leads from the workspace's directory.
    UvProject(const QString &path, UvWorkspace *workspace);
    virtual ~UvProject();

    QString path; // as the workspace names it, with '/' separators
    QString shownPath; // in messages: the input as given when it is the input
    ForeignXmlDocument document;
    std::vector<std::unique_ptr<UvTarget>> targets;
    UvWorkspace *workspace = nullptr;

    // The project's name: the complete base name of its file.
    QString name() const;
    // Output names: an exact match first, else the first that contains `name`.
    UvTarget *findTargetByOutputName(const QString &name, bool exact) const;
    // Frees the file's tree once its targets are imported (their texts stay;
    // their elements become null).
    void releaseDocument();
    // Reads the file again after releaseDocument and finds its targets'
    // elements anew. Throws HException as the constructor does, and when the
    // file no longer holds the targets it held.
    void restoreDocument();
};

// A uVision workspace (.uvmpw) and its projects. A project file given in
// place of a workspace stands for a workspace of that one project.
class UvWorkspace
{
public:
    // `path` leads from `directory`, which the relative paths of the
    // workspace lead from as well; messages about the workspace file name it
    // `shownPath` (the input as given), else `path`.
    UvWorkspace(const QString &path, const QString &directory, const QString &shownPath = {});
    virtual ~UvWorkspace();

    QString path;
    QString directory;
    QString shownPath;
    // Whether the files' FileName texts are kept: only file filters read them.
    bool fileNamesWanted = true;
    // The project files the workspace lists, in its order, with '/' separators.
    QStringList projectPaths;
    // The projects read so far: those of the first entries of projectPaths.
    std::vector<std::unique_ptr<UvProject>> projects;

    // The project of entry `index`, its file read when first asked for, and
    // read again when a look-up freed its tree. Large workspaces are read
    // one project file at a time.
    UvProject &project(qsizetype index);
    // An exact output name wins over one that merely contains `name`. Reads
    // the targets of every project not read yet (their trees are freed
    // again at once).
    UvTarget *findTargetByOutputName(const QString &name);

    static bool isProjectFile(const QString &path);
    // A multi-project workspace (".uvmpw"), which no workspace may list.
    static bool isWorkspaceFile(const QString &path);

private:
    // Reads the project of the first entry not read yet.
    void readNextProject();
};

// The definitions of a Define/Undefine text (separated by commas and blanks)
// as a ';'-separated list, empty parts dropped. Built in one text: a list of
// one string per definition took over thirty times the size of a large
// Define.
QString uvisionDefinitionList(const QString &text);

// "uvision2kwp": the workspace (or single project file) becomes a solution of
// the same name beside it (target code 8), one project per target that says
// whether it creates an executable. Throws HException for unreadable input.
// A relative path leads from the context's base directory.
ProjectElement *importUVisionWorkspace(ProjectSystem *projectSystem, const QString &path,
                                       const ConverterOptions &options, ImportContext &context);

// The same conversion one project of the solution at a time, so that the
// solution can be written while it is made (ProjectSystem::saveSolution
// with a child source) and no large workspace is held whole: the solution
// exists once this is made, and each importNext adds the next project.
class UvSolutionImport
{
public:
    // Throws HException as importUVisionWorkspace does.
    UvSolutionImport(ProjectSystem *projectSystem, const QString &path, const ConverterOptions &options,
                     ImportContext &context);
    ~UvSolutionImport();
    Q_DISABLE_COPY(UvSolutionImport)

    ProjectElement *solution() const { return m_solution; }
    // The project of the next target that says whether it creates an
    // executable, added to the solution; null after the last.
    ProjectElement *importNext();

private:
    // Warns when another entry of the workspace gave a project of this
    // project file's name (the targets of one file share it by design).
    void noteProjectName(const UvProject &project);

    ProjectSystem *m_projectSystem;
    const ConverterOptions &m_options;
    ProjectElement *m_solution = nullptr;
    std::unique_ptr<UvWorkspace> m_workspace;
    qsizetype m_project = 0;     // the project file being imported
    qsizetype m_target = 0;      // its next target
    int m_sharedIndex = 0;       // among its converted targets
    QHash<QString, qsizetype> m_projectNames; // the entry that first gave each name
    QSet<QString> m_reportedSettings;         // the "-P" settings warned of
};
