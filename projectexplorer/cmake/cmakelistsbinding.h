#pragma once

// A solution's binding to a CMakeLists file: the file, its generated
// section (CMakeListsSection) as last read or written, and the writing of
// it. A child object of the Project window, made when first asked for.
//
// Before every change the file is read again when its bytes differ from
// those last read or written, so that edits made by other programs (or
// saved from an editor) stay. A file without one of its markers, or that
// could not be read, is never written: a box says why. The file is written
// to a temporary beside it and renamed over it; a failed write shows a box
// and leaves the old file.

#include "projectexplorer/core/cmakelistssection.h"

#include <QObject>
#include <QString>

class ProjectElement;
class ProjectWindow;

// The Project window's CMakeLists commands as its context menu offers
// them: the entry's text and the window's slot it runs.
struct CMakeListsCommand
{
    const char *text;
    const char *slot;
};
extern const CMakeListsCommand cmakeListsCommands[5];

class CMakeListsBinding : public QObject
{
    Q_OBJECT

public:
    explicit CMakeListsBinding(ProjectWindow *window);

    static CMakeListsBinding *of(ProjectWindow *window);

    // Reads the solution root's "cmakelists_*" attributes and the section;
    // a root without "cmakelists_file_name" unbinds.
    void load(ProjectElement *root);
    bool isBound() const { return m_bound; }
    QString fileName() const { return m_fileName; }
    CMakeListsSection &section() { return m_section; }

    // Brings the section up to date with the file; false, after a box that
    // says why, when the file may not be written.
    bool prepareChange();
    // Writes the file from the section; then editors that have it open
    // read it again and "RunCMakeDialog" runs. False after a box on failure.
    bool write();

    // The entry naming `path` in the sources: relative to the CMakeLists
    // directory when it can be, quoted when it holds blanks or CMake's
    // special characters.
    QString sourceEntry(const QString &path) const;
    // An entry as the path it names (quotes removed, relative to the
    // CMakeLists directory).
    QString entryPath(const QString &entry) const;

private:
    void refuse(const QString &text) const;

    ProjectWindow *m_window;
    CMakeListsSection m_section;
    QString m_fileName;
    bool m_bound = false;
};
