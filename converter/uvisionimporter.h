#pragma once

#include "converter/foreignxmldocument.h"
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
};

// A uVision workspace (.uvmpw) and its projects. A project file given in
// place of a workspace stands for a workspace of that one project.
class UvWorkspace
{
public:
    // `path` leads from `directory`, which the relative paths of the
    // workspace lead from as well.
    UvWorkspace(const QString &path, const QString &directory);
    virtual ~UvWorkspace();

    QString path;
    QString directory;
    ForeignXmlDocument document;
    std::vector<std::unique_ptr<UvProject>> projects;

    // An exact output name wins over one that merely contains `name`.
    UvTarget *findTargetByOutputName(const QString &name) const;

    static bool isProjectFile(const QString &path);
    // A multi-project workspace (".uvmpw"), which no workspace may list.
    static bool isWorkspaceFile(const QString &path);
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
