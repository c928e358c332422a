#pragma once

#include "target/loadfile.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class LoadFileFactory;
class Path;
class ProjectElement;
class StandardProjectSystem;

// What the owner of a project load-file list supplies: addresses for files
// that carry none.
class ProjectLoadFileListHelperFunctions
{
public:
    virtual ~ProjectLoadFileListHelperFunctions() = default;
    // The address at which to place a file without addresses; false when
    // there is none.
    virtual bool loadAddress(std::uint64_t &address) = 0;
    // The start address of files without entry point; false when none.
    virtual bool startAddress(std::uint64_t &address) = 0;
};

// The load files of a project: its main load file (the build output or the
// named external file) and up to four additional ones, opened through the
// factory in the format the project names or the file name suggests and
// placed at the project's addresses. The files go into the caller's list,
// which owns them (closeLoadFiles gives them back to the factory); every
// failure is an HException, and the files opened before it stay in the list.
class ProjectLoadFileList
{
public:
    ProjectLoadFileList(ProjectLoadFileListHelperFunctions *host, LoadFileFactory *factory,
                        StandardProjectSystem *system);
    virtual ~ProjectLoadFileList() = default;

    // The file read in the format; throws for an empty or missing path and an
    // unknown format.
    virtual std::unique_ptr<LoadFileInterface> openLoadFile(const Path &path, const char *format);
    virtual QByteArray defaultLoadFileFormat() const { return QByteArrayLiteral("Detect"); }

    // The project's load-file type unless it is empty or "Detect", otherwise
    // the format the file name suggests (empty when none).
    QByteArray loadFileFormat(const Path &path, ProjectElement *project, const QString &configuration);
    void addAdditionalLoadFiles(ProjectElement *project, const QString &configuration, LoadFileList &list,
                                bool flag);
    // Appends the additional files and then the main one; answers the main
    // one, or null (and changes nothing) when the project names no load file.
    LoadFileInterface *loadProjectLoadFiles(ProjectElement *project, const QString &configuration,
                                            LoadFileList &list);
    // Opens files given by name, each in the format its name suggests;
    // answers the last one.
    LoadFileInterface *loadFiles(const QStringList &paths, LoadFileList &list);

    ProjectLoadFileListHelperFunctions *host() const { return m_host; }
    StandardProjectSystem *projectSystem() const { return m_system; }
    // The value of the project's property, macros expanded when asked.
    QString projectValue(ProjectElement *project, const QString &key, const QString &configuration,
                         bool expand) const;
    // Gives the list's own files back to the factory and empties the list.
    void closeLoadFiles(LoadFileList &list);

private:
    ProjectLoadFileListHelperFunctions *m_host;
    LoadFileFactory *m_factory;
    StandardProjectSystem *m_system;
};

// Opens a project's main load file through the list and places it: a file
// without addresses at the project's external_load_address or else at the
// host's load address ("No load address specified" when there is none); a
// file without entry point gets the project's external_start_address.
std::unique_ptr<LoadFileInterface> openProjectLoadFile(ProjectLoadFileList &list, const Path &path,
                                                       const char *format, ProjectElement *project,
                                                       const QString &configuration);
