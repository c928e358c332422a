#pragma once

#include "widgets/actions/studioaction.h"

#include <QString>

class ProjectElement;
class QPixmap;

// A Tools menu command that acts on one target: a project element under a
// build configuration, or a file. Each re-targeting sets the command's
// enabled state to whether the tool applies to its new target. Running a
// tool comes with the build log; activating one does nothing yet.
class Tool : public StudioAction
{
    Q_OBJECT
public:
    Tool(const QPixmap &icon, QObject *parent, const char *name);

    void setTarget(ProjectElement *element, const QString &configuration);
    void setTargetFile(const QString &path);

    ProjectElement *targetElement() const { return m_element; }
    QString targetConfiguration() const { return m_configuration; }
    QString targetFile() const { return m_file; }

protected:
    // Whether the current target is one the tool can act on; by default any
    // element or any file.
    virtual bool isApplicable() const;
    bool targetIsLocalFile() const;
    // The rule of the tools that open their target: an element, or a file
    // that exists here.
    bool targetIsElementOrLocalFile() const { return m_element != nullptr || targetIsLocalFile(); }

private:
    ProjectElement *m_element = nullptr;
    QString m_configuration;
    QString m_file;
};

// The tools that open or show their target (editors, browser, disassembler,
// preprocessor), and the two that run a build step over it.
class InternalTool : public Tool
{
    Q_OBJECT
public:
    using Tool::Tool;
};

class InternalBuildTool : public Tool
{
    Q_OBJECT
public:
    InternalBuildTool(const QPixmap &icon, QObject *parent, const char *name, const QString &outputName,
                      const QString &caption);
    // The title of the tool's view in the Output window, and its progress caption.
    QString outputName() const { return m_outputName; }
    QString caption() const { return m_caption; }

private:
    QString m_outputName;
    QString m_caption;
};
