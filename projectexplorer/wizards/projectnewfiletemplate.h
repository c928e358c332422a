#pragma once

// A kind of new file that the Project window creates: an empty file,
// added to the project that holds the folder item when there is one, and
// opened in an editor. Replacing an existing file is asked first (the
// checked file); declining leaves the file as it was and still opens it.

#include "widgets/dialogs/newfiletemplate.h"

class ProjectNewFileTemplate : public NewFileTemplate
{
    Q_OBJECT

public:
    using NewFileTemplate::NewFileTemplate;

    // Without a folder item the file at `path`; with one, the file element
    // added to the folder's project (null when adding was declined), its
    // directories made first.
    ProjectElement *create(ProjectWindowItem *folderItem, const QString &path,
                           const QMap<QString, QString> &values) override;

protected:
    // Opens the file for writing through the checked file and closes it:
    // false when the user declined replacing it or it could not be opened.
    static bool createEmptyFile(const QString &path);
};

// The CMake commands' kind of new file: makes the file whatever the folder
// item and remembers its path when a file is there afterwards (made, or
// kept when the user declined replacing it).
class MyNewFileTemplate : public ProjectNewFileTemplate
{
    Q_OBJECT

public:
    using ProjectNewFileTemplate::ProjectNewFileTemplate;

    ProjectElement *create(ProjectWindowItem *folderItem, const QString &path,
                           const QMap<QString, QString> &values) override;

    // The path of the last file create() left in place; empty until one is.
    const QString &createdFileName() const { return m_createdFileName; }

private:
    QString m_createdFileName;
};
