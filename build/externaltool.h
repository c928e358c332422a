#pragma once

#include "build/tool.h"
#include "project/externaltoolcommand.h"

// A Tools menu command the user or the installation defines: a command-line
// template run on the matching files of an element or on a location, into a
// build log of its own shown in the Output window under the command's text.
// A location run may name a file the command writes (`output`), which is
// then loaded into its open code editor or a new untitled one ("File%1.txt").
class ExternalTool : public Tool
{
    Q_OBJECT
public:
    // `message` is the caption of its runs.
    ExternalTool(const QPixmap &icon, const QString &message, const QString &commands, const QString &match,
                 const QString &output, QObject *parent, const char *name);

    const ExternalToolCommand &command() const { return m_command; }
    QString commands() const { return m_command.commands(); }
    QString match() const { return m_command.match(); }
    QString output() const { return m_command.output(); }

    bool isApplicable() const override;
    QString filePatterns() const override { return m_command.match(); }
    void runOnLocation() override;
    void runOnElement(ProjectElement *file) override;
    void prepareRun() override;

private:
    // Runs the command under a group of the tool's log named by `subject`.
    void runInGroup(const ExternalToolCommand::Invocation &invocation, bool valid, const QString &subject);
    void showOutputFile(const QString &path);

    ExternalToolCommand m_command;
};
