#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class BuildLogSink;
class ProjectElement;
class PropertyValueGroupAccess;

// What the project system keeps for templated projects: the project
// template files (those a solution names replace the system's own while it
// is open), how templates reach the property-value groups and fill dynamic
// folders when a caller installs its own ways, where instantiation reports
// to, and which solution file was expanded last, and when.
class TemplateSet
{
public:
    explicit TemplateSet(const QString &templatesFiles) : m_files(templatesFiles), m_defaultFiles(templatesFiles) {}

    QString files() const { return m_files; }
    void setFiles(const QString &files) { m_files = files; }
    // Back to the system's own files and no loaded solution (closing a solution).
    void reset()
    {
        m_files = m_defaultFiles;
        m_loadedSolutionFilePath.clear();
    }

    // The access installed, else `own`.
    PropertyValueGroupAccess *groupAccess(PropertyValueGroupAccess *own) const
    {
        return m_groupAccess ? m_groupAccess : own;
    }
    void setGroupAccess(PropertyValueGroupAccess *access) { m_groupAccess = access; }
    // Fills the folder through the populator installed; false when there is none.
    bool populate(ProjectElement *folder) const
    {
        if (!m_populator)
            return false;
        m_populator(folder);
        return true;
    }
    void setPopulator(std::function<void(ProjectElement *)> populator) { m_populator = std::move(populator); }
    BuildLogSink *logSink() const { return m_logSink; }
    void setLogSink(BuildLogSink *sink) { m_logSink = sink; }

    QString loadedSolutionFilePath() const { return m_loadedSolutionFilePath; }
    QDateTime solutionLoadTime() const { return m_solutionLoadTime; }
    void setLoadedSolution(const QString &filePath)
    {
        m_loadedSolutionFilePath = filePath;
        m_solutionLoadTime = QDateTime::currentDateTime();
    }

private:
    QString m_files;
    QString m_defaultFiles;
    PropertyValueGroupAccess *m_groupAccess = nullptr; // not owned
    BuildLogSink *m_logSink = nullptr;                  // not owned; may be null
    std::function<void(ProjectElement *)> m_populator;
    QString m_loadedSolutionFilePath;
    QDateTime m_solutionLoadTime;
};
