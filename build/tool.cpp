#include "build/tool.h"

#include <QFileInfo>
#include <QPixmap>
#include <QUrl>

Tool::Tool(const QPixmap &icon, QObject *parent, const char *name) : StudioAction(icon, parent, name)
{
    // Nothing to act on until the first target arrives.
    setEnabled(false);
}

void Tool::setTarget(ProjectElement *element, const QString &configuration)
{
    m_file.clear();
    m_element = element;
    m_configuration = configuration;
    setEnabled(isApplicable());
}

void Tool::setTargetFile(const QString &path)
{
    m_element = nullptr;
    m_configuration.clear();
    m_file = path;
    setEnabled(isApplicable());
}

bool Tool::isApplicable() const
{
    return m_element != nullptr || !m_file.isEmpty();
}

bool Tool::targetIsLocalFile() const
{
    if (m_file.isEmpty())
        return false;
    const QUrl url(m_file);
    const QString path = url.isLocalFile() ? url.toLocalFile() : m_file;
    return QFileInfo(path).isFile();
}

InternalBuildTool::InternalBuildTool(const QPixmap &icon, QObject *parent, const char *name,
                                     const QString &outputName, const QString &caption)
        : Tool(icon, parent, name), m_outputName(outputName), m_caption(caption)
{
}
