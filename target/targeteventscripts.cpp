// The scripts a project attaches to the events of its target connection,
// run behind the project's target script, and the extra entries of the
// Targets window's menu.

#include "target/targetinterface.h"

#include "project/projectsystem.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "support/path.h"
#include "target/targetinterfacehelperfunctions.h"
#include "target/targetpropertydefinitions.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace {

// The text of the event's script property, unexpanded.
QString eventScriptText(TargetInterface *target, const char *key)
{
    return target->projectPropertyValue(targetPropertyDefinition(QLatin1String(key)), false, QString());
}

bool runEventScript(TargetInterface *target, const char *key, const char *title, const char *name)
{
    const QString text = eventScriptText(target, key);
    if (text.isEmpty())
        return true;
    return target->runScript(QString::fromLatin1(title), text, false, QString::fromLatin1(name));
}

// Runs the helper's script call inside the group (when not quiet) and
// closes the group also when the call throws.
template <typename Run>
auto inScriptGroup(TargetInterfaceHelperFunctions *host, bool quiet, Run run)
{
    const auto closeGroup = qScopeGuard([host, quiet] {
        if (!quiet)
            host->endGroup(QString());
    });
    return run();
}

} // namespace

QString TargetInterface::projectTargetScriptFile()
{
    if (!project() || configuration().isEmpty())
        return QString();
    auto *standard = dynamic_cast<StandardProjectSystem *>(projectSystem());
    if (!standard)
        return QString();
    ProjectElement *file = standard->findBuildFileOfType(project(), configuration(), QStringLiteral("Target Script"));
    if (!file)
        file = standard->findBuildFileOfType(project(), configuration(), QStringLiteral("Reset Script"));
    return file ? standard->absolutePath(file, configuration()) : QString();
}

QString TargetInterface::loadTargetScript(QString &fileName, bool quiet)
{
    fileName = projectTargetScriptFile();
    if (fileName.isEmpty()) {
        fileName = projectPropertyValue(targetPropertyDefinition(QStringLiteral("target_script_file")), true,
                                        QString());
        if (fileName.isEmpty())
            return QString();
    }
    if (!quiet)
        helperFunctions()->message(QStringLiteral("Loading target script file ") + QFileInfo(fileName).fileName(),
                                   0);
    const Path path(fileName);
    CachedFileText &cache = targetScriptCache();
    const QString text = cache.text(path, QString());
    cache.setKey(path, QString());
    return text;
}

bool TargetInterface::runScript(const QString &title, const QString &script, bool quiet, const QString &scriptName)
{
    QString fileName;
    const QString targetScript = loadTargetScript(fileName, quiet);
    TargetInterfaceHelperFunctions *host = helperFunctions();
    if (!quiet) {
        host->beginGroup(title, 0, false, false);
        host->message(QStringLiteral("Executing %1 script %2").arg(scriptName, script), 0);
    }
    return inScriptGroup(host, quiet, [&] {
        return host->runScript(targetScript + QLatin1Char('\n') + script, fileName, scriptName);
    });
}

QStringList TargetInterface::evaluateScript(const QString &title, const QString &script, bool quiet,
                                            const QString &scriptName)
{
    QString fileName;
    const QString targetScript = loadTargetScript(fileName, quiet);
    TargetInterfaceHelperFunctions *host = helperFunctions();
    if (!quiet) {
        host->beginGroup(title, 0, false, false);
        if (!title.isEmpty())
            host->message(QStringLiteral("Executing script ") + script, 0);
    }
    return inScriptGroup(host, quiet, [&] {
        return host->evaluateScript(targetScript + QLatin1Char('\n') + script, fileName, scriptName);
    });
}

bool TargetInterface::executeResetScript(bool forDownload)
{
    return runEventScript(this, "target_reset_script",
                          forDownload ? "Preparing target for download" : "Preparing target for user application",
                          "Reset");
}

bool TargetInterface::hasDebugInterfaceResetScript()
{
    return !eventScriptText(this, "target_debug_interface_reset_script").isEmpty();
}

bool TargetInterface::executeDebugInterfaceResetScript()
{
    return runEventScript(this, "target_debug_interface_reset_script", "Executing debug interface reset script",
                          "Debug Interface Reset");
}

bool TargetInterface::executeAttachScript()
{
    return runEventScript(this, "target_attach_script", "Executing attach script", "Attach");
}

bool TargetInterface::executeRunScript()
{
    return runEventScript(this, "target_go_script", "Executing run script", "Run");
}

bool TargetInterface::executeStopScript()
{
    return runEventScript(this, "target_stop_script", "Executing stop script", "Stop");
}

bool TargetInterface::executeDebugBeginScript()
{
    return runEventScript(this, "target_debug_begin_script", "Executing debug begin script", "Debug Begin");
}

bool TargetInterface::executeDebugEndScript()
{
    return runEventScript(this, "target_debug_end_script", "Executing debug end script", "Debug End");
}

bool TargetInterface::executeConnectScript()
{
    return runEventScript(this, "target_connect_script", "Executing connect script", "Connect");
}

bool TargetInterface::executeDisconnectScript()
{
    return runEventScript(this, "target_disconnect_script", "Executing disconnect script", "Disconnect");
}

bool TargetInterface::executeLoadBeginScript()
{
    return runEventScript(this, "target_load_begin_script", "Executing load begin script", "Load Begin");
}

bool TargetInterface::executeLoadEndScript()
{
    return runEventScript(this, "target_load_end_script", "Executing load end script", "Load End");
}

QStringList TargetInterface::extras()
{
    QStringList names;
    if (!isConnected())
        return names;
    const QString text = eventScriptText(this, "target_extras_script");
    if (text.isEmpty())
        return names;
    m_extraEntries = evaluateScript(QStringLiteral("Executing target extras script"), text, false,
                                    QStringLiteral("Extras"));
    for (qsizetype i = 0; i < m_extraEntries.size(); i += 2)
        names << m_extraEntries.at(i);
    return names;
}

void TargetInterface::executeExtra(const QString &name)
{
    for (qsizetype i = 0; i < m_extraEntries.size(); i += 2) {
        if (m_extraEntries.at(i) != name)
            continue;
        // A last name without a script after it runs nothing.
        if (i + 1 < m_extraEntries.size())
            runScript(QStringLiteral("Executing target extra ") + name, m_extraEntries.at(i + 1), false,
                      QStringLiteral("Extra+(") + name + QLatin1Char(')'));
        return;
    }
}

void registerTargetProjectProperties(StandardProjectSystem *system)
{
    // Key and whether the project keeps it per element (mask 1).
    static const struct
    {
        const char *key;
        int mask;
    } rows[] = {
        {"target_loader_erase_all", 0},
        {"target_loader_no_load_sections", 1},
        {"target_script_file", 0},
        {"target_reset_script", 1},
        {"target_debug_interface_reset_script", 0},
        {"target_attach_script", 0},
        {"target_go_script", 0},
        {"target_stop_script", 0},
        {"target_connect_script", 0},
        {"target_disconnect_script", 0},
        {"target_debug_begin_script", 0},
        {"target_debug_end_script", 0},
        {"target_load_begin_script", 0},
        {"target_load_end_script", 0},
        {"target_extras_script", 0},
        {"target_check_load_sections_fit", 0},
    };
    for (const auto &row : rows)
        system->registerProperty(targetPropertyDefinition(QLatin1String(row.key)), row.mask != 0, 0);
}
