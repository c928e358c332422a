/*
 * Reads project files on demand: document() and location() both go through parsed(), which stores
 * either the tree and name or the exception, so a failure met during a name lookup surfaces only
 * when document() is called for that file.
 */
#include "converter/eclipseprojectfiles.h"

#include "converter/workspaceutilities.h"

#include <QDir>
#include <QFileInfo>

EclipseProjectFiles::EclipseProjectFiles(const QString &workspaceDirectory, const QStringList &files)
    : m_workspaceDirectory(workspaceDirectory)
{
    m_entries.resize(size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i)
        m_entries[size_t(i)].path = files.at(i);
}

EclipseProjectFiles::Entry &EclipseProjectFiles::parsed(qsizetype index)
{
    Entry &entry = m_entries.at(size_t(index));
    if (entry.parsed)
        return entry;
    // Set before loading, so a failed file is not tried again either.
    entry.parsed = true;
    try {
        entry.document = loadXmlDocument(entry.path, m_workspaceDirectory);
        entry.name = childText(entry.document.documentElement(), QStringLiteral("name"));
    } catch (...) {
        entry.error = std::current_exception();
    }
    return entry;
}

const ForeignXmlDocument &EclipseProjectFiles::document(qsizetype index)
{
    const Entry &entry = parsed(index);
    if (entry.error)
        std::rethrow_exception(entry.error);
    return entry.document;
}

void EclipseProjectFiles::release(qsizetype index)
{
    // The entry still counts as parsed, so a later document() gives this empty document instead of
    // reading the file again.
    m_entries.at(size_t(index)).document = ForeignXmlDocument();
}

std::optional<QString> EclipseProjectFiles::location(const QString &projectName)
{
    if (projectName.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < size(); ++i) {
        const Entry &entry = parsed(i);
        if (entry.error || entry.name != projectName)
            continue;
        // "./app/.project" gives "app"; "./.project" gives ".", returned as an empty text, which
        // differs from none.
        const QString directory = QDir::cleanPath(QFileInfo(entry.path).path());
        return directory == QLatin1String(".") ? QString() : directory;
    }
    return std::nullopt;
}
