#pragma once

#include "project/builder.h"
#include "project/diagnosticparser.h"

#include <QString>
#include <QStringList>

#include <memory>

class ProjectSystem;

// A builder that writes the steps of a planned build as make rules instead of
// running them: each step's element becomes a rule (a source file's object
// file, a project's output with its inputs as prerequisites, all named
// absolutely), each command a recipe line that /bin/sh runs in the command's
// working directory with the same argument words the build would pass, and
// each generated file a rule that writes it line by line. "mkdir -p"
// commands write nothing; their directories are collected for rules of the
// caller's own. The caller plans the build with the exporter as builder and
// idler of one slot, then reads lines() and directories().
//
// As a command list it writes each command alone, one line per command with
// the words of a recipe line, without tab, rule heads or generated files.
class ExportBuilder : public Builder, public Idler
{
public:
    enum class Form { Makefile, CommandList };

    // `unityBuildDisabled` is the user's choice to build unity folders file
    // by file: it decides which inputs a project rule lists.
    ExportBuilder(ProjectSystem *projectSystem, std::unique_ptr<DiagnosticParser> parser,
                  bool unityBuildDisabled = false, Form form = Form::Makefile);
    ~ExportBuilder() override;
    ExportBuilder(const ExportBuilder &) = delete;
    ExportBuilder &operator=(const ExportBuilder &) = delete;

    // The makefile text so far, one entry per line.
    const QStringList &lines() const { return m_lines; }
    // The directories of "mkdir -p" commands, in the order met, a relative
    // one in the command's working directory.
    const QStringList &directories() const { return m_directories; }

    void beginStep(ProjectElement *element, const QString &caption, const QString &configuration,
                   int flags) override;
    void endStep(ProjectElement *element, const QString &configuration) override;
    void runCommand(const QString &workingDirectory, const QStringList &arguments, const QString &outputFile,
                    const OutputRedirection &redirection = OutputRedirection()) override;
    // Errors of planning end the build (its result says so); the text has
    // no place in a makefile.
    void error(const QString &) override {}
    DiagnosticParser *diagnosticParser() override;
    bool writeTextFile(const QString &fileName, const QStringList &lines) override;
    // "rm" with "-f" unless a failure to delete would fail the build.
    void deleteFile(const QString &fileName, bool quiet) override;

private:
    void beginFileRule(ProjectElement *element, const QString &configuration, const QString &target);
    void beginProjectRule(ProjectElement *element, const QString &configuration, const QString &target);
    static void addPrerequisite(QString &head, const QString &path);
    QString directoryPrerequisite(const QString &target) const;
    QString dependencyTarget(const QString &workingDirectory, const QStringList &arguments, qsizetype index) const;

    QStringList m_lines;
    QStringList m_directories;
    std::unique_ptr<DiagnosticParser> m_diagnosticParser;
    ProjectElement *m_lastFinishedElement = nullptr;
    ProjectSystem *m_projectSystem;
    QString m_pendingPrerequisite;
    QString m_fileTarget; // the open file rule's target
    bool m_unityBuildDisabled;
    bool m_commandList;
    // The open step writes no rule (it creates directories), so ending it
    // leaves the last finished element alone.
    bool m_silentStep = false;
    // The rule of the open step: where its lines and its head line are.
    bool m_ruleOpen = false;
    qsizetype m_ruleStart = 0;
    qsizetype m_ruleHead = 0;
};
