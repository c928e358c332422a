#pragma once

// Finding the description files of a link (linker script, memory map,
// section placement) for a standard project system.
//
// Each look-up takes a file element of its type first (not excluded from the
// build), else the file its property names, as given or under the project
// directory (a linker script also in a library directory, and only when one
// is used at all). A named file that is missing is reported as a warning,
// quoting the value as written, in a step of its own when there is a
// builder.

#include <QString>

class Builder;
class ProjectElement;
class StandardProjectSystem;

class LinkerFileLocator
{
public:
    // The system whose properties name the files and whose tool chain
    // answers the library directories and whether a script is always used.
    explicit LinkerFileLocator(StandardProjectSystem &system) : m_system(system) {}

    bool locateLinkerScript(ProjectElement *project, const QString &configuration, QString &path,
                            Builder *builder) const;
    bool locateMemoryMap(ProjectElement *project, const QString &configuration, QString &path,
                         Builder *builder) const;
    bool locateSectionPlacement(ProjectElement *project, const QString &configuration, QString &path,
                                Builder *builder) const;

    // Whether the name is an existing file: empty names and directories are
    // none (an empty name joined to the project directory names the
    // directory itself).
    static bool isFile(const QString &path);

    // What differs between the look-ups of the description files.
    struct Kind;

private:
    bool fileElement(ProjectElement *project, const QString &configuration, const Kind &kind, QString &path) const;
    void reportMissing(ProjectElement *project, const QString &configuration, const Kind &kind,
                       Builder *builder) const;
    QString inEnclosingProjectDirectory(ProjectElement *element, const QString &path) const;
    bool locate(ProjectElement *project, const QString &configuration, QString &path, Builder *builder,
                const Kind &kind) const;

    StandardProjectSystem &m_system;
};
