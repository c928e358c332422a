#include "project/exportbuilder.h"

#include "project/makefiletext.h"
#include "project/projectsystem.h"
#include "support/filesystem.h"
#include "support/runcommand.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

const QLatin1String directoryStepCaption("Creating Build Directories For");

// A project rule's head line, then its prerequisites two spaces in, then
// its order-only part (already make text), every line but the last
// continued.
void appendRule(QStringList &lines, const QString &head, const QStringList &prerequisites, const QString &orderOnly)
{
    QStringList words;
    for (const QString &prerequisite : prerequisites)
        words.append(makefiletext::prerequisite(prerequisite));
    if (!orderOnly.isEmpty())
        words.append(orderOnly);
    lines.append(words.isEmpty() ? head : head + QLatin1String(" \\"));
    for (qsizetype i = 0; i < words.size(); ++i)
        lines.append(QLatin1String("  ") + words.at(i) + QLatin1String(i + 1 < words.size() ? " \\" : ""));
}

} // namespace

ExportBuilder::ExportBuilder(ProjectSystem *projectSystem, std::unique_ptr<DiagnosticParser> parser,
                             bool unityBuildDisabled, Form form)
    : m_diagnosticParser(std::move(parser)), m_projectSystem(projectSystem),
      m_unityBuildDisabled(unityBuildDisabled), m_commandList(form == Form::CommandList)
{
}

ExportBuilder::~ExportBuilder() = default;

DiagnosticParser *ExportBuilder::diagnosticParser()
{
    return m_diagnosticParser.get();
}

// A step continues the rule of the step before it when that one ended for
// the same element; otherwise a blank line and the element's rule head.
void ExportBuilder::beginStep(ProjectElement *element, const QString &caption, const QString &configuration, int)
{
    if (m_commandList)
        return;
    m_silentStep = caption.startsWith(directoryStepCaption);
    if (m_silentStep)
        return;
    m_ruleOpen = true;
    if (m_lastFinishedElement) {
        if (m_lastFinishedElement == element)
            return;
        m_ruleStart = m_lines.size();
        m_lines.append(QString());
    } else {
        m_ruleStart = m_lines.size();
    }
    // Absolute paths throughout: the makefile may be run from anywhere, and
    // the compiler names its object file in the dependency file as the
    // command gives it, which is absolutely.
    const QString target = m_projectSystem->outputFilePath(element, configuration, 1);
    if (m_projectSystem->isFile(element))
        beginFileRule(element, configuration, target);
    else
        beginProjectRule(element, configuration, target);
}

void ExportBuilder::beginFileRule(ProjectElement *element, const QString &configuration, const QString &target)
{
    const QString dependencies = m_projectSystem->dependencyFilePath(element, configuration, target, true, false);
    m_lines.append(QLatin1String("-include ") + makefiletext::includedFile(dependencies));
    m_ruleHead = m_lines.size();
    m_fileTarget = target;
    appendRule(m_lines,
               makefiletext::target(target) + QLatin1Char(':')
                   + makefiletext::prerequisite(m_projectSystem->absolutePath(element, configuration)),
               {}, directoryPrerequisite(target));
}

// The directory of a rule's target as an order-only prerequisite when a
// directory rule of the build makes it: a clean tree (or make -j) then
// makes the directory before the file, and its time never makes the file
// out of date.
QString ExportBuilder::directoryPrerequisite(const QString &target) const
{
    const QString directory = QDir::cleanPath(QFileInfo(target).path());
    for (const QString &made : m_directories) {
        if (QDir::cleanPath(made) == directory)
            return QLatin1String("| ") + makefiletext::prerequisite(made);
    }
    return QString();
}

void ExportBuilder::beginProjectRule(ProjectElement *element, const QString &configuration, const QString &target)
{
    m_fileTarget.clear();
    QStringList prerequisites;
    if (!m_pendingPrerequisite.isEmpty())
        prerequisites.append(std::exchange(m_pendingPrerequisite, QString()));
    m_projectSystem->inputFiles(element, configuration, true, m_unityBuildDisabled, prerequisites);
    m_ruleHead = m_lines.size();
    appendRule(m_lines,
               makefiletext::target(target) + QLatin1Char(':')
                   + makefiletext::prerequisite(m_projectSystem->absolutePath(element, configuration)),
               prerequisites, directoryPrerequisite(target));
}

