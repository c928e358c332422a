/*
 * Runs a configured command on a project element or a file location and records the run in the
 * build log. Both entry points first build an invocation and pass it, with its validity, to
 * runInGroup(), which wraps the run or the error in one log group and opens the command's output
 * file if it names one. The log has to be prepared before that: runOnLocation() does so itself,
 * while runOnElement() relies on it having been done.
 */
#include "build/externaltool.h"

#include "build/buildhost.h"
#include "build/buildlog.h"
#include "project/buildlogmodel.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "settings/environment/environmentsettings.h"

#include <QFileInfo>

namespace {

// Commands are expanded with the main window's table; a table with no
// macros stands in without one.
const MacroTable &commandMacros()
{
    static const MacroTable empty;
    const MacroTable *table = buildHost()->macroTable();
    return table ? *table : empty;
}

} // namespace

ExternalTool::ExternalTool(const QPixmap &icon, const QString &message, const QString &commands,
                           const QString &match, const QString &output, QObject *parent, const char *name)
        : Tool(icon, parent, name), m_command(commands, match, output)
{
    setCaption(message);
}

bool ExternalTool::isApplicable() const
{
    // An element, when there is one, decides alone; the file location is asked only without one.
    if (ProjectElement *element = targetElement())
        return m_command.isApplicable(element, targetConfiguration());
    return m_command.isApplicable(targetFile());
}

void ExternalTool::prepareRun()
{
    prepareLog(text());
}

void ExternalTool::runOnElement(ProjectElement *file)
{
    ExternalToolCommand::Invocation invocation;
    // An invalid invocation is still passed on, so its error reaches the log and the file counts
    // as done in the walk.
    const bool valid = m_command.elementInvocation(file, targetConfiguration(), commandMacros(), invocation);
    walk().progressStep();
    file->resolvePaths(targetConfiguration());
    runInGroup(invocation, valid, QFileInfo(file->resolvedPath().toString()).fileName());
    walk().itemDone();
}

void ExternalTool::runOnLocation()
{
    const QString path = targetFile();
    ProjectSystem *system = buildHost()->projectSystem();
    ExternalToolCommand::Invocation invocation;
    const bool valid = m_command.locationInvocation(path, system ? system->solutionDirectory() : QString(),
                                                    commandMacros(), invocation);
    prepareRun();
    runInGroup(invocation, valid, path);
    if (log())
        log()->showFirst();
}

void ExternalTool::runInGroup(const ExternalToolCommand::Invocation &invocation, bool valid,
                              const QString &subject)
{
    // Without a log model the command is not run at all.
    BuildLogModel *model = log() ? log()->model() : nullptr;
    if (!model)
        return;
    // A caption of "Lint" and a file main.cpp give the title "Lint main.cpp". Both branches below
    // reach endGroup(), so the group is always closed.
    model->beginGroup(caption() + QLatin1Char(' ') + subject, 0, -1);
    if (valid) {
        ExternalToolCommand::run(invocation, model,
                                 environmentSettingOn(QStringLiteral("Environment/Build/Show Command Lines")));
        if (!invocation.outputPath.isEmpty())
            showOutputFile(invocation.outputPath);
    } else {
        model->addError(invocation.error);
    }
    model->endGroup(QStringLiteral(""), QStringLiteral(""));
}

void ExternalTool::showOutputFile(const QString &path)
{
    // The command may have written nothing, so a missing output file is passed over quietly.
    if (!QFileInfo(path).isFile())
        return;
    // An editor already open on the path is loaded again in place, so repeated runs do not pile up
    // editors for it.
    QWidget *editor = buildHost()->findCodeEdit(path);
    if (!editor)
        editor = buildHost()->newTextEditor(QStringLiteral("File%1.txt"));
    if (editor)
        buildHost()->loadFile(editor, path);
}
