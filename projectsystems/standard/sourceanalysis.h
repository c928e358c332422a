#pragma once

// Static analysis of a source file for a standard project system: one step
// that runs clang-tidy on the file, or the user's analyze_command, whose
// $(DEFINES) and $(INCLUDES) come from the compile's -D, -I and -isystem
// arguments.

#include <QList>
#include <QString>
#include <QStringList>

class Builder;
class ProjectElement;
class StandardProjectSystem;
struct TemplateCommand;

class SourceAnalysis
{
public:
    // The system whose file types, properties, build macros and compile
    // arguments the analysis uses.
    explicit SourceAnalysis(StandardProjectSystem &system) : m_system(system) {}

    // C and C++ files.
    bool canAnalyze(ProjectElement *element, const QString &configuration) const;
    void analyze(ProjectElement *element, const QString &configuration, Builder *builder) const;

private:
    QStringList options(ProjectElement *element, const QString &configuration, bool isC, const char *cKey,
                        const char *cppKey) const;
    QStringList clangTidyArguments(ProjectElement *element, const QString &configuration, const QString &filePath,
                                   bool isC) const;
    // The user's analyze_command, split and expanded; false with the error.
    bool userCommands(ProjectElement *element, const QString &configuration, const QString &commandText, bool isC,
                      QList<TemplateCommand> &commands, QString &error) const;

    StandardProjectSystem &m_system;
};