void ExportBuilder::endStep(ProjectElement *element, const QString &)
{
    if (m_commandList)
        return;
    m_ruleOpen = false;
    if (!std::exchange(m_silentStep, false))
        m_lastFinishedElement = element;
}

// Each recipe line runs in a shell of its own, started where make runs:
// the line enters the command's working directory first, so that relative
// names mean what they mean to the build. The output file is the build's
// own business.
void ExportBuilder::runCommand(const QString &workingDirectory, const QStringList &arguments, const QString &,
                               const OutputRedirection &redirection)
{
    if (arguments.isEmpty())
        return;
    if (!m_commandList && arguments.size() >= 3 && arguments.at(0) == QLatin1String("mkdir")
        && arguments.at(1) == QLatin1String("-p")) {
        m_directories.append(workingDirectory.isEmpty() ? arguments.at(2)
                                                        : directoryFilePath(workingDirectory, arguments.at(2)));
        return;
    }
    QString line = m_commandList ? QString() : QStringLiteral("\t");
    if (!workingDirectory.isEmpty())
        line += QLatin1String("cd ") + makefiletext::recipeWord(workingDirectory) + QLatin1String(" && ");
    line += makefiletext::recipeWord(builtinCommandPath(arguments.first()));
    for (qsizetype i = 1; i < arguments.size(); ++i)
        line += QLatin1Char(' ') + makefiletext::recipeWord(dependencyTarget(workingDirectory, arguments, i));
    m_lines.append(line + makefiletext::redirections(redirection));
}

// The target a compiler names in its dependency file (-MQ, -MT) is the
// rule's own, absolutely, when the command names it relative to its
// working directory: make matches the dependency file's rule to the
// object's rule by its text, and runs from anywhere.
QString ExportBuilder::dependencyTarget(const QString &workingDirectory, const QStringList &arguments,
                                        qsizetype index) const
{
    const QString &argument = arguments.at(index);
    if (m_commandList || m_fileTarget.isEmpty() || workingDirectory.isEmpty() || QDir::isAbsolutePath(argument))
        return argument;
    const QString &option = arguments.at(index - 1);
    if (option != QLatin1String("-MQ") && option != QLatin1String("-MT"))
        return argument;
    if (QDir::cleanPath(QDir(workingDirectory).absoluteFilePath(argument)) != QDir::cleanPath(m_fileTarget))
        return argument;
    return m_fileTarget;
}

// The file's rule writes it line by line; printf rather than echo, as the
// shell's echo may read backslashes in the text as escapes. Between steps
// the file becomes a prerequisite of the next project rule. A step that
// writes a file for its own commands (a linker's list of inputs) has its
// rule open: the recipe lines still to come belong to that rule, so the
// file's rule goes before it and becomes its prerequisite.
bool ExportBuilder::writeTextFile(const QString &fileName, const QStringList &lines)
{
    if (m_commandList)
        return true;
    QStringList rule{QString(), makefiletext::target(fileName) + QLatin1Char(':')};
    const QString path = makefiletext::recipeWord(fileName);
    // A file of no lines is still written, empty.
    if (lines.isEmpty())
        rule.append(QLatin1String("\tprintf ''> ") + path);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        rule.append(QLatin1String("\tprintf '%s\\n' ") + makefiletext::singleQuoted(lines.at(i))
                    + QLatin1String(i == 0 ? "> " : ">> ") + path);
    }
    if (!m_ruleOpen) {
        m_lines += rule;
        m_pendingPrerequisite = fileName;
        return true;
    }
    for (qsizetype i = 0; i < rule.size(); ++i)
        m_lines.insert(m_ruleStart + i, rule.at(i));
    m_ruleStart += rule.size();
    m_ruleHead += rule.size();
    addPrerequisite(m_lines[m_ruleHead], fileName);
    return true;
}

// Adds the prerequisite to a rule's head line, before the continuation
// that leads to its further prerequisites.
void ExportBuilder::addPrerequisite(QString &head, const QString &path)
{
    const QString word = QLatin1Char(' ') + makefiletext::prerequisite(path);
    if (head.endsWith(QLatin1String(" \\")))
        head.insert(head.size() - 2, word);
    else
        head += word;
}

void ExportBuilder::deleteFile(const QString &fileName, bool quiet)
{
    QStringList arguments{QStringLiteral("rm")};
    if (quiet)
        arguments.append(QStringLiteral("-f"));
    arguments.append(fileName);
    runCommand(QString(), arguments, QString());
}
