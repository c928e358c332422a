#pragma once

#include "converter/foreignxmldocument.h"
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <vector>

// The ".project" files of an Eclipse workspace in the order they were found.
// Each file is parsed once, when it is first needed: when the importer comes
// to it, or earlier when an include path names its project
// (${workspace_loc:/<name>/...}) and the files before it did not.
class EclipseProjectFiles
{
public:
    // `files` lead from `workspaceDirectory` ("./<dir>/.project").
    EclipseProjectFiles(const QString &workspaceDirectory, const QStringList &files);

    qsizetype size() const { return qsizetype(m_entries.size()); }
    QString path(qsizetype index) const { return m_entries.at(size_t(index)).path; }
    // The parsed file; throws the HException of loadXmlDocument when it
    // cannot be read.
    const ForeignXmlDocument &document(qsizetype index);
    // Frees the parsed file once its project is imported; its name stays
    // known to location().
    void release(qsizetype index);
    // The directory of the first project that the name names, relative to
    // the workspace directory (empty for the workspace directory itself);
    // none when no project has that name. Files that cannot be read are
    // passed over here: their error comes when the importer reaches them.
    std::optional<QString> location(const QString &projectName);

private:
    struct Entry
    {
        QString path;
        bool parsed = false;
        ForeignXmlDocument document;
        std::exception_ptr error;
        QString name;
    };

    Entry &parsed(qsizetype index);

    QString m_workspaceDirectory;
    std::vector<Entry> m_entries;
};
